// The world's look under Xvfb: the bend curves the far road away and down, fog covers the far
// end in its colour, measured on screenshots of the test card.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "content/test_card.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/render_settings.h"
#include "render_support.h"

using namespace zelvaro::testing;
using zelvaro::TestCard;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr int kWidth = 540, kHeight = 900;
const engine::BendSettings kStraight{};

Vec3 At(const engine::Texture& shot, Vec2 p, int r = 1) {
    return Mean(shot, static_cast<int>(p.x), static_cast<int>(p.y), r);
}

class RenderWorldLook : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XvfbAvailable()) GTEST_SKIP() << "xvfb-run is not installed; rendering tests need it";
    }
    static engine::Texture Shot(const std::string& card, const std::vector<std::string>& more = {}) {
        std::vector<std::string> args{"--test-card=" + card};
        args.insert(args.end(), more.begin(), more.end());
        GameRun run = RunGame(args, {{"card", 1.0}}, 1.0);
        EXPECT_EQ(run.exitCode, 0) << run.log;
        auto it = run.shots.find("card");
        if (it == run.shots.end()) {
            ADD_FAILURE() << "no screenshot; log:\n" << run.log;
            return engine::Texture(kWidth, kHeight);
        }
        EXPECT_EQ(it->second.width, kWidth);
        EXPECT_EQ(it->second.height, kHeight);
        return it->second;
    }
};

// A spot of the left lane close to the camera: plain road, away from the runner and the train.
const Vec3 kNearRoad{-TestCard::kLaneWidth, 0.0f, 14.0f};

TEST_F(RenderWorldLook, FarRoadCurvesAwayWhenBentAndStaysStraightWhenNot) {
    const engine::Texture bent = Shot("nofog");
    const engine::Texture straight = Shot("nobend,nofog");
    const Vec2 nearBent = ProjectTestCardPoint(kNearRoad, TestCard::kBend, kWidth, kHeight);
    const Vec2 nearStraight = ProjectTestCardPoint(kNearRoad, kStraight, kWidth, kHeight);
    const Vec3 roadBent = At(bent, nearBent);
    const Vec3 roadStraight = At(straight, nearStraight);
    EXPECT_LT(Distance(roadBent, roadStraight), 0.02f) << "near the camera the bend changes nothing";

    const RoadTop top = FindRoadTop(straight, nearStraight, roadStraight);
    const RoadTop topBent = FindRoadTop(bent, nearBent, roadBent);
    ASSERT_GE(top.row, 0);
    ASSERT_GE(topBent.row, 0);
    EXPECT_NEAR(top.center, kWidth / 2.0f, 20.0f) << "the straight road runs to the middle of the picture";
    EXPECT_GT(topBent.center, kWidth / 2.0f + 30.0f) << "the bent road curves away to the right";
    EXPECT_GT(topBent.row, top.row + 20) << "the bent road drops over the horizon sooner";

    // Farther road is drawn where the bend formula puts it (this far it is still in sight).
    const Vec3 far{0.0f, 0.0f, 40.0f};
    EXPECT_GT(glm::distance(ProjectTestCardPoint(far, TestCard::kBend, kWidth, kHeight),
                            ProjectTestCardPoint(far, kStraight, kWidth, kHeight)), 25.0f);
    EXPECT_LT(Distance(At(bent, ProjectTestCardPoint(far, TestCard::kBend, kWidth, kHeight)), roadBent), 0.05f);
    EXPECT_LT(Distance(At(straight, ProjectTestCardPoint(far, kStraight, kWidth, kHeight)), roadStraight), 0.05f);
}

TEST_F(RenderWorldLook, FogColourCoversTheFarRoadAndLeavesTheNearRoad) {
    const engine::Texture fogged = Shot("nobend");
    const engine::Texture clear = Shot("nobend,nofog");
    const Vec3 fogColor(TestCard::kFogColor);
    const Vec3 road = At(clear, ProjectTestCardPoint(kNearRoad, kStraight, kWidth, kHeight));
    ASSERT_GT(Distance(road, fogColor), 0.3f) << "road and fog must differ for this test to mean anything";

    // Past the fog's end only fog is seen; without fog the same spot shows the road.
    const Vec2 far = ProjectTestCardPoint({0.0f, 0.0f, 160.0f}, kStraight, kWidth, kHeight);
    EXPECT_LT(Distance(At(fogged, far), fogColor), 0.03f);
    EXPECT_LT(Distance(At(clear, far), road), 0.05f);
    // Before the fog's start nothing changes.
    const Vec2 near = ProjectTestCardPoint(kNearRoad, kStraight, kWidth, kHeight);
    EXPECT_LT(Distance(At(fogged, near), road), 0.02f);
    // In between, the fog grows linearly with distance from the camera.
    const Vec3 mid{0.0f, 0.0f, 68.0f};
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogStartDistance = TestCard::kFogStart;
    engine::RenderSettings::fogEndDistance = TestCard::kFogEnd;
    const float amount = engine::RenderSettings::FogAmount(glm::length(mid - TestCard::kCameraPosition));
    engine::RenderSettings::Reset();
    ASSERT_GT(amount, 0.3f);
    ASSERT_LT(amount, 0.7f);
    const Vec3 expected = glm::mix(road, fogColor, amount);
    EXPECT_LT(Distance(At(fogged, ProjectTestCardPoint(mid, kStraight, kWidth, kHeight)), expected), 0.05f);
}

}  // namespace

namespace {

// The runner's blob shadow (a 1.6-unit quad under its feet, multiply blend) darkens the road by
// its texture's value there.
TEST_F(RenderWorldLook, BlobShadowDarkensTheRoadUnderTheRunnerByItsTexture) {
    // Single pixels beside the runner's outline are read: edge smoothing would blend the outline in.
    const engine::Texture shot = Shot("nobend,nofog", {"--anti-aliasing", "off"});
    const Vec3 road = At(shot, ProjectTestCardPoint({-1.2f, 0.0f, 4.0f}, kStraight, kWidth, kHeight));
    const auto blob = engine::BlobShadow::MakeTexture();
    for (float x : {-0.45f, 0.45f}) {
        const Vec3 shaded = At(shot, ProjectTestCardPoint({x, 0.0f, 4.0f}, kStraight, kWidth, kHeight), 0);
        // The texture's value where that point lies on the quad.
        const float u = 0.5f + x / 1.6f;
        const float darkening = blob->GetPixel(static_cast<int>(u * blob->width), blob->height / 2).r;
        ASSERT_LT(darkening, 0.9f);
        EXPECT_NEAR(shaded.g / road.g, darkening, 0.05f) << "x " << x;
    }
}

}  // namespace
