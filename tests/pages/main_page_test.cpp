// The main page on the real main scene, headless: the reset, the road from a tap to the run, the
// first-run guide, the rating prompt, the menu counters and the boxes that hold the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "content/cast.h"
#include "content/cast_hero.h"
#include "content/main_scene.h"
#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/input/input_event.h"
#include "engine/input/input_system.h"
#include "engine/particles/particle_system_manager.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene_load.h"
#include "engine/ui/button.h"
#include "engine/sound.h"
#include "engine/sound_player.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "pages/button_item_buy.h"
#include "pages/lang_text.h"
#include "pages/page_hooks.h"
#include "pages/page_main_game.h"
#include "pages/ui_components.h"
#include "runner/enemy_controller.h"
#include "runner/camera_controller.h"
#include "runner/hero_autopilot.h"
#include "runner/hero_controller.h"
#include "state/game_layers.h"
#include "state/game_random.h"
#include "support/main_scene_fixture.h"
#include "track/terrain_controller.h"
#include "track/terrain_information.h"
#include "engine/log.h"
#include "state/profile.h"

namespace zelvaro {
namespace {

using engine::Key;
using engine::Vec2;

// Shared short forms for the tests below. `page` may be used after Build has made the scene, or
// after a test has set it from a scene it built itself.
class MainPageTest : public testing::MainSceneTest {
protected:
    void Press(Key key) { PressKey(key); }
    /// Tap to play and wait for the run.
    void PlayToRun() {
        // A fatal assertion leaves this helper alone, so the calling test goes on after a failure
        // here.
        ASSERT_TRUE(page->containUIMenu->activeSelf());
        MainSceneTest::PlayToRun(0);
    }
    // Needs a set reference to an object that carries a Label itself; a Label on a child is not
    // looked for.
    std::string Text(const ObjectRef& o) const { return o->GetComponent<engine::ui::Label>()->text; }
};

TEST_F(MainPageTest, ATapStartsTheAnimationThenTheRun) {
    // "NO" means that the first-run guide is over, so the run starts without its steps and locks.
    Profile.progress.guide = "NO";
    Build();
    EXPECT_EQ(Modules.statusGame, StatusGame::menu);
    EXPECT_TRUE(page->containUIMenu->activeSelf());
    EXPECT_FALSE(page->containUIPlay->activeSelf());
    page->ButtonTapToPlay();
    EXPECT_FALSE(page->containUIMenu->activeSelf()) << "the menu leaves at the tap";
    EXPECT_EQ(Modules.statusGame, StatusGame::menu) << "the play animation runs first";
    ASSERT_TRUE(FramesUntil([] { return Modules.statusGame == StatusGame::start; }, 3.0f)) << "StartMainGame at the animation's end";
    // mesAniStart covers the stretch between the two states: it is set while the status is `start`
    // and cleared by the time it is `play`, when the hero has reached the x of pointHeroTarget.
    EXPECT_TRUE(page->mesAniStart);
    EXPECT_GT(page->timeAniStart, 0.0f);
    ASSERT_TRUE(FramesUntil([] { return Modules.statusGame == StatusGame::play; }, 3.0f));
    EXPECT_FALSE(page->mesAniStart);
    EXPECT_TRUE(page->containUIPlay->activeSelf());
    EXPECT_TRUE(page->buttonPause->GetComponent<ButtonStatus>()->isEnabled());
    EXPECT_NEAR(Hero()->object().position().x, page->pointHeroTarget.x, 1e-3f);
    // The camera's animator may already be switched off in the frame looked at, so either
    // condition will do.
    EXPECT_TRUE(page->mainCamera->GetComponent<engine::Animator>()->IsInState("CameraMenuRun") ||
                !page->mainCamera->GetComponent<engine::Animator>()->enabled());
    EXPECT_EQ(Hero()->statusHero, StatusHero::run);
    Frames(120);
    EXPECT_GT(Modules.scorePlayer, 0.0f) << "the street runs";
    // Seven zeros are the score text of a run that has not scored yet; two seconds of running must
    // have replaced them.
    EXPECT_NE(Text(page->textScorePlay), "0000000");
}

TEST_F(MainPageTest, BuiltInsideASceneLoadTheSceneReplacesTheOldOneAndKeepsThePools) {
    Profile.progress.guide = "NO";
    // Static, so the builder lambda below can use it without capturing it.
    static const TrackContent content = TrackContent::Load(std::string(ZELVARO_SOURCE_DIR) + "/data/track");
    const GamePools made = GamePools::Create(world, content);  // as the loading screen does
    // The pieces are finished before the load begins, so the new scene meets a complete pool and
    // not one still being built.
    made.Finish(world, kFrame);
    world.CreateObject("LoadingScreen");
    ASSERT_TRUE(world.LoadSceneAsync("MainGame", [this](engine::World& w, engine::SceneObject& root) -> engine::SceneBuild {
        MainScene::Options options;
        options.look = false;
        // The scene is built under the root that the load hands over, so it belongs to the loaded
        // scene and takes the place of the old one.
        options.root = &root;
        scene = MainScene::Build(w, SharedCast(), content, options);
        co_return;
    }));
    ASSERT_TRUE(FramesUntil([&] { return world.sceneLoad()->done(); }, 1.0f));
    // The loading screen is still allowed to exist when the load reports done; these frames give
    // it time to go.
    Frames(3);
    EXPECT_EQ(world.Find("LoadingScreen", true), nullptr);
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->pools.pool, made.pool) << "the loading screen's pools serve";
    EXPECT_TRUE(Modules.poolTerrains);
    // Build sets this for the other tests. Here the scene came from the load, so `page` must be
    // set before PlayToRun reads it.
    page = scene->page;
    EXPECT_EQ(Modules.statusGame, StatusGame::menu);
    EXPECT_TRUE(page->containUIMenu->activeInHierarchy()) << "the menu shows";
    PlayToRun();
}

TEST_F(MainPageTest, TheScoreToBeatIsTheNearestRivalsOrTheOwnBest) {
    struct Case {
        bool rivals;
        std::string name;
        float toBeat;
    };
    // The expected values for each case: without rivals the panel names the own best, 4321; with
    // them it names the last entry of the list, 9000, with the name in capitals.
    const Case cases[] = {{false, AllLanguages::playHighScore[0], 4321.0f}, {true, "ZOE", 9000.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rivals ? "rivals" : "no rivals");
        // The scene of the case before goes first, then the global state is put back to its
        // defaults and loaded again. Without this the second case would build beside the first
        // one's page and start from its scores.
        for (const auto& root : world.roots()) world.Destroy(root.get());
        world.SweepDestroyed();
        Modules = GameModules{};
        Profile = PlayerProfile{};
        Modules.LoadDataSave();
        // Set after LoadDataSave, so that loading cannot overwrite the values of the case.
        Profile.progress.guide = "NO";
        Profile.progress.bestScore = 4321.0f;
        Build();
        if (c.rivals) {
            // The three lists run in parallel: index 1 holds 9000, "Zoe" and her avatar entry.
            // They must be filled before the run starts, because the check for a score to beat
            // runs in its first frames.
            Modules.fbHighScore = {12000.0f, 9000.0f};  // the nearest last
            Modules.fbNameEnemy = {"Max", "Zoe"};
            Modules.fbAvatarEnemy = {"Null", "Null"};
        }
        PlayToRun();
        Frames(8);  // five retries on consecutive frames at most
        EXPECT_TRUE(page->panelHighScoreNow->activeSelf());
        EXPECT_FLOAT_EQ(Modules.totalScoreNow, c.toBeat);
        EXPECT_EQ(page->panelHighScoreNow->FindChild("TextHighScore")->GetComponent<engine::ui::Label>()->text, c.name);
    }
}

/// Where each mesh under `object` is drawn through `camera`: one rectangle per part, around its
/// projected vertices, in screen pixels (y up).
std::vector<engine::ui::Rect> DrawnParts(const engine::Camera& camera, engine::SceneObject& object, Vec2 screen) {
    std::vector<engine::ui::Rect> parts;
    for (engine::MeshRenderer* mesh : object.GetComponentsInChildren<engine::MeshRenderer>()) {
        // A mesh without vertices must be left out: it would keep the inverted starting box below
        // and add a rectangle of nonsense size.
        if (!mesh->mesh || !mesh->object().activeInHierarchy() || mesh->mesh->positions.empty()) continue;
        const engine::Mat4 toWorld = mesh->object().localToWorld();
        // Starts inside out, so the first vertex sets both corners whatever its position.
        Vec2 lo(1e9f), hi(-1e9f);
        for (const engine::Vec3& p : mesh->mesh->positions) {
            // Viewport coordinates run from 0 to 1 across the picture, so multiplying by the
            // screen size gives pixels: (0.5, 0.25) on a 390x844 screen becomes (195, 211). The
            // aspect passed in must belong to the same screen, or the widths would not match the
            // UI's rectangles.
            const engine::Vec3 v = camera.WorldToViewportPoint(engine::Vec3(toWorld * engine::Vec4(p, 1.0f)), screen.x / screen.y);
            lo = glm::min(lo, Vec2(v) * screen);
            hi = glm::max(hi, Vec2(v) * screen);
        }
        parts.push_back(engine::ui::Rect::MinMax(lo, hi));
    }
    return parts;
}

// True when the point lies in at least one rectangle, edges included; an empty list contains no
// point.
bool Inside(const std::vector<engine::ui::Rect>& parts, Vec2 p) {
    for (const engine::ui::Rect& r : parts) {
        if (p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax()) return true;
    }
    return false;
}

/// The share of `under` (sampled on a grid over its parts) that `over` draws over.
float Covered(const std::vector<engine::ui::Rect>& under, const std::vector<engine::ui::Rect>& over) {
    // The box around all parts of `under`, which the grid is laid over. With no parts it stays
    // inside out, no sample counts, and the result is 0.
    Vec2 lo(1e9f), hi(-1e9f);
    for (const engine::ui::Rect& r : under) lo = glm::min(lo, r.min()), hi = glm::max(hi, r.max());
    int seen = 0, hidden = 0;
    constexpr int kGrid = 40;
    for (int i = 0; i < kGrid; ++i) {
        for (int j = 0; j < kGrid; ++j) {
            // Samples the middle of each of the 40 x 40 cells: the first lies at 0.5 / 40 = 0.0125
            // of the width and height, the last at 0.9875.
            const Vec2 p = lo + (hi - lo) * Vec2((static_cast<float>(i) + 0.5f) / kGrid, (static_cast<float>(j) + 0.5f) / kGrid);
            // Points in the gaps between the parts do not count, so the share is of the drawn
            // parts and not of the box around them.
            if (!Inside(under, p)) continue;
            ++seen;
            hidden += Inside(over, p);
        }
    }
    // With 400 samples on `under` and 80 of them also under `over`, the share is 0.2.
    return seen > 0 ? static_cast<float>(hidden) / static_cast<float>(seen) : 0.0f;
}

/// The main page laid out on a screen: the UI places its widgets in pixels.
class MainPageOnScreenTest : public MainPageTest {
protected:
    // Built after the world and the input that the base fixture owns, and destroyed before them,
    // as it holds on to both.
    engine::ui::UISystem ui{world, input.input()};
};

TEST_F(MainPageOnScreenTest, AtTheRunsStartTheChaserHidesNeitherTheHeroNorTheHeadStartButton) {
    const Vec2 shapes[] = {{390.0f, 844.0f}, {360.0f, 640.0f}, {540.0f, 900.0f}, {480.0f, 800.0f}, {1080.0f, 1920.0f}};
    // No move keeps the hero in the centre lane; the other two send him one lane to a side. The
    // chaser follows him there, so each lane gives a different overlap on the screen.
    const std::vector<Key> lanes[] = {{}, {Key::left}, {Key::right}};
    for (const Vec2& shape : shapes) {
        for (const std::vector<Key>& moves : lanes) {
            SCOPED_TRACE(std::to_string(static_cast<int>(shape.x)) + "x" + std::to_string(static_cast<int>(shape.y)) +
                         (moves.empty() ? " centre" : moves[0] == Key::left ? " left" : " right"));
            for (const auto& root : world.roots()) world.Destroy(root.get());
            world.SweepDestroyed();
            Modules = GameModules{};
            Profile = PlayerProfile{};
            Modules.LoadDataSave();
            Profile.progress.guide = "NO";
            // With head starts in stock, the run's screen has a button to test.
            Profile.wallet.headStarts = 2;
            // The screen size is set before Build, so the page is laid out for this shape from the
            // start.
            input.input().SetScreenSize(shape);
            Build(true);
            PlayToRun();
            for (Key key : moves) Press(key);
            // Every frame of the lane change, the chaser's replay of it and a while after.
            float worstHero = 0.0f, worstButton = 0.0f, worstButtonHero = 0.0f;
            // Together with the shares above, these name the frame of the largest overlap for the
            // failure message; -1 stays when the pair never met.
            int heroFrame = -1, buttonFrame = -1, buttonHeroFrame = -1;
            for (int frame = 0; frame < 60; ++frame) {
                Frames(1);
                // The overlaps mean something while the chaser is close behind; once he had
                // dropped back the test would pass without testing anything.
                ASSERT_EQ(Modules.distanceEnemy, 1) << "the chaser is still near";
                const auto* camera = page->mainCamera->GetComponent<engine::Camera>();
                ASSERT_NE(camera, nullptr);
                const std::vector<engine::ui::Rect> hero = DrawnParts(*camera, Hero()->object(), shape);
                // Both figures go through the same camera in the same frame, so their rectangles
                // can be compared directly with each other and with the button's.
                const std::vector<engine::ui::Rect> chaser = DrawnParts(*camera, page->createEnemyLeft->object(), shape);
                ASSERT_FALSE(hero.empty());
                ASSERT_FALSE(chaser.empty());
                ASSERT_GT(page->containButtonBuy->childCount(), 0u);
                const engine::ui::Rect button = engine::ui::RectTransform::Of(*page->containButtonBuy->child(0))->screenRect();
                // The comma expression records the share and its frame together, and a later equal
                // share does not replace the first.
                if (const float covered = Covered(hero, chaser); covered > worstHero) worstHero = covered, heroFrame = frame;
                if (const float covered = Covered({button}, chaser); covered > worstButton) worstButton = covered, buttonFrame = frame;
                // The order of the arguments matters: here the hero is what gets covered and the
                // button is what lies over him.
                if (const float covered = Covered(hero, {button}); covered > worstButtonHero)
                    worstButtonHero = covered, buttonHeroFrame = frame;
            }
            // His cap may touch the hero's feet; no more.
            EXPECT_LT(worstHero, 0.2f) << "the chaser covers this share of the hero at frame " << heroFrame;
            // An exact zero is a fair demand: the share is a count of hidden samples divided by
            // the samples seen, so no contact gives 0 without any rounding.
            EXPECT_EQ(worstButton, 0.0f) << "the chaser meets the head-start button at frame " << buttonFrame;
            EXPECT_EQ(worstButtonHero, 0.0f) << "the head-start button covers the hero at frame " << buttonHeroFrame;
        }
    }
}

TEST_F(MainPageOnScreenTest, TheGuidesWordsLeaveTheHeadStartButtonItAsksForInView) {
    const Vec2 shapes[] = {{390.0f, 844.0f}, {360.0f, 640.0f}, {540.0f, 900.0f}, {1080.0f, 1920.0f}, {360.0f, 800.0f}};
    for (const Vec2& shape : shapes) {
        SCOPED_TRACE(std::to_string(static_cast<int>(shape.x)) + "x" + std::to_string(static_cast<int>(shape.y)));
        for (const auto& root : world.roots()) world.Destroy(root.get());
        world.SweepDestroyed();
        Modules = GameModules{};
        Profile = PlayerProfile{};
        Modules.LoadDataSave();
        Profile.progress.guide = "YES";
        // Without a head start the guide would end at step 5 and never ask for the button.
        Profile.wallet.headStarts = 2;
        input.input().SetScreenSize(shape);
        Build(true);
        PlayToRun();
        // Each accepted move takes the guide one step on, from 0 to 5. The 50 frames before a move
        // let the previous one finish.
        for (RunMove move : {RunMove::left, RunMove::right, RunMove::up, RunMove::down, RunMove::hoverboard}) {
            Frames(50);
            PageMainGame::CallMove(move, true);
            Frames(1);
        }
        ASSERT_EQ(Modules.stepGuide, 5) << "the head-start step";
        // The last move has just changed the guide's text, so the layout is brought up to date
        // before the rectangles are read.
        ui.Refresh();
        ASSERT_GT(page->containButtonBuy->childCount(), 0u);
        const engine::ui::Rect words = engine::ui::RectTransform::Of(*page->panelGameGuide->FindChild("TextGuide"))->screenRect();
        // The button with everything drawn on it (its count badge sits over its top).
        engine::SceneObject* button = page->containButtonBuy->child(0);
        std::vector<engine::SceneObject*> parts{button};
        // Walks the button's tree level by level while the list grows. It goes by index because
        // push_back may move the storage and would leave an iterator dangling.
        for (std::size_t i = 0; i < parts.size(); ++i) {
            for (std::size_t c = 0; c < parts[i]->childCount(); ++c) parts.push_back(parts[i]->child(c));
        }
        for (engine::SceneObject* part : parts) {
            // Hidden parts, such as an icon that is switched off with its object, cannot be
            // covered and are passed over.
            if (!part->activeInHierarchy()) continue;
            const auto* rect = engine::ui::RectTransform::Of(*part);
            if (!rect) continue;
            const engine::ui::Rect r = rect->screenRect();
            // Two rectangles are apart when one ends before the other begins on at least one axis.
            // Touching edges still pass: words at y 300 to 360 and a part at 360 to 400 do not
            // overlap.
            const bool apart = r.xMax() <= words.x || words.xMax() <= r.x || r.yMax() <= words.y || words.yMax() <= r.y;
            EXPECT_TRUE(apart) << part->name() << " at y " << r.y << ".." << r.yMax() << " under the guide's words at y " << words.y
                               << ".." << words.yMax();
        }
    }
}

TEST_F(MainPageTest, TheResetBringsEverythingBackToTheMenu) {
    Profile.progress.guide = "NO";
    Build();
    PlayToRun();
    Frames(60);
    // The run's coins and their text are put in by hand, so the zeros expected after the reset
    // must come from the reset itself.
    Modules.coinPlayer = 12;
    page->textCoinPlay->GetComponent<engine::ui::Label>()->text = "12";
    Profile.wallet.coins += 12;  // booked on the way home, before the reset
    page->ButtonShopClick();  // a page other than the menu's is showing
    ASSERT_TRUE(page->containShopItem->activeSelf());
    page->ResetGame();
    EXPECT_EQ(Modules.statusGame, StatusGame::menu);
    EXPECT_EQ(Modules.coinPlayer, 0);
    EXPECT_EQ(Text(page->textCoinPlay), "0");
    EXPECT_TRUE(page->containMainGame->activeSelf());
    EXPECT_FALSE(page->containShopItem->activeSelf());
    EXPECT_TRUE(page->containUIMenu->activeSelf());
    EXPECT_FALSE(page->containUIPlay->activeSelf());
    EXPECT_FALSE(page->panelHighScoreNow->activeSelf());
    // The menu's totals must match the wallet as it is now, including the 12 coins added above.
    EXPECT_EQ(Text(page->textTotalKeys), std::to_string(Profile.wallet.keys));
    EXPECT_EQ(Text(page->textTotalCoin), std::to_string(Profile.wallet.coins));
    EXPECT_NEAR(Hero()->object().position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(Hero()->object().position().z, 0.0f, 1e-3f);
    ASSERT_TRUE(page->carPolice) << "a police car stands in the street again";
    EXPECT_TRUE(page->carPolice->activeInHierarchy());
    // The chaser is back at his starting mark, so the next run can begin with the same scene as
    // the first.
    EXPECT_NEAR(page->createEnemyLeft->object().position().x, page->pointStartEnemyLeft->position().x, 1e-3f);
    // And the next tap plays again.
    PlayToRun();
}

// After a run the menu's camera plays its shots again from the menu pose: the way home leaves
// the street seen as the first menu saw it, not from where the run's following left it.
TEST_F(MainPageTest, TheMenuAfterARunIsFramedAsTheFirstMenu) {
    Profile.progress.guide = "NO";
    Build();
    engine::SceneObject& camera = *page->mainCamera;
    // The menu's camera moves, so the view is compared at the same moment of its shot: 90 frames
    // after the scene is built here, and 90 frames after the reset below.
    Frames(90);
    const engine::Vec3 firstAt = camera.position();
    // The camera's own forward axis turned into world space. Comparing it as well as the position
    // catches a camera that stands right but looks elsewhere.
    const engine::Vec3 firstLook = camera.TransformDirection(engine::Vec3(0.0f, 0.0f, 1.0f));
    PlayToRun();
    // Moves the run's camera away from the middle, so a pose left over from the run would show in
    // the comparison.
    Hero()->MoveLeft(false);  // the run's camera swings after him
    Frames(90);
    page->ResetGame();  // home, as the pause box and the score page go
    Frames(90);
    const engine::Vec3 at = camera.position();
    const engine::Vec3 look = camera.TransformDirection(engine::Vec3(0.0f, 0.0f, 1.0f));
    // The position may differ by 0.02 units and the direction by 0.01 on each axis, which leaves
    // room for frame timing but not for a different pose.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(at[i], firstAt[i], 0.02f) << "position axis " << i;
        EXPECT_NEAR(look[i], firstLook[i], 0.01f) << "view direction axis " << i;
    }
}

/// The box around the hero's figure on the picture, in fractions of the screen from its lower
/// left: his model's joints, padded by the flesh around them; `behind` when a part is not in
/// front of the camera.
struct OnScreen {
    // Inside out until the first corner is taken in, which then sets both ends.
    engine::Vec2 min{1e9f}, max{-1e9f};
    bool behind = false;
};
// Collects the world positions of the active descendants, depth first; `o` itself is not added. An
// inactive child is skipped with everything below it, so a switched-off part of the model does not
// widen the box.
void Joints(const engine::SceneObject& o, std::vector<engine::Vec3>& out) {
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        const engine::SceneObject* c = o.child(i);
        if (!c->activeSelf()) continue;
        out.push_back(c->position());
        Joints(*c, out);
    }
}
OnScreen HeroOnScreen(const HeroController& hero, const engine::Camera& camera, float aspect) {
    std::vector<engine::Vec3> joints;
    // Starts at the "Model" child, so other things that hang on the hero are not counted as part
    // of his figure.
    if (const engine::SceneObject* model = hero.object().FindChild("Model")) Joints(*model, joints);
    engine::Bounds figure{engine::Vec3(1e9f), engine::Vec3(-1e9f)};
    for (const engine::Vec3& j : joints) {
        figure.min = glm::min(figure.min, j);
        figure.max = glm::max(figure.max, j);
    }
    figure.min -= engine::Vec3(0.25f, 0.1f, 0.25f);   // soles under the feet's joints
    figure.max += engine::Vec3(0.25f, 0.35f, 0.25f);  // the head above its joint
    OnScreen box;
    // The bits of `i` choose the corner: bit 0 the x side, bit 1 the y side, bit 2 the z side. For
    // i = 5 that is max x, min y, max z. All eight are projected because perspective can make a
    // near or a far corner the outermost one.
    for (int i = 0; i < 8; ++i) {
        const engine::Vec3 corner((i & 1) ? figure.max.x : figure.min.x, (i & 2) ? figure.max.y : figure.min.y,
                                  (i & 4) ? figure.max.z : figure.min.z);
        const engine::Vec3 v = camera.WorldToViewportPoint(corner, aspect);
        // One corner at or before the near plane is enough to mark the box, as its projected
        // position can no longer be relied on.
        box.behind = box.behind || v.z <= camera.nearClip;
        box.min = glm::min(box.min, engine::Vec2(v));
        box.max = glm::max(box.max, engine::Vec2(v));
    }
    return box;
}

// Seeded runs of the automatic player, with a jetpack flight, at phone and window shapes from
// 9:21 to 16:9: each frame the run's camera follows, the hero is wholly in the picture, with
// room under his feet. Lane changes to the side lanes are where a lagging camera lost him.
TEST_F(MainPageTest, TheRunCameraKeepsTheHeroInThePictureAtEveryShape) {
    Profile.progress.guide = "NO";
    Build(true);
    // The automatic player sits on an object of its own and reaches the hero and the street
    // through handles. The one scene and the one player serve all the shapes.
    auto* autopilot = world.CreateObject("Autopilot")->AddComponent<HeroAutopilot>();
    autopilot->hero = Hero()->HandleAs<HeroController>();
    autopilot->terrain = scene->run.terrain->HandleAs<TerrainController>();
    autopilot->wanderInterval = 0.8f;  // many lane changes
    // Off until a run is going, so that it does not steer the hero in the menu or during the start
    // animation.
    autopilot->SetEnabled(false);
    const auto* camera = page->mainCamera->GetComponent<engine::Camera>();
    const auto* follow = page->mainCamera->GetComponent<CameraController>();
    ASSERT_TRUE(camera && follow);
    const engine::Vec2 shapes[] = {{360, 840}, {390, 844}, {360, 640}, {540, 900}, {768, 1024}, {900, 540}, {1280, 720}};
    for (const engine::Vec2 shape : shapes) {
        SCOPED_TRACE(std::to_string(static_cast<int>(shape.x)) + "x" + std::to_string(static_cast<int>(shape.y)));
        input.input().SetScreenSize(shape);
        const float aspect = shape.x / shape.y;
        PlayToRun();
        autopilot->SetEnabled(true);
        int looked = 0, lanes = 0, worst = -1;
        float worstOut = 0.0f;
        std::string where;
        for (int frame = 0; frame < 1500; ++frame) {
            // Four seconds into the run the jetpack takes him up, so the same run also covers the
            // climb, the flight and the landing.
            if (frame == 240) Hero()->RunFunctionItem(TypeItems::jetpack, 0.0f, false);
            // Read before the frame and compared after it, so a lane change counts once, in the
            // frame where it happens.
            const int lane = Hero()->numberLaneNew;
            Frames(1);
            lanes += Hero()->numberLaneNew != lane;
            const bool running = Modules.statusGame == StatusGame::play || Modules.statusGame == StatusGame::flyScene;
            // Frames in which the camera is not following him, such as the start, are left out:
            // the promise holds for the following camera.
            if (!running || !follow->mesStartFollow || !follow->allowFollow) continue;
            ++looked;
            const OnScreen box = HeroOnScreen(*Hero(), *camera, aspect);
            // How far the box sticks out on its worst side, as a share of the picture. A left edge
            // at -0.03 gives 0.03. The bottom needs a margin of 0.02, so a lower edge at 0.01
            // already counts as 0.01 out. A box partly behind the camera counts as a whole screen.
            const float out = std::max({-box.min.x, box.max.x - 1.0f, 0.02f - box.min.y, box.max.y - 1.0f, box.behind ? 1.0f : 0.0f});
            // The comparison starts from 0, so `worst` keeps its -1 unless the hero sticks out in
            // some frame. Later frames replace it only with a larger miss.
            if (out > worstOut) {
                worstOut = out;
                worst = frame;
                where = "x " + std::to_string(box.min.x) + ".." + std::to_string(box.max.x) + ", y " + std::to_string(box.min.y) + ".." +
                        std::to_string(box.max.y) + ", lane " + std::to_string(Hero()->numberLaneNew) + ", hero y " +
                        std::to_string(Hero()->object().position().y);
            }
        }
        // Of the 1500 frames more than 1000 must have been looked at, or a run that ended early
        // would pass almost unseen.
        EXPECT_GT(looked, 1000) << "the run ended early";
        EXPECT_GE(lanes, 4) << "too few lane changes to tell";
        EXPECT_EQ(worst, -1) << "the hero left the picture by " << worstOut << " of its size at frame " << worst << ": " << where;
        autopilot->SetEnabled(false);
        // Back to the menu, from where PlayToRun can start the run for the next shape in the same
        // scene.
        page->ResetGame();
        Frames(2);
    }
}

// A flight's climb tilts the run's camera level; once the flight is over and the hero has
// landed, the camera looks down on the street again as it did before the flight.
TEST_F(MainPageTest, AfterEveryFlightTheCameraLooksDownOnTheStreetAgain) {
    Profile.progress.guide = "NO";
    Build();
    auto* autopilot = world.CreateObject("Autopilot")->AddComponent<HeroAutopilot>();
    autopilot->hero = Hero()->HandleAs<HeroController>();
    autopilot->terrain = scene->run.terrain->HandleAs<TerrainController>();
    autopilot->SetEnabled(false);
    engine::SceneObject& camera = *page->mainCamera;
    // The angle below the horizon, in degrees. Looking down makes the y of the view direction
    // negative: y = -0.242 gives about 14, and a level view gives 0.
    const auto pitch = [&] { return glm::degrees(std::asin(-camera.TransformDirection(engine::Vec3(0.0f, 0.0f, 1.0f)).y)); };
    struct Flight {
        const char* name;
        TypeItems kind;
        // Empty for the balloon, which is followed by the game's and the hero's states alone.
        std::optional<PowerUp> flight;
    };
    const Flight flights[] = {{"trampoline", TypeItems::trampoline, PowerUp::trampoline},
                              {"jetpack", TypeItems::jetpack, PowerUp::jetpack},
                              {"hoverbike", TypeItems::hoverbike, PowerUp::hoverbike},
                              {"balloon", TypeItems::balloon, std::nullopt}};
    for (const Flight& f : flights) {
        SCOPED_TRACE(f.name);
        PlayToRun();
        autopilot->SetEnabled(true);
        // A second for the camera to settle behind the hero, as this pitch is what the landing is
        // compared with.
        Frames(60);
        const float before = pitch();
        EXPECT_NEAR(before, 14.0f, 1.0f) << "the run's pitch";
        Hero()->RunFunctionItem(f.kind, 0.0f, false);
        float lowest = before;
        // Does two jobs each time it is asked: it notes the lowest pitch so far and tells whether
        // the hero is still off his normal run. Waiting for the power-up alone would stop too
        // early, since he still has to fall and land after it ends.
        const auto flying = [&] {
            lowest = std::min(lowest, pitch());
            return (f.flight && Modules.powerUps.On(*f.flight)) || Modules.statusGame == StatusGame::flyScene || Hero()->statusHero != StatusHero::run ||
                   Hero()->checkFalling;
        };
        // Lets the flight take hold first; otherwise the wait could find him still running and end
        // before the take-off.
        Frames(2);
        ASSERT_TRUE(FramesUntil([&] { return !flying(); }, 60.0f)) << "the flight never ended";
        // Shows that the flight did tilt the camera. Without this the check after the landing
        // would also pass for a camera that never moved.
        EXPECT_LT(lowest, 5.0f) << "the climb tilted the camera level";
        Frames(60);
        ASSERT_EQ(Modules.statusGame, StatusGame::play);
        // Compared with the pitch measured before this flight and not with the fixed 14, so a
        // drift from one flight to the next shows up here or in the check at the top of the loop.
        EXPECT_NEAR(pitch(), before, 1.5f) << "a second after the landing";
        autopilot->SetEnabled(false);
        page->ResetGame();
        Frames(2);
    }
}

TEST_F(MainPageTest, TheFirstRunGuideFollowsTheMovesWithAndWithoutAHeadStart) {
    struct Step {
        RunMove move;
        int step;
        const AllLanguages::Texts* text;
        float arrowZ;  // -1: the arrow is hidden
    };
    // Each row holds what the guide shows after its move: a left swipe takes it to step 1, where
    // it asks for a swipe to the right with the arrow at 180 degrees. The hoverboard step has no
    // direction, so its arrow is hidden.
    const Step steps[] = {
        {RunMove::left, 1, &AllLanguages::playSwipeRight, 180.0f},
        {RunMove::right, 2, &AllLanguages::playSwipeUp, 270.0f},
        {RunMove::up, 3, &AllLanguages::playSwipeDown, 90.0f},
        {RunMove::down, 4, &AllLanguages::playUseHoverboard, -1.0f},
    };
    for (int headStarts : {0, 1}) {
        SCOPED_TRACE(headStarts ? "with a head start" : "without a head start");
        // The first pass has no scene yet; the second must clear the one before it.
        if (scene) {
            StartOver();
        }
        Profile.progress.guide = "YES";
        Profile.wallet.headStarts = headStarts;
        Build();
        PlayToRun();
        engine::SceneObject* guide = page->panelGameGuide.get();
        // Looks the label up at each call, so the text is the current one after every step.
        auto guideText = [&] { return guide->FindChild("TextGuide")->GetComponent<engine::ui::Label>()->text; };
        ASSERT_TRUE(guide->activeSelf());
        EXPECT_EQ(guideText(), AllLanguages::playSwipeLeft[0]);
        EXPECT_EQ(Modules.stepGuide, 0);
        EXPECT_FALSE(Modules.allowUseHoverbike) << "the head start is locked";
        if (headStarts) {
            ASSERT_GE(page->containButtonBuy->childCount(), 1u);
            // The button is already on the screen while the guide runs, but it shows its lock
            // until the guide reaches it.
            EXPECT_TRUE(page->containButtonBuy->child(0)->FindChild("IconLock")->GetComponent<engine::ui::Image>()->enabled());
        }
        // A guided run starts with 2 here, while the run without a guide in the on-screen test
        // above starts with 1.
        EXPECT_EQ(Modules.distanceEnemy, 2);
        for (const Step& s : steps) {
            Frames(50);  // the last move is over
            PageMainGame::CallMove(s.move, true);
            Frames(1);
            EXPECT_EQ(Modules.stepGuide, s.step);
            EXPECT_EQ(guideText(), (*s.text)[0]);
            engine::SceneObject* arrow = guide->FindChild("ArrowGuide");
            // The -1 in the table is a marker and not an angle.
            if (s.arrowZ < 0.0f) {
                EXPECT_FALSE(arrow->activeSelf());
            } else {
                // Brings the angle into 0 to 360 before comparing, as the same turn can be read
                // back as a negative number: -90 becomes 270, the value for the upward swipe.
                EXPECT_NEAR(std::fmod(arrow->localEulerAngles().z + 360.0f, 360.0f), s.arrowZ, 0.5f);
            }
        }
        Frames(50);
        PageMainGame::CallMove(RunMove::hoverboard, true);
        Frames(1);
        EXPECT_EQ(Modules.stepGuide, 5);
        auto* icon = guide->FindChild("IconItemBuy")->GetComponent<engine::ui::Image>();
        // The hoverboard move always leads to step 5, but what step 5 is depends on the stock.
        // With no head start to try, the guide says its last words and ends there.
        if (headStarts == 0) {
            EXPECT_EQ(guideText(), AllLanguages::playBeginMove[0]);
            EXPECT_EQ(Profile.progress.guide, "NO");
            // Read back from the store and not from Profile, since a guide ended in memory alone
            // would return at the next launch.
            EXPECT_EQ(SaveLoadData::LoadData("SaveGameGuide", false), "NO") << "saved";
            // 70 frames are about 1.17 s, just past the second for which the last words stay.
            Frames(70);
            EXPECT_FALSE(guide->activeSelf()) << "removed after a second";
        } else {
            EXPECT_EQ(guideText(), AllLanguages::playUseHoverbike[0]);
            EXPECT_TRUE(Modules.allowUseHoverbike);
            EXPECT_TRUE(icon->enabled());
            EXPECT_EQ(Profile.progress.guide, "YES") << "it ends with the head start button";
            // Two seconds are longer than the last words would stay, so the guide is seen to wait
            // for the button and not to be on its way out.
            Frames(120);
            EXPECT_TRUE(guide->activeSelf());
            // The head start button, unlocked now, ends it.
            ButtonItemBuy* button = nullptr;
            for (std::size_t i = 0; i < page->containButtonBuy->childCount(); ++i) {
                // Found by its code, because its place among the item buttons depends on what else
                // the run offers.
                if (auto* b = page->containButtonBuy->child(i)->GetComponent<ButtonItemBuy>(); b && b->codeItem == "headStart") button = b;
            }
            ASSERT_NE(button, nullptr);
            EXPECT_FALSE(button->object().FindChild("IconLock")->GetComponent<engine::ui::Image>()->enabled());
            ASSERT_TRUE(button->object().GetComponent<engine::ui::Button>()->Click());
            // The press takes the guide to its last step, spends the head start and ends the
            // guide, all within the click and without a frame in between.
            EXPECT_EQ(Modules.stepGuide, 6);
            EXPECT_EQ(guideText(), AllLanguages::playBeginMove[0]);
            EXPECT_FALSE(icon->enabled());
            EXPECT_EQ(Profile.progress.guide, "NO");
            EXPECT_EQ(Profile.wallet.headStarts, 0) << "the head start is spent";
            Frames(70);
            EXPECT_FALSE(guide->activeSelf());
        }
    }
}

TEST_F(MainPageTest, AGuideStepThePlayerCannotCompleteEndsByItself) {
    struct Case {
        const char* what;
        int hoverboards;
        int headStarts;
        bool pressIcon;  // tap the guide's own head-start icon
    };
    // The columns are the hoverboards, the head starts and whether the guide's own icon is tapped.
    // The zeros make a step impossible to complete; the last two rows differ in the tap alone.
    const Case cases[] = {
        {"no hoverboard, no head start", 0, 0, false},
        {"no hoverboard, a head start left alone", 0, 1, false},
        {"a head start left alone", 3, 1, false},
        {"the guide's icon tapped", 3, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (scene) {
            StartOver();
        }
        Profile.progress.guide = "YES";
        Profile.wallet.hoverboards = c.hoverboards;
        Profile.wallet.headStarts = c.headStarts;
        Build();
        PlayToRun();
        engine::SceneObject* guide = page->panelGameGuide.get();
        auto guideText = [&] { return guide->FindChild("TextGuide")->GetComponent<engine::ui::Label>()->text; };
        for (RunMove move : {RunMove::left, RunMove::right, RunMove::up, RunMove::down}) {
            Frames(50);
            PageMainGame::CallMove(move, true);
        }
        Frames(1);
        // With a hoverboard the four swipes end at step 4, which waits for its use. With none that
        // step is passed over and the guide stands at 5 already.
        if (c.hoverboards == 0) {
            // Nothing to double tap for: the guide goes on past the hoverboard.
            EXPECT_EQ(Modules.stepGuide, 5);
        } else {
            EXPECT_EQ(Modules.stepGuide, 4);
            PageMainGame::CallMove(RunMove::hoverboard, true);
            Frames(1);
            EXPECT_EQ(Modules.stepGuide, 5);
        }
        auto* icon = guide->FindChild("IconItemBuy")->GetComponent<engine::ui::Image>();
        if (c.headStarts == 0) {
            EXPECT_EQ(Profile.progress.guide, "NO");
            EXPECT_EQ(guideText(), AllLanguages::playBeginMove[0]);
            Frames(70);
            EXPECT_FALSE(guide->activeSelf());
            // With no head start either, the guide is over here, and the icon checks below do not
            // apply.
            continue;
        }
        EXPECT_EQ(guideText(), AllLanguages::playUseHoverbike[0]);
        ASSERT_TRUE(icon->enabled());
        // Both ways out lead to step 6 and the last words. They differ in the price: a tap spends
        // the head start and starts the ride, while waiting leaves the stock as it was.
        if (c.pressIcon) {
            ASSERT_TRUE(icon->object().GetComponent<engine::ui::Button>()) << "the icon takes a tap";
            icon->object().GetComponent<engine::ui::Button>()->Click();
            EXPECT_EQ(Modules.stepGuide, 6) << "a tap on the icon presses the head start";
            EXPECT_EQ(Profile.wallet.headStarts, c.headStarts - 1) << "and spends it";
            EXPECT_TRUE(Modules.powerUps.On(PowerUp::hoverbike)) << "the head start rides";
        } else {
            // Waiting on: after a while the step ends as if pressed, and nothing is spent.
            ASSERT_TRUE(FramesUntil([] { return Profile.progress.guide == "NO"; }, 12.0f)) << "the guide waits for ever";
            EXPECT_EQ(Modules.stepGuide, 6);
            EXPECT_EQ(guideText(), AllLanguages::playBeginMove[0]);
            // Running out of time must not cost the player an item he did not use.
            EXPECT_EQ(Profile.wallet.headStarts, c.headStarts);
            EXPECT_EQ(SaveLoadData::LoadData("SaveGameGuide", false), "NO") << "saved";
        }
        EXPECT_FALSE(icon->enabled());
        Frames(70);
        EXPECT_FALSE(guide->activeSelf()) << "removed after a second";
    }
}

TEST_F(MainPageTest, TheItemButtonsHaveKeys) {
    Profile.progress.guide = "NO";
    // Two of each: the booster is pressed by two different keys, and one head start must be left
    // over to show that a press spends exactly one.
    Profile.wallet.headStarts = 2;
    Profile.wallet.scoreBoosters = 2;
    Build();
    PlayToRun();
    Frames(40);  // the buttons open
    Press(Key::num2);
    EXPECT_EQ(Profile.wallet.scoreBoosters, 1) << "2 presses the score booster";
    Press(Key::e);
    EXPECT_EQ(Profile.wallet.scoreBoosters, 0) << "so does E";
    // The head start takes no press while it is locked, so it is allowed by hand here.
    Modules.SetAllowHoverbike(true);  // no roof above
    Press(Key::q);
    EXPECT_EQ(Profile.wallet.headStarts, 1) << "Q presses the head start";
    EXPECT_TRUE(Modules.powerUps.On(PowerUp::hoverbike));
}

TEST_F(MainPageTest, AKeyboardPlayerPassesTheWholeGuide) {
    Profile.progress.guide = "YES";
    Profile.wallet.headStarts = 1;
    Build();
    PlayToRun();
    // One key for each step of the guide, in its order: the four arrows, Shift for the hoverboard
    // and 1 for the head start. Six accepted keys take the step from 0 to 6.
    for (Key key : {Key::left, Key::right, Key::up, Key::down, Key::shift, Key::num1}) {
        Frames(50);
        Press(key);
    }
    EXPECT_EQ(Modules.stepGuide, 6);
    EXPECT_EQ(Profile.progress.guide, "NO");
    EXPECT_EQ(Profile.wallet.headStarts, 0);
}

TEST_F(MainPageTest, TheDistanceToTheBestShowsFromTheStartOfTheGuide) {
    Profile.progress.guide = "YES";
    Profile.progress.bestScore = 4321.0f;
    Build();
    PlayToRun();
    Frames(8);  // the rival check retries on consecutive frames
    ASSERT_TRUE(page->panelHighScoreNow->activeSelf());
    // The distance is the best score less the run's own, so at a score of 0 it shows the full
    // 4321.
    EXPECT_EQ(Text(page->textHighScore), "4321");
    // Two more seconds without a move: the number would fall if the street scored while the guide
    // waits.
    Frames(120);
    EXPECT_EQ(Text(page->textHighScore), "4321") << "the guide adds no score";
}

TEST_F(MainPageTest, AResumePointNamingNoPieceStartsTheStreetAfresh) {
    struct Case {
        const char* what;
        int scene;
        int piece;
        float depth;
    };
    // Each row spoils the resume point in a different way: the scene number, the kind of scene,
    // the piece index or the depth. The street must refuse each of them and still give the player
    // a road.
    const Case cases[] = {
        {"a scene the street no longer has", 7, 3, -12.5f},
        {"the bonus road", 3, 2, 0.0f},
        {"a piece index past the sequence", 0, 40, -12.5f},
        {"a depth far from the hero", 0, 2, 900.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (scene) {
            for (const auto& root : world.roots()) world.Destroy(root.get());
            world.SweepDestroyed();
        }
        Modules = GameModules{};
        Profile = PlayerProfile{};
        Modules.LoadDataSave();
        InstallPageHooks(Modules);
        Profile.progress.guide = "NO";
        Profile.wallet.coins = 777;
        // The coins are stored too, to show later that dropping the resume point leaves the other
        // saved data alone.
        Profile.wallet.Save(Profile.wallet.coins);
        Profile.resume.scene = c.scene;
        Profile.resume.piece = c.piece;
        Profile.resume.pieceDepth = c.depth;
        // The code list is the same in each case, so the cases differ in the scene, piece and
        // depth.
        Profile.resume.pieceCodes = "Z99;A01";
        Profile.resume.Save(Profile.resume.scene), Profile.resume.Save(Profile.resume.piece), Profile.resume.Save(Profile.resume.pieceDepth), Profile.resume.Save(Profile.resume.pieceCodes);
        Restart();  // a new launch reads it
        // Set again because the value above was never saved and the restart reads the profile
        // anew. The page hooks are put back for the same reason.
        Profile.progress.guide = "NO";
        InstallPageHooks(Modules);
        // The count is taken before Build, so a warning from an earlier case cannot satisfy the
        // check.
        const int warnings = engine::Log::WarningCount();
        {
            // Lives for this block alone, so the expected warning is quiet while the log is back
            // to normal for the rest of the test.
            engine::QuietLog quiet;
            Build();
        }
        EXPECT_GT(engine::Log::WarningCount(), warnings) << "a clear log line";
        EXPECT_NE(engine::Log::LastLine().find("resume point"), std::string::npos) << engine::Log::LastLine();
        auto* terrain = page->mainCamera->GetComponent<TerrainController>();
        ASSERT_FALSE(terrain->listShowTerrain.empty()) << "the menu street stands";
        bool under = false;
        for (const auto& piece : terrain->listShowTerrain) {
            // A piece reaches half its length to either side of its position. One of length 30 at
            // z = -12.5 covers -27.5 to 2.5, and so the hero at z = 0.
            const float half = piece->GetComponent<TerrainInformation>()->lengthTerrain * 0.5f;
            under = under || std::fabs(piece->position().z) <= half;
        }
        EXPECT_TRUE(under) << "a piece under the hero";
        EXPECT_EQ(terrain->indexScenesNow, 0);
        EXPECT_EQ(Profile.wallet.coins, 777) << "nothing else is lost";
        PlayToRun();
        // The start keeps the first stretch clear: a second of running on the street.
        FramesUntil([] { return Modules.statusGame != StatusGame::play; }, 1.0f);
        // The wait above stops early if the run leaves `play`, so this line is what reports a
        // crash or a fall in the first second.
        EXPECT_EQ(Modules.statusGame, StatusGame::play) << "the first run goes on";
        EXPECT_GT(Hero()->object().position().y, -0.5f) << "on the street, not falling";
        // Some score shows that the street moves under him and that he is not merely standing on
        // it.
        EXPECT_GT(Modules.scorePlayer, 10.0f);
    }
}

TEST_F(MainPageTest, AStumblesHaltShowsAHintToMoveUntilTheHeroMoves) {
    Profile.progress.guide = "NO";
    Profile.settings.language = 3;  // in the player's language
    Build();
    PlayToRun();
    Frames(30);
    ASSERT_TRUE(page->panelMoveHint) << "the run's screen has the hint";
    EXPECT_FALSE(page->panelMoveHint->activeSelf());
    // Set before the stumble, which must leave the run in `play`: the hint belongs to a run that
    // halts and not to one that ends.
    Modules.distanceEnemy = 2;
    Hero()->ColliderObjectSlowSpeed();  // what running into a cone does
    ASSERT_EQ(Modules.statusGame, StatusGame::play);
    // Taken after the stumble, so it is the score at which the street stands still.
    const float score = Modules.scorePlayer;
    ASSERT_TRUE(FramesUntil([&] { return page->panelMoveHint->activeInHierarchy(); }, 1.0f)) << "no cue while the street stands";
    Frames(60);
    // Exact equality holds because nothing may be added during the halt, not even a small step.
    EXPECT_EQ(Modules.scorePlayer, score) << "the halt itself stays: the street waits for a move";
    EXPECT_TRUE(page->panelMoveHint->activeInHierarchy());
    EXPECT_EQ(page->panelMoveHint->FindChild("TextMoveHint")->GetComponent<engine::ui::Label>()->text, AllLanguages::playMoveOn[3]);
    Press(Key::left);
    EXPECT_FALSE(page->panelMoveHint->activeSelf()) << "the move takes the hint away";
    // The hint goes with the key press itself; the score needs some frames of running before it
    // grows.
    Frames(40);
    EXPECT_GT(Modules.scorePlayer, score) << "and the street runs again";
    EXPECT_FALSE(page->panelMoveHint->activeSelf());
}

// The sounds the page played: the clips given to the effect players.
class MainPageSoundTest : public MainPageTest {
protected:
    // Gives the page four effect players and a clip of its own for each sound under test, so that
    // the tests can tell which one was played.
    void SetUp() override {
        MainPageTest::SetUp();
        engine::SceneObject* players = world.CreateObject("Players");
        for (int i = 0; i < 4; ++i) Modules.audioSource.push_back(players->AddComponent<engine::SoundPlayer>()->HandleAs<engine::SoundPlayer>());
        Modules.audioTapPlay = Named("tap");
        Modules.audioPoStart = Named("siren");
        Modules.audioButton = Named("button");
    }
    static std::shared_ptr<engine::Sound> Named(const char* name) {
        auto s = std::make_shared<engine::Sound>();
        s->name = name;
        // The samples are silent; the length matters and not the content.
        s->samples.assign(44100, 0);  // a second long, so it is still playing when asked
        return s;
    }
    // True while a player holds this very clip and is still playing it. Clips are compared by
    // identity, so two with the same name would count as different. As they last a second, ask
    // soon after the sound is due.
    bool Played(const std::shared_ptr<engine::Sound>& sound) const {
        for (const auto& p : Modules.audioSource) {
            if (p && p->clip == sound && p->isPlaying()) return true;
        }
        return false;
    }
};

TEST_F(MainPageSoundTest, ThePromptToRateComesOnTheThirdLaunchOnlyWithNoBoxOpen) {
    struct Case {
        int launches;
        int clickRate;
        bool boxOpen;
        bool prompt;
    };
    // The rows vary one condition at a time around the second, the one that prompts: a launch too
    // few, a rating already given, and a box already open.
    const Case cases[] = {{2, 0, false, false}, {3, 0, false, true}, {3, 1, false, false}, {3, 0, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("launches " + std::to_string(c.launches) + " clickRate " + std::to_string(c.clickRate) + (c.boxOpen ? " box open" : ""));
        for (const auto& root : world.roots()) {
            // The players stay, because Modules is not reset between these cases and still refers
            // to them.
            if (root->name() != "Players") world.Destroy(root.get());
        }
        world.SweepDestroyed();
        Profile.progress.guide = "NO";
        Profile.settings.launches = c.launches;
        Profile.settings.rated = c.clickRate;
        Build();
        // Opened within the first second, so the box is there when the prompt falls due.
        if (c.boxOpen) OpenBox(page->mesSetting);
        // The condition never holds, so this simply runs 0.9 s of frames. With the 0.3 s below,
        // the two checks stand at 0.9 s and 1.2 s, on either side of the moment the prompt is due.
        FramesUntil([] { return false; }, 0.9f);
        EXPECT_FALSE(page->rateBox->activeSelf()) << "not before a second";
        FramesUntil([] { return false; }, 0.3f);
        EXPECT_EQ(page->rateBox->activeSelf(), c.prompt);
    }
}

TEST_F(MainPageSoundTest, APlayButtonOfAnotherPageStartsTheRunWithoutTapSoundOrPrompt) {
    Profile.progress.guide = "NO";
    // The third launch would bring the prompt if the menu were left standing, so its absence at
    // the end comes from the direct start.
    Profile.settings.launches = 3;
    Build();
    page->ButtonTapToPlay();
    EXPECT_TRUE(Played(Modules.audioTapPlay)) << "a tap plays its sound";
    ASSERT_TRUE(FramesUntil([] { return Modules.statusGame == StatusGame::play; }, 6.0f));
    // Silences the first start, so what Played finds below can only come from the second.
    for (const auto& p : Modules.audioSource) p->Stop();
    Modules.autoTapPlay = true;  // what the shop's "play" sets
    page->ResetGame();
    // The flag serves for one start: the reset uses it up, and the next way home shows the menu
    // again.
    EXPECT_FALSE(Modules.autoTapPlay);
    EXPECT_FALSE(page->containUIMenu->activeSelf()) << "straight into the start";
    EXPECT_FALSE(Played(Modules.audioTapPlay));
    EXPECT_TRUE(Played(Modules.audioPoStart)) << "the siren still sounds";
    ASSERT_TRUE(FramesUntil([] { return Modules.statusGame == StatusGame::play; }, 6.0f));
    // Well past the second after which the prompt would have come.
    FramesUntil([] { return false; }, 1.5f);
    EXPECT_FALSE(page->rateBox->activeSelf());
}

TEST_F(MainPageTest, InARaceThePauseButtonAndTheBackKeyDoNotPause) {
    // The guide is left on, so the race has to be what switches it off and marks it as done.
    Profile.progress.guide = "YES";
    Build();
    // Set between Build and the start of the run, which reads it to hide the guide and lock the
    // pause button.
    Modules.startViewOnline = true;  // the race starts the run
    PlayToRun();
    EXPECT_FALSE(page->buttonPause->GetComponent<ButtonStatus>()->isEnabled());
    EXPECT_FALSE(page->panelGameGuide->activeSelf()) << "no guide in a race";
    EXPECT_EQ(Profile.progress.guide, "NO");
    Press(Key::escape);
    // Calls the handler directly as well, since the button's disabled state alone would not stop
    // another caller.
    page->ButtonPauseGameClick();
    Frames(5);
    EXPECT_FALSE(page->mesPauseGame->activeSelf());
    EXPECT_EQ(Modules.statusGame, StatusGame::play);
}

TEST_F(MainPageTest, TheFirstCounterUpdateShowsTheWholeStock) {
    Profile.progress.guide = "NO";
    Profile.wallet.hoverboards = 5;
    Profile.wallet.keys = 3;
    Build();
    // The text of the passing "+n" label, looked for in the children of a counter; empty when no
    // such label is there, which is how the test sees it appear and go.
    auto plus = [](const ObjectRef& parent) -> std::string {
        for (std::size_t i = 0; i < parent->childCount(); ++i) {
            if (engine::SceneObject* t = parent->child(i)->FindChild("TextXPoint")) return t->GetComponent<engine::ui::Label>()->text;
        }
        return "";
    };
    ASSERT_TRUE(FramesUntil([&] { return !plus(page->parentSkis).empty(); }, 1.2f));
    // The counters start from nothing, so the first change is the whole stock: 5 and 3.
    EXPECT_EQ(plus(page->parentSkis), "+5");
    EXPECT_EQ(plus(page->parentKey), "+3");
    // A little longer than the label's 0.3 s, and the counters themselves then show the new
    // totals.
    FramesUntil([] { return false; }, 0.4f);
    EXPECT_EQ(plus(page->parentSkis), "") << "the label goes after 0.3 s";
    EXPECT_EQ(Text(page->textSkis), "5");
    EXPECT_EQ(Text(page->textKey), "3");
    Profile.wallet.keys = 1;  // two spent
    ASSERT_TRUE(FramesUntil([&] { return !plus(page->parentKey).empty(); }, 1.2f));
    // The plus sign is put before the change whatever its sign, so going from 3 keys to 1 reads
    // "+-2".
    EXPECT_EQ(plus(page->parentKey), "+-2");
    EXPECT_EQ(plus(page->parentSkis), "") << "nothing changed there";
}

TEST_F(MainPageTest, AnotherLanguageReachesEveryTextOfThePage) {
    Profile.progress.guide = "NO";
    Build();
    Profile.settings.language = 1;
    page->ChangeAllLanguage();
    struct Row {
        // Points at the page's own member, so a row shows what the page holds now and not a copy.
        const ObjectRef* control;
        const AllLanguages::Texts* text;
        LangFont font;
    };
    const Row rows[] = {
        {&page->textTapToPlay, &AllLanguages::menuTapToPlay, LangFont::a},   {&page->textButHero, &AllLanguages::menuHero, LangFont::a},
        {&page->textButShop, &AllLanguages::menuShop, LangFont::a},          {&page->textButTopRun, &AllLanguages::menuTopRun, LangFont::a},
        {&page->textButOnline, &AllLanguages::menuOnline, LangFont::a},      {&page->textButMission, &AllLanguages::menuMissions, LangFont::a},
        {&page->textButChallenge, &AllLanguages::menuChallenge, LangFont::a}, {&page->textButApply, &AllLanguages::menuApply, LangFont::a},
        {&page->textNoteGetFree, &AllLanguages::menuGetFree, LangFont::b},
    };
    // Each control must have both the words and the font of language 1, as a language can need
    // another font for the same kind of text.
    for (const Row& r : rows) {
        ASSERT_TRUE(*r.control);
        SCOPED_TRACE((*r.control)->name());
        auto* label = (*r.control)->GetComponent<engine::ui::Label>();
        EXPECT_EQ(label->text, (*r.text)[1]);
        EXPECT_EQ(label->font, LanguageFont(r.font, 1));
    }
    ASSERT_TRUE(page->textNeedKeys) << "the not-enough-keys box's text";
    page->UpdateNeedKeys(4);
    // The number of keys follows the translated words after a space.
    EXPECT_EQ(Text(page->textNeedKeys), AllLanguages::playKeyNeed[1] + " 4");
}

TEST_F(MainPageTest, AnOpenBoxHoldsTheBackKeyAndTheTap) {
    Profile.progress.guide = "NO";
    Build();
    EXPECT_TRUE(page->CheckNoMessageShow());
    // Pointers to members let one loop go through the boxes by name. A box that should hold the
    // back key belongs in this list as well as in CheckNoMessageShow.
    const ObjectRef PageMainGame::*boxes[] = {
        &PageMainGame::mesSetting,  &PageMainGame::mesPauseGame,   &PageMainGame::mesSaveMeBox,  &PageMainGame::mesNotEnoughKey,
        &PageMainGame::getSkisBox,  &PageMainGame::getKeysBox,     &PageMainGame::missionsBox,   &PageMainGame::challengeBox,
        &PageMainGame::listLanguageBox, &PageMainGame::mesCountTime, &PageMainGame::rateBox,     &PageMainGame::shareFBBox,
        &PageMainGame::inviteFBBox, &PageMainGame::networkBox,     &PageMainGame::roomBox,       &PageMainGame::findOpponentsBox,
        &PageMainGame::bonusFirstBox, &PageMainGame::resultOnlineBox,
    };
    for (auto box : boxes) {
        const ObjectRef& b = page->*box;
        ASSERT_TRUE(b);
        SCOPED_TRACE(b->name());
        b->SetActive(true);
        EXPECT_FALSE(page->CheckNoMessageShow());
        // Closed again before the next one opens, so each box is shown to hold the page by itself
        // and not thanks to another.
        b->SetActive(false);
    }
    EXPECT_TRUE(page->CheckNoMessageShow());
    // The back key opens the settings in the menu; while a box is open it goes to the box.
    OpenBox(page->missionsBox);
    page->ButtonTapToPlay();
    EXPECT_TRUE(page->containUIMenu->activeSelf()) << "a tap behind a box does not play";
    Press(Key::escape);
    EXPECT_FALSE(page->mesSetting->activeSelf());
    // With the box gone, the back key works on the menu again. Backspace serves as the back key
    // here, just as Escape does above.
    page->missionsBox->SetActive(false);
    Press(Key::backspace);
    EXPECT_TRUE(page->mesSetting->activeSelf());
}

}  // namespace
}  // namespace zelvaro
