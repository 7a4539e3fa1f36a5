// CPU cost of particle effects per frame: effects × particles, looping emission at steady state.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_manager.h"
#include "engine/world.h"

using namespace engine;

// Measures a world frame plus a walk over the visible particle systems, for a given number of
// effects and particles per effect. A lifetime of 1 s at perEffect particles per second keeps
// about perEffect alive, and the 90 untimed frames cover 1.5 s, longer than one lifetime. The
// summed count goes to DoNotOptimize so the walk is not removed. Collector then keeps each run's
// time for main to print last.
static void BM_ParticleFrame(benchmark::State& state) {
    const int effects = static_cast<int>(state.range(0));
    const int perEffect = static_cast<int>(state.range(1));
    World world;
    ParticleSystemManager manager(world);
    for (int i = 0; i < effects; ++i) {
        auto* fx = world.CreateObject("fx")->AddComponent<ParticleSystem>();
        fx->randomSeed = static_cast<std::uint32_t>(i + 1);
        fx->lifetimeMin = fx->lifetimeMax = 1.0f;
        fx->rateOverTime = static_cast<float>(perEffect);  // steady state: perEffect alive
        fx->maxParticles = perEffect;
        fx->gravityModifier = 0.5f;
        fx->shape = ParticleShape::sphere;
    }
    for (int i = 0; i < 90; ++i) world.Frame(1.0f / 60.0f);
    std::size_t drawn = 0;
    for (auto _ : state) {
        world.Frame(1.0f / 60.0f);
        manager.ForEachVisible([&](const ParticleSystem& s) { drawn += s.view().count; });
    }
    benchmark::DoNotOptimize(drawn);
    state.counters["particles"] = static_cast<double>(manager.particleCount());
}
// The last two cases both aim at 10,000 particles, so their difference shows the cost of more,
// smaller effects.
BENCHMARK(BM_ParticleFrame)->Args({10, 100})->Args({50, 200})->Args({200, 50})->Unit(benchmark::kMicrosecond);

namespace {
// Keeps each run's time so the headline figures can close the output.
class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> micros;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // The time comes in the benchmark's own unit; main's "us" label holds only while the
        // registration keeps kMicrosecond.
        for (const Run& r : runs) micros[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
};
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    for (const auto& [name, us] : collector.micros) {
        std::string key = name;
        // Turns BM_ParticleFrame/10/100 into BM_ParticleFrame_10_100.
        for (char& c : key) {
            if (c == '/') c = '_';
        }
        std::printf("%s=%.1f us\n", key.c_str(), us);
    }
    return 0;
}
