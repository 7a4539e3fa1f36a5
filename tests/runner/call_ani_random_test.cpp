/*
 * Checks that CallAniRandom sets its animator's trigger after random waits, and only while the
 * object, its parent and the main game page are all active. A counting component takes the trigger
 * late in the frame and notes the time, so each firing becomes one entry in times. The tests set
 * timeRandom, run frames and compare the number of entries or the gaps between them. Waits run on
 * game time: hiding something only suppresses the triggers, while a time scale of zero stops the
 * waits themselves.
 */
#include "runner/call_ani_random.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "support/run_fixture.h"

namespace zelvaro {
namespace {

// Counts the triggers it sees set and clears them, like a state that consumes them would.
class TriggerCounter : public engine::Component {
public:
    engine::Animator* animator = nullptr;
    std::vector<double> times;

protected:
    // Clearing the trigger is what makes the next firing visible; left set, it would be counted
    // again in every frame.
    void LateUpdate() override {
        if (!animator->IsTriggerSet("TriPlay")) return;
        times.push_back(world().time().time);
        animator->ResetTrigger("TriPlay");
    }
};

class RandomTriggerTest : public testing::RunTest {
protected:
    RandomTriggerTest() {
        page = world.CreateObject("ContainMainGame");
        Modules.containMainGame = page->handle();
        parent = world.CreateObject("Street");
        thing = world.CreateObject("Bird", parent);
        auto controller = std::make_shared<engine::AnimatorController>("bird");
        controller->AddState("Idle", std::make_shared<engine::AnimationClip>("idle", 1.0f, true));
        // No transition uses this trigger, so the controller does not consume it and the counter
        // can find it.
        controller->AddTrigger("TriPlay");
        auto* animator = thing->AddComponent<engine::Animator>();
        animator->SetController(controller);
        random = thing->AddComponent<CallAniRandom>();
        random->myAnimator = animator->HandleAs<engine::Animator>();
        // The counter sits on an object of its own, so it goes on watching while the bird, its
        // parent or the page is hidden.
        counter = world.CreateObject("Counter")->AddComponent<TriggerCounter>();
        counter->animator = animator;
    }
    int Count() const { return static_cast<int>(counter->times.size()); }

    engine::SceneObject* page = nullptr;
    engine::SceneObject* parent = nullptr;
    engine::SceneObject* thing = nullptr;
    CallAniRandom* random = nullptr;
    TriggerCounter* counter = nullptr;
};

TEST_F(RandomTriggerTest, WaitsAreDrawnWithinTheRange) {
    random->timeRandom = engine::Vec2(1.0f, 3.0f);
    Frames(60 * 60);
    // Sixty seconds of waits between 1 and 3 s give about 20 to 60 firings; the limits leave some
    // slack. The assertion also makes sure that there are gaps to measure.
    ASSERT_GE(Count(), 15);
    EXPECT_LE(Count(), 61);
    double shortest = 1e9, longest = 0.0;
    for (std::size_t i = 1; i < counter->times.size(); ++i) {
        const double wait = counter->times[i] - counter->times[i - 1];
        shortest = std::min(shortest, wait);
        longest = std::max(longest, wait);
    }
    // A wait can only end on a frame, so the measured gaps may be slightly off the drawn ones.
    EXPECT_GE(shortest, 1.0 - kFrame);
    EXPECT_LE(longest, 3.0 + 2 * kFrame);
    EXPECT_GT(longest - shortest, 0.5) << "the waits differ";
}

TEST_F(RandomTriggerTest, NoTriggerWhileAnythingOnTheWayIsHiddenButTheWaitsGoOn) {
    // Equal ends make every wait one second, so the counts can be foretold.
    random->timeRandom = engine::Vec2(1.0f, 1.0f);
    Frames(1);
    struct Case {
        const char* name;
        engine::SceneObject* hidden;
    };
    const Case cases[] = {{"another page is shown", page}, {"its parent is hidden", parent}, {"it is hidden", thing}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.hidden->SetActive(false);
        const int before = Count();
        Frames(60 * 4);
        EXPECT_EQ(Count(), before);
        EXPECT_TRUE(random->IsInvoking(&CallAniRandom::PlayAnimation)) << "the waits go on";
        c.hidden->SetActive(true);
        // Slightly more than one wait, so the end of one must fall inside. The four seconds spent
        // hidden are not made up for with extra triggers.
        Frames(70);
        EXPECT_EQ(Count(), before + 1) << "it resumes at the next wait's end";
    }
}

TEST_F(RandomTriggerTest, WithoutAMainGamePageNothingFires) {
    Modules.containMainGame = {};
    random->timeRandom = engine::Vec2(0.5f, 0.5f);
    Frames(300);
    EXPECT_EQ(Count(), 0);
}

TEST_F(RandomTriggerTest, AStoppedGameClockFiresNothing) {
    random->timeRandom = engine::Vec2(1.0f, 1.0f);
    Frames(70);
    ASSERT_EQ(Count(), 1);
    world.time().timeScale = 0.0f;
    Frames(600);
    EXPECT_EQ(Count(), 1);
    world.time().timeScale = 1.0f;
    // About ten frames of the second wait had passed before the stop, so these sixty are enough to
    // finish it.
    Frames(60);
    EXPECT_EQ(Count(), 2);
}

}  // namespace
}  // namespace zelvaro
