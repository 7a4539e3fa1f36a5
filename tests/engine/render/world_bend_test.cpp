/*
 * Checks the bend formula and which WorldBend component a world uses. Offset is tested as plain
 * arithmetic on BendSettings, with sideways and vertical parts worked out separately. Current is
 * tested on a live world, where disabled components and inactive objects must be passed over.
 */
#include "engine/render/world_bend.h"

#include <gtest/gtest.h>

#include "engine/world.h"

using namespace engine;

namespace {

struct OffsetCase {
    BendSettings bend;
    float distance;
    Vec2 expected;
};

class BendOffsets : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(BendOffsets, GrowWithTheSquareOfTheDistancePastTheBias) {
    const Vec2 got = GetParam().bend.Offset(GetParam().distance);
    EXPECT_NEAR(got.x, GetParam().expected.x, 1e-5f);
    EXPECT_NEAR(got.y, GetParam().expected.y, 1e-5f);
}

// Each axis is bend x (distance - bias)^2 / 1000, with vertical negated. At distance 60 with
// biases 20 and 40 that is 40^2 / 1000 = 1.6 and -(20^2 / 1000) = -0.4. At -5 the square alone
// would give 0.025, so negative distances must be cut off before squaring.
INSTANTIATE_TEST_SUITE_P(
    Cases, BendOffsets,
    ::testing::Values(OffsetCase{{0, 0, 0, 0}, 500, {0, 0}},             // straight
                      OffsetCase{{1, 0, 0, 0}, 100, {10, 0}},            // right, 1 * 100^2 / 1000
                      OffsetCase{{-2, 0, 0, 0}, 50, {-5, 0}},            // left
                      OffsetCase{{0, 1, 0, 0}, 100, {0, -10}},           // positive vertical bends down
                      OffsetCase{{1, 1, 20, 40}, 10, {0, 0}},            // nearer than both biases
                      OffsetCase{{1, 1, 20, 40}, 60, {1.6f, -0.4f}},     // each past its own bias
                      OffsetCase{{1, 1, 0, 0}, -5, {0, 0}}));            // behind the camera

TEST(WorldBend, TheFirstActiveEnabledBendOfTheWorldIsDrawn) {
    World world;
    EXPECT_TRUE(WorldBend::Current(world).straight()) << "no bend: straight";

    // Created first, so it would be the one chosen if the disabled flag were ignored.
    SceneObject* off = world.CreateObject("off");
    auto* disabled = off->AddComponent<WorldBend>();
    disabled->horizontalBend = 5;
    disabled->SetEnabled(false);
    SceneObject* on = world.CreateObject("on");
    auto* bend = on->AddComponent<WorldBend>();
    bend->horizontalBend = 1.5f;
    bend->verticalBias = 7;
    world.Frame(0.02f);
    EXPECT_EQ(WorldBend::Current(world).horizontalBend, 1.5f);
    EXPECT_EQ(WorldBend::Current(world).verticalBias, 7.0f);

    // Switching the controller's object off leaves the world unbent.
    on->SetActive(false);
    // No frame runs in between: the change of active state must count at once.
    EXPECT_TRUE(WorldBend::Current(world).straight());
}

}  // namespace
