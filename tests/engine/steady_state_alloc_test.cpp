// Steady-state frames take nothing from the heap. This file replaces the global operator new
// of the engine test program to count (bench/support/alloc_counter.h; no other test includes it).
#include <gtest/gtest.h>

#include <vector>

#include "../../bench/support/alloc_counter.h"
#include "engine/world.h"

using namespace engine;

namespace {

struct Busy : Component {
    int calls = 0, resumed = 0, ticks = 0;
    void Tick() { ++calls; }
    void Rearm() {
        ++calls;
        Invoke(&Busy::Rearm, 0.03f);
    }
    void Restart() {
        StartCoroutine(Short());
        Invoke(&Busy::Restart, 0.1f);
    }
    void Update() override { ++ticks; }
    void FixedUpdate() override { ++ticks; }
    Task Loop() {
        for (;;) {
            co_await WaitForSeconds(0.05f);
            co_await NextFrame();
            co_await NextPhysicsStep();
            co_await WaitUntil([this] { return calls > 0; });
            ++resumed;
        }
    }
    Task Short() {
        co_await NextFrame();
        ++resumed;
    }
};

}  // namespace

TEST(SteadyState, FramesWithTimedCallsTasksPoolsAndLookupsAllocateNothing) {
    World world;
    std::vector<Busy*> busy;
    for (int i = 0; i < 40; ++i) {
        SceneObject* o = world.CreateObject("Busy");
        for (int c = 0; c < 3; ++c) world.CreateObject("Part", o);
        auto* b = o->AddComponent<Busy>();
        b->InvokeRepeating(&Busy::Tick, 0.01f * static_cast<float>(i % 5), 0.02f + 0.01f * static_cast<float>(i % 3));
        b->Invoke(&Busy::Rearm, 0.03f);
        b->StartCoroutine(b->Loop());
        b->Restart();
        busy.push_back(b);
    }
    std::vector<SceneObject*> pool;
    for (int p = 0; p < 6; ++p) {
        SceneObject* piece = world.CreateObject("Piece");
        for (int c = 0; c < 5; ++c) world.CreateObject("Coin", piece)->AddComponent<Busy>();
        piece->SetActive(p % 2 == 0);
        pool.push_back(piece);
    }
    world.CreateObject("Target", busy[30]->object().child(2));
    int frame = 0, found = 0;
    auto run = [&] {
        pool[static_cast<std::size_t>(frame % 6)]->SetActive(false);
        pool[static_cast<std::size_t>((frame + 3) % 6)]->SetActive(true);
        found += world.Find("Target") != nullptr;
        found += world.Find("Nowhere") != nullptr;
        world.Frame(0.02f);
        ++frame;
    };
    for (int i = 0; i < 100; ++i) run();
    const std::size_t before = bench::Allocations();
    for (int i = 0; i < 300; ++i) run();
    const std::size_t allocations = bench::Allocations() - before;
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(found, 400);
    EXPECT_GT(busy[0]->calls, 100);
    EXPECT_GT(busy[0]->resumed, 10);
}
