// Each scene's sky, fog, sun and ambient light: the first is there at once, a change of scene
// blends over, and what a scene leaves unset keeps the run's defaults.
#include "track/scene_look.h"

#include <gtest/gtest.h>

#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "track_fixture.h"

namespace zelvaro {
namespace {

using engine::Color;

// Compares red, green and blue and leaves alpha out; the tolerance allows for rounding in the
// blended values.
void ExpectColor(const Color& a, const Color& b, const char* what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-4f) << what << " channel " << i;
}

class SceneLookTest : public testing::TrackTest {};

TEST_F(SceneLookTest, TheFirstSceneLooksItselfAtOnceAndAnotherBlendsOver) {
    MakePool(Plain(), {Codes(Plain()), Codes(Plain())});
    TrackContent content;
    content.ParseScenes(R"(scene 0 normal
  sky 1 0 0  0 1 0  0 0 1
  sun 1 0.5 0
scene 1 normal
  sky 0 0 1  1 1 0  0 1 1
  fog 0.2 0.2 0.2
  ambient 0.1 0.1 0.3
)",
                        "s.txt");
    // The streamed front() is evaluated only when the assertion fails, that is, when the list has
    // an entry.
    ASSERT_TRUE(content.errors.empty()) << content.errors.front();
    engine::SceneObject* holder = world.CreateObject("WorldLook");
    auto* look = holder->AddComponent<SceneLook>();
    look->SetScenes(content);
    look->terrain = terrain->HandleAs<TerrainController>();
    look->sky = std::make_shared<engine::Material>(engine::ShaderKind::sky);
    auto* sun = world.CreateObject("Sun")->AddComponent<engine::Light>();
    look->sun = sun->HandleAs<engine::Light>();
    // With a blend of one second, 30 frames of 1/60 s are half of it and 60 complete it.
    look->blendTime = 1.0f;

    terrain->indexScenesNow = 0;
    world.Frame(kFrame);
    ExpectColor(look->sky->GetColor("_TopColor"), Color(1, 0, 0, 1), "sky top");
    // Scene 0 names no fog, so the middle colour of its sky line, 0 1 0, is expected here.
    ExpectColor(engine::RenderSettings::fogColor, Color(0, 1, 0, 1), "the fog takes the horizon's colour");
    ExpectColor(sun->color, Color(1, 0.5f, 0, 1), "sun");
    ExpectColor(engine::RenderSettings::ambientLight, SceneLook::Look{}.ambient, "unset ambient");

    terrain->indexScenesNow = 1;
    Frames(30);  // half of the blend
    // A straight mix of both tops: red falls from 1 to 0.5 while blue rises from 0 to 0.5.
    ExpectColor(look->sky->GetColor("_TopColor"), Color(0.5f, 0, 0.5f, 1), "half-way");
    // Together 70 frames, ten past the end of the blend, so this also shows that the mix stops at
    // the target and does not overshoot.
    Frames(40);
    ExpectColor(look->sky->GetColor("_TopColor"), Color(0, 0, 1, 1), "sky top");
    ExpectColor(look->sky->GetColor("_BottomColor"), Color(0, 1, 1, 1), "sky bottom");
    ExpectColor(engine::RenderSettings::fogColor, Color(0.2f, 0.2f, 0.2f, 1), "fog");
    ExpectColor(engine::RenderSettings::ambientLight, Color(0.1f, 0.1f, 0.3f, 1), "ambient");
    // Scene 1 sets no sun, so the colour must blend back to the default and not stay at scene 0's
    // 1 0.5 0.
    ExpectColor(sun->color, SceneLook::Look{}.sun, "unset sun");

    terrain->indexScenesNow = 7;  // a scene without a look of its own
    // Again ten frames longer than the blend needs.
    Frames(70);
    ExpectColor(look->sky->GetColor("_TopColor"), SceneLook::Look{}.skyTop, "default sky");
}

}  // namespace
}  // namespace zelvaro
