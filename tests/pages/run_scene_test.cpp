/*
 * Builds the run scene from the shipped track data and steps it frame by frame without a window,
 * first to show that a seeded run repeats exactly, then to watch the hero's actions reach the
 * camera, the terrain and the music. The order is fixed: reset the global state, name the world,
 * seed the random numbers, hook up the event sink, then load, build, finish the pools and start
 * the run. Modules, Profile, the context's world and the sink are shared by the whole program, so
 * each run puts them back when it ends.
 */
#include "pages/run_scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_system.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "engine/sound.h"
#include "engine/sound_player.h"
#include "runner/camera_controller.h"
#include "runner/hero_controller.h"
#include "runner/item_information.h"
#include "state/game_context.h"
#include "state/game_random.h"
#include "state/modules.h"
#include "state/profile.h"
#include "state/run_events.h"
#include "track/terrain_controller.h"

namespace zelvaro {
namespace {

// One seeded run of the shipped track with the automatic player, in a world of its own; the
// events it printed, stamped with the frame number.
std::string SeededRun(unsigned seed, int frames) {
    // Starts from default state, so that nothing an earlier run left behind can change this one;
    // the repeat test depends on it.
    Modules = GameModules{};
    Profile = PlayerProfile{};
    Profile.progress.guide = "NO";
    auto world = std::make_unique<engine::World>();
    // The systems are built on this world and, being declared after it, are destroyed before it.
    engine::InputSystem input(*world);
    engine::PhysicsWorld physics(*world);
    engine::AnimationSystem animation(*world);
    GameContext::world = world.get();
    // Seeded before the build, so that random draws made while building repeat as well.
    GameRandom::Seed(seed);
    std::string log;
    RunEvents::sink = [&](std::string_view line) {
        // With the frame number in each line, the same event one frame later already makes two
        // logs differ.
        log += std::to_string(world->time().frameCount);
        log += ' ';
        log += line;
        log += '\n';
    };
    const TrackContent content = TrackContent::Load(std::string(ZELVARO_SOURCE_DIR) + "/data/track");
    RunScene::Options options;
    options.autopilot = true;
    const RunScene scene = RunScene::Build(*world, content, options);
    scene.FinishPools(*world, 1.0f / 60.0f);
    scene.StartRun();
    for (int i = 0; i < frames; ++i) world->Frame(1.0f / 60.0f);
    // The sink refers to the local `log` and `world`, so it has to be taken out before this
    // function returns.
    RunEvents::sink = nullptr;
    // Still running: on the street, or carried by a balloon to another scene.
    EXPECT_TRUE(Modules.statusGame == StatusGame::play || Modules.statusGame == StatusGame::flyScene)
        << "the automatic player is still running, not " << static_cast<int>(Modules.statusGame);
    GameContext::world = nullptr;
    Modules = GameModules{};
    Profile = PlayerProfile{};
    return log;
}

TEST(RunScene, ASeededRunRepeatsEventForEvent) {
    // 60 * 25 is 1500 frames, or 25 s of running.
    const std::string first = SeededRun(11, 60 * 25);
    EXPECT_EQ(first, SeededRun(11, 60 * 25));
    // Two empty logs would be equal as well; these two lines make sure that the run changed lanes
    // and recycled track.
    EXPECT_NE(first.find("lane_change"), std::string::npos);
    EXPECT_NE(first.find("piece_recycled"), std::string::npos);
}

// The shipped track's run scene, started, with the camera following the hero: what the hero's
// hooks do to the real camera, streamer and music.
class RunSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Modules = GameModules{};
        Profile = PlayerProfile{};
        Profile.progress.guide = "NO";
        // Two separate silent sounds, so that the tests can tell by the clip which music is on
        // without needing audio files.
        Modules.audioBackgrond = engine::Sound::Silence("street", 8.0f);
        Modules.audioRoadBonus = engine::Sound::Silence("sky", 8.0f);
        GameContext::world = &world;
        GameRandom::Seed(5);
        RunEvents::sink = [this](std::string_view line) { events.emplace_back(line); };
        const TrackContent content = TrackContent::Load(std::string(ZELVARO_SOURCE_DIR) + "/data/track");
        scene = RunScene::Build(world, content, RunScene::Options{});
        scene.FinishPools(world, kFrame);
        scene.StartRun();
        camera = scene.cameraController;
        // The camera does not follow from the first frame. The wait allows 1 s, and a failure here
        // keeps the test body from running; the 30 frames after it give the view half a second to
        // settle.
        ASSERT_TRUE(FramesUntil([&] { return camera->mesStartFollow; }, 60));
        Frames(30);
    }
    // Runs while the `world` member still exists, so the global pointer and the sink, which
    // captures this fixture, are cleared before what they refer to is destroyed.
    void TearDown() override {
        RunEvents::sink = nullptr;
        GameContext::world = nullptr;
        Modules = GameModules{};
        Profile = PlayerProfile{};
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    // Checks before each frame and once more after the last, so a condition that already holds
    // costs no frame and one met on the last frame still counts.
    template <class F>
    bool FramesUntil(F done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            world.Frame(kFrame);
        }
        return done();
    }
    // Gives the clip only if the camera's player is both playing and looping, and null otherwise,
    // so one comparison checks all three.
    std::shared_ptr<engine::Sound> Music() const {
        const auto* player = scene.camera->GetComponent<engine::SoundPlayer>();
        return player && player->isPlaying() && player->loop ? player->clip : nullptr;
    }
    // Matches a whole line exactly, among all events since before the scene was built.
    bool Saw(const std::string& line) const {
        for (const auto& e : events)
            if (e == line) return true;
        return false;
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    // The world comes before the systems built on it, because members are destroyed in reverse
    // order.
    engine::World world;
    engine::InputSystem input{world};
    engine::PhysicsWorld physics{world};
    engine::AnimationSystem animation{world};
    RunScene scene;
    CameraController* camera = nullptr;
    std::vector<std::string> events;
};

TEST_F(RunSceneTest, TheCameraGateShowsTheGatesViewForTwoSecondsThenFollowsTheHeroAgain) {
    engine::SceneObject* gateTemplate = world.Find("camera_gate", true);
    ASSERT_NE(gateTemplate, nullptr);
    // The copy hangs from a piece of its own, so that its being taken off the track can be seen
    // when it is eaten.
    engine::SceneObject* piece = world.CreateObject("Piece");
    engine::SceneObject* gate = world.Instantiate(*gateTemplate, piece);
    gate->SetActive(true);
    gate->SetPosition(engine::Vec3(5.0f, 0.0f, 0.5f));
    auto* item = gate->GetComponent<ItemInformation>();
    // Called by hand because no frame runs between making the gate and eating it, and its target
    // is read right away.
    item->CallStart();
    engine::SceneObject* target = item->pointFllow.get();
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(target->parent(), gate) << "the copy's own target";
    const float runFollow = camera->timeFollow;

    scene.heroController->EatItem(*item);
    EXPECT_EQ(camera->objectFollow.get(), target);
    EXPECT_FLOAT_EQ(camera->timeFollow, 0.5f);
    EXPECT_EQ(gate->parent(), nullptr) << "off the track, so the shot holds still";
    // 90 frames are 1.5 s, still inside the gate's 2 s; the 40 further down bring it to 130
    // frames, about 2.17 s, just past them.
    Frames(90);
    // The camera aims at the target plus its own offset, not at the target itself.
    const engine::Vec3 goal = target->position() + camera->deltaPoint;
    EXPECT_LT(glm::length(scene.camera->position() - goal), 0.5f) << "the camera has gone to the gate's view";
    EXPECT_EQ(camera->objectFollow.get(), target) << "still on the gate after 1.5 s";

    Frames(40);
    EXPECT_EQ(camera->objectFollow.get(), scene.hero) << "back on the hero after 2 s";
    EXPECT_FLOAT_EQ(camera->timeFollow, runFollow) << "at its own follow time";
    // Destroyed objects are swept first, so that the search cannot find a gate that is only marked
    // to go.
    world.SweepDestroyed();
    EXPECT_EQ(world.Find("camera_gate"), nullptr) << "the followed gate is done with";
    EXPECT_EQ(Modules.statusGame, StatusGame::play);
}

TEST_F(RunSceneTest, TheBalloonLiftsTheCameraChangesTheSceneAtItsTopAndLowersTheCameraAsItDrops) {
    HeroController& hero = *scene.heroController;
    const engine::Vec3 runOffset = camera->deltaPoint;
    const int sceneBefore = scene.terrain->indexScenesNow;
    hero.RunFunctionItem(TypeItems::balloon, 0.0f, false);
    EXPECT_EQ(camera->deltaPoint, runOffset + engine::Vec3(0.0f, 3.0f, 0.0f));
    // The flight itself, short: up 4 units, a moment at the top.
    hero.balloonHeight = scene.hero->position().y + 4.0f;
    // At this speed the 4 units take about 1 s, well within the 120 frames (2 s) allowed. The
    // values are set before FlyBalloon so that the flight uses them.
    hero.speedBalloonFly = 4.0f;
    hero.timeFlying = 0.5f;
    hero.FlyBalloon();
    ASSERT_TRUE(FramesUntil([&] { return hero.isFlying; }, 120));
    // The scene must have changed by the time the hero reaches the top, before the drop begins.
    EXPECT_NE(scene.terrain->indexScenesNow, sceneBefore) << "the hero comes down into the other scene";
    ASSERT_TRUE(FramesUntil([&] { return !hero.mesFlyBalloon; }, 120));
    EXPECT_EQ(camera->deltaPoint, runOffset) << "the drop lowers the view again";
}

TEST_F(RunSceneTest, TheSkyRoadHasItsOwnMusicAndLeavingItBringsBackTheStreetAndItsMusic) {
    HeroController& hero = *scene.heroController;
    EXPECT_EQ(Music(), Modules.audioBackgrond) << "the street's music from the start";
    // Remembered before the climb, since the way down has to lead back to this very scene.
    const int street = scene.terrain->indexScenesNow;
    hero.EnterBonusRoad();
    // By this moment both the music and the scene must have been switched, while the screen hides
    // the change.
    ASSERT_TRUE(FramesUntil([&] { return hero.hideMeshBonus; }, 60 * 10)) << "the climb's top: the screen is covered";
    EXPECT_EQ(Music(), Modules.audioRoadBonus);
    EXPECT_NE(scene.terrain->indexScenesNow, street) << "the bonus scene";
    ASSERT_TRUE(FramesUntil([] { return Modules.statusGame == StatusGame::play; }, 60 * 30)) << "dropped onto the sky road";
    ASSERT_TRUE(Modules.useBonus);
    EXPECT_EQ(Music(), Modules.audioRoadBonus);

    hero.SetDownBonusRoad(2);  // the reward box's way down
    // The status alone would not do: it was already `play` on the sky road, so the end of the
    // bonus is waited for too.
    ASSERT_TRUE(FramesUntil([] { return Modules.statusGame == StatusGame::play && !Modules.useBonus; }, 60 * 5));
    EXPECT_EQ(Music(), Modules.audioBackgrond);
    EXPECT_EQ(scene.terrain->indexScenesNow, street) << "the street the hero left, not the sky road again";
    EXPECT_TRUE(Saw("scene_normal scene=" + std::to_string(street)));
    ASSERT_TRUE(FramesUntil([&] { return !hero.checkFalling && hero.doneJumpHero; }, 60 * 5));
    // Two more seconds after landing show that the hero keeps running on the restored street, at
    // ground height, and does not crash or fall through.
    Frames(120);
    EXPECT_EQ(Modules.statusGame, StatusGame::play) << "the run goes on on the street";
    EXPECT_NEAR(scene.hero->position().y, scene.terrain->heroGroundNear(), 0.5f);
}

}  // namespace
}  // namespace zelvaro
