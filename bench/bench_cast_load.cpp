// Start-up cost of the cast: reading the catalogue and every clip, loading every model (heroes,
// hoverboards, chaser, power-ups, props), synthesising every sound and drawing every picture,
// as a fresh start does once. Prints the time of each part and of the whole, and the memory the
// whole adds (resident set growth, measured on the first load in this process).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "content/cast.h"
#include "content/game_sounds.h"
#include "content/icons.h"

namespace {

using namespace zelvaro;

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

std::size_t LoadCast() {
    Cast cast;
    std::size_t triangles = 0;
    auto load = [&](const std::string& m) {
        if (auto model = cast.Model(m)) triangles += model->triangleCount();
    };
    for (const auto& e : cast.catalog().heroes) load(e.model);
    for (const auto& e : cast.catalog().hoverboards) load(e.model);
    for (const auto& e : cast.catalog().props) load(e.model);
    for (const auto& i : cast.catalog().items) {
        if (!i.model.empty()) load(i.model);
    }
    load(cast.catalog().chaser.model);
    return triangles + cast.clips().clipCount();
}

std::size_t DrawPictures() {
    Icons icons;
    std::size_t pixels = 0;
    for (const std::string& n : Icons::Names()) pixels += static_cast<std::size_t>(icons.Get(n)->width * icons.Get(n)->height);
    return pixels;
}

void BM_CastModelsAndClips(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(LoadCast());
}
void BM_Sounds(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(GameSounds::Make().size());
}
void BM_Pictures(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(DrawPictures());
}
BENCHMARK(BM_CastModelsAndClips)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sounds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pictures)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The first load, as a start-up pays it, and what it keeps resident while in use.
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
    const long before = ResidentKb();
    const auto t0 = Clock::now();
    Cast cast;
    std::size_t kept = 0;
    for (const auto& e : cast.catalog().heroes) kept += cast.Model(e.model) ? 1 : 0;
    for (const auto& e : cast.catalog().hoverboards) kept += cast.Model(e.model) ? 1 : 0;
    for (const auto& i : cast.catalog().items) kept += !i.model.empty() && cast.Model(i.model) ? 1 : 0;
    for (const auto& e : cast.catalog().props) kept += cast.Model(e.model) ? 1 : 0;
    kept += cast.Model(cast.catalog().chaser.model) ? 1 : 0;
    const auto t1 = Clock::now();
    const auto sounds = GameSounds::Make();
    const auto t2 = Clock::now();
    Icons icons;
    for (const std::string& n : Icons::Names()) kept += icons.Get(n) ? 1 : 0;
    const auto t3 = Clock::now();
    const long after = ResidentKb();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("cast_first_models_clips=%.1f ms\n", ms(t0, t1));
    std::printf("cast_first_sounds=%.1f ms\n", ms(t1, t2));
    std::printf("cast_first_pictures=%.1f ms\n", ms(t2, t3));
    std::printf("cast_first_load=%.1f ms\n", ms(t0, t3));
    std::printf("cast_memory=%.1f MB\n", static_cast<double>(after - before) / 1024.0);
    std::printf("cast_items=%zu count\n", kept + sounds.size());
    return 0;
}
