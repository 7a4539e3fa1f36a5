// The engine's own cost per frame: 10,000 scene objects, 2,000 of them with a component that
// has per-frame and per-step hooks doing almost nothing, so the time measured is the loop's.
#include <benchmark/benchmark.h>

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
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintHeadline();
    return 0;
}
