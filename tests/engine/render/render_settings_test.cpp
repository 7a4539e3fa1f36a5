/*
 * Checks the fog amount for a distance, from 0 (none) to 1 (full), against a table of settings.
 */
#include "engine/render/render_settings.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct FogCase {
    bool on;
    float start, end, distance, amount;
};

class FogAmounts : public ::testing::TestWithParam<FogCase> {
protected:
    // The settings are static and shared by the whole process, so they must be put back or later
    // tests would see this fog.
    void TearDown() override { RenderSettings::Reset(); }
};

// The shaders fade linearly from the start distance to the end distance.
TEST_P(FogAmounts, AreLinearBetweenStartAndEnd) {
    const FogCase& c = GetParam();
    RenderSettings::fog = c.on;
    RenderSettings::fogStartDistance = c.start;
    RenderSettings::fogEndDistance = c.end;
    EXPECT_NEAR(RenderSettings::FogAmount(c.distance), c.amount, 1e-5f);
}

// Halfway: (100 - 70) / (130 - 70) = 0.5. When start and end are both 40 the range is zero, and
// the fog becomes a hard edge: none at 39, full at 40.
INSTANTIATE_TEST_SUITE_P(Cases, FogAmounts,
                         ::testing::Values(FogCase{false, 70, 130, 500, 0}, FogCase{true, 70, 130, 10, 0},
                                           FogCase{true, 70, 130, 100, 0.5f}, FogCase{true, 70, 130, 130, 1},
                                           FogCase{true, 70, 130, 1000, 1}, FogCase{true, 0, 30, 15, 0.5f},
                                           FogCase{true, 40, 40, 39, 0}, FogCase{true, 40, 40, 40, 1}));

}  // namespace
