/*
 * Runs the loading screen over a pool of empty roads, so that the number of pieces alone decides
 * how long the building takes. MakeScreen builds the pools, the bar, the closing panel and a
 * registered main scene; CallStart then sets the controller going and Step advances it one physics
 * step a frame. The tests follow the bar to full, wait out the pause and look at what outlives the
 * scene change.
 */
#include "pages/load_controller.h"

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "state/scene_list.h"
#include "support/run_fixture.h"
#include "track/create_pool_terrains.h"
#include "track/piece_builder.h"
#include "track/terrain_information.h"

namespace zelvaro {
namespace {

class LoadControllerTest : public testing::RunTest {
protected:
    // The registered builder captures this fixture, so it must be gone from the static list before
    // the fixture is.
    ~LoadControllerTest() override { SceneList::Clear(); }

    /// The loading screen over a pool of `pieces` empty roads.
    void MakeScreen(int pieces) {
        engine::SceneObject* templates = world.CreateObject("PieceTemplates");
        // The template hangs under an inactive parent, so it is not live in the world itself.
        templates->SetActive(false);
        pool = world.CreateObject("PoolTerrains");
        auto* create = pool->AddComponent<CreatePoolTerrains>();
        PieceDef def;
        def.code = "A";
        def.length = 30.0f;
        create->listTypeTerrain.push_back(PieceBuilder::Build(world, def, [](std::string_view) { return nullptr; }, templates)->handle());
        // One scene whose sequence is "A" repeated `pieces` times; zero gives an empty sequence,
        // which is the nothing-to-build case.
        create->listSceneTerrain = {ListCodeTerrain(std::vector<std::string>(static_cast<std::size_t>(pieces), "A"))};
        others = world.CreateObject("PoolOthers");

        engine::SceneObject* screen = world.CreateObject("LoadingScreen");
        bar = world.CreateObject("ImgProgress", screen)->AddComponent<engine::ui::Image>();
        bar->fillMethod = engine::ui::FillMethod::horizontal;
        bar->fillAmount = 0.0f;
        panel = world.CreateObject("EffectPanel", screen);
        panel->SetActive(false);
        load = screen->AddComponent<LoadController>();
        load->poolTerrains = pool->handle();
        load->poolOthers = others->handle();
        load->imgProgress = bar->object().handle();
        load->effectPanel = panel->handle();
        load->colorStart = engine::Color(1, 0, 0, 1);
        load->colorEnd = engine::Color(0, 0, 1, 1);
        SceneList::Register("MainGame", [this](engine::World& w, engine::SceneObject& root) -> engine::SceneBuild {
            w.CreateObject("MainThing", &root);
            ++builds;
            co_return;
        });
    }

    /// Frames of one physics step each.
    void Step(int n) {
        for (int i = 0; i < n; ++i) world.Frame(0.02f);
    }

    engine::SceneObject* pool = nullptr;
    engine::SceneObject* others = nullptr;
    engine::SceneObject* panel = nullptr;
    engine::ui::Image* bar = nullptr;
    LoadController* load = nullptr;
    int builds = 0;
};

TEST_F(LoadControllerTest, TheBarAdvancesOnePieceAPhysicsStepAndTheSceneChangesOnePointTwoSecondsAfterFull) {
    constexpr int kPieces = 40;
    MakeScreen(kPieces);
    load->CallStart();
    EXPECT_EQ(Modules.poolTerrains.get(), pool);
    EXPECT_EQ(Modules.poolOthers.get(), others);
    // Building starts at once: the bar never waits on a screen doing nothing.
    Step(1);
    EXPECT_EQ(pool->GetComponent<CreatePoolTerrains>()->runTime, 1);

    // One physics step a frame: the bar reads each step's new piece.
    int steps = 1;
    // The step limit ends the loop with a failure below if the bar never fills.
    while (bar->fillAmount < 1.0f && steps < 2 * kPieces) {
        Step(1);
        ++steps;
        ASSERT_FLOAT_EQ(bar->fillAmount, static_cast<float>(steps) / kPieces) << "step " << steps;
        const float fill = bar->fillAmount;
        // From pure red to pure blue the mix is easy to read: at fill 0.25 red is 0.75 and blue
        // 0.25.
        EXPECT_FLOAT_EQ(bar->color.r, 1.0f - fill);
        EXPECT_FLOAT_EQ(bar->color.b, fill);
    }
    EXPECT_EQ(steps, kPieces);
    EXPECT_TRUE(panel->activeSelf()) << "the closing panel shows once the bar is full";

    Step(59);  // 1.18 s
    EXPECT_EQ(builds, 0);
    EXPECT_EQ(world.sceneName(), "");
    // Now 61 frames, 1.22 s, have passed since the bar was full.
    Step(2);
    EXPECT_EQ(world.sceneName(), "MainGame");
    EXPECT_EQ(builds, 1);
    // Asked before the next frame, which removes the loading screen and `load` with it.
    EXPECT_FALSE(load->IsInvoking());
    Step(1);
    // The loading screen is gone; the pools and their pieces are not.
    EXPECT_EQ(world.Find("LoadingScreen", true), nullptr);
    EXPECT_NE(world.Find("MainThing"), nullptr);
    ASSERT_TRUE(Modules.poolTerrains);
    ASSERT_TRUE(Modules.poolOthers);
    EXPECT_EQ(Modules.poolTerrains->GetComponent<CreatePoolTerrains>()->listUseTerrain[0].listTerrain.size(),
              static_cast<std::size_t>(kPieces));
}

TEST_F(LoadControllerTest, NothingToBuildStillEndsInTheMainScene) {
    MakeScreen(0);
    load->CallStart();
    Step(2);
    EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f);
    // 62 frames are 1.24 s, just over the 1.2 s pause after a full bar.
    Step(62);
    EXPECT_EQ(world.sceneName(), "MainGame");
}

}  // namespace
}  // namespace zelvaro
