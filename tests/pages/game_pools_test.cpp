/*
 * Checks how the street's object pools come to life in a bare world with physics: Create makes
 * them idle, CallStart sets the building going, and then one piece appears per 0.02 s frame. A
 * scene load must leave them standing, so that Ensure finds the same objects again; with no pools
 * in the world, Ensure makes them and starts the building itself.
 */
#include "pages/game_pools.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/physics/physics_world.h"
#include "engine/scene_load.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "runner/high_items_controller.h"
#include "state/modules.h"
#include "state/profile.h"
#include "track/create_pool_terrains.h"

namespace zelvaro {
namespace {

class GamePoolsTest : public testing::Test {
protected:
    void SetUp() override {
        Modules = GameModules{};
        Profile = PlayerProfile{};
    }
    void TearDown() override {
        Modules = GameModules{};
        Profile = PlayerProfile{};
    }
    static const TrackContent& Content() {
        // Loaded from disk at the first call and shared by the tests after that.
        static const TrackContent content = TrackContent::Load(std::string(ZELVARO_SOURCE_DIR) + "/data/track");
        return content;
    }
    engine::World world;
    // Declared after the world it refers to, so it is destroyed before it.
    engine::PhysicsWorld physics{world};
};

TEST_F(GamePoolsTest, MadeIdleAndBuiltOnePiecePerStepOnceStarted) {
    const GamePools pools = GamePools::Create(world, Content());
    ASSERT_TRUE(pools);
    EXPECT_EQ(Modules.poolTerrains.get(), pools.terrains);
    EXPECT_EQ(Modules.poolOthers.get(), pools.others);
    EXPECT_FALSE(pools.sky->listCoins.empty());
    EXPECT_FALSE(pools.pool->mesStart) << "the caller starts the building";
    for (int i = 0; i < 5; ++i) world.Frame(0.02f);
    EXPECT_EQ(pools.pool->runTime, 0);
    pools.pool->CallStart();
    // Guards the count below: with three pieces or fewer, the building could be over before the
    // three frames are.
    ASSERT_GT(pools.pool->totalObject, 3);
    for (int i = 0; i < 3; ++i) world.Frame(0.02f);
    EXPECT_EQ(pools.pool->runTime, 3);
}

TEST_F(GamePoolsTest, SurviveASceneLoadAndAreFoundAgainInsteadOfRebuilt) {
    const GamePools made = GamePools::Create(world, Content());
    made.Finish(world, 0.02f);
    ASSERT_TRUE(made.pool->done());
    world.CreateObject("LoadingScreen");
    ASSERT_TRUE(world.LoadSceneAsync("MainGame", [](engine::World& w, engine::SceneObject& root) -> engine::SceneBuild {
        w.CreateObject("MainCamera", &root);
        co_return;
    }));
    // The load gets four frames at most; one more frame then lets the old scene's objects go.
    for (int i = 0; i < 4 && !world.sceneLoad()->done(); ++i) world.Frame(0.02f);
    world.Frame(0.02f);
    EXPECT_EQ(world.Find("LoadingScreen", true), nullptr);
    ASSERT_NE(world.Find("MainCamera"), nullptr);
    const GamePools found = GamePools::Ensure(world, Content());
    EXPECT_EQ(found.pool, made.pool);
    EXPECT_EQ(found.sky, made.sky);
    EXPECT_TRUE(found.pool->done()) << "the built pieces are still there";
    // One component in the world rules out a second set of pools built beside the first.
    EXPECT_EQ(world.FindComponents<CreatePoolTerrains>(true).size(), 1u);
}

TEST_F(GamePoolsTest, EnsureWithoutPoolsMakesThemAndStartsBuilding) {
    const GamePools pools = GamePools::Ensure(world, Content());
    ASSERT_TRUE(pools);
    EXPECT_TRUE(pools.pool->mesStart);
    world.Frame(0.02f);
    EXPECT_EQ(pools.pool->runTime, 1);
}

}  // namespace
}  // namespace zelvaro
