// The start-up flow with the shipped content, headless: the splash, the loading screen building
// every piece one per physics step, then the main scene on the loaded record, the pools kept.
#include "content/scene_flow.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>
#include <optional>

#include "content/cast.h"
#include "engine/animation/animation_system.h"
#include "engine/input/input_system.h"
#include "engine/input/input_event.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/key_value_store.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/world.h"
#include "pages/page_main_game.h"
#include "runner/enemy_controller.h"
#include "platform/device.h"
#include "state/debug_controller.h"
#include "state/game_context.h"
#include "state/game_layers.h"
#include "state/modules.h"
#include "state/profile.h"
#include "state/save_load_data.h"
#include "state/save_settings.h"
#include "state/scene_list.h"
#include "track/create_pool_terrains.h"

namespace zelvaro {
namespace {

class SceneFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("zv-flow-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Modules = GameModules{};
        Profile = PlayerProfile{};
        GameLayers::Define();
        SaveLoadData::UseSettings(SaveSettings{});
        device.SetIdentifier("flow-device-0001");
        device.SetLanguage("English");
        store.Open((dir / "progress.db").string());
        GameContext::world = &world;
        GameContext::store = &store;
        GameContext::device = &device;
    }
    void TearDown() override {
        SceneList::Clear();
        GameContext::world = nullptr;
        GameContext::store = nullptr;
        GameContext::device = nullptr;
        Modules = GameModules{};
        Profile = PlayerProfile{};
        SaveLoadData::UseSettings(SaveSettings{});
        store.Close();
        std::filesystem::remove_all(dir);
    }
    CreatePoolTerrains* Pool() const {
        return Modules.poolTerrains ? Modules.poolTerrains->GetComponent<CreatePoolTerrains>() : nullptr;
    }

    std::filesystem::path dir;
    platform::Device device;
    engine::KeyValueStore store;
    // Declaration order matters: the systems refer to the world, and the UI also takes its input
    // from the input system, so both must be built before it.
    engine::World world;
    engine::InputSystem input{world};
    engine::PhysicsWorld physics{world};
    engine::AnimationSystem animation{world};
    engine::ui::UISystem ui{world, input.input()};
};

TEST_F(SceneFlowTest, SplashThenLoadingThenTheMainSceneOnTheLoadedRecord) {
    SceneFlow::Options options;
    options.contentDir = ContentDir();
    ASSERT_TRUE(SceneFlow::Start(world, options));
    constexpr float kStep = 0.02f;  // one physics step a frame

    std::optional<double> loading, full, mainLoad, main;
    int lastBuilt = 0;
    for (int frame = 0; frame < 2000 && !main; ++frame) {
        world.Frame(kStep);
        const double t = world.time().time;
        if (!loading && world.sceneName() == "Loading") loading = t;
        if (CreatePoolTerrains* pool = Pool(); pool && pool->mesStart) {
            // Never more than one piece a physics step.
            ASSERT_LE(pool->runTime - lastBuilt, 1) << "at " << t;
            lastBuilt = pool->runTime;
            if (!full && pool->done()) full = t;
        }
        if (!mainLoad && world.sceneLoad() && world.sceneLoad()->name() == "MainGame") mainLoad = t;
        if (world.sceneName() == "MainGame") main = t;
    }
    ASSERT_TRUE(loading && full && mainLoad && main);
    EXPECT_NEAR(*loading, SceneFlow::kSplashSeconds, 0.1);
    CreatePoolTerrains* pool = Pool();
    ASSERT_NE(pool, nullptr);
    EXPECT_GT(pool->totalObject, 20);
    // The loading screen builds a piece a step from its start, and leaves 1.2 s after full.
    EXPECT_NEAR(*full - *loading, pool->totalObject * kStep, 0.1);
    EXPECT_NEAR(*mainLoad - *full, 1.2, 0.03);

    world.Frame(kStep);  // the main scene's first frame
    EXPECT_EQ(world.Find("LoadingCanvas", true), nullptr) << "the loading screen went with its scene";
    EXPECT_EQ(Pool(), pool) << "the pools outlive it";
    EXPECT_EQ(Profile.settings.launches, 1) << "the main scene counted the launch";
    EXPECT_TRUE(store.HasKey("GetKeyYear")) << "a first launch starts the free-reward timers";
    EXPECT_TRUE(Modules.audioButton && Modules.audioBackgrond) << "the sounds were handed over";
    EXPECT_EQ(Modules.audioSource.size(), 8u);
    EXPECT_EQ(Modules.listIconBonus.size(), 5u);
    EXPECT_FALSE(Modules.listChallenge.empty()) << "the challenge letters the pools listed stay";
    EXPECT_FALSE(Modules.listMissions.empty());
    for (const ListMissionsClass& m : Modules.listMissions) EXPECT_TRUE(m.model);
    ASSERT_TRUE(Modules.textDebug);
    EXPECT_FALSE(Modules.textDebug->activeSelf()) << "the diagnostics wait for F3";
    EXPECT_FALSE(world.FindComponents<DebugController>().empty());

    // The main page took over: the menu, the street's pieces shown with its container.
    world.Frame(kStep);
    EXPECT_EQ(Modules.statusGame, StatusGame::menu);
    ASSERT_TRUE(Modules.containMainGame && Modules.poolTerrains);
    EXPECT_TRUE(Modules.containMainGame->activeInHierarchy());
    EXPECT_TRUE(Modules.poolTerrains->activeSelf());
    Modules.containMainGame->SetActive(false);
    EXPECT_FALSE(Modules.poolTerrains->activeSelf()) << "the street hides with the main page";
    Modules.containMainGame->SetActive(true);
    EXPECT_TRUE(Modules.poolTerrains->activeSelf());
}


// What a frame shows, read from the scene as the renderer would draw it: the splash, the
// loading screen, the menu, or something else (a blank, the run's HUD, a half-made scene).
std::string WhatTheFrameShows(engine::World& world) {
    auto covered = [](engine::SceneObject& canvas) {
        // The logo is hidden when an opaque image over the whole screen is drawn after it.
        bool afterLogo = false;
        bool hidden = false;
        for (std::size_t i = 0; i < canvas.childCount(); ++i) {
            engine::SceneObject& o = *canvas.child(i);
            if (!o.activeSelf()) continue;
            if (o.name() == "Logo") {
                afterLogo = true;
                continue;
            }
            const auto* image = o.GetComponent<engine::ui::Image>();
            const auto* rect = engine::ui::RectTransform::Of(o);
            if (afterLogo && image && rect && image->color.a > 0.9f && rect->anchorMin() == engine::Vec2(0.0f) &&
                rect->anchorMax() == engine::Vec2(1.0f))
                hidden = true;
        }
        return hidden || !afterLogo;
    };
    // The start-up screens draw over everything else while they are up.
    for (const char* name : {"LoadingCanvas", "SplashCanvas"}) {
        engine::SceneObject* canvas = world.Find(name);
        if (!canvas) continue;
        if (covered(*canvas)) return std::string(name) + " covered by a plain panel";
        return name == std::string("SplashCanvas") ? "splash" : "loading";
    }
    if (world.sceneName() != "MainGame") return "nothing (scene '" + world.sceneName() + "')";
    auto on = [](const ObjectRef& o) { return o && o->activeInHierarchy(); };
    auto pages = world.FindComponents<PageMainGame>();
    if (pages.empty()) return "main scene without its page";
    const PageMainGame& page = *pages.front();
    if (!on(Modules.containMainGame) || !on(page.containUIMenu)) return "main scene without the menu";
    if (on(page.containUIPlay)) return "the run's HUD over the menu";
    if (Modules.statusGame != StatusGame::menu) return "main scene not in the menu state";
    if (!Modules.mainCharacter || !page.createEnemyLeft) return "menu without its cast";
    const engine::Vec3 hero = Modules.mainCharacter->position();
    const engine::Vec3 chaser = page.createEnemyLeft->object().position();
    if (std::abs(hero.x - chaser.x) < 0.6f && std::abs(hero.z - chaser.z) < 0.6f) return "the hero inside the policeman";
    return "menu";
}

TEST_F(SceneFlowTest, EveryFrameFromTheFirstToTheMenuShowsTheSplashTheLoadingScreenOrTheMenu) {
    SceneFlow::Options options;
    options.contentDir = ContentDir();
    ASSERT_TRUE(SceneFlow::Start(world, options));
    std::vector<std::string> seen;  // one entry per run of equal frames
    int menuFrames = 0;
    float fill = 0.0f;
    int standing = 0;
    for (int frame = 0; frame < 3000 && menuFrames < 30; ++frame) {
        world.Frame(1.0f / 60.0f);
        const std::string shown = WhatTheFrameShows(world);
        // While pieces remain, each physics step builds one and the bar reads the pool every
        // step: it never stands for more than the frames of a read's latency.
        if (engine::SceneObject* bar = shown == "loading" ? world.Find("ImgProgress") : nullptr) {
            const float now = bar->GetComponent<engine::ui::Image>()->fillAmount;
            standing = now > fill || now >= 1.0f ? 0 : standing + 1;
            if (standing > 3) ADD_FAILURE() << "frame " << frame << " at " << world.time().time << " s: the bar stands at " << now;
            fill = now;
        }
        if (seen.empty() || seen.back() != shown) seen.push_back(shown);
        if (shown == "menu") ++menuFrames;
        if (shown != "splash" && shown != "loading" && shown != "menu")
            ADD_FAILURE() << "frame " << frame << " at " << world.time().time << " s shows " << shown;
    }
    const std::vector<std::string> expected = {"splash", "loading", "menu"};
    EXPECT_EQ(seen, expected);
}

// The diagnostics shown by F3 take one line in the bottom left corner, whatever the label holds,
// and cover no button of the menu or of the run.
TEST_F(SceneFlowTest, TheDiagnosticsAreOneLineInACornerClearOfTheButtons) {
    input.input().SetScreenSize(engine::Vec2(390.0f, 844.0f));
    SceneFlow::Options options;
    options.contentDir = ContentDir();
    ASSERT_TRUE(SceneFlow::Start(world, options));
    for (int frame = 0; frame < 3000 && world.sceneName() != "MainGame"; ++frame) world.Frame(0.02f);
    ASSERT_EQ(world.sceneName(), "MainGame");
    world.Frame(0.02f);
    ASSERT_TRUE(Modules.textDebug);
    input.input().Push(engine::InputEvent::KeyDown(engine::Key::f3));
    world.Frame(0.02f);
    ASSERT_TRUE(Modules.textDebug->activeInHierarchy());
    auto* label = Modules.textDebug->GetComponent<engine::ui::Label>();
    std::string lines;
    for (int i = 1; i <= 30; ++i) lines += "\nFPS:" + std::to_string(50 + i) + ".0";
    label->text = lines;  // as thirty seconds leave it
    world.Frame(0.02f);
    ui.Update();
    std::optional<engine::ui::Rect> shown;
    std::vector<engine::ui::Rect> buttons;
    for (const engine::ui::UiDrawItem& item : ui.drawList()) {
        if (!item.graphic) continue;
        const engine::SceneObject& o = item.graphic->object();
        if (&o == &label->object()) {
            ASSERT_TRUE(item.clipped) << "the label runs free";
            shown = item.clipScreen;
        } else if (o.GetComponent<engine::ui::Button>() && o.name() != "ButtonTapToPlay") {
            buttons.push_back(item.screenRect);
        }
    }
    ASSERT_TRUE(shown);
    const float scale = 390.0f / 480.0f;
    EXPECT_LE(shown->height, 24.0f * scale) << "more than a line";
    EXPECT_LE(shown->x, 10.0f);
    EXPECT_LE(shown->y, 10.0f) << "the bottom left corner";
    EXPECT_FALSE(buttons.empty());
    for (const engine::ui::Rect& b : buttons) {
        const bool apart = shown->xMax() <= b.x || b.xMax() <= shown->x || shown->yMax() <= b.y || b.yMax() <= shown->y;
        EXPECT_TRUE(apart) << "over a button at " << b.x << "," << b.y;
    }
}

}  // namespace
}  // namespace zelvaro
