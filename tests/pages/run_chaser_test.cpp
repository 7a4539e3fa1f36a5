/*
 * Plays the built run scene at sixty frames a second with the automatic player and compares where
 * hero, chaser and camera stand along z at two moments. The fixture resets the global Modules and
 * Profile, then builds and starts the scene; the test steps the world and reads positions. Larger
 * z is further ahead, so the order of the three tells whether the chaser can be in sight.
 */
#include "pages/run_chaser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/animation_system.h"
#include "engine/animation/clip_player.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "pages/run_scene.h"
#include "runner/camera_controller.h"
#include "runner/enemy_controller.h"
#include "runner/hero_controller.h"
#include "state/game_context.h"
#include "state/game_random.h"
#include "state/modules.h"
#include "state/profile.h"

namespace zelvaro {
namespace {

// The run scene's chaser and camera in a run of the shipped track with the automatic player.
class RunSceneCastTest : public ::testing::Test {
protected:
    RunSceneCastTest() {
        Modules = GameModules{};
        Profile = PlayerProfile{};
        Profile.progress.guide = "NO";
        GameContext::world = &world;
        GameRandom::Seed(5);
        const TrackContent content = TrackContent::Load(std::string(ZELVARO_SOURCE_DIR) + "/data/track");
        RunScene::Options options;
        options.autopilot = true;
        scene = RunScene::Build(world, content, options);
        scene.FinishPools(world, kFrame);
        scene.StartRun();
    }
    ~RunSceneCastTest() override {
        // The global pointer is cleared while world still exists, because members are destroyed
        // after this body, scene first and world last.
        GameContext::world = nullptr;
        Modules = GameModules{};
        Profile = PlayerProfile{};
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    engine::World world;
    engine::InputSystem input{world};
    engine::PhysicsWorld physics{world};
    engine::AnimationSystem animation{world};
    RunScene scene;
};

TEST_F(RunSceneCastTest, TheChaserRunsBehindTheHeroAndDropsBackAndTheCameraFollows) {
    ASSERT_NE(scene.enemy, nullptr);
    ASSERT_NE(scene.cameraController, nullptr);
    Frames(30);
    EXPECT_TRUE(scene.cameraController->mesStartFollow);
    EXPECT_TRUE(scene.enemy->meshShown());
    EXPECT_LT(scene.enemy->object().position().z, scene.hero->position().z);
    EXPECT_GT(scene.enemy->object().position().z, scene.camera->position().z) << "between the camera and the hero: in sight";
    EXPECT_EQ(scene.enemy->aniEnemy->currentClip(), scene.enemy->aniRun);

    // Another 480 frames bring the run to 8.5 seconds; the status check stops the test if the run
    // has ended, since the positions below assume play.
    Frames(60 * 8);
    ASSERT_EQ(Modules.statusGame, StatusGame::play);
    EXPECT_EQ(Modules.distanceEnemy, 2);
    EXPECT_FALSE(scene.enemy->meshShown());
    EXPECT_LT(scene.enemy->object().position().z, scene.camera->position().z) << "behind the camera: out of sight";
    const engine::Vec3 cam = scene.camera->position();
    const engine::Vec3 hero = scene.hero->position();
    // The camera must keep its z offset to within half a unit, while x may differ by up to five.
    EXPECT_NEAR(cam.z - hero.z, scene.cameraController->originPoint.z, 0.5f);
    EXPECT_NEAR(cam.x, hero.x, 5.0f);
}

}  // namespace
}  // namespace zelvaro
