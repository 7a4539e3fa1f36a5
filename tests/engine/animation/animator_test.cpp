#include "engine/animation/animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/animation/animation_system.h"
#include "engine/animation/clip_player.h"
#include "engine/log.h"
#include "engine/world.h"
#include "engine/animation/message_probe.h"

using namespace engine;
using enginetest::MessageProbe;

namespace {

std::shared_ptr<AnimationClip> ScaleClip(const std::string& name, float length, float from, float to) {
    auto clip = std::make_shared<AnimationClip>(name, length);
    clip->AddTrack("", TrackProperty::scale).AddKey(0.0f, Vec3(from)).AddKey(length, Vec3(to));
    return clip;
}

// A message box built in code: opens on "TriOpen", closes on "TriClose" and hides itself at
// the end of the closing clip.
std::shared_ptr<const AnimatorController> BoxController() {
    auto opening = ScaleClip("BoxOpening", 0.3f, 0.0f, 1.0f);
    opening->AddEvent(0.0f, "PlayAudioShow");
    auto closing = ScaleClip("BoxClosing", 0.2f, 1.0f, 0.0f);
    closing->AddEventAtEnd("DeactiveBox");
    auto c = std::make_shared<AnimatorController>("Box");
    c->AddState("Closed", ScaleClip("BoxClosed", 0.0f, 0.0f, 0.0f));
    c->AddState("Opening", opening);
    c->AddState("Open", ScaleClip("BoxOpen", 0.0f, 1.0f, 1.0f));
    c->AddState("Closing", closing);
    EXPECT_TRUE(c->AddAnyStateTransition("Opening", "TriOpen"));
    EXPECT_TRUE(c->AddExitTransition("Opening", "Open"));
    EXPECT_TRUE(c->AddTransition("Open", "Closing", "TriClose"));
    EXPECT_TRUE(c->AddExitTransition("Closing", "Closed"));
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    World world;
    AnimationSystem animation{world};
    SceneObject* box = world.CreateObject("Box");
    MessageProbe* probe = box->AddComponent<MessageProbe>();

    void SetUp() override {
        probe->onMessage = [this](std::string_view method) {
            if (method == "DeactiveBox") box->SetActive(false);
        };
    }
    void Run(int frames, float dt) {
        for (int i = 0; i < frames; ++i) world.Frame(dt);
    }
};

}  // namespace

TEST_F(AnimatorTest, TriggerOpensTheBoxAndTheCloseAnimationHidesItAtItsEnd) {
    auto* animator = box->AddComponent<Animator>(BoxController());
    EXPECT_TRUE(animator->IsInState("Closed"));
    animator->SetTrigger("TriOpen");
    Run(1, 0.1f);
    EXPECT_TRUE(animator->IsInState("Opening"));
    EXPECT_EQ(probe->count("PlayAudioShow"), 1);
    EXPECT_NEAR(box->localScale().x, 1.0f / 3.0f, 1e-4f);
    Run(2, 0.1f);
    EXPECT_EQ(animator->currentStateName(), "Open");
    EXPECT_FLOAT_EQ(box->localScale().x, 1.0f);

    animator->SetTrigger("TriClose");
    Run(1, 0.1f);
    EXPECT_TRUE(animator->IsInState("Closing"));
    EXPECT_EQ(probe->count("DeactiveBox"), 0);
    EXPECT_TRUE(box->activeSelf());
    Run(1, 0.1f);
    EXPECT_EQ(probe->count("DeactiveBox"), 1);
    EXPECT_FALSE(box->activeSelf());
    EXPECT_FLOAT_EQ(box->localScale().x, 0.0f);
    EXPECT_EQ(animation.animatorCount(), 0u) << "a hidden box costs nothing";
    Run(5, 0.1f);
    EXPECT_EQ(probe->count("DeactiveBox"), 1);
    EXPECT_EQ(probe->count("PlayAudioShow"), 1);
}

TEST_F(AnimatorTest, ExitTimeTransitionFiresWhenTheStateHasRunItsTime) {
    struct Case {
        float exitTime;
        bool loop;
        int frames;  // of 0.1 s, with a clip of 1 s
    };
    const std::vector<Case> table = {{1.0f, false, 10}, {0.5f, false, 5}, {2.5f, true, 25}, {1.5f, false, 15}};
    for (const Case& c : table) {
        auto controller = std::make_shared<AnimatorController>("Chain");
        controller->AddState("A", ScaleClip("A", 1.0f, 1.0f, 2.0f), 1.0f, c.loop);
        controller->AddState("B", nullptr);
        ASSERT_TRUE(controller->AddExitTransition("A", "B", c.exitTime));
        auto* animator = box->AddComponent<Animator>(controller);
        Run(c.frames - 1, 0.1f);
        EXPECT_TRUE(animator->IsInState("A")) << "exit time " << c.exitTime;
        Run(1, 0.1f);
        EXPECT_TRUE(animator->IsInState("B")) << "exit time " << c.exitTime;
        world.Destroy(animator);
        world.SweepDestroyed();
    }
}

TEST_F(AnimatorTest, ExitTimeCarriesTheRestOfTheFrameIntoTheNextState) {
    auto controller = std::make_shared<AnimatorController>("Carry");
    controller->AddState("A", ScaleClip("A", 0.1f, 0.0f, 1.0f));
    controller->AddState("B", ScaleClip("B", 1.0f, 0.0f, 10.0f));
    controller->AddExitTransition("A", "B");
    auto* animator = box->AddComponent<Animator>(controller);
    Run(1, 0.25f);
    EXPECT_TRUE(animator->IsInState("B"));
    EXPECT_NEAR(animator->normalizedTime(), 0.15f, 1e-5f);
    EXPECT_NEAR(box->localScale().x, 1.5f, 1e-4f);
}

TEST_F(AnimatorTest, TriggersAreUsedUpByTheirTransitionAndOtherwiseStaySet) {
    auto* animator = box->AddComponent<Animator>(BoxController());
    animator->SetTrigger("TriClose");  // no transition from Closed takes it
    Run(3, 0.1f);
    EXPECT_TRUE(animator->IsInState("Closed"));
    EXPECT_TRUE(animator->IsTriggerSet("TriClose"));
    animator->ResetTrigger("TriClose");
    EXPECT_FALSE(animator->IsTriggerSet("TriClose"));

    animator->SetTrigger("TriOpen");
    Run(1, 0.1f);
    EXPECT_FALSE(animator->IsTriggerSet("TriOpen"));
    Run(5, 0.1f);
    EXPECT_TRUE(animator->IsInState("Open")) << "a used trigger does not reopen the box again and again";

    animator->SetTrigger("TriClose");
    animator->SetTrigger("TriOpen");  // any-state transitions are tried first
    Run(1, 0.1f);
    EXPECT_TRUE(animator->IsInState("Opening"));
    EXPECT_TRUE(animator->IsTriggerSet("TriClose"));

    QuietLog quiet;
    const int warnings = Log::WarningCount();
    animator->SetTrigger("TriShake");
    EXPECT_EQ(Log::WarningCount(), warnings + 1);
    EXPECT_NE(Log::LastLine().find("TriShake"), std::string::npos);
}

TEST_F(AnimatorTest, AnyStateTransitionCanRefuseItsOwnState) {
    auto controller = std::make_shared<AnimatorController>("Page");
    controller->AddState("Menu", ScaleClip("Menu", 1.0f, 0.0f, 1.0f), 1.0f, true);
    controller->AddState("Play", nullptr);
    controller->AddAnyStateTransition("Menu", "TriReset", false);
    controller->AddTransition("Menu", "Play", "TriPlay");
    auto* animator = box->AddComponent<Animator>(controller);
    Run(5, 0.1f);
    animator->SetTrigger("TriReset");
    Run(1, 0.1f);
    EXPECT_NEAR(animator->normalizedTime(), 0.6f, 1e-5f) << "already in Menu: no restart";
    EXPECT_TRUE(animator->IsTriggerSet("TriReset"));
    animator->SetTrigger("TriPlay");
    Run(1, 0.1f);
    EXPECT_TRUE(animator->IsInState("Play"));
    Run(1, 0.1f);
    EXPECT_TRUE(animator->IsInState("Menu"));
}

TEST_F(AnimatorTest, UnscaledAnimatorRunsAtTimeScaleZeroWhileAScaledOneFreezes) {
    auto step = ScaleClip("CountStep", 1.0f, 2.0f, 1.0f);
    step->loop = true;
    step->AddEventAtEnd("UpdateValueCount");
    auto controller = std::make_shared<AnimatorController>("Count");
    controller->AddState("Count", step);

    SceneObject* scaledBox = world.CreateObject("Scaled");
    auto* scaledProbe = scaledBox->AddComponent<MessageProbe>();
    auto* scaled = scaledBox->AddComponent<Animator>(controller);
    auto* unscaled = box->AddComponent<Animator>(controller);
    unscaled->updateMode = AnimationUpdateMode::unscaled;

    world.time().timeScale = 0.0f;
    Run(60, 0.05f);
    EXPECT_EQ(probe->count("UpdateValueCount"), 3);
    EXPECT_NEAR(unscaled->normalizedTime(), 3.0f, 1e-4f);
    EXPECT_EQ(scaledProbe->count("UpdateValueCount"), 0);
    EXPECT_FLOAT_EQ(scaled->normalizedTime(), 0.0f);

    world.time().timeScale = 1.0f;
    Run(20, 0.05f);
    EXPECT_EQ(scaledProbe->count("UpdateValueCount"), 1);
}

TEST_F(AnimatorTest, ShownAgainItStartsOverClosedButKeepsATriggerSetWhileHidden) {
    auto* animator = box->AddComponent<Animator>(BoxController());
    animator->SetTrigger("TriOpen");
    Run(4, 0.1f);
    ASSERT_TRUE(animator->IsInState("Open"));
    box->SetActive(false);  // hidden without closing, as a timed-out offer is
    box->SetActive(true);
    EXPECT_TRUE(animator->IsInState("Closed"));

    box->SetActive(false);
    animator->SetTrigger("TriOpen");
    box->SetActive(true);
    Run(1, 0.1f);
    EXPECT_TRUE(animator->IsInState("Opening"));

    animator->keepStateOnDisable = true;
    box->SetActive(false);
    box->SetActive(true);
    EXPECT_TRUE(animator->IsInState("Opening"));
}

TEST_F(AnimatorTest, PlayJumpsToAStateAndEventsThatSwitchStateEndTheStep) {
    auto* animator = box->AddComponent<Animator>(BoxController());
    ASSERT_TRUE(animator->Play("Closing", 0.5f));
    // The close event's handler reopens the box instead of hiding it.
    probe->onMessage = [animator](std::string_view method) {
        if (method == "DeactiveBox") animator->Play("Open");
    };
    Run(1, 0.1f);
    EXPECT_EQ(probe->count("DeactiveBox"), 1);
    EXPECT_TRUE(animator->IsInState("Open")) << "the exit transition to Closed gave way to the handler";
    EXPECT_TRUE(box->activeSelf());

    QuietLog quiet;
    EXPECT_FALSE(animator->Play("Nowhere"));
    EXPECT_TRUE(animator->IsInState("Open"));
}

TEST_F(AnimatorTest, ActiveTrackMayHideTheAnimatedObjectItself) {
    auto blink = std::make_shared<AnimationClip>("Blink", 1.0f);
    blink->AddTrack("", TrackProperty::active).AddKey(0.0f, 1.0f).AddKey(0.5f, 0.0f);
    blink->AddTrack("Light", TrackProperty::active).AddKey(0.0f, 0.0f).AddKey(0.2f, 1.0f);
    blink->AddEvent(0.6f, "TooLate");
    SceneObject* light = world.CreateObject("Light", box);
    light->SetActive(false);
    auto controller = std::make_shared<AnimatorController>("Blinker");
    controller->AddState("Idle", nullptr);
    controller->AddState("Blink", blink);
    controller->AddTransition("Idle", "Blink", "TriBlink");
    auto* animator = box->AddComponent<Animator>(controller);
    animator->SetTrigger("TriBlink");
    Run(3, 0.1f);
    EXPECT_TRUE(light->activeSelf());
    EXPECT_TRUE(box->activeSelf());
    Run(3, 0.1f);
    EXPECT_FALSE(box->activeSelf());
    EXPECT_TRUE(animator->IsInState("Idle")) << "hidden, it started over";
    EXPECT_EQ(probe->count("TooLate"), 0);
    EXPECT_EQ(animation.animatorCount(), 0u);
}

TEST(AnimatorController, RejectsBrokenTransitionsWithALogLine) {
    QuietLog quiet;
    AnimatorController c("Broken");
    c.AddState("A", nullptr);
    EXPECT_EQ(c.AddState("A", nullptr), -1);
    const int errors = Log::WarningCount();
    EXPECT_FALSE(c.AddTransition("A", "Z", "Go"));
    EXPECT_FALSE(c.AddTransition("Z", "A", "Go"));
    EXPECT_FALSE(c.AddTransition("A", "A", "", std::nullopt));
    EXPECT_FALSE(c.AddExitTransition("A", "A", -1.0f));
    EXPECT_EQ(Log::WarningCount(), errors + 4);
    EXPECT_TRUE(c.transitions().empty());
    EXPECT_TRUE(c.triggers().empty());
}
