/*
 * Drives Animator components through whole world frames and checks the state, parameters, events
 * and pose that come out. Helpers build small controllers from clips that animate only the scale,
 * so the x scale of the box shows which clip is playing and how far a fade has got. The fixture
 * puts a message probe on the same box; it counts the events the clips send and can act on them in
 * the middle of a step. A typical test attaches an Animator, sets parameters, runs a number of
 * fixed frames and then reads the results, so the expected numbers depend on the frame length and
 * on the order of the calls. The plain controller tests need no world and check what a controller
 * refuses while it is being built.
 */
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

// The empty track path addresses the object that carries the animator, and the scale runs linearly
// from one key to the other. With a length of 0 both keys fall on the same time, so callers pass
// equal values there and get a constant pose.
std::shared_ptr<AnimationClip> ScaleClip(const std::string& name, float length, float from, float to) {
    auto clip = std::make_shared<AnimationClip>(name, length);
    clip->AddTrack("", TrackProperty::scale).AddKey(0.0f, Vec3(from)).AddKey(length, Vec3(to));
    return clip;
}

// A message box built in code: opens on "TriOpen", closes on "TriClose" and hides itself at
// the end of the closing clip.
std::shared_ptr<const AnimatorController> BoxController() {
    auto opening = ScaleClip("BoxOpening", 0.3f, 0.0f, 1.0f);
    // An event at time 0 fires in the frame that enters the state, which is why the tests can
    // expect it after a single frame.
    opening->AddEvent(0.0f, "PlayAudioShow");
    auto closing = ScaleClip("BoxClosing", 0.2f, 1.0f, 0.0f);
    closing->AddEventAtEnd("DeactiveBox");
    auto c = std::make_shared<AnimatorController>("Box");
    // The first state added is the one a new Animator starts in, so the order of these calls
    // matters: the box must begin closed, at scale 0.
    c->AddState("Closed", ScaleClip("BoxClosed", 0.0f, 0.0f, 0.0f));
    c->AddState("Opening", opening);
    c->AddState("Open", ScaleClip("BoxOpen", 0.0f, 1.0f, 1.0f));
    c->AddState("Closing", closing);
    // Naming a trigger in a transition is enough to declare it; the box tests set "TriOpen" and
    // "TriClose" without a separate AddTrigger.
    EXPECT_TRUE(c->AddAnyStateTransition("Opening", "TriOpen"));
    // Without an explicit exit time the transition waits for one full pass of the clip, here 0.3 s
    // of opening.
    EXPECT_TRUE(c->AddExitTransition("Opening", "Open"));
    EXPECT_TRUE(c->AddTransition("Open", "Closing", "TriClose"));
    EXPECT_TRUE(c->AddExitTransition("Closing", "Closed"));
    return c;
}

// Gives each test a fresh world with one active object. The probe is already on the box when a
// test adds its Animator, so it hears events from the first frame on.
class AnimatorTest : public ::testing::Test {
protected:
    World world;
    // Declared after the world because it is built from it; members are destroyed in reverse
    // order, so the system also goes before the world does.
    AnimationSystem animation{world};
    SceneObject* box = world.CreateObject("Box");
    MessageProbe* probe = box->AddComponent<MessageProbe>();

    void SetUp() override {
        // Plays the part of the game code: the closing clip's last event hides the box while the
        // animator is still inside its step. A test that assigns its own onMessage replaces this
        // behaviour.
        probe->onMessage = [this](std::string_view method) {
            if (method == "DeactiveBox") box->SetActive(false);
        };
    }
    void Run(int frames, float dt) {
        for (int i = 0; i < frames; ++i) world.Frame(dt);
    }
};

}  // namespace

// Follows the box through one full cycle in frames of 0.1 s: 0.3 s of opening, a resting Open
// state, 0.2 s of closing, and then hidden by its own end event.
TEST_F(AnimatorTest, TriggerOpensTheBoxAndTheCloseAnimationHidesItAtItsEnd) {
    auto* animator = box->AddComponent<Animator>(BoxController());
    EXPECT_TRUE(animator->IsInState("Closed"));
    animator->SetTrigger("TriOpen");
    Run(1, 0.1f);
    EXPECT_TRUE(animator->IsInState("Opening"));
    EXPECT_EQ(probe->count("PlayAudioShow"), 1);
    // The trigger is taken at the start of the frame and the same frame's 0.1 s already counts for
    // the new state: 0.1 of 0.3 s gives a third of the way from 0 to 1.
    EXPECT_NEAR(box->localScale().x, 1.0f / 3.0f, 1e-4f);
    Run(2, 0.1f);
    EXPECT_EQ(animator->currentStateName(), "Open");
    EXPECT_FLOAT_EQ(box->localScale().x, 1.0f);

    animator->SetTrigger("TriClose");
    Run(1, 0.1f);
    EXPECT_TRUE(animator->IsInState("Closing"));
    EXPECT_EQ(probe->count("DeactiveBox"), 0);
    EXPECT_TRUE(box->activeSelf());
    // The second frame reaches 0.2 s, the end of the clip, where the event sits. The handler hides
    // the box at once, which also takes the animator out of the system's count.
    Run(1, 0.1f);
    EXPECT_EQ(probe->count("DeactiveBox"), 1);
    EXPECT_FALSE(box->activeSelf());
    EXPECT_FLOAT_EQ(box->localScale().x, 0.0f);
    EXPECT_EQ(animation.animatorCount(), 0u) << "a hidden box costs nothing";
    // Extra frames show that neither event fires again: the hidden animator is no longer stepped.
    Run(5, 0.1f);
    EXPECT_EQ(probe->count("DeactiveBox"), 1);
    EXPECT_EQ(probe->count("PlayAudioShow"), 1);
}

// Exit times count in passes of the clip, not in seconds. Each case checks the frame before the
// change as well as the frame of the change, so a transition that fires early fails just like one
// that fires late.
TEST_F(AnimatorTest, ExitTimeTransitionFiresWhenTheStateHasRunItsTime) {
    struct Case {
        float exitTime;
        bool loop;
        int frames;  // of 0.1 s, with a clip of 1 s
    };
    // 2.5 on a looping clip of 1 s means two full passes and a half, 25 frames. 1.5 without a loop
    // shows that normalized time runs on past 1 while the last pose holds; if it stopped at 1,
    // that transition would never fire.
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
        // The old animator has to be gone before the next case, or two of them would write the
        // scale of the same box.
        world.Destroy(animator);
        world.SweepDestroyed();
    }
}

// One frame of 0.25 s spans both states: A uses up its 0.1 s and B receives the remaining 0.15 s.
// Dropping the rest would leave B at 0 and make chains of short clips depend on the frame rate.
// B's scale is then 0.15 of the way to 10, which is 1.5.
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
    // A trigger that no transition can use is neither cleared at the end of a frame nor lost; it
    // waits until a transition takes it or ResetTrigger removes it.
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

    // Both triggers have a matching transition out of Open. The any-state one wins and uses up
    // only its own trigger, so "TriClose" is still waiting afterwards.
    animator->SetTrigger("TriClose");
    animator->SetTrigger("TriOpen");  // any-state transitions are tried first
    Run(1, 0.1f);
    EXPECT_TRUE(animator->IsInState("Opening"));
    EXPECT_TRUE(animator->IsTriggerSet("TriClose"));

    QuietLog quiet;
    // The count is read as a baseline and compared by difference, since earlier tests in the same
    // process may have logged too. It still rises while the QuietLog is in place.
    const int warnings = Log::WarningCount();
    animator->SetTrigger("TriShake");
    EXPECT_EQ(Log::WarningCount(), warnings + 1);
    EXPECT_NE(Log::LastLine().find("TriShake"), std::string::npos);
}

TEST_F(AnimatorTest, AnyStateTransitionCanRefuseItsOwnState) {
    auto controller = std::make_shared<AnimatorController>("Page");
    controller->AddState("Menu", ScaleClip("Menu", 1.0f, 0.0f, 1.0f), 1.0f, true);
    controller->AddState("Play", nullptr);
    // The last argument forbids the transition while Menu is already the current state. A refused
    // transition must not use up its trigger either.
    controller->AddAnyStateTransition("Menu", "TriReset", false);
    controller->AddTransition("Menu", "Play", "TriPlay");
    auto* animator = box->AddComponent<Animator>(controller);
    Run(5, 0.1f);
    animator->SetTrigger("TriReset");
    Run(1, 0.1f);
    // Five frames and one more make 0.6 s of a 1 s clip; a restart would have left 0.1.
    EXPECT_NEAR(animator->normalizedTime(), 0.6f, 1e-5f) << "already in Menu: no restart";
    EXPECT_TRUE(animator->IsTriggerSet("TriReset"));
    // "TriReset" is still waiting here. It is refused again because the state is Menu, so
    // "TriPlay" gets its turn. Once in Play, the any-state transition is allowed, but it is taken
    // in the next frame, not in the same one; that is why the test looks at two single frames.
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
    // Both animators share this controller and its clip. Playback time belongs to each animator,
    // so one can run while the other stands still.
    auto controller = std::make_shared<AnimatorController>("Count");
    controller->AddState("Count", step);

    SceneObject* scaledBox = world.CreateObject("Scaled");
    auto* scaledProbe = scaledBox->AddComponent<MessageProbe>();
    auto* scaled = scaledBox->AddComponent<Animator>(controller);
    auto* unscaled = box->AddComponent<Animator>(controller);
    unscaled->updateMode = AnimationUpdateMode::unscaled;

    world.time().timeScale = 0.0f;
    // 60 frames of 0.05 s are 3 s of real time: three passes of the 1 s clip and three end events
    // for the unscaled animator, none for the scaled one. Normalized time keeps the number of
    // passes, hence 3 and not 0.
    Run(60, 0.05f);
    EXPECT_EQ(probe->count("UpdateValueCount"), 3);
    EXPECT_NEAR(unscaled->normalizedTime(), 3.0f, 1e-4f);
    EXPECT_EQ(scaledProbe->count("UpdateValueCount"), 0);
    EXPECT_FLOAT_EQ(scaled->normalizedTime(), 0.0f);

    world.time().timeScale = 1.0f;
    // With the scale back at 1 the frozen animator begins from 0, so 20 frames of 0.05 s bring it
    // to its first end event.
    Run(20, 0.05f);
    EXPECT_EQ(scaledProbe->count("UpdateValueCount"), 1);
}

// Starting over happens when the object is hidden, not when it is shown. That order is what lets a
// trigger set on a hidden box survive until its first visible frame.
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

    // With this flag, hiding no longer resets the animator, so Opening is still the current state
    // after the box is shown again.
    animator->keepStateOnDisable = true;
    box->SetActive(false);
    box->SetActive(true);
    EXPECT_TRUE(animator->IsInState("Opening"));
}

TEST_F(AnimatorTest, PlayJumpsToAStateAndEventsThatSwitchStateEndTheStep) {
    auto* animator = box->AddComponent<Animator>(BoxController());
    // The second argument is a start point in passes: half of the 0.2 s clip leaves 0.1 s, so the
    // one frame below lands on the end event and on the exit time together.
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
    // An unknown state name returns false and leaves the current state as it was.
    EXPECT_FALSE(animator->Play("Nowhere"));
    EXPECT_TRUE(animator->IsInState("Open"));
}

// A clip can switch off the very object its animator sits on. The animator then has to stop in the
// middle of the clip, reset as for any other hiding, and send none of the later events.
TEST_F(AnimatorTest, ActiveTrackMayHideTheAnimatedObjectItself) {
    auto blink = std::make_shared<AnimationClip>("Blink", 1.0f);
    blink->AddTrack("", TrackProperty::active).AddKey(0.0f, 1.0f).AddKey(0.5f, 0.0f);
    blink->AddTrack("Light", TrackProperty::active).AddKey(0.0f, 0.0f).AddKey(0.2f, 1.0f);
    blink->AddEvent(0.6f, "TooLate");
    SceneObject* light = world.CreateObject("Light", box);
    // The child starts inactive, so the track has to find it by its path even though it is
    // switched off.
    light->SetActive(false);
    auto controller = std::make_shared<AnimatorController>("Blinker");
    controller->AddState("Idle", nullptr);
    controller->AddState("Blink", blink);
    controller->AddTransition("Idle", "Blink", "TriBlink");
    auto* animator = box->AddComponent<Animator>(controller);
    animator->SetTrigger("TriBlink");
    // At 0.3 s the Light is past its key at 0.2 s and the box is still short of its own at 0.5 s.
    // Three more frames cross that key, and the event at 0.6 s is not reached because the animator
    // has stopped by then.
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
    // Read after the duplicate AddState, so that only the four refused transitions below are
    // counted.
    const int errors = Log::WarningCount();
    EXPECT_FALSE(c.AddTransition("A", "Z", "Go"));
    EXPECT_FALSE(c.AddTransition("Z", "A", "Go"));
    // An empty trigger together with no exit time would leave the transition nothing to wait for.
    EXPECT_FALSE(c.AddTransition("A", "A", "", std::nullopt));
    EXPECT_FALSE(c.AddExitTransition("A", "A", -1.0f));
    EXPECT_EQ(Log::WarningCount(), errors + 4);
    EXPECT_TRUE(c.transitions().empty());
    // A refused transition leaves nothing behind: "Go" was named twice above and was still not
    // declared as a trigger.
    EXPECT_TRUE(c.triggers().empty());
}

// ---- parameters, conditions and cross-fades ------------------------------------------------------

namespace {

// Both keys hold the same scale, so the pose does not depend on the time within the clip. Any
// value between two such clips therefore comes from the fade weight alone.
std::shared_ptr<AnimationClip> HoldClip(const std::string& name, float scale, float length = 1.0f, bool loop = true) {
    auto clip = std::make_shared<AnimationClip>(name, length, loop);
    clip->AddTrack("", TrackProperty::scale).AddKey(0.0f, Vec3(scale)).AddKey(length, Vec3(scale));
    return clip;
}

// A runner's controller: Run blends into Jump on "TriJump" and back at the jump's end; "Speed"
// drives the run clip.
std::shared_ptr<AnimatorController> RunnerController(float fade, bool interruptible = true) {
    auto c = std::make_shared<AnimatorController>("Runner");
    // Run comes first and so is the starting state. The scales 1, 3 and 5 are distinct, so a
    // blended value can be traced back to its two clips.
    c->AddState("Run", HoldClip("Run", 1.0f));
    c->AddState("Jump", HoldClip("Jump", 3.0f, 0.5f, false));
    c->AddState("Roll", HoldClip("Roll", 5.0f, 0.5f, false));
    c->AddTrigger("TriJump");
    c->AddTrigger("TriRoll");
    // True by default, so tests that are not about this condition can jump by setting "TriJump"
    // alone.
    c->AddBool("Grounded", true);
    // Both conditions have to hold in the same frame. A condition given by name alone asks for the
    // parameter to be set.
    EXPECT_TRUE(c->AddTransition({.from = "Run",
                                  .to = "Jump",
                                  .conditions = {{"TriJump"}, {"Grounded"}},
                                  .duration = fade,
                                  .interruptible = interruptible}));
    // "*" as the source makes this an any-state transition, so a roll can also start from Jump,
    // even while the fade into Jump is running.
    EXPECT_TRUE(c->AddTransition({.from = "*", .to = "Roll", .conditions = {{"TriRoll"}}, .duration = fade}));
    EXPECT_TRUE(c->AddTransition({.from = "Jump", .to = "Run", .exitTime = 1.0f, .duration = fade}));
    EXPECT_TRUE(c->AddTransition({.from = "Roll", .to = "Run", .exitTime = 1.0f, .duration = fade}));
    return c;
}

}  // namespace

// Each row sets the parameters before the first frame and then allows three frames, so a
// transition that should stay closed gets several chances to open by mistake.
TEST_F(AnimatorTest, ConditionsDecideWhetherATransitionIsTaken) {
    using M = AnimatorConditionMode;
    struct Case {
        const char* what;
        std::vector<AnimatorConditionSpec> conditions;
        float speed;
        int lane;
        bool grounded;
        bool moves;
    };
    // Thresholds are written as floats for integer parameters too. Greater and less are strict,
    // which the row with a speed of exactly 0.5 pins down, and several conditions are joined by
    // "and".
    const std::vector<Case> table = {
        {"float above", {{"Speed", M::greater, 0.5f}}, 0.6f, 0, false, true},
        {"float at the threshold is not above", {{"Speed", M::greater, 0.5f}}, 0.5f, 0, false, false},
        {"float below", {{"Speed", M::less, 0.5f}}, 0.4f, 0, false, true},
        {"float not below", {{"Speed", M::less, 0.5f}}, 0.7f, 0, false, false},
        {"int equals", {{"Lane", M::equals, -1.0f}}, 0.0f, -1, false, true},
        {"int differs", {{"Lane", M::equals, -1.0f}}, 0.0f, 1, false, false},
        {"int not equal", {{"Lane", M::notEqual, 0.0f}}, 0.0f, 2, false, true},
        {"int greater", {{"Lane", M::greater, 0.0f}}, 0.0f, 1, false, true},
        {"bool set", {{"Grounded", M::ifSet}}, 0.0f, 0, true, true},
        {"bool clear", {{"Grounded", M::ifSet}}, 0.0f, 0, false, false},
        {"bool not set", {{"Grounded", M::ifNotSet}}, 0.0f, 0, false, true},
        {"all hold", {{"Grounded", M::ifSet}, {"Speed", M::greater, 1.0f}, {"Lane", M::equals, 1.0f}}, 2.0f, 1, true, true},
        {"one fails", {{"Grounded", M::ifSet}, {"Speed", M::greater, 1.0f}, {"Lane", M::equals, 1.0f}}, 2.0f, 0, true, false},
    };
    for (const Case& c : table) {
        auto controller = std::make_shared<AnimatorController>("Conditions");
        controller->AddState("Idle", nullptr);
        controller->AddState("Go", nullptr);
        // Parameters have to be declared before AddTransition names them, because a condition on
        // an unknown parameter is refused.
        controller->AddFloat("Speed");
        controller->AddInteger("Lane");
        controller->AddBool("Grounded");
        ASSERT_TRUE(controller->AddTransition({.from = "Idle", .to = "Go", .conditions = c.conditions})) << c.what;
        auto* animator = box->AddComponent<Animator>(controller);
        animator->SetFloat("Speed", c.speed);
        animator->SetInteger("Lane", c.lane);
        animator->SetBool("Grounded", c.grounded);
        Run(3, 0.1f);
        EXPECT_EQ(animator->currentStateName(), c.moves ? "Go" : "Idle") << c.what;
        // Unlike a trigger, these values are not used up when their transition is taken.
        EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), c.speed);
        EXPECT_EQ(animator->GetInteger("Lane"), c.lane);
        EXPECT_EQ(animator->GetBool("Grounded"), c.grounded);
        world.Destroy(animator);
        world.SweepDestroyed();
    }
}

TEST_F(AnimatorTest, ATriggerIsUsedOnlyByATransitionThatIsTakenAndOnlyOnce) {
    auto* animator = box->AddComponent<Animator>(RunnerController(0.0f));
    // The id stands in for the name in the setters; a negative id would mean that the parameter
    // was not found.
    const int grounded = animator->ParameterId("Grounded");
    ASSERT_GE(grounded, 0);
    animator->SetBool(grounded, false);
    animator->SetTrigger("TriJump");
    Run(3, 0.1f);
    EXPECT_TRUE(animator->IsInState("Run")) << "in the air: no jump";
    EXPECT_TRUE(animator->IsTriggerSet("TriJump")) << "the trigger waits, unused";

    animator->SetBool(grounded, true);
    Run(1, 0.1f);
    EXPECT_TRUE(animator->IsInState("Jump"));
    EXPECT_FALSE(animator->IsTriggerSet("TriJump"));
    // The jump lasts 0.5 s and has already had 0.1 s in the frame that took the trigger, so five
    // more frames carry it past its end and back into Run.
    Run(5, 0.1f);
    EXPECT_TRUE(animator->IsInState("Run")) << "back at the jump's end";
    Run(10, 0.1f);
    EXPECT_TRUE(animator->IsInState("Run")) << "one trigger, one jump";
}

// Four faulty calls, each expected to log one line: two setters of the wrong type, an unknown name
// and an id out of range. SetBool on a trigger must not set it, or the runner would jump in the
// frames below.
TEST_F(AnimatorTest, ParametersOfTheWrongTypeOrUnknownAreLoggedAndChangeNothing) {
    auto* animator = box->AddComponent<Animator>(RunnerController(0.0f));
    QuietLog quiet;
    const int warnings = Log::WarningCount();
    animator->SetFloat("Grounded", 1.0f);
    animator->SetBool("TriJump", true);
    animator->SetInteger("Nowhere", 3);
    animator->SetTrigger(99);
    EXPECT_EQ(Log::WarningCount(), warnings + 4);
    EXPECT_NE(Log::LastLine().find("99"), std::string::npos) << Log::LastLine();
    EXPECT_TRUE(animator->GetBool("Grounded"));
    EXPECT_FALSE(animator->IsTriggerSet("TriJump"));
    Run(2, 0.1f);
    EXPECT_TRUE(animator->IsInState("Run"));
}

TEST_F(AnimatorTest, HalfWayThroughAFadeThePoseIsHalfWayBetweenTheClips) {
    auto* animator = box->AddComponent<Animator>(RunnerController(0.2f));
    Run(2, 0.1f);
    EXPECT_FLOAT_EQ(box->localScale().x, 1.0f);
    animator->SetTrigger("TriJump");
    // This frame starts the fade and already advances it by 0.1 of its 0.2 s, so the weight is a
    // half: 0.5 * 1 + 0.5 * 3 = 2. The jump clip has run the same 0.1 s, a fifth of its 0.5 s.
    Run(1, 0.1f);
    EXPECT_TRUE(animator->IsInState("Jump")) << "the fade's target is the current state";
    EXPECT_TRUE(animator->isInTransition());
    EXPECT_EQ(animator->transitionSourceStateName(), "Run");
    EXPECT_NEAR(animator->transitionProgress(), 0.5f, 1e-5f);
    EXPECT_NEAR(box->localScale().x, 2.0f, 1e-4f) << "midpoint of 1 and 3";
    EXPECT_NEAR(animator->normalizedTime(), 0.2f, 1e-5f) << "the jump clip runs from the fade's start";
    Run(1, 0.1f);
    EXPECT_FALSE(animator->isInTransition());
    // Outside a fade the source name is empty and the progress reads 1, so callers can use both
    // without asking isInTransition first.
    EXPECT_EQ(animator->transitionSourceStateName(), "");
    EXPECT_FLOAT_EQ(animator->transitionProgress(), 1.0f);
    EXPECT_NEAR(box->localScale().x, 3.0f, 1e-4f);
}

TEST_F(AnimatorTest, AFadeBlendsMovingJointsAndPropertiesOnlyOneClipAnimates) {
    SceneObject* arm = world.CreateObject("Arm", box);
    SceneObject* board = world.CreateObject("Board", box);
    // Only the jump clip has a track for the board. With nothing on the run side to blend from,
    // the fade has to start from this position: half-way from 4 to 0 is 2.
    board->SetLocalPosition(Vec3(0.0f, 4.0f, 0.0f));
    auto run = std::make_shared<AnimationClip>("RunArm", 1.0f, true);
    run->AddTrack("Arm", TrackProperty::position).AddKey(0.0f, Vec3(0.0f)).AddKey(1.0f, Vec3(10.0f, 0.0f, 0.0f));
    run->AddTrack("Arm", TrackProperty::rotation).AddKey(0.0f, Vec3(0.0f)).AddKey(1.0f, Vec3(0.0f));
    auto jump = std::make_shared<AnimationClip>("JumpArm", 1.0f);
    jump->AddTrack("Arm", TrackProperty::position).AddKey(0.0f, Vec3(0.0f, 2.0f, 0.0f)).AddKey(1.0f, Vec3(0.0f, 2.0f, 0.0f));
    // The run clip turns the arm through a rotation track and this one through Euler angles. Both
    // drive the same joint rotation, so the fade has to blend them with each other: half-way from
    // 0 to 90 degrees is 45.
    jump->AddTrack("Arm", TrackProperty::eulerAngles).AddKey(0.0f, Vec3(0.0f, 90.0f, 0.0f)).AddKey(1.0f, Vec3(0.0f, 90.0f, 0.0f));
    jump->AddTrack("Board", TrackProperty::position).AddKey(0.0f, Vec3(0.0f)).AddKey(1.0f, Vec3(0.0f));
    auto controller = std::make_shared<AnimatorController>("Arms");
    controller->AddState("Run", run);
    controller->AddState("Jump", jump);
    auto* animator = box->AddComponent<Animator>(controller);
    Run(2, 0.1f);
    ASSERT_NEAR(arm->localPosition().x, 2.0f, 1e-4f);
    ASSERT_TRUE(animator->CrossFade("Jump", 0.4f));
    Run(2, 0.1f);
    // The run clip keeps moving under the fade: at 0.4 s it is at x 4, weighted by a half.
    EXPECT_NEAR(arm->localPosition().x, 2.0f, 1e-4f);
    EXPECT_NEAR(arm->localPosition().y, 1.0f, 1e-4f);
    EXPECT_NEAR(glm::degrees(glm::angle(arm->localRotation())), 45.0f, 1e-2f) << "rotations slerp";
    EXPECT_NEAR(board->localPosition().y, 2.0f, 1e-4f) << "blends from the value it had when the fade began";
    Run(2, 0.1f);
    EXPECT_NEAR(arm->localPosition().x, 0.0f, 1e-4f);
    EXPECT_NEAR(board->localPosition().y, 0.0f, 1e-4f);
    EXPECT_NEAR(glm::degrees(glm::angle(arm->localRotation())), 90.0f, 1e-2f);
}

TEST_F(AnimatorTest, ANewTransitionCutsAFadeShortAndBlendsOnFromThePoseReached) {
    auto* animator = box->AddComponent<Animator>(RunnerController(0.2f));
    animator->SetTrigger("TriJump");
    Run(1, 0.1f);
    ASSERT_NEAR(box->localScale().x, 2.0f, 1e-4f);
    // Set while the fade into Jump is half done. The pose reached, scale 2, is frozen as the new
    // starting point, so the scale does not jump: (2 + 5) / 2 = 3.5 after the next frame.
    animator->SetTrigger("TriRoll");
    Run(1, 0.1f);
    EXPECT_TRUE(animator->IsInState("Roll"));
    EXPECT_EQ(animator->transitionSourceStateName(), "Jump");
    EXPECT_NEAR(animator->transitionProgress(), 0.5f, 1e-5f);
    EXPECT_NEAR(box->localScale().x, 3.5f, 1e-4f) << "half-way from the frozen 2 to the roll's 5";
    Run(1, 0.1f);
    EXPECT_NEAR(box->localScale().x, 5.0f, 1e-4f);

    // A fade that may not be interrupted lets the roll wait until it has ended.
    auto* steady = world.CreateObject("Steady")->AddComponent<Animator>(RunnerController(0.2f, false));
    steady->SetTrigger("TriJump");
    Run(1, 0.1f);
    steady->SetTrigger("TriRoll");
    // The fade ends in this frame, but the roll was still barred when transitions were tried. The
    // trigger is kept and taken one frame later.
    Run(1, 0.1f);
    EXPECT_TRUE(steady->IsInState("Jump"));
    EXPECT_FALSE(steady->isInTransition());
    EXPECT_TRUE(steady->IsTriggerSet("TriRoll"));
    Run(1, 0.1f);
    EXPECT_TRUE(steady->IsInState("Roll"));
}

TEST_F(AnimatorTest, FadeLengthsInSecondsOrAShareOfTheSourceClip) {
    struct Case {
        const char* what;
        float duration;
        bool fixed;
        float sourceSpeed;
        int framesOfFade;  // of 0.05 s
    };
    // The source clip lasts 1 s at speed 1.
    const std::vector<Case> table = {
        {"seconds", 0.2f, true, 1.0f, 4},
        {"seconds, whatever the speed", 0.2f, true, 2.0f, 4},
        {"a quarter of the pass", 0.25f, false, 1.0f, 5},
        {"a quarter of a pass played twice as fast", 0.25f, false, 2.0f, 3},
    };
    for (const Case& c : table) {
        auto controller = std::make_shared<AnimatorController>("Lengths");
        controller->AddState("A", HoldClip("A", 1.0f), c.sourceSpeed);
        controller->AddState("B", HoldClip("B", 2.0f));
        controller->AddTrigger("Go");
        ASSERT_TRUE(controller->AddTransition(
            {.from = "A", .to = "B", .conditions = {{"Go"}}, .duration = c.duration, .fixedDuration = c.fixed}));
        auto* animator = box->AddComponent<Animator>(controller);
        animator->SetTrigger("Go");
        // The frame that takes the trigger counts as the first frame of the fade, so stopping one
        // frame short still has to find the fade running.
        Run(c.framesOfFade - 1, 0.05f);
        EXPECT_TRUE(animator->isInTransition()) << c.what;
        Run(1, 0.05f);
        EXPECT_FALSE(animator->isInTransition()) << c.what;
        EXPECT_NEAR(box->localScale().x, 2.0f, 1e-4f) << c.what;
        world.Destroy(animator);
        world.SweepDestroyed();
    }
}

TEST_F(AnimatorTest, ExitTimeFadeKeepsTheEndEventAndTheOutgoingClipFiresNoMore) {
    auto jump = HoldClip("Jump", 3.0f, 0.5f, false);
    jump->AddEventAtEnd("JumpEnded");
    auto run = HoldClip("Run", 1.0f, 0.2f, true);
    run->AddEventAtEnd("Step");
    auto controller = std::make_shared<AnimatorController>("Events");
    controller->AddState("Jump", jump);
    controller->AddState("Run", run);
    // The offset is a share of the target clip: Run starts at 0.1 of its 0.2 s. The fade begins
    // only when the jump has ended, so the jump stays at its last pose while it fades out.
    ASSERT_TRUE(controller->AddTransition({.from = "Jump", .to = "Run", .exitTime = 1.0f, .duration = 0.3f, .offset = 0.5f}));
    auto* animator = box->AddComponent<Animator>(controller);
    Run(5, 0.1f);
    EXPECT_EQ(probe->count("JumpEnded"), 1);
    EXPECT_TRUE(animator->IsInState("Run"));
    EXPECT_TRUE(animator->isInTransition());
    // One third of the 0.3 s fade has passed, so the scale has gone a third of the way from 3 to
    // 1: 3 - 2/3.
    Run(1, 0.1f);
    EXPECT_EQ(probe->count("Step"), 1) << "the run clip started half-way and reached its end";
    EXPECT_NEAR(box->localScale().x, 3.0f - 2.0f / 3.0f, 1e-4f);
    // One more second is five passes of the 0.2 s run clip, which adds five steps to the first
    // one.
    Run(10, 0.1f);
    EXPECT_EQ(probe->count("JumpEnded"), 1) << "the outgoing jump, held at its end, fired no more";
    EXPECT_EQ(probe->count("Step"), 6);
}

TEST_F(AnimatorTest, PlayEndsAFadeAndCrossFadeRestartsTheSameState) {
    auto* animator = box->AddComponent<Animator>(RunnerController(0.2f));
    ASSERT_TRUE(animator->CrossFade("Jump", 0.2f));
    Run(1, 0.1f);
    ASSERT_TRUE(animator->isInTransition());
    // Play switches at once: the running fade is dropped and no new one begins, so the next frame
    // shows the run's pose unmixed.
    ASSERT_TRUE(animator->Play("Run"));
    EXPECT_FALSE(animator->isInTransition());
    Run(1, 0.1f);
    EXPECT_FLOAT_EQ(box->localScale().x, 1.0f);

    Run(3, 0.1f);
    // Fading from a state into itself is allowed. The clip restarts at the given offset, which can
    // be read before any frame has run.
    ASSERT_TRUE(animator->CrossFade("Run", 0.2f, 0.5f));
    EXPECT_TRUE(animator->isInTransition());
    EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-5f);
    // Cuts the previous fade short as well. Its length is a tenth of the source state's 1 s pass,
    // so a single frame of 0.1 s completes it.
    ASSERT_TRUE(animator->CrossFadeNormalized("Jump", 0.1f));
    Run(1, 0.1f);
    EXPECT_FALSE(animator->isInTransition()) << "a tenth of the run's 1 s pass is over";
    EXPECT_NEAR(box->localScale().x, 3.0f, 1e-4f);

    QuietLog quiet;
    EXPECT_FALSE(animator->CrossFade("Nowhere", 0.2f));
}

TEST_F(AnimatorTest, AStateMayFollowAFloatParameterForItsSpeed) {
    auto controller = std::make_shared<AnimatorController>("Speeds");
    // The default of 1 leaves the state's own speed unchanged, since the two are multiplied.
    controller->AddFloat("Pace", 1.0f);
    controller->AddState("Run", ScaleClip("Run", 1.0f, 0.0f, 1.0f), 0.5f, true);
    ASSERT_TRUE(controller->SetSpeedParameter("Run", "Pace"));
    QuietLog quiet;
    // The refused call does not undo the link to "Pace" made above; the frames below still follow
    // it.
    EXPECT_FALSE(controller->SetSpeedParameter("Run", "Nowhere"));
    auto* animator = box->AddComponent<Animator>(controller);
    Run(2, 0.1f);
    EXPECT_NEAR(animator->normalizedTime(), 0.1f, 1e-5f);
    animator->SetFloat("Pace", 3.0f);
    // The new speed is 0.5 * 3 = 1.5 and applies from here on: 0.2 s add 0.3 to the 0.1 already
    // played.
    Run(2, 0.1f);
    EXPECT_NEAR(animator->normalizedTime(), 0.4f, 1e-5f);
}

// Hides the box in the middle of a fade, when the state, the fade and a changed parameter all have
// to be put back together. "Grounded" returns to the controller's default of true, not to false.
TEST_F(AnimatorTest, StartingOverPutsParametersBackToTheirDefaults) {
    auto* animator = box->AddComponent<Animator>(RunnerController(0.2f));
    animator->SetBool("Grounded", false);
    animator->SetTrigger("TriRoll");
    Run(1, 0.1f);
    ASSERT_TRUE(animator->isInTransition());
    box->SetActive(false);
    box->SetActive(true);
    EXPECT_TRUE(animator->GetBool("Grounded"));
    EXPECT_TRUE(animator->IsInState("Run"));
    EXPECT_FALSE(animator->isInTransition());
}

TEST(AnimatorController, RejectsConditionsThatDoNotSuitTheirParameter) {
    using M = AnimatorConditionMode;
    struct Case {
        AnimatorTransitionSpec spec;
        const char* logged;
    };
    // Each row breaks one rule and names a piece of the log line that must explain it. Floats take
    // no equality test, integers no set or not-set test, bools no comparison, and a trigger cannot
    // be tested for being absent.
    const std::vector<Case> table = {
        {{.from = "A", .to = "B", .conditions = {{"Nowhere"}}}, "no parameter 'Nowhere'"},
        {{.from = "A", .to = "B", .conditions = {{"Speed", M::ifSet}}}, "cannot test the float 'Speed' with 'if'"},
        {{.from = "A", .to = "B", .conditions = {{"Speed", M::equals, 1.0f}}}, "with 'equals'"},
        {{.from = "A", .to = "B", .conditions = {{"Lane", M::ifNotSet}}}, "with 'ifNot'"},
        {{.from = "A", .to = "B", .conditions = {{"Go", M::ifNotSet}}}, "trigger 'Go'"},
        {{.from = "A", .to = "B", .conditions = {{"Grounded", M::greater}}}, "bool 'Grounded'"},
        {{.from = "A", .to = "B", .conditions = {{"Go"}}, .duration = -1.0f}, "duration must be 0 or more"},
        {{.from = "A", .to = "B", .conditions = {{"Go"}}, .offset = -0.5f}, "offset must be 0 or more"},
        {{.from = "A", .to = "B"}, "needs a condition or an exit time"},
    };
    QuietLog quiet;
    for (const Case& c : table) {
        // A new controller for each row, so the check for an empty transition list cannot be
        // blurred by an earlier row.
        AnimatorController controller("Checked");
        controller.AddState("A", nullptr);
        controller.AddState("B", nullptr);
        controller.AddFloat("Speed");
        controller.AddInteger("Lane");
        controller.AddBool("Grounded");
        controller.AddTrigger("Go");
        EXPECT_FALSE(controller.AddTransition(c.spec)) << c.logged;
        EXPECT_NE(Log::LastLine().find(c.logged), std::string::npos) << Log::LastLine();
        EXPECT_TRUE(controller.transitions().empty());
    }
    AnimatorController controller("Types");
    EXPECT_EQ(controller.AddFloat("Speed"), 0);
    EXPECT_EQ(controller.AddFloat("Speed"), 0) << "declared twice alike: the same one";
    // A name belongs to one type. The refused call takes up no id, which is why "Go" gets 1 below.
    EXPECT_EQ(controller.AddBool("Speed"), -1);
    EXPECT_EQ(controller.FindTrigger("Speed"), -1);
    EXPECT_EQ(controller.AddTrigger("Go"), 1);
    // Ids are shared by all parameter types: "Go" is the only trigger, yet its id is 1 and not its
    // position in triggers().
    EXPECT_EQ(controller.FindTrigger("Go"), 1);
    EXPECT_EQ(controller.triggers(), std::vector<std::string>{"Go"});
}
