// The screens open over the real main scene, headless with its UI laid out on a phone's screen:
// a box opens over the boxes already open and takes the taps, a box opened from another closes
// with it, and the back key (Escape or Backspace) presses the close or home button of the
// topmost page or box everywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "content/cast_hero.h"
#include "content/main_scene.h"
#include "engine/animation/animation_system.h"
#include "engine/input/input_event.h"
#include "engine/input/input_system.h"
#include "engine/particles/particle_system_manager.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_system.h"
#include "pages/message_pause_game.h"
#include "pages/message_save_me.h"
#include "pages/page_hooks.h"
#include "pages/page_main_game.h"
#include "pages/screen_stack.h"
#include "pages/ui_components.h"
#include "runner/hero_controller.h"
#include "state/game_random.h"
#include "state/profile.h"
#include "support/main_scene_fixture.h"

namespace zelvaro {
namespace {

using engine::Key;
using engine::Vec2;

class ScreenStackTest : public testing::MainSceneTest {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        SkipGuide();
        ScreenSize(Vec2(390.0f, 844.0f));
    }
    void Press(Key key) { PressKey(key, 20); }  // a box's open or close clip is over
    /// Where an object's picture is drawn now, in screen pixels; nullopt when it is not drawn.
    std::optional<Vec2> Drawn(const engine::SceneObject* o) {
        ui.Update();
        for (const engine::ui::UiDrawItem& item : ui.drawList()) {
            if (item.graphic && &item.graphic->object() == o) return item.screenRect.center();
        }
        return std::nullopt;
    }
    /// A player's tap on the middle of an object as drawn: whatever is on top there takes it.
    void Tap(const engine::SceneObject* o) {
        const std::optional<Vec2> at = Drawn(o);
        ASSERT_TRUE(at) << o->name() << " is not drawn";
        input.input().Push(engine::InputEvent::PointerDown(*at));
        Frames(1);
        input.input().Push(engine::InputEvent::PointerUp(*at));
        Frames(20);
    }
    /// What a tap on the object's middle would reach first.
    const engine::SceneObject* Under(const engine::SceneObject* o) {
        const std::optional<Vec2> at = Drawn(o);
        const engine::ui::Graphic* hit = at ? ui.Raycast(*at) : nullptr;
        return hit ? &hit->object() : nullptr;
    }
    engine::SceneObject* In(const ObjectRef& box, const char* path) const { return box->FindPath(path); }
    static bool Shown(const ObjectRef& o) { return o && o->activeInHierarchy(); }

    engine::ui::UISystem ui{world, input.input()};
};

TEST_F(ScreenStackTest, TheSettingsOpenOverThePauseBoxTakeItsTapsAndCloseWithIt) {
    Build();
    PlayToRun();
    Tap(page->buttonPause.get());
    ASSERT_TRUE(Shown(page->mesPauseGame));
    ASSERT_EQ(world.time().timeScale, 0.0f);

    Tap(In(page->mesPauseGame, "Panel/ButtonSetting"));
    ASSERT_TRUE(Shown(page->mesSetting));
    engine::SceneObject* close = In(page->mesSetting, "Panel/ButtonClose");
    EXPECT_EQ(Under(close), close) << "the settings' close button is on top, not under the pause box";
    EXPECT_NE(Under(In(page->mesPauseGame, "Panel/ButtonResume")), In(page->mesPauseGame, "Panel/ButtonResume"))
        << "the pause box's resume is covered by the settings";
    // Its X closes it, and the pause box is there again.
    Tap(close);
    EXPECT_FALSE(Shown(page->mesSetting));
    EXPECT_TRUE(Shown(page->mesPauseGame));
    EXPECT_EQ(world.time().timeScale, 0.0f);

    // Opened again, resuming closes it with the pause box: the run does not go on behind it.
    Tap(In(page->mesPauseGame, "Panel/ButtonSetting"));
    ASSERT_TRUE(Shown(page->mesSetting));
    page->mesPauseGame->GetComponent<MessagePauseGame>()->ButtonCloseClick();
    Frames(20);
    EXPECT_FALSE(Shown(page->mesSetting)) << "resuming leaves the settings open";
    ASSERT_TRUE(FramesUntil([&] { return world.time().timeScale == 1.0f; }, 4.0f));
    EXPECT_EQ(Modules.statusGame, StatusGame::play);

    // And going home does the same.
    Tap(page->buttonPause.get());
    Tap(In(page->mesPauseGame, "Panel/ButtonSetting"));
    ASSERT_TRUE(Shown(page->mesSetting));
    page->mesPauseGame->GetComponent<MessagePauseGame>()->ButtonHomeClick();
    Frames(20);
    EXPECT_FALSE(Shown(page->mesSetting));
    EXPECT_EQ(Modules.statusGame, StatusGame::menu);
    EXPECT_TRUE(page->screens->Open().empty());
}

TEST_F(ScreenStackTest, TheBackKeyClosesTheSettingsFirstThenResumes) {
    Build();
    PlayToRun();
    Press(Key::escape);
    ASSERT_TRUE(Shown(page->mesPauseGame)) << "the back key pauses the run";
    Tap(In(page->mesPauseGame, "Panel/ButtonSetting"));
    ASSERT_TRUE(Shown(page->mesSetting));
    Press(Key::escape);
    EXPECT_FALSE(Shown(page->mesSetting)) << "the topmost box closes";
    EXPECT_TRUE(Shown(page->mesPauseGame)) << "and only it";
    EXPECT_EQ(world.time().timeScale, 0.0f);
    Press(Key::backspace);
    EXPECT_FALSE(Shown(page->mesPauseGame)) << "then the pause box resumes";
    EXPECT_EQ(world.time().timeScale, 0.0f) << "through its countdown";
    Press(Key::escape);  // during the countdown the key does nothing
    EXPECT_FALSE(Shown(page->mesPauseGame));
    ASSERT_TRUE(FramesUntil([&] { return world.time().timeScale == 1.0f; }, 4.0f));
    EXPECT_EQ(Modules.statusGame, StatusGame::play);
}

// Each row: how the player gets there from the menu, what shows then, and what shows after the
// back key (or, when `stays`, that the screen holds the key).
TEST_F(ScreenStackTest, TheBackKeyIsTheCloseOrHomeButtonOfEveryPageAndBoxOfTheMenu) {
    struct Case {
        const char* name;
        std::function<void(PageMainGame&)> open;
        ObjectRef PageMainGame::*screen;
        bool stays = false;
    };
    const Case cases[] = {
        {"menu: the settings", [](PageMainGame&) {}, nullptr},
        {"settings", [](PageMainGame& p) { p.ButtonSettingClick(); }, &PageMainGame::mesSetting},
        {"missions", [](PageMainGame& p) { p.ButtonMissionsClick(); }, &PageMainGame::missionsBox},
        {"challenge", [](PageMainGame& p) { p.ButtonChallengeClick(); }, &PageMainGame::challengeBox},
        {"get hoverboard", [](PageMainGame& p) { p.ButtonSkisMenuClick(); }, &PageMainGame::getSkisBox},
        {"get keys", [](PageMainGame& p) { p.ButtonKeyMenuClick(); }, &PageMainGame::getKeysBox},
        {"online", [](PageMainGame& p) { p.ButtonOnlineClick(); }, &PageMainGame::findOpponentsBox},
        {"share", [](PageMainGame& p) { p.ButtonShareFacebook(); }, &PageMainGame::shareFBBox},
        {"invite", [](PageMainGame& p) { p.ButtonInviteFacebook(); }, &PageMainGame::inviteFBBox},
        {"hero", [](PageMainGame& p) { p.ButtonHeroClick(); }, &PageMainGame::containHeroConstruct},
        {"shop", [](PageMainGame& p) { p.ButtonShopClick(); }, &PageMainGame::containShopItem},
        {"top run", [](PageMainGame& p) { p.ButtonRankingClick(); }, &PageMainGame::containAchievement},
        {"rating", [](PageMainGame& p) { p.ButtonRateClick(); }, &PageMainGame::rateBox, true},
    };
    Build();
    for (const Case& c : cases) {
        for (Key key : {Key::escape, Key::backspace}) {
            SCOPED_TRACE(std::string(c.name) + (key == Key::escape ? ", Escape" : ", Backspace"));
            page->ResetGame();
            for (const ObjectRef* box : {&page->mesSetting, &page->rateBox}) box->get()->SetActive(false);
            Frames(2);
            ASSERT_TRUE(page->CheckNoMessageShow());
            c.open(*page);
            Frames(20);
            if (!c.screen) {
                // The bare menu: the key opens the settings, and a second press closes them.
                Press(key);
                ASSERT_TRUE(Shown(page->mesSetting));
                Press(key);
                EXPECT_FALSE(Shown(page->mesSetting));
                EXPECT_TRUE(Shown(page->containUIMenu));
                continue;
            }
            const ObjectRef& screen = page->*c.screen;
            ASSERT_TRUE(Shown(screen));
            Press(key);
            EXPECT_EQ(Shown(screen), c.stays);
            EXPECT_FALSE(Shown(page->mesSetting)) << "nothing else opens";
            EXPECT_TRUE(Shown(page->containMainGame));
            EXPECT_TRUE(Shown(page->containUIMenu));
            EXPECT_EQ(Modules.statusGame, StatusGame::menu);
        }
    }
}

TEST_F(ScreenStackTest, ABoxOpenedFromAnotherTakesTheKeyFirstAndClosesWithIt) {
    Build();
    page->ButtonSettingClick();
    Frames(20);
    OpenBox(page->listLanguageBox, page->mesSetting.get());  // the language chooser opens from the settings
    Frames(20);
    EXPECT_EQ(Under(In(page->listLanguageBox, "Panel/ButtonClose")), In(page->listLanguageBox, "Panel/ButtonClose"));
    Press(Key::escape);
    EXPECT_FALSE(Shown(page->listLanguageBox));
    EXPECT_TRUE(Shown(page->mesSetting));
    OpenBox(page->listLanguageBox, page->mesSetting.get());
    Frames(20);
    Tap(In(page->mesSetting, "Panel/ButtonCancel"));  // covered: the chooser takes the tap
    EXPECT_TRUE(Shown(page->mesSetting));
    CloseBox(page->mesSetting);
    Frames(20);
    EXPECT_FALSE(Shown(page->listLanguageBox)) << "it belongs to the settings";
    EXPECT_TRUE(page->screens->Open().empty());
}

// From the crash to the menu by the back key alone: the save-me box declines, the first-time
// bonus goes on, the score page continues, the leaderboard goes home.
TEST_F(ScreenStackTest, TheBackKeyWalksFromTheCrashToTheMenu) {
    Profile.progress.bestScore = 1.0f;  // any run is a new best
    Build();
    PlayToRun();
    PageMainGame::Hero()->ColliderWithBarrier(TypeFalling::front);
    ASSERT_TRUE(FramesUntil([] { return Modules.mesSaveMeBox->GetComponent<MessageSaveMe>()->mesShow; }, 4.0f));
    Frames(20);
    Press(Key::escape);
    EXPECT_FALSE(Shown(page->mesSaveMeBox));
    ASSERT_TRUE(Shown(page->bonusFirstBox)) << "the first declined offer pays the bonus";
    Press(Key::backspace);
    EXPECT_FALSE(Shown(page->bonusFirstBox));
    ASSERT_TRUE(Shown(page->containHighScore));
    Press(Key::escape);
    EXPECT_FALSE(Shown(page->containHighScore));
    ASSERT_TRUE(Shown(page->containAchievement));
    Press(Key::escape);
    EXPECT_FALSE(Shown(page->containAchievement));
    EXPECT_TRUE(Shown(page->containUIMenu));
    EXPECT_EQ(Modules.statusGame, StatusGame::menu);
}

TEST_F(ScreenStackTest, TheNotEnoughKeysBoxLeadsToTheFreeKeysAndContinuesOnceTheyAreThere) {
    Profile.wallet.keys = 0;
    Profile.progress.race.firstBonus = 1;
    Build();
    PlayToRun();
    PageMainGame::Hero()->ColliderWithBarrier(TypeFalling::front);
    ASSERT_TRUE(FramesUntil([] { return Modules.mesSaveMeBox->GetComponent<MessageSaveMe>()->mesShow; }, 4.0f));
    Frames(20);
    Tap(In(page->mesSaveMeBox, "Panel/ButtonSaveMe"));
    ASSERT_TRUE(Shown(page->mesNotEnoughKey));
    engine::SceneObject* apply = In(page->mesNotEnoughKey, "Panel/ButtonApply");
    EXPECT_EQ(apply->FindChild("Text")->GetComponent<engine::ui::Label>()->text, AllLanguages::menuGetKeys[0]);
    Tap(apply);
    EXPECT_TRUE(Shown(page->mesNotEnoughKey)) << "too few keys do not end the run on the green button";
    EXPECT_EQ(Modules.statusGame, StatusGame::over);
    ASSERT_TRUE(Shown(page->getKeysBox)) << "it opens the free keys";
    EXPECT_EQ(Under(In(page->getKeysBox, "Panel/ButtonClose")), In(page->getKeysBox, "Panel/ButtonClose"));
    Profile.wallet.keys = 1;  // won meanwhile
    Press(Key::escape);
    EXPECT_FALSE(Shown(page->getKeysBox));
    ASSERT_TRUE(Shown(page->mesNotEnoughKey));
    EXPECT_EQ(apply->FindChild("Text")->GetComponent<engine::ui::Label>()->text, AllLanguages::playSaveMe[0]);
    Tap(apply);
    EXPECT_EQ(Profile.wallet.keys, 0);
    EXPECT_EQ(Modules.statusGame, StatusGame::play) << "the run goes on";
    EXPECT_FALSE(Shown(page->mesNotEnoughKey));
}

// The resume countdown stands clear of the hero at every phone shape (and a landscape window).
TEST_F(ScreenStackTest, TheResumeCountdownDoesNotCoverTheHero) {
    for (const Vec2 screen : {Vec2(390.0f, 844.0f), Vec2(360.0f, 640.0f), Vec2(540.0f, 900.0f), Vec2(900.0f, 540.0f)}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y)));
        StartOver();
        Profile.progress.guide = "NO";
        input.input().SetScreenSize(screen);
        Build(true);
        PlayToRun();
        Press(Key::escape);
        Press(Key::escape);  // resume: the countdown counts
        engine::SceneObject* count = page->mesCountTime.get();
        ASSERT_TRUE(count && count->activeInHierarchy());
        ASSERT_EQ(world.time().timeScale, 0.0f);
        // The hero's box on the screen, from his feet to above his head and a shoulder wide.
        const auto* camera = page->mainCamera->GetComponent<engine::Camera>();
        ASSERT_NE(camera, nullptr);
        const engine::Vec3 at = PageMainGame::Hero()->object().position();
        Vec2 lo(1e9f), hi(-1e9f);
        for (float dx : {-0.45f, 0.45f}) {
            for (float dy : {0.0f, 1.9f}) {
                const engine::Vec3 v = camera->WorldToViewportPoint(at + engine::Vec3(dx, dy, 0.0f), screen.x / screen.y);
                ASSERT_GT(v.z, 0.0f);
                lo = glm::min(lo, Vec2(v.x, v.y) * screen);
                hi = glm::max(hi, Vec2(v.x, v.y) * screen);
            }
        }
        const engine::ui::Rect hero = engine::ui::Rect::MinMax(lo, hi);
        int drawn = 0;
        ui.Update();
        for (const engine::ui::UiDrawItem& item : ui.drawList()) {
            if (!item.graphic || item.kind != engine::ui::UiDrawItem::Kind::label || !item.graphic->object().IsChildOf(count)) continue;
            ++drawn;
            const engine::ui::Rect& r = item.screenRect;
            const bool apart = r.xMax() < hero.x || hero.xMax() < r.x || r.yMax() < hero.y || hero.yMax() < r.y;
            EXPECT_TRUE(apart) << item.graphic->object().name() << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height
                               << " covers the hero at " << hero.x << "," << hero.y << " " << hero.width << "x" << hero.height;
        }
        EXPECT_GE(drawn, 2) << "the words and the number";
        ASSERT_TRUE(FramesUntil([&] { return world.time().timeScale == 1.0f; }, 4.0f));
    }
}

}  // namespace
}  // namespace zelvaro
