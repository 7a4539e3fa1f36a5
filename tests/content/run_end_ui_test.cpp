// The run-end layouts as the game builds them: their buttons reach the controllers and the
// countdown's own animation counts while the game's clock stands.
#include "content/run_end_ui.h"

#include <gtest/gtest.h>

#include "engine/animation/animation_system.h"
#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "pages/message_pause_game.h"
#include "pages/message_save_me.h"
#include "pages/page_hooks.h"
#include "pages/page_main_game.h"
#include "pages/ui_components.h"
#include "state/modules.h"
#include "state/profile.h"

namespace zelvaro {
namespace {

// Builds the boxes on a bare canvas with a main page, without the rest of the game. Modules and
// Profile are global, so they are reset before and after each test. The page hooks go in after the
// reset, which would otherwise overwrite them. TearDown runs while the world member still exists,
// so the globals let go of its objects first.
class RunEndUiTest : public testing::Test {
  protected:
    void SetUp() override {
        Modules = GameModules{};
        Profile = PlayerProfile{};
        InstallPageHooks(Modules);
        canvas = kit.Canvas("Canvas", 0);
        page = world.CreateObject("PageMainGame")->AddComponent<PageMainGame>();
    }
    void TearDown() override {
        Modules = GameModules{};
        Profile = PlayerProfile{};
    }
    // Each frame is 0.05 s, so 20 frames make one second of real time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(0.05f);
    }
    // Clicks a button by its object's name. False when the object or its button is missing or when
    // the click is not accepted, so a test fails cleanly instead of dereferencing null.
    bool Press(const char* name) {
        engine::SceneObject* o = world.Find(name);
        auto* button = o ? o->GetComponent<engine::ui::Button>() : nullptr;
        return button && button->Click();
    }
    engine::World world;
    engine::AnimationSystem animation{world};
    UiKit kit{world};
    engine::SceneObject* canvas = nullptr;
    PageMainGame* page = nullptr;
};

TEST_F(RunEndUiTest, TheSaveMeBoxShowsThePriceAndItsButtonsPayOrOpenTheKeysBox) {
    MessageSaveMe* saveMe = RunEndUi::SaveMe(kit, canvas, page);
    MessageBuyKeys* buyKeys = RunEndUi::NotEnoughKeys(kit, canvas, page);
    ASSERT_EQ(Modules.mesSaveMeBox.get(), &saveMe->object());
    ASSERT_EQ(Modules.mesNotEnoughKey.get(), &buyKeys->object());
    Modules.statusGame = StatusGame::over;
    Profile.wallet.keys = 5;
    // At 2 the price is 4 keys, so the 5 owned leave 1 after paying. That payment also raises the
    // next price to 8.
    Modules.timeSaveMe = 2;
    OpenBox(Modules.mesSaveMeBox);
    saveMe->StartShowMessage();
    Frames(2);
    EXPECT_EQ(saveMe->textKey->text, "4");
    EXPECT_EQ(saveMe->totalTextKey->text, "5");
    EXPECT_LT(saveMe->iconCooldown->fillAmount, 1.0f);
    ASSERT_TRUE(Press("ButtonSaveMe"));
    EXPECT_EQ(Profile.wallet.keys, 1);
    EXPECT_EQ(Modules.statusGame, StatusGame::play);

    // The next costs 8: the keys box opens with what is needed and owned.
    Modules.statusGame = StatusGame::over;
    OpenBox(Modules.mesSaveMeBox);
    saveMe->StartShowMessage();
    // The press itself is accepted, but 1 key cannot pay 8. The keys box opens instead and the
    // wallet stays at 1.
    ASSERT_TRUE(Press("ButtonSaveMe"));
    EXPECT_TRUE(Modules.mesNotEnoughKey->activeSelf());
    EXPECT_EQ(Profile.wallet.keys, 1);
    const auto* need = world.Find("TextNeedKeys")->GetComponent<engine::ui::Label>();
    EXPECT_NE(need->text.find("8"), std::string::npos) << need->text;
    EXPECT_EQ(world.Find("TextTotalKeySave")->FindChild("Value")->GetComponent<engine::ui::Label>()->text,
              "1");
    // Half a second for the save-me box to finish closing; it is not expected to be gone at the
    // moment of the press.
    Frames(10);
    EXPECT_FALSE(Modules.mesSaveMeBox->activeSelf()) << "the save-me box closed";
}

TEST_F(RunEndUiTest, TheResumeCountdownCountsWithItsOwnAnimationWhileTheClockStands) {
    // The countdown is built first because the pause box takes it as an argument and starts it on
    // resume.
    MessageTimeCount* count = RunEndUi::CountTime(kit, canvas, page);
    MessagePauseGame* pause = RunEndUi::PauseGame(kit, canvas, count, page);
    OpenBox(&pause->object());
    pause->ShowMessageBox();
    Frames(10);
    ASSERT_TRUE(Press("ButtonResume"));
    EXPECT_TRUE(count->object().activeSelf());
    int frames = 0;
    // The loop ends when the game's clock runs again. The limit of 200 frames, 10 s, turns a
    // countdown that never finishes into a failed check rather than an endless loop.
    while (world.time().timeScale == 0.0f && frames < 200) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(world.time().timeScale, 1.0f);
    // Three steps of one second each, on the real clock.
    EXPECT_GE(frames * 0.05f, 2.9f);
    // Three seconds are 60 frames of 0.05 s; the bounds leave room for a few frames at the start
    // and end.
    EXPECT_LE(frames * 0.05f, 3.2f);
    EXPECT_FALSE(count->object().activeSelf());
    EXPECT_FALSE(pause->object().activeSelf());
}

TEST_F(RunEndUiTest, TheBannersRunTheirEffectAndHideThemselves) {
    RunEndUi::Banners(kit, canvas, page);
    // The unary plus turns each lambda into a plain function pointer. Two lambdas have different
    // types, and the braced list needs a single one.
    for (auto show :
         {+[] { Modules.ShowMessageBonusRoad(2); }, +[] { Modules.ShowMessageWinLose(0, "", 0); }}) {
        show();
        // Picks whichever panel is active. This works for the second banner only because the first
        // has hidden itself by the end of its own round.
        engine::SceneObject* shown = Modules.panelTextEffectBonus->activeSelf()
                                         ? Modules.panelTextEffectBonus.get()
                                         : Modules.panelTextEffectWinLose.get();
        ASSERT_TRUE(shown->activeSelf());
        Frames(4);
        EXPECT_TRUE(shown->activeSelf()) << shown->name() << " still running";
        Frames(60);  // three seconds
        EXPECT_FALSE(shown->activeSelf()) << shown->name() << " hides itself at the end of its run";
    }
}

}  // namespace
}  // namespace zelvaro
