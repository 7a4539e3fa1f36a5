// The pause box: the frozen clock, the resume countdown on the real clock, going home.
#include "pages/message_pause_game.h"

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "run_end_fixture.h"
#include "state/profile.h"

using namespace zelvaro;

namespace {

class PauseTest : public zelvaro::testing::RunEndTest {
  protected:
    // Builds the pause box with a countdown box and a number to count with. The number is created
    // outside the countdown box, so that box has no child until a resume puts one there, and the
    // tests can count its children.
    void SetUp() override {
        RunEndTest::SetUp();
        engine::SceneObject* box = world.CreateObject("MesPauseGame");
        pause = box->AddComponent<MessagePauseGame>();
        // Going home only raises a counter here, so no reset runs and the objects stay valid for
        // the checks that follow.
        pause->resetGame = [this] { ++resets; };
        engine::SceneObject* countBox = world.CreateObject("MesCountTime");
        countBox->SetActive(false);
        countBox->AddComponent<MessageTimeCount>();
        pause->countTimeResume = countBox->handle();

        // The countdown number: its animation, on the real clock, counts one step a second.
        engine::SceneObject* number = world.CreateObject("EffectCount");
        number->SetActive(false);
        auto* count = number->AddComponent<UpdateCountTime>();
        count->myText = number->AddComponent<engine::ui::Label>()->HandleAs<engine::ui::Label>();
        auto clip = std::make_shared<engine::AnimationClip>("CountStep", 1.0f, true);
        clip->AddEventAtEnd("UpdateValueCount");
        auto controller = std::make_shared<engine::AnimatorController>("Count");
        controller->AddState("Count", clip);
        auto* animator = number->AddComponent<engine::Animator>(controller);
        // The pause sets the time scale to 0. On the game clock this animation would stand still,
        // its end event would never fire and the count would stay at 3.
        animator->updateMode = engine::AnimationUpdateMode::unscaled;
        pause->effectCount = number->handle();
    }
    // Gives the number under the countdown box, or null while the box is gone or empty; callers
    // must check.
    engine::SceneObject* Number() const {
        engine::SceneObject* box = pause->countTimeResume.get();
        return box && box->childCount() > 0 ? box->child(0) : nullptr;
    }

    MessagePauseGame* pause = nullptr;
    int resets = 0;
};

TEST_F(PauseTest, ResumeCountsThreeTwoOneWhileTheClockStandsThenRunsIt) {
    MakeHero();
    pause->ShowMessageBox();
    EXPECT_EQ(world.time().timeScale, 0.0f);
    // Both values are taken after the box has stopped the clock, so the later comparisons can ask
    // for exact equality.
    const double frozenAt = world.time().time;
    const float heroZ = hero->object().position().z;

    pause->ButtonCloseClick();
    pause->ButtonCloseClick();  // one countdown only
    ASSERT_EQ(pause->countTimeResume->childCount(), 1u);
    std::vector<std::string> shown;
    ASSERT_TRUE(FramesUntil(
        [&] {
            engine::SceneObject* n = Number();
            // A number marked for destruction can still hang under the box until the frame ends,
            // so it is left out.
            const auto* label = n && !n->isDestroying() ? n->GetComponent<engine::ui::Label>() : nullptr;
            // The label is read every frame but stored only when its text changes, so 3, 3, 2 is
            // kept as 3, 2.
            if (label && (shown.empty() || shown.back() != label->text)) shown.push_back(label->text);
            return world.time().timeScale != 0.0f;
        },
        600));
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(world.time().time, frozenAt) << "the game clock moved during the countdown";
    EXPECT_EQ(hero->object().position().z, heroZ);
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_FALSE(pause->countTimeResume->activeSelf());
    // The finished number is removed only with the next frame, so one must pass before the
    // children are counted.
    Frames(1);
    EXPECT_EQ(pause->countTimeResume->childCount(), 0u) << "the number is gone";
    Frames(10);
    EXPECT_GT(world.time().time, frozenAt);
    EXPECT_EQ(resets, 0);
}

TEST_F(PauseTest, GoingHomeKeepsCoinsAndANewBestWithoutAdvertOrScorePage) {
    const struct {
        float score;
        // 480 beats the best of 100 and must replace it; 90 does not, so 100 must stay.
        float best;
    } cases[] = {{480.0f, 100.0f}, {90.0f, 100.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        Profile.wallet.coins = 10;
        Profile.progress.bestScore = c.best;
        // Stores the starting best as well, so the second pass does not find the 480 saved by the
        // first.
        Profile.progress.Save(Profile.progress.bestScore);
        Modules.coinPlayer = 33;
        Modules.scorePlayer = c.score;
        Modules.autoTapPlay = true;
        interstitials = resets = 0;
        pause->ShowMessageBox();
        pause->ButtonHomeClick();
        // A second booking would give 10 + 33 + 33 = 76 coins instead of 43, and two resets
        // instead of one.
        pause->ButtonHomeClick();  // books once
        EXPECT_EQ(world.time().timeScale, 1.0f);
        EXPECT_EQ(Profile.wallet.coins, 43);
        EXPECT_EQ(Verified("SaveCoin"), "43");
        const float best = std::max(c.score, c.best);
        EXPECT_EQ(Profile.progress.bestScore, best);
        EXPECT_EQ(Verified("SaveScore"), std::to_string(std::lround(best)));
        EXPECT_EQ(interstitials, 0);
        EXPECT_FALSE(Shown(Modules.containHighScore));
        EXPECT_FALSE(Shown(Modules.containAchievement));
        EXPECT_FALSE(Modules.autoTapPlay);
        EXPECT_FALSE(Modules.showScorePlay);
        EXPECT_EQ(resets, 1);
    }
}

}  // namespace
