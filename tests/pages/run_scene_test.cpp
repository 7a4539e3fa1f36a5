#include "pages/run_scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/animation_system.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "runner/hero_controller.h"
#include "state/game_context.h"
#include "state/game_random.h"
#include "state/modules.h"
#include "state/run_events.h"
#include "track/terrain_controller.h"

namespace zelvaro {
namespace {

// One seeded run of the shipped track with the automatic player, in a world of its own; the
// events it printed, stamped with the frame number.
std::string SeededRun(unsigned seed, int frames) {
    Modules = GameModules{};
    Modules.gameGuide = "NO";
    auto world = std::make_unique<engine::World>();
    engine::InputSystem input(*world);
    engine::PhysicsWorld physics(*world);
    engine::AnimationSystem animation(*world);
    GameContext::world = world.get();
    GameRandom::Seed(seed);
    std::string log;
    RunEvents::sink = [&](std::string_view line) {
        log += std::to_string(world->time().frameCount);
        log += ' ';
        log += line;
        log += '\n';
    };
    const TrackContent content = TrackContent::Load(std::string(ZELVARO_SOURCE_DIR) + "/data/track");
    RunScene::Options options;
    options.autopilot = true;
    const RunScene scene = RunScene::Build(*world, content, options);
    scene.FinishPools(*world, 1.0f / 60.0f);
    scene.StartRun();
    for (int i = 0; i < frames; ++i) world->Frame(1.0f / 60.0f);
    RunEvents::sink = nullptr;
    EXPECT_EQ(Modules.statusGame, StatusGame::play) << "the automatic player is still running";
    GameContext::world = nullptr;
    Modules = GameModules{};
    return log;
}

TEST(RunScene, ASeededRunRepeatsEventForEvent) {
    const std::string first = SeededRun(11, 60 * 25);
    EXPECT_EQ(first, SeededRun(11, 60 * 25));
    EXPECT_NE(first.find("lane_change"), std::string::npos);
    EXPECT_NE(first.find("piece_recycled"), std::string::npos);
}

}  // namespace
}  // namespace zelvaro
