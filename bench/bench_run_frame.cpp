// The cost of one 60 Hz frame of a run: game logic and physics, no rendering. A chain of 5
// pieces of 40 objects each (8 obstacles and a row of 32 coins) streams towards the hero, who
// runs and changes lanes under the automatic player, with the magnet on and the pick-ups' sparkle
// and eat effects playing from their pools. Prints the median frame time and the median number
// of heap allocations per frame once the run is going.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "support/alloc_counter.h"
#include "engine/animation/animation_system.h"
#include "content/pickup_effects.h"
#include "engine/input/input_system.h"
#include "engine/particles/particle_system_manager.h"
#include "engine/sound.h"
#include "engine/physics/physics_world.h"
#include "engine/world.h"
#include "pages/run_scene.h"
#include "state/game_context.h"
#include "state/game_random.h"
#include "state/modules.h"
#include "track/create_pool_terrains.h"
#include "runner/hero_controller.h"
#include "runner/high_items_controller.h"
#include "state/profile.h"
#include "track/terrain_controller.h"
#include "track/terrain_information.h"
#include "track/track_data.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kChain = 5;
constexpr int kPieces = 8;  // in the scene's sequence: more than the chain shows

zelvaro::TrackContent BenchContent() {
    zelvaro::TrackContent c;
    c.ParseTemplates(R"(
template low obstacle
  size 4 1.2 0.6
template coin pickup
  item coin
  size 0.8 0.8 0.2
)",
                     "bench-templates");
    std::string pieces;
    std::string codes = "codes";
    for (int p = 0; p < kPieces; ++p) {
        const std::string code = "K" + std::to_string(p);
        codes += " " + code;
        pieces += "piece " + code + "\n  length 40\n";
        for (int i = 0; i < 8; ++i) {
            // Two obstacles per lane pair, staggered so that a lane stays open.
            const int lane = (i + p) % 3 - 1;
            pieces += "  place low lane " + std::to_string(lane) + " depth " + std::to_string(-18 + i * 5) + " chance 70\n";
        }
        pieces += "  row coin lane 0 from -15.5 to 15.5 step 1\n";  // 32 coins
    }
    c.ParsePieces(pieces, "bench-pieces");
    c.ParseScenes("scene 0 normal\n" + codes + "\nscene 1 normal\n" + codes + "\n", "bench-scenes");
    c.Validate();
    for (const auto& e : c.errors) std::fprintf(stderr, "bench content: %s\n", e.c_str());
    return c;
}

struct Run {
    engine::World world;
    engine::InputSystem input{world};
    engine::PhysicsWorld physics{world};
    engine::AnimationSystem animation{world};
    engine::ParticleSystemManager particles{world};
    zelvaro::RunScene scene;

    Run() {
        zelvaro::Modules = zelvaro::GameModules{};
        zelvaro::Profile = zelvaro::PlayerProfile{};
        zelvaro::Profile.progress.guide = "NO";
        zelvaro::GameContext::world = &world;
        zelvaro::GameRandom::Seed(7);
        zelvaro::RunScene::Options options;
        options.autopilot = true;
        scene = zelvaro::RunScene::Build(world, BenchContent(), options);
        if (auto* pools = zelvaro::HighItemsController::instance())
            zelvaro::PickupEffects::FillPools(world, *pools, engine::Sound::Silence("EatCoin", 0.3f), engine::Sound::Silence("EatItem", 0.3f));
        scene.terrain->maxShowTerrainFront = kChain;
        scene.FinishPools(world, kFrame);
        scene.StartRun();
        // The magnet pulls coins all the way (without an item panel it never ends).
        scene.heroController->RunFunctionItem(zelvaro::TypeItems::magnet, 0.0f, false);
        // Into the run: every piece of the sequence placed and recycled at least once.
        for (int i = 0; i < 60 * 20; ++i) {
            world.Frame(kFrame);
            KeepAlive();
        }
    }
    ~Run() { zelvaro::GameContext::world = nullptr; }
    /// The automatic player crashes now and then on this dense track: the run goes on as after a
    /// paid revive (the state reset, the hero restarted, the road around him cleared).
    void KeepAlive() {
        if (zelvaro::Modules.statusGame != zelvaro::StatusGame::over) return;
        ++revives;
        scene.heroController->ResetItemUse();
        zelvaro::Modules.RebornGame();
        scene.heroController->ReStart();
        scene.heroController->ClearAround(zelvaro::Modules.rangeReborn * zelvaro::Modules.speedGame);
        // The revive takes the power-ups away; the magnet is part of what is measured.
        scene.heroController->RunFunctionItem(zelvaro::TypeItems::magnet, 0.0f, false);
    }
    int revives = 0;
};

void BM_RunFrame(benchmark::State& state) {
    Run run;
    for (auto _ : state) {
        run.world.Frame(kFrame);
        run.KeepAlive();
    }
}
BENCHMARK(BM_RunFrame)->Unit(benchmark::kMicrosecond);

void PrintHeadline() {
    Run run;
    using Clock = std::chrono::steady_clock;
    constexpr int kFrames = 60 * 60;
    std::vector<double> frameUs;
    std::vector<std::size_t> allocations;
    frameUs.reserve(kFrames);
    allocations.reserve(kFrames);
    int objects = 0;
    for (const auto& piece : run.scene.terrain->listShowTerrain) {
        objects += static_cast<int>(zelvaro::TerrainController::Info(piece)->listDisplays.size());
    }
    const int coinsBefore = zelvaro::Modules.coinPlayer;
    const int revivesBefore = run.revives;
    for (int i = 0; i < kFrames; ++i) {
        run.KeepAlive();
        const std::size_t a0 = bench::Allocations();
        const auto t0 = Clock::now();
        run.world.Frame(kFrame);
        const auto t1 = Clock::now();
        allocations.push_back(bench::Allocations() - a0);
        frameUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::vector<std::size_t> sortedAllocations = allocations;
    std::sort(frameUs.begin(), frameUs.end());
    std::sort(sortedAllocations.begin(), sortedAllocations.end());
    std::size_t framesAllocating = 0, total = 0;
    for (std::size_t a : allocations) {
        framesAllocating += a > 0 ? 1 : 0;
        total += a;
    }
    std::printf("chain: %zu pieces, %d objects; status %d, score %.0f, lane %d\n", run.scene.terrain->listShowTerrain.size(),
                objects, static_cast<int>(zelvaro::Modules.statusGame), static_cast<double>(zelvaro::Modules.scorePlayer),
                run.scene.heroController->numberLaneOld);
    std::printf("coins_collected=%d (magnet on: %s)\n", zelvaro::Modules.coinPlayer - coinsBefore, zelvaro::Modules.powerUps.On(zelvaro::PowerUp::magnet) ? "yes" : "no");
    std::printf("revives=%d in %d frames\n", run.revives - revivesBefore, kFrames);
    std::printf("frames_allocating=%zu of %d\n", framesAllocating, kFrames);
    std::printf("allocations_mean_per_frame=%.2f\n", static_cast<double>(total) / kFrames);
    std::printf("run_frame_p95_us=%.1f us\n", frameUs[frameUs.size() * 95 / 100]);
    std::printf("run_frame_us=%.1f us\n", frameUs[frameUs.size() / 2]);
    std::printf("allocations_per_frame=%zu\n", sortedAllocations[sortedAllocations.size() / 2]);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintHeadline();
    return 0;
}
