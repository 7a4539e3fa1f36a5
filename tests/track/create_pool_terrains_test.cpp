/*
 * Checks how CreatePoolTerrains fills its pool: templates are registered by code, scenes are lists
 * of codes, and after CallStart one piece is built per physics step. The test follows the progress
 * value step by step, then checks that the pool mirrors the code lists in order.
 */
#include "track/create_pool_terrains.h"

#include <gtest/gtest.h>

#include "track/track_fixture.h"

namespace zelvaro {
namespace {

class PoolTest : public testing::TrackTest {};

TEST_F(PoolTest, ThreeScenesOf10And12And8CodesBuild30PiecesOnePerPhysicsStep) {
    engine::SceneObject* holder = world.CreateObject("PieceTemplates");
    holder->SetActive(false);
    auto* poolObject = world.CreateObject("PoolTerrains");
    auto* pool = poolObject->AddComponent<CreatePoolTerrains>();
    for (const char* code : {"A", "B", "C"}) {
        PieceDef def;
        def.code = code;
        def.length = 30.0f;
        pool->listTypeTerrain.push_back(PieceBuilder::Build(world, def, [](std::string_view) { return nullptr; }, holder)->handle());
    }
    // The second list alternates B and C but ends on A, so a wrong order or a wrong last piece
    // shows up in the comparison below.
    const std::vector<std::string> a(10, "A"), b{"B", "C", "B", "C", "B", "C", "B", "C", "B", "C", "B", "A"}, c(8, "C");
    pool->listSceneTerrain = {ListCodeTerrain(a), ListCodeTerrain(b), ListCodeTerrain(c)};
    pool->CallStart();
    EXPECT_EQ(pool->totalObject, 30);
    // CallStart counts the work, 10 + 12 + 8 = 30, without building a piece yet.
    EXPECT_FLOAT_EQ(pool->GetPercent(), 0.0f);
    for (int step = 1; step <= 30; ++step) {
        world.Frame(world.time().fixedDeltaTime);  // one physics step a frame
        EXPECT_FLOAT_EQ(pool->GetPercent(), static_cast<float>(step) / 30.0f) << "step " << step;
    }
    // One frame more than there are pieces: the counter must not run past 30.
    world.Frame(world.time().fixedDeltaTime);
    EXPECT_EQ(pool->runTime, 30);
    ASSERT_EQ(pool->listUseTerrain.size(), 3u);
    EXPECT_EQ(pool->listUseTerrain[1].listTerrain.size(), 12u);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const auto& piece = pool->listUseTerrain[1].listTerrain[i];
        EXPECT_EQ(piece->GetComponent<TerrainInformation>()->codeTerrain, b[i]);
        EXPECT_FALSE(piece->activeSelf()) << "built pieces wait hidden";
        EXPECT_EQ(piece->parent(), poolObject);
    }
    EXPECT_NE(pool->listUseTerrain[0].listTerrain[0].get(), pool->listUseTerrain[0].listTerrain[1].get())
        << "every occurrence of a code gets its own piece";
}

}  // namespace
}  // namespace zelvaro
