/*
 * Builds the run's chaser, has DressChaser put the cast's guard on it, and checks that the guard
 * is the one child left, as visible as the chaser's state asks and playing the cast's clips. The
 * fixture resets the global Modules and Profile before and after each test, as both outlive it,
 * while the cast is loaded once and shared.
 */
#include "content/cast_chaser.h"

#include <gtest/gtest.h>

#include <string>

#include "content/cast.h"
#include "engine/animation/animation_system.h"
#include "engine/animation/clip_player.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "pages/run_chaser.h"
#include "runner/enemy_controller.h"
#include "state/modules.h"
#include "state/profile.h"

namespace zelvaro {
namespace {

class DressChaserTest : public ::testing::Test {
protected:
    DressChaserTest() {
        Modules = GameModules{};
        Profile = PlayerProfile{};
    }
    ~DressChaserTest() override {
        Modules = GameModules{};
        Profile = PlayerProfile{};
    }
    static Cast& TheCast() {
        static Cast cast(std::string(ZELVARO_SOURCE_DIR) + "/data");
        return cast;
    }
    engine::World world;
    engine::AnimationSystem animation{world};
};

TEST_F(DressChaserTest, TheGuardReplacesTheSimpleFigureAndKeepsItsVisibility) {
    for (const bool near : {true, false}) {
        SCOPED_TRACE(near ? "near" : "far");
        Modules.statusGame = StatusGame::play;
        // Distance 1 must leave the guard shown and 2 hidden; running both catches a guard whose
        // visibility is fixed instead of taken over.
        Modules.distanceEnemy = near ? 1 : 2;
        EnemyController* enemy = RunChaser::Build(world);
        world.Frame(1.0f / 60.0f);
        enemy->SetNearFarPoint(true);
        ASSERT_TRUE(DressChaser(world, *enemy, TheCast()));
        world.Frame(1.0f / 60.0f);
        ASSERT_EQ(enemy->object().childCount(), 1u) << "only the guard is left";
        EXPECT_EQ(enemy->object().child(0)->activeSelf(), near);
        EXPECT_EQ(enemy->meshShown(), near);
        EXPECT_EQ(enemy->aniRun, TheCast().ChaserClip("run"));
        EXPECT_EQ(enemy->aniAttack, TheCast().ChaserClip("attack"));
        ASSERT_TRUE(enemy->aniEnemy);
        EXPECT_EQ(enemy->aniEnemy->currentClip(), enemy->aniRun) << "a running chaser runs on in its new clothes";
    }
}

}  // namespace
}  // namespace zelvaro
