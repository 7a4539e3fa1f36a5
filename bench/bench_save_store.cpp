// Cost of saving progress: one key (value and twin) and the eight settings keys at once, each
// durable on return. The unbatched variant is the settings block written key by key, for
// comparison with the batched one the game uses.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "engine/key_value_store.h"
#include "platform/device.h"
#include "state/game_context.h"
#include "state/modules.h"
#include "state/profile.h"
#include "state/save_load_data.h"

namespace {

using namespace zelvaro;

// A store in a folder on disk (not in memory), so every commit pays its real sync.
struct BenchStore {
    std::filesystem::path dir;
    engine::KeyValueStore store;
    platform::Device device;

    BenchStore() {
        const char* base = std::getenv("ZELVARO_BENCH_DIR");
        // The process id in the folder name keeps two runs going at the same time out of each
        // other's files.
        dir = std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) /
              ("zv-bench-save-" + std::to_string(::getpid()));
        // A folder left by an earlier process with the same id would bring its old keys along, so
        // it goes first.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        store.Open((dir / "progress.db").string());
        device.SetIdentifier("bench-device-0001");
        device.SetLanguage("English");
        // The save calls in the benchmarks take no store argument, so the globals are pointed here
        // and reset before the load.
        GameContext::store = &store;
        GameContext::device = &device;
        Modules = GameModules{};
        Profile = PlayerProfile{};
        Modules.LoadDataSave();
    }
    ~BenchStore() {
        // The globals are cleared first so that they never point at a closed store, and the files
        // go only once the store has let go of them.
        GameContext::store = nullptr;
        GameContext::device = nullptr;
        store.Close();
        std::filesystem::remove_all(dir);
    }
};

void BM_SaveSingleKey(benchmark::State& state) {
    BenchStore bench;
    // Read after the setup, so that commits made while opening and loading stay out of the
    // average.
    const auto commits = bench.store.commitCount();
    for (auto _ : state) {
        ++Profile.wallet.coins;
        Profile.wallet.Save(Profile.wallet.coins);
    }
    state.counters["commits_per_call"] =
        static_cast<double>(bench.store.commitCount() - commits) / static_cast<double>(state.iterations());
}

void BM_SaveSettingValue(benchmark::State& state) {
    BenchStore bench;
    const auto commits = bench.store.commitCount();
    for (auto _ : state) {
        // Flips between 60 and 61, so each save carries a value that differs from the one before.
        Profile.settings.sensitivity = Profile.settings.sensitivity == 60 ? 61 : 60;
        Profile.settings.Save();
    }
    state.counters["commits_per_call"] =
        static_cast<double>(bench.store.commitCount() - commits) / static_cast<double>(state.iterations());
}

void BM_SaveSettingValueUnbatched(benchmark::State& state) {
    BenchStore bench;
    const auto commits = bench.store.commitCount();
    const char* keys[] = {"SaveSetLanguage", "SaveSetVolumeBG", "SaveSetVolumeAT", "SaveReducedEffect",
                          "SaveSkyEffect", "SaveSensitivity", "SaveCountryEnemy", "SaveCurvedWorld"};
    int round = 0;
    for (auto _ : state) {
        ++round;
        // Rounds write 1, 0, 1 and so on to all eight keys; one iteration is the whole block, so
        // the commit counter is per eight calls.
        for (const char* key : keys) SaveLoadData::SaveData(key, std::to_string(round % 2), true);
    }
    state.counters["commits_per_call"] =
        static_cast<double>(bench.store.commitCount() - commits) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_SaveSingleKey)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SaveSettingValue)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SaveSettingValueUnbatched)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Remembers the mean real time per iteration of each benchmark, in milliseconds.
class Recorder : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Skips aggregate rows such as mean or median, and a run without iterations, which
            // would divide by zero.
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            // The accumulated time is in seconds over all iterations: 1.5 s over 300 iterations
            // gives 5 ms. The bare function name is the key because the full run name also carries
            // the minimum time suffix, which the lookups in main lack. With repetitions the last
            // run wins.
            ms[run.run_name.function_name] = run.real_accumulated_time * 1e3 / static_cast<double>(run.iterations);
        }
    }
    std::map<std::string, double> ms;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    auto figure = [&](const char* name, const char* bench) {
        // A benchmark left out by a command line filter has no entry, and its line is simply not
        // printed.
        if (auto it = recorder.ms.find(bench); it != recorder.ms.end()) std::printf("%s=%.3f ms\n", name, it->second);
    };
    figure("save_setting_value_unbatched_ms", "BM_SaveSettingValueUnbatched");
    figure("save_setting_value_ms", "BM_SaveSettingValue");
    figure("save_single_key_ms", "BM_SaveSingleKey");
    return 0;
}
