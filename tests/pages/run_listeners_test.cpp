// What the run publishes, on the real main scene: the HUD's counters, the first-run guide, the
// boxes and panels a run opens, the backdrops, the page the street is shown on and the sounds.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "content/cast.h"
#include "content/cast_hero.h"
#include "content/main_scene.h"
#include "engine/animation/animation_system.h"
#include "engine/input/input_system.h"
#include "engine/particles/particle_system_manager.h"
#include "engine/physics/physics_world.h"
#include "engine/sound.h"
#include "engine/sound_player.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "pages/page_hooks.h"
#include "pages/page_main_game.h"
#include "state/all_languages.h"
#include "state/game_random.h"
#include "state/modules.h"
#include "state/profile.h"
#include "state/run_session.h"
#include "support/main_scene_fixture.h"

namespace zelvaro {
namespace {

using namespace RunEvent;

// Builds the main scene for each test and publishes run events straight into the current session,
// so a test names the event it needs instead of playing a run until that event happens. What is
// checked is the state of the page's objects afterwards, or the answer a listener wrote into the
// event.
class RunListenersTest : public testing::MainSceneTest {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        Build(true);
    }
    // The object itself must carry a Label; the component is used unchecked.
    static std::string Text(const ObjectRef& o) { return o->GetComponent<engine::ui::Label>()->text; }
    // Hands on the caller's own event object by reference. That matters for events that carry an
    // answer: a test publishes a named object and then reads the fields the listeners filled in,
    // such as `shown` or `holder`.
    template <class Event>
    static void Publish(const Event& e) {
        RunSession::Current().Publish(e);
    }
};

TEST_F(RunListenersTest, TheHudCountersFollowTheCoinsTheScoreAndTheMultiplier) {
    Publish(CoinsChanged{42});
    EXPECT_EQ(Text(page->textCoinPlay), "42");
    // Zero has to be written out like any other count, not leave the old 42 standing or the label
    // blank.
    Publish(CoinsChanged{0});
    EXPECT_EQ(Text(page->textCoinPlay), "0");
    // The score loses its fraction and is padded with zeros to seven digits: 1234.4 becomes
    // 0001234.
    Publish(ScoreChanged{1234.4f});
    EXPECT_EQ(Text(page->textScorePlay), "0001234");
    Publish(MultiplierChanged{7});
    EXPECT_EQ(Text(page->textXPointPlay), "x7");
}

TEST_F(RunListenersTest, TheGuidePanelFollowsTheGuidesStepsInThePlayersLanguageAndLeavesAtItsEnd) {
    engine::SceneObject* guide = page->panelGameGuide.get();
    guide->SetActive(true);
    engine::SceneObject* arrow = guide->FindChild("ArrowGuide");
    auto* icon = guide->FindChild("IconItemBuy")->GetComponent<engine::ui::Image>();
    // The arrow starts on and the icon off, so that hiding the arrow at step 4 and showing the
    // icon at step 5 are both real changes.
    arrow->SetActive(true);
    icon->SetEnabled(false);
    // The language is an index into each text's list, which is why the expected words below are
    // taken at [1].
    Profile.settings.language = 1;
    struct Case {
        GuideStep step;
        const AllLanguages::Texts* words;
        float angle;
    };
    using A = GuideStep::Arrow;
    // Left is the unturned arrow at 0 degrees; each further 90 degrees about z goes on to down,
    // right and up. The step number does not decide the direction: step 1 appears with both right
    // and left.
    const Case cases[] = {{{1, &AllLanguages::playSwipeRight, A::right}, &AllLanguages::playSwipeRight, 180.0f},
                          {{2, &AllLanguages::playSwipeUp, A::up}, &AllLanguages::playSwipeUp, 270.0f},
                          {{3, &AllLanguages::playSwipeDown, A::down}, &AllLanguages::playSwipeDown, 90.0f},
                          {{1, &AllLanguages::playSwipeLeft, A::left}, &AllLanguages::playSwipeLeft, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step.step);
        Publish(c.step);
        EXPECT_EQ(Text(guide->FindChild("TextGuide")->handle()), (*c.words)[1]);
        EXPECT_NEAR(arrow->localEulerAngles().z, c.angle, 0.01f);
        EXPECT_TRUE(arrow->activeSelf());
    }
    // This step says nothing about the icon, so the icon must stay as it was, which is off.
    Publish(GuideStep{4, &AllLanguages::playUseHoverboard, A::hidden});
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_FALSE(icon->enabled());
    // `keep` leaves the arrow alone, so the words and the icon are what change here.
    Publish(GuideStep{5, &AllLanguages::playUseHoverbike, A::keep, GuideStep::Icon::shown});
    EXPECT_TRUE(icon->enabled());
    EXPECT_EQ(Text(guide->FindChild("TextGuide")->handle()), AllLanguages::playUseHoverbike[1]);
    Publish(GuideStep{6, &AllLanguages::playBeginMove, A::keep, GuideStep::Icon::hidden});
    EXPECT_FALSE(icon->enabled());
    EXPECT_TRUE(guide->activeSelf());
    // The last step leaves the panel open; it takes the end event to close it.
    Publish(GuideEnded{});
    EXPECT_FALSE(guide->activeSelf());
}

TEST_F(RunListenersTest, TheBoxesAndPanelsOfARunOpenAndCloseOnItsEvents) {
    EXPECT_FALSE(page->mesSaveMeBox->activeSelf());
    Publish(SaveMeOffered{});
    EXPECT_TRUE(page->mesSaveMeBox->activeSelf());

    ASSERT_FALSE(page->panelCrackGlass->activeSelf());
    // The event is also a question: `shown` tells the publisher whether the crack was put on
    // screen. It is true while the panel was off, and false for a second crack while the first is
    // still there.
    const ScreenCracked first;
    Publish(first);
    EXPECT_TRUE(first.shown);
    EXPECT_TRUE(page->panelCrackGlass->activeSelf());
    const ScreenCracked again;
    Publish(again);
    EXPECT_FALSE(again.shown) << "one crack at a time";

    // Starting and ending with false checks hiding both from the initial state and after the
    // backdrop was shown.
    for (bool shown : {false, true, false}) {
        Publish(StreetBackdrop{shown});
        EXPECT_EQ(page->panelFakeCity->activeSelf(), shown);
    }

    // Both panels are opened first, so that the missions' event can be seen to close its own panel
    // and leave the challenge open.
    page->panelMissions->SetActive(true);
    page->panelChallenge->SetActive(true);
    Publish(MissionsDone{});
    EXPECT_FALSE(page->panelMissions->activeSelf());
    EXPECT_TRUE(page->panelChallenge->activeSelf());
    Publish(ChallengeDone{});
    EXPECT_FALSE(page->panelChallenge->activeSelf());
    // Opened again because a stopped run must close the challenge panel too, without the challenge
    // having been done.
    page->panelChallenge->SetActive(true);
    Publish(RunStopped{});
    EXPECT_FALSE(page->panelChallenge->activeSelf());
}

TEST_F(RunListenersTest, TheBonusRoadsBackdropComesOnScreenAndSaysWhetherItCovers) {
    page->panelBGEffectBonus->SetActive(false);
    // Each question uses a new event object, so an answer left over from an earlier one cannot be
    // mistaken for the current state.
    const BackdropAsked before;
    Publish(before);
    EXPECT_FALSE(before.onScreen);
    Publish(BackdropShown{});
    EXPECT_TRUE(page->panelBGEffectBonus->activeSelf());
    const BackdropAsked shown;
    Publish(shown);
    EXPECT_TRUE(shown.onScreen);
    EXPECT_FALSE(shown.covers) << "it covers only once its opening has played";
    for (engine::SceneObject* o = page->panelBGEffectBonus->parent(); o; o = o->parent()) o->SetActive(true);  // the run's HUD
    Publish(BackdropCue{BackdropCue::open});
    bool covered = false;
    // Asks again after every frame and stops at the first yes. This leaves the exact length of the
    // opening open, but it must end within 180 frames.
    for (int i = 0; i < 180 && !covered; ++i) {
        Frames(1);
        const BackdropAsked asked;
        Publish(asked);
        covered = asked.covers;
    }
    EXPECT_TRUE(covered) << "the opening ends covering the screen";
}

TEST_F(RunListenersTest, TheStreetHangsFromTheMainPageOrTheScorePageOverIt) {
    page->containMainGame->SetActive(true);
    page->containHighScore->SetActive(false);
    const StreetPageAsked onMain;
    Publish(onMain);
    EXPECT_TRUE(onMain.mainShown);
    EXPECT_EQ(onMain.holder, page->containMainGame.get());
    // Now both pages are active, and the score page must win as the one lying over the main page.
    page->containHighScore->SetActive(true);
    const StreetPageAsked onScore;
    Publish(onScore);
    EXPECT_EQ(onScore.holder, page->containHighScore.get());
    page->containMainGame->SetActive(false);
    page->containHighScore->SetActive(false);
    // With neither page active there is no holder, so whoever asks has to be ready for null.
    const StreetPageAsked none;
    Publish(none);
    EXPECT_FALSE(none.mainShown);
    EXPECT_EQ(none.holder, nullptr);
}

TEST_F(RunListenersTest, EachRunEventPlaysItsSound) {
    engine::SceneObject* players = world.CreateObject("Players");
    Modules.audioSource.clear();
    // One player is left in the list, so each sound must land in slot 0, where the checks look for
    // it.
    Modules.audioSource.push_back(players->AddComponent<engine::SoundPlayer>()->HandleAs<engine::SoundPlayer>());
    Profile.settings.soundVolume = 1;
    // Makes a silent clip that still has samples to play. Every call returns a new object, so
    // comparing clip pointers tells exactly which slot was played.
    auto named = [](const char* name) {
        auto s = std::make_shared<engine::Sound>();
        s->name = name;
        s->samples.assign(44100, 0);
        return s;
    };
    struct Case {
        const char* name;
        // Points at the slot in Modules and not at a sound, because the loop fills the slot just
        // before it publishes.
        SoundRef* slot;
        std::function<void()> publish;
    };
    const Case cases[] = {
        {"swipe side", &Modules.audioSwipeMove, [] { Publish(HeroMoved{Move::side}); }},
        {"swipe up", &Modules.audioSwipeUp, [] { Publish(HeroMoved{Move::up}); }},
        {"swipe down", &Modules.audioSwipeDown, [] { Publish(HeroMoved{Move::down}); }},
        {"trampoline", &Modules.audioTrapoline, [] { Publish(FlightStarted{FlightStarted::Kind::trampoline}); }},
        {"jetpack", &Modules.audioRocket, [] { Publish(FlightStarted{FlightStarted::Kind::jetpack}); }},
        {"hoverbike", &Modules.audioCable, [] { Publish(FlightStarted{FlightStarted::Kind::hoverbike}); }},
        {"hoverboard", &Modules.audioUpSkis, [] { Publish(HoverboardCalled{}); }},
        {"hoverboard broken", &Modules.audioParColSkis, [] { Publish(HoverboardBroken{}); }},
        {"stumble", &Modules.audioCollider, [] { Publish(Stumble{}); }},
        {"crash", &Modules.audioColliderDie, [] { Publish(Crash{}); }},
        {"bonus box", &Modules.audioEatBonusBox, [] { Publish(BonusBoxEaten{}); }},
        {"chaser near", &Modules.audioPoNear, [] { Publish(ChaserMoved{true}); }},
        {"chaser far", &Modules.audioPoFar, [] { Publish(ChaserMoved{false}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *c.slot = named(c.name);
        // Without this stop, the previous case's clip could still be playing and isPlaying() would
        // prove nothing about this event.
        Modules.audioSource[0]->Stop();
        c.publish();
        EXPECT_EQ(Modules.audioSource[0]->clip, *c.slot);
        EXPECT_TRUE(Modules.audioSource[0]->isPlaying());
    }

    Modules.audioSource[0]->Stop();
    Modules.audioBrokenGlass = named("glass");
    // The panel must be off first: a crack published while one is showing is turned down.
    page->panelCrackGlass->SetActive(false);
    Publish(ScreenCracked{});
    EXPECT_EQ(Modules.audioSource[0]->clip, Modules.audioBrokenGlass) << "the crack is heard";

    Modules.audioRoadBonus = named("sky road");
    Modules.audioBackgrond = named("street");
    engine::SceneObject* camera = world.Find("MainCamera");
    ASSERT_NE(camera, nullptr);
    // Music goes to the player on the camera and not to the effects' player in Modules, so the two
    // can sound together. The street's music must also loop.
    Publish(MusicChanged{Music::bonusRoad});
    EXPECT_EQ(camera->GetComponent<engine::SoundPlayer>()->clip, Modules.audioRoadBonus);
    Publish(MusicChanged{Music::street});
    EXPECT_EQ(camera->GetComponent<engine::SoundPlayer>()->clip, Modules.audioBackgrond);
    EXPECT_TRUE(camera->GetComponent<engine::SoundPlayer>()->loop);
}

TEST_F(RunListenersTest, ASceneThatIsGoneListensNoMore) {
    // Exactly one subscriber: a second would mean that the HUD had been hooked up twice.
    EXPECT_EQ(RunSession::Current().subscribers<CoinsChanged>(), 1u) << "one scene, one HUD";
    for (const auto& root : world.roots()) world.Destroy(root.get());
    // A frame is run before counting again, so that the destroyed objects and their subscriptions
    // are really gone. The session itself outlives the scene, which is why leftover listeners
    // would matter.
    Frames(1);
    EXPECT_EQ(RunSession::Current().subscribers<CoinsChanged>(), 0u);
    Publish(CoinsChanged{5});  // nothing left to write to
}

}  // namespace
}  // namespace zelvaro

namespace zelvaro {
namespace {

TEST_F(RunListenersTest, TheRivalPanelCountsDownWithTheScoreAndLeavesWhenTheLastRivalIsPassed) {
    engine::SceneObject* panel = page->panelHighScoreNow.get();
    panel->SetActive(true);
    // With the list of rivals empty, the 500 in totalScoreNow is the last score to pass. Both are
    // set before the reset and the first tick are published.
    Modules.fbHighScore.clear();
    Modules.totalScoreNow = 500.0f;
    RunSession::Current().Publish(StreetReset{});
    // The label shows what is still missing, rounded to the nearest whole number: 500 - 120.4 =
    // 379.6 gives 380.
    RunSession::Current().Publish(ScoreTicked{120.4f});
    EXPECT_EQ(Text(page->textHighScore), "380");
    // 0.4 points are missing, which rounds to 0, yet the panel stays: it goes by the score itself
    // and not by the number shown.
    RunSession::Current().Publish(ScoreTicked{499.6f});
    EXPECT_EQ(Text(page->textHighScore), "0");
    EXPECT_TRUE(panel->activeSelf());
    // Drawing level is enough: exactly 500 counts as passed.
    RunSession::Current().Publish(ScoreTicked{500.0f});
    EXPECT_FALSE(panel->activeSelf()) << "the best score is passed";
}

}  // namespace
}  // namespace zelvaro
