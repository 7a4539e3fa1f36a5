// The engine's own cost per frame: 10,000 scene objects, 2,000 of them with a component that
// has per-frame and per-step hooks doing almost nothing, so the time measured is the loop's.
// Then the heap allocations of a steady-state frame with the engine's timed work running too:
// repeating and re-armed timed calls, looping tasks of every wait kind, lookups by name and a
// pool piece switched off and another on every frame (goal: 0).
#include <benchmark/benchmark.h>

#include "support/alloc_counter.h"  // the one source of this program that includes it

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/world.h"

namespace {

constexpr int kObjects = 10000;
constexpr int kComponents = 2000;
constexpr float kFrame = 0.02f;  // one physics step per frame: two hook calls per component

struct Ticker : engine::Component {
    int frames = 0;
    int steps = 0;
    void Update() override { ++frames; }
    void FixedUpdate() override { ++steps; }
};

struct Scene {
    engine::World world;
    std::vector<Ticker*> tickers;
    Scene() {
        // Track-like layout: 100 roots with 99 children each.
        std::vector<engine::SceneObject*> all;
        for (int r = 0; r < kObjects / 100; ++r) {
            engine::SceneObject* root = world.CreateObject("Piece");
            all.push_back(root);
            for (int c = 0; c < 99; ++c) all.push_back(world.CreateObject("Part", root));
        }
        const int stride = kObjects / kComponents;
        for (int i = 0; i < kComponents; ++i) tickers.push_back(all[i * stride]->AddComponent<Ticker>());
        world.Frame(kFrame);  // starts
    }
};

void BM_EngineFrame(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.world.Frame(kFrame);
    state.counters["hook_calls_per_frame"] = 2.0 * kComponents;
    state.SetItemsProcessed(state.iterations() * 2 * kComponents);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

struct Busy : engine::Component {
    int calls = 0;
    int resumed = 0;
    void Tick() { ++calls; }
    void Rearm() {
        ++calls;
        Invoke(&Busy::Rearm, 0.03f);
    }
    engine::Task Loop() {
        for (;;) {
            co_await engine::WaitForSeconds(0.05f);
            co_await engine::NextFrame();
            co_await engine::NextPhysicsStep();
            co_await engine::WaitUntil([this] { return calls > 0; });
            ++resumed;
        }
    }
    engine::Task Short() {
        co_await engine::NextFrame();
        ++resumed;
    }
    void Restart() {
        StartCoroutine(Short());
        Invoke(&Busy::Restart, 0.1f);
    }
};

struct BusyFigures {
    double allocationsPerFrame;
    double frameUs;
};

// Allocations per frame once everything has settled, and the frame's time with this work.
BusyFigures MeasureBusyFrames() {
    Scene scene;
    std::vector<Busy*> busy;
    for (int i = 0; i < 200; ++i) {
        auto* b = scene.world.CreateObject("Busy")->AddComponent<Busy>();
        b->InvokeRepeating(&Busy::Tick, 0.01f * (i % 7), 0.02f + 0.01f * (i % 3));
        b->Invoke(&Busy::Rearm, 0.03f);
        b->StartCoroutine(b->Loop());
        b->Restart();
        busy.push_back(b);
    }
    // Pool pieces: 10 roots of 10 tickers, one switched off and another on each frame.
    std::vector<engine::SceneObject*> pool;
    for (int p = 0; p < 10; ++p) {
        engine::SceneObject* piece = scene.world.CreateObject("PoolPiece");
        for (int c = 0; c < 10; ++c) scene.world.CreateObject("Part", piece)->AddComponent<Ticker>();
        piece->SetActive(p % 2 == 0);
        pool.push_back(piece);
    }
    scene.world.CreateObject("Target", scene.world.roots()[50]->child(98));
    int frame = 0;
    auto run = [&] {
        engine::SceneObject* off = pool[frame % 10];
        engine::SceneObject* on = pool[(frame + 5) % 10];
        off->SetActive(false);
        on->SetActive(true);
        benchmark::DoNotOptimize(scene.world.Find("Target"));
        scene.world.Frame(kFrame);
        ++frame;
    };
    for (int i = 0; i < 300; ++i) run();  // every queue reaches its working size
    constexpr int kFrames = 1000;
    const std::size_t before = bench::Allocations();
    for (int i = 0; i < kFrames; ++i) run();
    const double allocations = static_cast<double>(bench::Allocations() - before) / kFrames;
    using Clock = std::chrono::steady_clock;
    std::vector<double> frameUs;
    for (int batch = 0; batch < 21; ++batch) {
        const auto t0 = Clock::now();
        for (int i = 0; i < 50; ++i) run();
        frameUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / 50.0);
    }
    std::sort(frameUs.begin(), frameUs.end());
    return {allocations, frameUs[frameUs.size() / 2]};
}

// The headline figures: median over repeated batches of frames.
void PrintHeadline() {
    Scene scene;
    using Clock = std::chrono::steady_clock;
    std::vector<double> frameNs;
    for (int batch = 0; batch < 31; ++batch) {
        const auto t0 = Clock::now();
        for (int i = 0; i < 100; ++i) scene.world.Frame(kFrame);
        frameNs.push_back(std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / 100.0);
    }
    std::sort(frameNs.begin(), frameNs.end());
    const double median = frameNs[frameNs.size() / 2];
    std::printf("engine_hook_call_ns=%.2f ns\n", median / (2.0 * kComponents));
    std::printf("engine_frame_ns_per_component=%.2f ns\n", median / kComponents);
    std::printf("engine_frames_per_s=%.0f frames/s\n", 1e9 / median);
    const BusyFigures busy = MeasureBusyFrames();
    std::printf("engine_busy_frame_us=%.1f us\n", busy.frameUs);
    std::printf("allocations_per_frame=%.2f allocations\n", busy.allocationsPerFrame);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintHeadline();
    return 0;
}
