/*
 * Drives a World frame by frame with fixed time steps and checks delayed calls and coroutines
 * against the game clock. Delayed calls run in order of due time and survive deactivation of their
 * object but not its destruction. Coroutines run up to their first wait when started, go on during
 * later frames, and end when their object is deactivated or destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/world.h"

using namespace engine;

namespace {

// Records the game time of each call, so a test can check both how often and when it ran.
struct Caller : Component {
    std::vector<double> pings, pongs;
    void Ping() { pings.push_back(world().time().time); }
    void Pong() { pongs.push_back(world().time().time); }
};

void RunFrames(World& w, int frames, float dt = 0.02f) {
    for (int i = 0; i < frames; ++i) w.Frame(dt);
}

}  // namespace

TEST(TimedCalls, InvokeRunsOnceAfterTheDelay) {
    World world;
    auto* c = world.CreateObject("C")->AddComponent<Caller>();
    c->Invoke(&Caller::Ping, 0.1f);
    // Four frames reach 0.08 s, just short of the delay of 0.1.
    RunFrames(world, 4);
    EXPECT_TRUE(c->pings.empty());
    EXPECT_TRUE(c->IsInvoking(&Caller::Ping));
    // Goes on to 0.28 s, long enough for a second call to show if the first were repeated.
    RunFrames(world, 10);
    ASSERT_EQ(c->pings.size(), 1u);
    EXPECT_NEAR(c->pings[0], 0.1, 1e-6);
    EXPECT_FALSE(c->IsInvoking());
}

TEST(TimedCalls, RepeatingCatchesUpAndCancelsPerMethod) {
    World world;
    auto* c = world.CreateObject("C")->AddComponent<Caller>();
    c->InvokeRepeating(&Caller::Ping, 0.0f, 0.05f);
    c->InvokeRepeating(&Caller::Pong, 0.0f, 0.05f);
    world.Frame(0.2f);  // one long frame: 0, 0.05, 0.1, 0.15, 0.2 all fell due
    EXPECT_EQ(c->pings.size(), 5u);
    c->CancelInvoke(&Caller::Ping);
    EXPECT_FALSE(c->IsInvoking(&Caller::Ping));
    EXPECT_TRUE(c->IsInvoking(&Caller::Pong));
    // Another 0.1 s brings Pong two more periods, while Ping must stay at five.
    RunFrames(world, 5);
    EXPECT_EQ(c->pings.size(), 5u);
    EXPECT_GT(c->pongs.size(), 5u);
    // Without a method it cancels everything this component still has pending.
    c->CancelInvoke();
    const auto pongs = c->pongs.size();
    RunFrames(world, 5);
    EXPECT_EQ(c->pongs.size(), pongs);
}

TEST(TimedCalls, CatchUpRunsInDueOrderAcrossComponents) {
    struct Tagged : Component {
        std::string tag;
        std::string* order = nullptr;
        void Tick() { *order += tag; }
    };
    World world;
    std::string order;
    auto* a = world.CreateObject("A")->AddComponent<Tagged>();
    auto* b = world.CreateObject("B")->AddComponent<Tagged>();
    a->tag = "a";
    b->tag = "b";
    a->order = b->order = &order;
    a->InvokeRepeating(&Tagged::Tick, 0.01f, 0.01f);
    // Due between a's second and third call. Running all of a's overdue calls first would give
    // "aaaaab".
    b->Invoke(&Tagged::Tick, 0.025f);
    world.Frame(0.05f);  // due: a 0.01, a 0.02, b 0.025, a 0.03, a 0.04, a 0.05
    EXPECT_EQ(order, "aabaaa");
}

TEST(TimedCalls, FrozenByTimeScaleZeroAndGoneWithTheComponent) {
    World world;
    SceneObject* obj = world.CreateObject("C");
    auto* c = obj->AddComponent<Caller>();
    c->Invoke(&Caller::Ping, 0.05f);
    world.time().timeScale = 0.0f;
    // Ten frames of real time pass, but scaled by zero they add nothing to the game clock, so the
    // call stays pending.
    RunFrames(world, 10);
    EXPECT_TRUE(c->pings.empty());
    world.time().timeScale = 1.0f;
    obj->SetActive(false);  // timed calls keep running on inactive objects
    RunFrames(world, 5);
    EXPECT_EQ(c->pings.size(), 1u);
    // Leaves a call pending on purpose, so that Destroy has something to clean up.
    c->Invoke(&Caller::Ping, 0.05f);
    world.Destroy(obj);
    RunFrames(world, 5);
    // The pending entry goes with its component; left in the queue, it would call into a destroyed
    // object.
    EXPECT_EQ(world.timedCallCount(), 0u);
}

namespace {

struct Runner : Component {
    std::vector<std::string> steps;
    bool flag = false;
    // Passes through each kind of wait and leaves a mark after it, so steps shows how far the task
    // has come.
    Task Sequence() {
        steps.push_back("begin");
        co_await WaitForSeconds(0.1f);
        steps.push_back("scaled");
        co_await WaitForSecondsUnscaled(0.1f);
        steps.push_back("unscaled");
        co_await NextFrame();
        steps.push_back("frame");
        co_await NextPhysicsStep();
        steps.push_back("step");
        co_await WaitUntil([this] { return flag; });
        // Waits for a whole task: Sequence goes on only after Nested has finished.
        co_await Nested();
        steps.push_back("end");
    }
    Task Nested() {
        steps.push_back("nested");
        co_await NextFrame();
        steps.push_back("nested-end");
    }
};

}  // namespace

TEST(Coroutines, WaitForEachKindInOrder) {
    World world;
    auto* r = world.CreateObject("R")->AddComponent<Runner>();
    r->StartCoroutine(r->Sequence());
    EXPECT_EQ(r->steps, std::vector<std::string>{"begin"}) << "runs at once up to its first wait";
    // 0.08 s, still inside the first wait of 0.1 s.
    RunFrames(world, 4);
    EXPECT_EQ(r->steps.size(), 1u);
    // Sixteen frames or 0.32 s in all: enough for both waits of 0.1 s, then the frame and the
    // physics step.
    RunFrames(world, 12);
    EXPECT_EQ(r->steps.size(), 5u);  // through the step wait; now waits for the flag
    r->flag = true;
    // The condition now holds, so Nested starts within this frame and stops at its own NextFrame.
    world.Frame(0.02f);
    EXPECT_EQ(r->steps.back(), "nested");
    world.Frame(0.02f);
    // "nested-end" and "end" come in the same frame: the outer task resumes as soon as the inner
    // one ends, without waiting for another frame.
    EXPECT_EQ(r->steps, (std::vector<std::string>{"begin", "scaled", "unscaled", "frame", "step", "nested",
                                                  "nested-end", "end"}));
    EXPECT_EQ(world.coroutineCount(), 0u);
}

TEST(Coroutines, UnscaledWaitsRunWhileTimeIsFrozen) {
    struct Timer : Component {
        int scaled = 0, unscaled = 0;
        Task Scaled() {
            co_await WaitForSeconds(0.1f);
            ++scaled;
        }
        Task Unscaled() {
            co_await WaitForSecondsUnscaled(0.1f);
            ++unscaled;
        }
    };
    World world;
    auto* t = world.CreateObject("T")->AddComponent<Timer>();
    world.time().timeScale = 0.0f;
    t->StartCoroutine(t->Scaled());
    t->StartCoroutine(t->Unscaled());
    // 0.2 s of real time: twice what the unscaled wait needs, and nothing at all for the scaled
    // one.
    RunFrames(world, 10);
    EXPECT_EQ(t->scaled, 0);
    EXPECT_EQ(t->unscaled, 1);
}

TEST(Coroutines, StopWhenTheObjectIsDeactivatedOrDestroyed) {
    struct Looper : Component {
        int ticks = 0;
        // Its use count shows whether a coroutine's locals still exist: 1 for the component alone,
        // 2 while a Loop holds its copy.
        std::shared_ptr<int> alive = std::make_shared<int>(0);
        Task Loop() {
            std::shared_ptr<int> keep = alive;  // released when the frame is destroyed
            for (;;) {
                ++ticks;
                co_await NextFrame();
            }
        }
    };
    World world;
    SceneObject* obj = world.CreateObject("L");
    auto* l = obj->AddComponent<Looper>();
    l->StartCoroutine(l->Loop());
    RunFrames(world, 3);
    // One tick at the start and one for each of the three frames.
    EXPECT_EQ(l->ticks, 4);
    EXPECT_EQ(l->alive.use_count(), 2);
    obj->SetActive(false);
    RunFrames(world, 3);
    EXPECT_EQ(l->ticks, 4);
    EXPECT_EQ(l->alive.use_count(), 1) << "a stopped task releases its locals";
    obj->SetActive(true);
    EXPECT_EQ(l->StartCoroutine(l->Loop()) != 0, true);
    l->SetEnabled(false);  // disabling only the component leaves its tasks running
    RunFrames(world, 2);
    // 4 from before, 1 at the new start and 2 frames. A higher number would mean that activation
    // had revived the stopped task.
    EXPECT_EQ(l->ticks, 7);
    world.Destroy(obj);
    world.Frame(0.02f);
    EXPECT_EQ(world.coroutineCount(), 0u);
}

TEST(Coroutines, StartOnInactiveObjectIsRefused) {
    World world;
    SceneObject* obj = world.CreateObject("R");
    auto* r = obj->AddComponent<Runner>();
    obj->SetActive(false);
    QuietLog quiet;
    // Calling Sequence only creates the task; its body has not begun when the start is refused, so
    // steps stays empty. The id 0 stands for no coroutine.
    EXPECT_EQ(r->StartCoroutine(r->Sequence()), 0u);
    EXPECT_TRUE(r->steps.empty());
}

TEST(Coroutines, AskWhetherATaskStillRuns) {
    struct Waiter : Component {
        Task Frames(int n) {
            for (int i = 0; i < n; ++i) co_await NextFrame();
        }
        Task Instant() { co_return; }
    };
    World world;
    SceneObject* obj = world.CreateObject("W");
    auto* w = obj->AddComponent<Waiter>();
    // Four tasks, one for each way to end: running out after two frames, being stopped by id,
    // finishing without any wait, and deactivation of the object.
    const CoroutineId two = w->StartCoroutine(w->Frames(2));
    const CoroutineId stopped = w->StartCoroutine(w->Frames(100));
    const CoroutineId instant = w->StartCoroutine(w->Instant());
    const CoroutineId byDeactivation = w->StartCoroutine(w->Frames(100));
    EXPECT_TRUE(w->IsCoroutineRunning(two));
    EXPECT_FALSE(w->IsCoroutineRunning(instant)) << "ended before its start returned";
    EXPECT_FALSE(w->IsCoroutineRunning(0));
    w->StopCoroutine(stopped);
    EXPECT_FALSE(w->IsCoroutineRunning(stopped));
    world.Frame(0.02f);
    EXPECT_TRUE(w->IsCoroutineRunning(two));
    EXPECT_TRUE(w->IsCoroutineRunning(byDeactivation));
    world.Frame(0.02f);
    EXPECT_FALSE(w->IsCoroutineRunning(two));
    obj->SetActive(false);
    // No frame has run since SetActive, so deactivation ends the task at once and not at the next
    // update.
    EXPECT_FALSE(w->IsCoroutineRunning(byDeactivation));
    // Ended records are reused: a new task gets a new id and the old ids stay ended.
    obj->SetActive(true);
    const CoroutineId again = w->StartCoroutine(w->Frames(1));
    EXPECT_TRUE(w->IsCoroutineRunning(again));
    EXPECT_NE(again, two);
    // Even if the new task took over the old record, an id kept from before must not report it as
    // its own.
    EXPECT_FALSE(w->IsCoroutineRunning(two));
}

TEST(TimedCalls, ManyCallsFireByDueTimeThenByTheOrderTheyWereMade) {
    struct Stamp : Component {
        std::vector<std::pair<double, int>>* fired = nullptr;
        int index = 0;
        void Fire() { fired->push_back({world().time().time, index}); }
    };
    World world;
    std::vector<std::pair<double, int>> fired;
    std::vector<std::pair<float, int>> made;  // (delay, order made)
    // A fixed seed gives the same delays on every run, so a failure can be repeated.
    engine::Random random(11u);
    for (int i = 0; i < 300; ++i) {
        auto* s = world.CreateObject("S")->AddComponent<Stamp>();
        s->fired = &fired;
        s->index = i;
        // Whole steps of 0.05 leave just a handful of distinct delays for 300 calls, so the order
        // among equal due times is really put to the test.
        const float delay = 0.05f * static_cast<float>(random.Range(0, 8));  // many ties
        s->Invoke(&Stamp::Fire, delay);
        made.push_back({delay, i});
    }
    // Cancel a few in the middle of the queue.
    int cancelled = 0;
    for (int i = 0; i < 300; i += 37) {
        // Each object was created as a root and none has been removed, so root i carries the Stamp
        // with index i.
        world.roots()[static_cast<std::size_t>(i)]->GetComponent<Stamp>()->CancelInvoke(&Stamp::Fire);
        // Nine in all: 0, 37, 74 and so on up to 296, which leaves 291 calls to fire.
        ++cancelled;
    }
    world.Frame(0.25f);  // the calls fall due over two frames
    world.Frame(0.25f);
    ASSERT_EQ(fired.size(), 300u - static_cast<std::size_t>(cancelled));
    // The sort must be stable, as calls with the same delay have to keep the order in which they
    // were made.
    std::stable_sort(made.begin(), made.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> expected;
    for (const auto& m : made) {
        // Drops the cancelled ones by the rule that chose them, the multiples of 37.
        if (m.second % 37 != 0) expected.push_back(m.second);
    }
    std::vector<int> got;
    for (const auto& f : fired) got.push_back(f.second);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(world.timedCallCount(), 0u);
}
