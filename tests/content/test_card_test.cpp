/*
 * Checks the test card from its option text to the scene built from it. Options are parsed from a
 * comma-separated list, and a bad entry gives no options but an error text. The built scene is
 * then inspected without drawing: its triangle budget, bend, fog, sky, cameras and moving parts.
 * The layout checks need no world, as the rectangles come from static functions. Building a card
 * changes global render settings, so the scene tests reset them afterwards.
 */
#include "content/test_card.h"

#include <gtest/gtest.h>

#include "engine/particles/particle_system_manager.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/world_bend.h"
#include "engine/world.h"

using namespace zelvaro;

namespace {

// One option text and what should come of it. When ok is false the remaining fields are not looked
// at, because the test returns after checking the error.
struct OptionCase {
    const char* text;
    bool ok, bend, fog;
    int triangles;
};

class TestCardOptions : public ::testing::TestWithParam<OptionCase> {};

TEST_P(TestCardOptions, ParseTheCommandLineList) {
    std::string error;
    const auto o = TestCard::ParseOptions(GetParam().text, &error);
    ASSERT_EQ(o.has_value(), GetParam().ok) << error;
    if (!o) {
        EXPECT_NE(error.find("test card"), std::string::npos);
        return;
    }
    EXPECT_EQ(o->bend, GetParam().bend);
    EXPECT_EQ(o->fog, GetParam().fog);
    EXPECT_EQ(o->triangles, GetParam().triangles);
}

// An empty text gives the defaults, and each entry changes only its own setting. A number must be
// complete and not negative: 12x is refused as a whole instead of being read as 12, and an unknown
// word is an error too.
INSTANTIATE_TEST_SUITE_P(Cases, TestCardOptions,
                         ::testing::Values(OptionCase{"", true, true, true, 50000},
                                           OptionCase{"nobend", true, false, true, 50000},
                                           OptionCase{"nofog,nobend", true, false, false, 50000},
                                           OptionCase{"triangles=120000", true, true, true, 120000},
                                           OptionCase{"triangles=12x", false, true, true, 0},
                                           OptionCase{"triangles=-4", false, true, true, 0},
                                           OptionCase{"sparkles", false, true, true, 0}));

class TestCardScene : public ::testing::Test {
protected:
    // The render settings are static and outlive the world, so the fog and sky of one card would
    // otherwise carry over into the next test.
    void TearDown() override { engine::RenderSettings::Reset(); }
    engine::World world;
    engine::ParticleSystemManager particles{world};
};

// Headless the card builds the same scene (nothing draws it), so the scene can be checked here.
TEST_F(TestCardScene, HoldsAtLeastTheTrianglesAskedForAndTheLookItWasAskedFor) {
    TestCard::Options options;
    options.triangles = 80000;
    options.bend = false;
    TestCard::Build(world, options);
    std::size_t triangles = 0;
    for (auto* r : world.FindComponents<engine::MeshRenderer>()) triangles += r->mesh->triangleCount();
    // Together the two limits allow less than 5% over the budget: 80000 asked for, at most 83999
    // built.
    EXPECT_GE(triangles, 80000u);
    EXPECT_LT(triangles, 84000u) << "the budget is met, not far overshot";
    EXPECT_TRUE(engine::WorldBend::Current(world).straight());
    EXPECT_TRUE(engine::RenderSettings::fog);
    ASSERT_TRUE(engine::RenderSettings::skybox);
    EXPECT_EQ(world.FindComponents<engine::Camera>().size(), 2u) << "the main camera and the target's";
    // Two seconds of game time, enough for the particles to appear and the sky to have turned by a
    // measurable angle.
    for (int i = 0; i < 40; ++i) world.Frame(0.05f);
    EXPECT_GT(particles.particleCount(), 0u) << "sparks fly";
    EXPECT_GT(engine::RenderSettings::skybox->GetFloat("_Rotation"), 0.0f) << "the sky turns";
}

TEST_F(TestCardScene, BendIsTheOneTestsProjectWith) {
    TestCard::Build(world, TestCard::Options{});
    const engine::BendSettings b = engine::WorldBend::Current(world);
    EXPECT_EQ(b.horizontalBend, TestCard::kBend.horizontalBend);
    EXPECT_EQ(b.verticalBend, TestCard::kBend.verticalBend);
    EXPECT_EQ(b.horizontalBias, TestCard::kBend.horizontalBias);
    EXPECT_EQ(b.verticalBias, TestCard::kBend.verticalBias);
}

TEST(TestCardLayout, NamesSitApartInsideTheCanvasAndClearOfThePicture) {
    for (int i = 0; i < TestCard::kLanguageCount; ++i) {
        const engine::ScreenRect a = TestCard::LanguageRect(i);
        EXPECT_GE(a.x, 0);
        EXPECT_LE(a.x + a.width, 480);
        EXPECT_LE(a.y + a.height, 800);
        // Comparing only with the earlier rectangles covers each pair once and never a rectangle
        // with itself.
        for (int j = 0; j < i; ++j) {
            const engine::ScreenRect b = TestCard::LanguageRect(j);
            // The overlap's area is what counts, so rectangles that merely share an edge pass: one
            // side of their overlap is zero.
            EXPECT_EQ(a.Intersect(b).width * a.Intersect(b).height, 0.0f) << i << " and " << j;
        }
        const engine::ScreenRect t = TestCard::TargetRect();
        EXPECT_EQ(a.Intersect(t).width * a.Intersect(t).height, 0.0f);
    }
}

}  // namespace
