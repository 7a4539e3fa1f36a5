// The end of a run in the real main scene, headless: a crash offers the continue, its buttons and
// the back key answer it, game over books the run and opens the score page with the hero, the
// pause box resumes after its countdown or goes home.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "content/cast_hero.h"
#include "content/main_scene.h"
#include "engine/animation/animation_system.h"
#include "engine/input/input_event.h"
#include "engine/input/input_system.h"
#include "engine/particles/particle_system_manager.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "pages/message_save_me.h"
#include "pages/page_hooks.h"
#include "pages/page_main_game.h"
#include "runner/barrier_information.h"
#include "runner/hero_controller.h"
#include "state/game_random.h"
#include "state/profile.h"
#include "state/run_events.h"
#include "support/main_scene_fixture.h"
#include "track/terrain_controller.h"
#include "track/terrain_information.h"

namespace zelvaro {
namespace {

class RunEndSceneTest : public testing::MainSceneTest {
  protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        SkipGuide();
    }
    void Build() { MainSceneTest::Build(true); }  // with its camera: the score page's hero needs it
    void CrashUntilOffer() {
        PageMainGame::Hero()->ColliderWithBarrier(TypeFalling::front);
        ASSERT_TRUE(FramesUntil(
            [] {
                return Modules.mesSaveMeBox && Modules.mesSaveMeBox->GetComponent<MessageSaveMe>()->mesShow;
            },
            4.0f))
            << "no save-me offer";
        Frames(20);  // the box pops open
    }
    bool Press(const char* name) {
        engine::SceneObject* o = world.Find(name);
        auto* button = o ? o->GetComponent<engine::ui::Button>() : nullptr;
        return button && button->Click();
    }
};

TEST_F(RunEndSceneTest, AContinueForAKeyThenADeclinedOfferBooksTheRunAndShowsTheScorePage) {
    Profile.wallet.keys = 1;
    Profile.progress.race.firstBonus = 1;
    Profile.progress.bestScore = 1.0f;  // any run is a new best
    const int coins = Profile.wallet.coins;
    Build();
    PlayToRun();

    CrashUntilOffer();
    ASSERT_TRUE(Press("ButtonSaveMe"));
    EXPECT_EQ(Profile.wallet.keys, 0);
    EXPECT_EQ(Modules.statusGame, StatusGame::play);
    Frames(60);
    EXPECT_EQ(Modules.statusGame, StatusGame::play);

    Modules.coinPlayer += 9;
    CrashUntilOffer();
    const int runCoins = Modules.coinPlayer;
    const float runScore = Modules.scorePlayer;
    PressKey(engine::Key::escape);  // the back key declines
    EXPECT_EQ(Profile.wallet.coins, coins + runCoins);
    EXPECT_EQ(Profile.progress.bestScore, runScore);
    ASSERT_TRUE(page->containHighScore->activeSelf());
    EXPECT_FALSE(page->containMainGame->activeSelf());
    Frames(30);
    engine::SceneObject* hero = world.Find("HeroHighScore");
    ASSERT_NE(hero, nullptr) << "the score page shows the hero";
    EXPECT_EQ(world.Find("TextHighScore")->GetComponent<engine::ui::Label>()->text,
              std::to_string(std::lround(runScore)));

    PressKey(engine::Key::escape);  // the back key taps to continue
    EXPECT_FALSE(page->containHighScore->activeSelf());
    EXPECT_TRUE(page->containAchievement->activeSelf());
    Frames(1);
    EXPECT_EQ(world.Find("HeroHighScore", true), nullptr) << "the hero left with the page";

    Restart();
    EXPECT_EQ(Profile.wallet.coins, coins + runCoins);
    EXPECT_EQ(Profile.progress.bestScore, static_cast<float>(std::lround(runScore)));
    EXPECT_EQ(Profile.wallet.keys, 0);
}

TEST_F(RunEndSceneTest, TheScorePageShowsTheRunsCoinsAndTheBestItBeatInABoxOfTheGamesKind) {
    Profile.progress.race.firstBonus = 1;
    Profile.progress.bestScore = 3.0f;  // any run is a new best
    Build();
    PlayToRun();
    Modules.coinPlayer = 37;
    CrashUntilOffer();
    PressKey(engine::Key::escape);  // declined: booked, the score page
    ASSERT_TRUE(page->containHighScore->activeSelf());
    Frames(60);

    // Every label the page shows, by its text (not the drop shadows under some).
    std::vector<engine::ui::Label*> labels;
    for (engine::ui::Label* label : page->containHighScore->GetComponentsInChildren<engine::ui::Label>()) {
        const std::string& name = label->object().name();
        const bool shadow = name.size() > 6 && name.compare(name.size() - 6, 6, "Shadow") == 0;
        if (label->object().activeInHierarchy() && !shadow) labels.push_back(label);
    }
    const auto shown = [&](const std::string& text) {
        for (engine::ui::Label* label : labels) {
            if (label->text == text) return label;
        }
        return static_cast<engine::ui::Label*>(nullptr);
    };
    EXPECT_NE(shown("37"), nullptr) << "the run's coins";
    EXPECT_NE(shown("3"), nullptr) << "the best the run beat";
    EXPECT_NE(shown(AllLanguages::otherRunCoins[0]), nullptr);
    EXPECT_NE(shown(AllLanguages::otherBestBefore[0]), nullptr);

    // The score sits on the boxes' white panel under their blue title ribbon.
    const auto* boxPanel = Modules.mesSaveMeBox->FindChild("Panel")->GetComponent<engine::ui::Image>();
    const auto* boxRibbon = Modules.mesSaveMeBox->FindDescendant("Ribbon")->GetComponent<engine::ui::Image>();
    engine::ui::Label* title = shown(AllLanguages::otherNewHighScore[0]);
    ASSERT_NE(title, nullptr);
    const auto* ribbon = title->object().parent()->GetComponent<engine::ui::Image>();
    ASSERT_NE(ribbon, nullptr);
    EXPECT_EQ(ribbon->picture, boxRibbon->picture);
    const auto* card = ribbon->object().parent()->GetComponent<engine::ui::Image>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->picture, boxPanel->picture);
    EXPECT_EQ(card->color, boxPanel->color);

    // Going on is a button whose words stand still at full strength.
    engine::ui::Label* next = shown(AllLanguages::otherTapContinue[0]);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->object().parent()->GetComponent<engine::ui::Button>(), nullptr) << "tap to continue is a button";
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        ASSERT_FLOAT_EQ(next->color.a, 1.0f) << "frame " << i << ": the words blink";
    }
}

TEST_F(RunEndSceneTest, ThePauseBoxResumesAfterItsCountdownAndGoesHomeKeepingTheCoins) {
    Build();
    PlayToRun();
    page->ButtonPauseGameClick();
    EXPECT_EQ(world.time().timeScale, 0.0f);
    Frames(30);
    ASSERT_TRUE(Press("ButtonResume"));
    EXPECT_EQ(world.time().timeScale, 0.0f) << "the countdown runs first";
    ASSERT_TRUE(FramesUntil([&] { return world.time().timeScale == 1.0f; }, 4.0f));
    EXPECT_EQ(Modules.statusGame, StatusGame::play);

    Frames(30);
    Modules.coinPlayer = 21;
    const int coins = Profile.wallet.coins;
    int adverts = 0;
    Modules.pageHooks.showInterstitial = [&adverts] { ++adverts; };
    page->ButtonPauseGameClick();
    Frames(30);
    ASSERT_TRUE(Press("ButtonHome"));
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_EQ(Profile.wallet.coins, coins + 21);
    EXPECT_EQ(Modules.statusGame, StatusGame::menu);
    EXPECT_FALSE(page->containHighScore->activeSelf());
    EXPECT_FALSE(page->containAchievement->activeSelf());
    Frames(30);
    EXPECT_TRUE(page->containUIMenu->activeSelf());
    EXPECT_FALSE(page->mesPauseGame->activeSelf());
    EXPECT_EQ(adverts, 0) << "going home shows no advert";
}

TEST_F(RunEndSceneTest, AContinueRestartsWhereTheHeroCanRunBesideEveryKindOfBlocker) {
    // The hero crashes in a side lane while a blocker of each kind stands in the middle lane
    // beside him (a piece of the real street placed at the hero), then pays for the continue.
    struct Case {
        const char* what;
        int scene;
        int index;    // of the piece in the scene's sequence
        float depth;  // where the piece's centre stands
        int lane;     // the hero's lane at the crash; 0: on the roof of the wagon there
    };
    const Case cases[] = {
        {"a parked wagon (its ramp behind)", 0, 11, 0.0f, -1},  // A11
        {"a ramp up to a wagon", 0, 11, 15.0f, -1},             // A11
        {"a wagon beside another", 2, 9, -3.0f, 1},             // C06
        {"a wagon driving at the hero", 2, 6, 0.0f, 1},         // C05
        {"a hoarding", 0, 3, 0.0f, 1},                          // A03
        {"a container wall", 2, 3, 10.0f, -1},                  // C07
        {"a low barrier", 1, 1, 0.0f, -1},                      // B02
        {"a bin", 1, 3, 0.0f, -1},                              // B06
        {"on a wagon's roof in the middle", 2, 5, 5.0f, 0},     // C11: the roof stays his road
    };
    std::vector<std::string> events;
    RunEvents::sink = [&events](std::string_view line) { events.emplace_back(line); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartOver();
        Profile.progress.guide = "NO";
        Profile.wallet.keys = 5;
        Build();
        PlayToRun();
        HeroController* hero = PageMainGame::Hero();
        if (c.lane != 0) {
            c.lane < 0 ? hero->MoveLeft(true) : hero->MoveRight(true);
            ASSERT_TRUE(FramesUntil([&] { return hero->doneMoveLeftRight && hero->numberLaneOld == c.lane; }, 2.0f));
        } else {
            hero->object().SetPosition(engine::Vec3(0.0f, 4.3f, 0.0f));  // the wagon comes under him
        }
        // The streamer rebuilds its chain at the piece, in play: everything on it shows.
        Profile.resume.scene = c.scene;
        Profile.resume.piece = c.index;
        Profile.resume.pieceDepth = c.depth;
        Profile.resume.pieceCodes.clear();
        auto* terrain = page->mainCamera->GetComponent<TerrainController>();
        terrain->ResetTerrain();
        Frames(c.lane == 0 ? 20 : 1);
        ASSERT_EQ(Modules.statusGame, StatusGame::play);
        if (c.lane == 0) {
            ASSERT_GT(hero->object().position().y, 3.5f) << "on the roof";
        }
        hero->ColliderWithBarrier(TypeFalling::front);
        ASSERT_TRUE(FramesUntil([] { return Modules.mesSaveMeBox->GetComponent<MessageSaveMe>()->mesShow; }, 4.0f));
        Frames(20);
        ASSERT_TRUE(Press("ButtonSaveMe"));
        ASSERT_EQ(Modules.statusGame, StatusGame::play);
        if (c.lane == 0) {
            Frames(10);
            EXPECT_GT(hero->object().position().y, 3.5f) << "the wagon under the hero stays";
        }
        events.clear();
        // The cleared road, less what a wagon driving at the hero closes of it meanwhile.
        const float cleared = Modules.rangeReborn * Modules.speedGame;
        const float closing = terrain->numEditSpeed * Modules.speedGame * 1.25f;
        const float seconds = cleared / closing;
        const float scoreBefore = Modules.scorePlayer;
        FramesUntil([] { return Modules.statusGame != StatusGame::play; }, seconds);
        EXPECT_EQ(Modules.statusGame, StatusGame::play) << "crashed again after the continue";
        for (const std::string& e : events) {
            EXPECT_EQ(e.rfind("stumble", 0), std::string::npos) << e;
            EXPECT_EQ(e.rfind("crash", 0), std::string::npos) << e;
        }
        EXPECT_GT(Modules.scorePlayer, scoreBefore + 0.5f * cleared) << "the street ran on";
    }
    RunEvents::sink = nullptr;
}

TEST_F(RunEndSceneTest, AContinueAfterACrashInTheAirClearsTheWagonItWouldComeDownBefore) {
    // The hero crashes high in the air (thrown back from the street's side mid-jump) while a
    // wagon stands just ahead in the middle lane; the continue restarts him there, still in the
    // air: he comes down on the road before the wagon, so it must go too.
    std::vector<std::string> events;
    RunEvents::sink = [&events](std::string_view line) { events.emplace_back(line); };
    Profile.wallet.keys = 5;
    Build();
    PlayToRun();
    HeroController* hero = PageMainGame::Hero();
    hero->MoveUp(true);
    ASSERT_TRUE(FramesUntil([&] { return hero->object().position().y > 4.5f; }, 2.0f)) << "no jump";
    Profile.resume.scene = 0;
    Profile.resume.piece = 11;  // A11: a wagon parked in the middle lane behind its ramp
    Profile.resume.pieceDepth = 11.0f;  // the wagon's front a step ahead of the hero
    Profile.resume.pieceCodes.clear();
    auto* terrain = page->mainCamera->GetComponent<TerrainController>();
    terrain->ResetTerrain();
    Frames(1);
    hero->ColliderWithBarrier(TypeFalling::backScene);
    ASSERT_TRUE(FramesUntil([] { return Modules.mesSaveMeBox->GetComponent<MessageSaveMe>()->mesShow; }, 4.0f));
    Frames(20);
    ASSERT_TRUE(Press("ButtonSaveMe"));
    ASSERT_EQ(Modules.statusGame, StatusGame::play);
    events.clear();
    FramesUntil([] { return Modules.statusGame != StatusGame::play; }, 2.0f);
    EXPECT_EQ(Modules.statusGame, StatusGame::play) << "crashed again after the continue";
    for (const std::string& e : events) EXPECT_EQ(e.rfind("crash", 0), std::string::npos) << e;
    RunEvents::sink = nullptr;
}

TEST_F(RunEndSceneTest, AHoverboardTakingAWagonHeadOnLeavesTheHeroRunningOnTheRoad) {
    // On the hoverboard the hero runs head-on into a wagon of the real street placed ahead of
    // him in his lane; the board takes the crash and the run goes on along the cleared road.
    struct Case {
        const char* what;
        int scene;
        int index;    // of the piece in the scene's sequence
        float depth;  // where the piece's centre stands
        int lane;     // the hero's lane
    };
    const Case cases[] = {
        {"a wagon standing beside another", 2, 2, 15.0f, 1},  // C03
        {"a parked wagon", 2, 6, 14.0f, -1},                  // C05
        {"a wagon driving at the hero", 2, 6, 5.0f, 0},       // C05
    };
    std::vector<std::string> events;
    RunEvents::sink = [&events](std::string_view line) { events.emplace_back(line); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartOver();
        Profile.progress.guide = "NO";
        Profile.wallet.hoverboards = 2;
        Build();
        PlayToRun();
        HeroController* hero = PageMainGame::Hero();
        if (c.lane != 0) {
            c.lane < 0 ? hero->MoveLeft(true) : hero->MoveRight(true);
            ASSERT_TRUE(FramesUntil([&] { return hero->doneMoveLeftRight && hero->numberLaneOld == c.lane; }, 2.0f));
        }
        hero->UseSkis();
        Frames(30);
        ASSERT_TRUE(Modules.powerUps.On(PowerUp::hoverboard)) << "no hoverboard";
        Profile.resume.scene = c.scene;
        Profile.resume.piece = c.index;
        Profile.resume.pieceDepth = c.depth;
        Profile.resume.pieceCodes.clear();
        page->mainCamera->GetComponent<TerrainController>()->ResetTerrain();
        Frames(1);
        ASSERT_EQ(Modules.statusGame, StatusGame::play);
        events.clear();
        ASSERT_TRUE(FramesUntil([] { return !Modules.powerUps.On(PowerUp::hoverboard); }, 3.0f)) << "the wagon was never met";
        float lowest = hero->object().position().y;
        FramesUntil(
            [&] {
                lowest = std::min(lowest, hero->object().position().y);
                return Modules.statusGame != StatusGame::play;
            },
            2.0f);
        EXPECT_EQ(Modules.statusGame, StatusGame::play) << "the run ended after the board took the crash";
        EXPECT_GT(lowest, -0.5f) << "the hero sank through the road";
        for (const std::string& e : events) EXPECT_EQ(e.rfind("crash", 0), std::string::npos) << e;
    }
    RunEvents::sink = nullptr;
}

TEST_F(RunEndSceneTest, AHoverboardLostAgainstTheStreetsSideLeavesTheSideStanding) {
    // Thrown back from the street's side on the hoverboard, the hero touches it again: the board
    // takes that hit, and the side is still there for the next outward swipe.
    Profile.wallet.hoverboards = 2;
    Build();
    PlayToRun();
    HeroController* hero = PageMainGame::Hero();
    hero->MoveRight(true);
    ASSERT_TRUE(FramesUntil([&] { return hero->doneMoveLeftRight && hero->numberLaneOld == 1; }, 2.0f));
    hero->UseSkis();
    Frames(30);
    ASSERT_TRUE(Modules.powerUps.On(PowerUp::hoverboard));
    const auto sides = [&] {
        int n = 0;
        for (const BarrierInformation* wall : world.FindComponents<BarrierInformation>(true))
            n += wall->isWallRight && wall->object().activeInHierarchy();
        return n;
    };
    const int before = sides();
    ASSERT_GT(before, 0) << "no side beside the road";
    engine::Vec3 p = hero->object().position();
    p.x = 7.2f;  // at the side, as the bounce back from it starts
    hero->object().SetPosition(p);
    hero->RebornSkis();
    EXPECT_EQ(sides(), before) << "the board's crash took the street's side away";
    p.x = 5.0f;
    hero->object().SetPosition(p);
    Frames(2);
    hero->MoveRight(true);
    float farthest = hero->object().position().x;
    FramesUntil(
        [&] {
            farthest = std::max(farthest, hero->object().position().x);
            return Modules.statusGame != StatusGame::play;
        },
        2.0f);
    EXPECT_EQ(Modules.statusGame, StatusGame::play);
    EXPECT_LT(farthest, 8.0f) << "the outward swipe went through the street's side";
}

TEST_F(RunEndSceneTest, ThrownBackFromTheStreetsSideWhereTwoPiecesMeetTheStretchBehindIsNoObstacle) {
    // The side is one wall per piece. Thrown back from it just past a seam, the hero slides a
    // little along the track into the stretch behind: the side he is leaving, not an obstacle
    // he is pushed back into.
    Build();
    PlayToRun();
    HeroController* hero = PageMainGame::Hero();
    hero->MoveRight(true);
    ASSERT_TRUE(FramesUntil([&] { return hero->doneMoveLeftRight && hero->numberLaneOld == 1; }, 2.0f));
    // Where the first piece's stretch of the right side meets the next one's.
    float seam = 1.0e9f;
    for (const BarrierInformation* wall : world.FindComponents<BarrierInformation>()) {
        const auto* box = wall->object().GetComponent<engine::BoxCollider>();
        if (wall->isWallRight && box && box->bounds().max.z > 0.0f) seam = std::min(seam, box->bounds().max.z);
    }
    ASSERT_LT(seam, 100.0f) << "no seam in the street's right side";
    // Sunk into the side by the swipe, just past the seam, as the bounce back starts.
    const float y = hero->object().position().y;
    hero->object().SetPosition(engine::Vec3(7.8f, y, seam + 0.02f));
    hero->GetCollWhenBack();
    hero->BackHero(1.0f);
    hero->object().SetPosition(engine::Vec3(7.8f, y, seam - 0.08f));
    EXPECT_FALSE(hero->CheckBackIntoBarrier()) << "the side behind the seam counted as an obstacle";
    EXPECT_EQ(Modules.statusGame, StatusGame::play);
}

TEST_F(RunEndSceneTest, ASwipeToTheStreetsSideDuringAWallRideBouncesBackOffIt) {
    // Riding up the left wall on the hoverboard (a ramp's side beside the right lane), the hero
    // swipes right, towards the street's side: he bounces back off it and stays on the street.
    Profile.wallet.hoverboards = 2;
    Build();
    PlayToRun();
    HeroController* hero = PageMainGame::Hero();
    hero->MoveRight(true);
    ASSERT_TRUE(FramesUntil([&] { return hero->doneMoveLeftRight && hero->numberLaneOld == 1; }, 2.0f));
    hero->UseSkis();
    Frames(30);
    ASSERT_TRUE(Modules.powerUps.On(PowerUp::hoverboard));
    // The ride as a side hit against a ramp starts it: up, the left wall ridden.
    hero->JumpHero();
    hero->handleJumpSkisWall = 1;
    Frames(2);
    hero->MoveRight(true);
    float farthest = hero->object().position().x;
    FramesUntil(
        [&] {
            farthest = std::max(farthest, hero->object().position().x);
            return Modules.statusGame != StatusGame::play;
        },
        3.0f);
    EXPECT_LT(farthest, 8.0f) << "the swipe carried the hero through the street's side";
    EXPECT_TRUE(HeroController::InWorld(hero->object().position()));
}

TEST_F(RunEndSceneTest, ARollInTheAirOverASeamOfTheRoadLandsOnIt) {
    // Just after a continue the hero jumps and rolls at once: the roll pushes him down so fast
    // that one step carries him most of his depth into the road. Where two pieces of the road
    // meet under him, the shallowest way out of either is along the track; neither may let him
    // through.
    struct Case {
        const char* what;
        float seam;  // where the two pieces meet, from the hero's middle along the track
    };
    const Case cases[] = {
        {"a seam a little behind his middle", -0.05f},
        {"a seam under his middle", 0.0f},
        {"a seam a little ahead", 0.1f},
        {"a seam near his back", -0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartOver();
        Profile.progress.guide = "NO";
        Build();
        PlayToRun();
        HeroController* hero = PageMainGame::Hero();
        hero->MoveUp(true);
        ASSERT_TRUE(FramesUntil([&] { return hero->object().position().y > 0.5f; }, 1.0f)) << "no jump";
        // The street halts, as after a stumble, with the seam nearest the hero where the case
        // puts it.
        Modules.speedAddMoreUse = 0.0f;
        auto* terrain = page->mainCamera->GetComponent<TerrainController>();
        float nearest = 1.0e9f;
        for (const auto& piece : terrain->listShowTerrain) {
            const float end = piece->position().z + 0.5f * piece->GetComponent<TerrainInformation>()->lengthTerrain;
            if (std::fabs(end) < std::fabs(nearest)) nearest = end;
        }
        ASSERT_LT(std::fabs(nearest), 100.0f) << "no seam in the street";
        const engine::Vec3 shift(0.0f, 0.0f, c.seam - nearest);
        for (const auto& piece : terrain->listShowTerrain) piece->SetPosition(piece->position() + shift);
        const engine::Vec3 p = hero->object().position();
        hero->object().SetPosition(engine::Vec3(p.x, 0.68f, 0.0f));
        hero->MoveDown(true);
        float lowest = p.y;
        FramesUntil(
            [&] {
                lowest = std::min(lowest, hero->object().position().y);
                return Modules.statusGame != StatusGame::play;
            },
            1.0f);
        EXPECT_EQ(Modules.statusGame, StatusGame::play) << "the run ended";
        EXPECT_GT(lowest, -0.5f) << "the hero sank through the road";
        EXPECT_GT(hero->object().position().y, -0.1f) << "the hero is not on the road";
    }
}

}  // namespace
}  // namespace zelvaro
