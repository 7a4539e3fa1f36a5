/*
 * Checks the parts that shape how the street looks: world bend, traffic lights, height fog,
 * turning sky and the hero's shadow. Some tests call a component's step directly and compare exact
 * values; others build objects in the fixture's world, run frames and read the result. The
 * components take their cues from shared state, namely Modules, Profile and RenderSettings, so a
 * test sets the game status or a setting before running the frames that should react to it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/world_bend.h"
#include "state/game_random.h"
#include "support/run_fixture.h"
#include "track/change_height_fog.h"
#include "track/change_light_fence.h"
#include "track/curved_controller.h"
#include "track/rotate_sky_box.h"

namespace zelvaro {
namespace {

class WorldLookTest : public testing::RunTest {};

TEST_F(WorldLookTest, ABendSettingDriftsInStraightRunsAndStopsAtItsLimit) {
    // The setting, the running flag and the drift are all updated by the call, so each step
    // continues from the one before.
    float setting = 0.5f, drift = 0.25f;
    bool running = true;
    const engine::Vec2 range(-0.01f, 0.01f);
    // From 0.5 with a drift of 0.25 the steps reach 0.75, 1.0 and 1.25, and the last is held at
    // the upper limit of 1.0.
    const float expected[] = {0.75f, 1.0f, 1.0f};
    for (float e : expected) {
        CurvedController::StepSetting(setting, -1.0f, 1.0f, range, running, drift);
        EXPECT_FLOAT_EQ(setting, e);
    }
    EXPECT_FALSE(running) << "1.25 was clamped to 1.0 and the drift ended";
    Modules.speedGame = 2.0f;
    // With no drift running, this call draws a new one and starts it; the setting itself moves
    // from the next call on.
    CurvedController::StepSetting(setting, -1.0f, 1.0f, range, running, drift);
    EXPECT_TRUE(running);
    EXPECT_FLOAT_EQ(setting, 1.0f) << "drawing a drift does not move the setting";
    // The range of 0.01 either way times a world speed of 2 gives a drift of at most 0.02.
    EXPECT_LE(std::abs(drift), 0.02f) << "the drift grows with the world speed";
}

TEST_F(WorldLookTest, WithBendingOffNothingDrifts) {
    Profile.settings.curvedWorld = 0;
    engine::SceneObject* look = world.CreateObject("WorldLook");
    auto* bend = look->AddComponent<engine::WorldBend>();
    // A value other than zero, so that a controller resetting the bend would be noticed as well as
    // one that moves it.
    bend->verticalBend = 0.3f;
    look->AddComponent<CurvedController>();
    // Play is the state in which the bend wanders, so standing still here can be put down to the
    // setting alone.
    Modules.statusGame = StatusGame::play;
    Frames(60);
    EXPECT_FALSE(look->activeSelf());
    EXPECT_FLOAT_EQ(bend->verticalBend, 0.3f);
    EXPECT_FLOAT_EQ(bend->horizontalBend, 0.0f);

    Profile.settings.curvedWorld = 1;
    // A new object is needed because the first one has been switched off.
    engine::SceneObject* live = world.CreateObject("WorldLook2");
    auto* bend2 = live->AddComponent<engine::WorldBend>();
    live->AddComponent<CurvedController>();
    Frames(60);
    EXPECT_NE(bend2->horizontalBend, 0.0f) << "with bending on the settings wander during play";
}

// The look is built only when the game is drawn, so what it draws must leave the run's stream
// where it was; with the same seed it draws the same again.
TEST_F(WorldLookTest, TheBendAndTheLightsDrawFromTheLooksOwnStream) {
    std::vector<float> bends;
    for (int pass = 0; pass < 2; ++pass) {
        GameRandom::Seed(21);
        // A copy, taken by value, of the run's stream before the look exists. It marks the
        // position the stream must still have after the frames.
        const engine::Random run = GameRandom::Stream();
        engine::SceneObject* look = world.CreateObject("WorldLook");
        auto* bend = look->AddComponent<engine::WorldBend>();
        look->AddComponent<CurvedController>();
        engine::SceneObject* o = world.CreateObject("Light");
        o->AddComponent<engine::MeshRenderer>();
        auto* light = o->AddComponent<ChangeLightFence>();
        // Red and green share one material because this test looks at the numbers drawn and not at
        // the colour shown.
        light->lightRed = light->lightGreen = std::make_shared<engine::Material>();
        light->timeChange = engine::Vec2(0.1f, 0.3f);
        Modules.statusGame = StatusGame::play;
        Frames(120);
        // Also guards the comparison at the end: two bends that never moved would be equal too.
        EXPECT_NE(bend->horizontalBend, 0.0f) << "the bend drifted";
        // Next advances a stream, so the constant copy is copied once more before a number is
        // taken from it.
        engine::Random expected = run;
        EXPECT_EQ(GameRandom::Stream().Next(), expected.Next()) << "the look drew from the run's numbers";
        bends.push_back(bend->horizontalBend);
        // Both objects go before the second pass, so that again just one bend and one light draw
        // numbers.
        world.Destroy(look);
        world.Destroy(o);
        Frames(1);
    }
    // Compared exactly, without a tolerance: the same seed and the same number of frames must give
    // the same bits.
    EXPECT_EQ(bends[0], bends[1]) << "the same seed, the same drift";
}

TEST_F(WorldLookTest, ATrafficLightCyclesRedGreenYellowAndWithoutYellowRedGreen) {
    for (bool yellow : {true, false}) {
        SCOPED_TRACE(yellow ? "with yellow" : "without yellow");
        engine::SceneObject* o = world.CreateObject("Light");
        o->AddComponent<engine::MeshRenderer>();
        auto* light = o->AddComponent<ChangeLightFence>();
        // Separate materials matter even though they look alike, because shared pointers are
        // compared by address below.
        light->lightRed = std::make_shared<engine::Material>();
        light->lightGreen = std::make_shared<engine::Material>();
        if (yellow) light->lightYellow = std::make_shared<engine::Material>();
        Frames(1);
        std::vector<std::shared_ptr<engine::Material>> seen;
        // Six changes cover two full cycles with yellow and three without. The light begins at
        // red, so the first change gives green.
        for (int i = 0; i < 6; ++i) {
            light->UpdateNewLight();
            seen.push_back(o->GetComponent<engine::MeshRenderer>()->material);
        }
        const auto& r = light->lightRed;
        const auto& g = light->lightGreen;
        const auto& y = light->lightYellow;
        if (yellow) EXPECT_EQ(seen, (std::vector<std::shared_ptr<engine::Material>>{g, y, r, g, y, r}));
        else EXPECT_EQ(seen, (std::vector<std::shared_ptr<engine::Material>>{g, r, g, r, g, r}));
    }
}

TEST_F(WorldLookTest, TheFogClosesInWithHeightDuringABalloonFlight) {
    engine::SceneObject* camera = world.CreateObject("MainCamera");
    auto* fog = camera->AddComponent<ChangeHeightFog>();
    fog->matBGFakeCity = std::make_shared<engine::Material>();
    fog->ApplyHeight(fog->maxHeight);
    EXPECT_FLOAT_EQ(engine::RenderSettings::fogStartDistance, 0.0f);
    EXPECT_FLOAT_EQ(engine::RenderSettings::fogEndDistance, 30.0f);
    EXPECT_FLOAT_EQ(fog->matBGFakeCity->color.a, 0.0f);
    // Half the height halves all three reset values: 70 to 35, 130 to 65 and alpha 1 to 0.5. The
    // fog's end is not a straight blend between 130 and the 30 seen at full height, which would
    // give 80 here.
    fog->ApplyHeight(fog->maxHeight * 0.5f);
    EXPECT_FLOAT_EQ(engine::RenderSettings::fogStartDistance, 35.0f);
    EXPECT_FLOAT_EQ(engine::RenderSettings::fogEndDistance, 65.0f);
    EXPECT_FLOAT_EQ(fog->matBGFakeCity->color.a, 0.5f);
    fog->ResetValue();
    EXPECT_FLOAT_EQ(engine::RenderSettings::fogStartDistance, 70.0f);
    EXPECT_FLOAT_EQ(engine::RenderSettings::fogEndDistance, 130.0f);
    EXPECT_FLOAT_EQ(fog->matBGFakeCity->color.a, 1.0f);
}

TEST_F(WorldLookTest, TheSkyTurnsWithTheClockUnlessEffectsAreLowest) {
    auto sky = std::make_shared<engine::Material>(engine::ShaderKind::sky);
    auto* turner = world.CreateObject("Sky")->AddComponent<RotateSkyBox>();
    turner->myMatSky = sky;
    turner->speed = 2.0f;
    Frames(30);
    // The angle comes from the clock and is not added up per frame: 0.5 seconds at speed 2 gives
    // 1. The small tolerance allows for rounding from double to float.
    EXPECT_NEAR(sky->GetFloat("_Rotation"), static_cast<float>(world.time().time) * 2.0f, 1e-4f);
    Profile.settings.reducedEffect = 2;
    // Read after the setting changes but before more frames run, so any further turning would show
    // as a difference.
    const float stopped = sky->GetFloat("_Rotation");
    Frames(30);
    EXPECT_FLOAT_EQ(sky->GetFloat("_Rotation"), stopped);
}

}  // namespace
}  // namespace zelvaro

#include "engine/physics/box_collider.h"
#include "state/profile.h"
#include "track/shadow_fixed.h"

namespace zelvaro {
namespace {

class ShadowTest : public testing::RunTest {};

TEST_F(ShadowTest, TheShadowLiesOnTheSurfaceBelowOnlyOnTheMainOrScorePage) {
    engine::SceneObject* road = world.CreateObject("Road");
    road->SetLayer(GameLayers::kTerrain);
    road->SetLocalPosition(engine::Vec3(0.0f, 1.0f, 0.0f));
    // The box is 2 high and centred on y = 1, so half its height puts the top at 2.
    road->AddComponent<engine::BoxCollider>(engine::Vec3(10.0f, 2.0f, 10.0f));  // top at y = 2
    engine::SceneObject* holder = world.CreateObject("Templates");
    // The disc is a template under a switched-off holder; the shadow that is shown is a separate
    // object under the page.
    holder->SetActive(false);
    engine::SceneObject* disc = world.CreateObject("FakeShadow", holder);
    engine::SceneObject* hero = world.CreateObject("Hero");
    hero->SetLocalPosition(engine::Vec3(1.0f, 5.0f, 0.0f));
    auto* shadow = hero->AddComponent<ShadowFixed>();
    shadow->fakeShadow = disc->handle();
    // Only surfaces on the terrain layer can receive the shadow.
    shadow->colliderAllow = engine::Layers::Bit(GameLayers::kTerrain);
    engine::SceneObject* mainPage = world.CreateObject("ContainMainGame");
    mainPage->SetActive(false);
    Modules.containMainGame = mainPage->handle();
    Frames(2);
    EXPECT_FALSE(shadow->shadowShow) << "no page shown: nothing happens";

    mainPage->SetActive(true);
    Frames(1);
    ASSERT_TRUE(shadow->shadowShow);
    EXPECT_EQ(shadow->shadowShow->parent(), mainPage);
    // The surface is at 2 and the shadow lies 0.1 above it.
    EXPECT_NEAR(shadow->shadowShow->position().y, 2.1f, 1e-4f);
    EXPECT_NEAR(shadow->shadowShow->position().x, 1.0f, 1e-4f);

    // The road reaches 5 to either side of its centre, so x = 30 is well past its edge. The shadow
    // is switched off but kept, and comes back once the hero is over the road.
    hero->SetLocalPosition(engine::Vec3(30.0f, 5.0f, 0.0f));  // nothing below
    Frames(1);
    EXPECT_FALSE(shadow->shadowShow->activeSelf());
    hero->SetLocalPosition(engine::Vec3(0.0f, 5.0f, 0.0f));
    Frames(1);
    EXPECT_TRUE(shadow->shadowShow->activeSelf());
    // The hero is still above the road, so the status alone must hide the shadow.
    Modules.statusGame = StatusGame::bonusEffect;
    Frames(1);
    EXPECT_FALSE(shadow->shadowShow->activeSelf()) << "hidden while the bonus effect plays";

    shadow->RemoveShadow();
    Frames(1);
    // After removal the handle itself is empty, unlike the hidden states above, where the object
    // still existed.
    EXPECT_FALSE(shadow->shadowShow);
}

}  // namespace
}  // namespace zelvaro
