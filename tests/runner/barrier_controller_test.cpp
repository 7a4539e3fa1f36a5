// An obstacle as its piece places it: whether it shows, the clear road at a run's start and under
// a flying hero, its alternative, its own drive and its horn.
#include "runner/barrier_controller.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/sound.h"
#include "engine/sound_player.h"
#include "runner/item_information.h"
#include "state/profile.h"
#include "support/run_fixture.h"

namespace zelvaro {
namespace {

using engine::Vec3;

class ObstacleTest : public testing::RunTest {
protected:
    /// A pooled obstacle of that length whose middle is at (x, 0, z), off.
    BarrierController* Obstacle(float z, float length = 4.0f, float x = 0.0f) {
        engine::SceneObject* o = world.CreateObject("Obstacle");
        // Kept off while it is put together, so that callers can set its fields before Shown
        // switches it on.
        o->SetActive(false);
        o->SetLocalPosition(Vec3(x, 0.0f, z));
        auto* b = o->AddComponent<BarrierController>();
        b->lengthBarrier = length;
        return b;
    }
    static bool Shown(BarrierController& b) {
        // Call this only after the obstacle's fields are set. CallStart may switch the object off
        // again, so it counts as shown only if it is still active and has started.
        b.object().SetActive(true);
        b.CallStart();
        return b.object().activeSelf() && b.startNow;
    }
};

TEST_F(ObstacleTest, WhetherAnObstacleShowsDependsOnTheRunAFlightAndItsLength) {
    struct Case {
        const char* name;
        std::function<void()> set;
        float z, length;
        bool shown;
    };
    // What counts at a run's start is the front, the middle less half the length: 32 - 2 = 30 is
    // still hidden, 32.5 - 2 = 30.5 is shown. Under a jetpack the length decides, with 3 hidden
    // and 3.5 shown.
    const Case cases[] = {
        {"in play, however near", [] {}, 5, 4, true},
        {"the tutorial clears the road", [] { Profile.progress.guide = "YES"; }, 80, 4, false},
        {"run start: front within 30", [] { Modules.statusGame = StatusGame::start; }, 32, 4, false},
        {"run start: front beyond 30", [] { Modules.statusGame = StatusGame::start; }, 32.5f, 4, true},
        {"after the balloon: near", [] { Modules.statusGame = StatusGame::flyScene; }, 20, 4, false},
        {"leaving the bonus road: near", [] { Modules.statusGame = StatusGame::bonusEffect; }, 20, 4, false},
        {"a run that is over", [] { Modules.statusGame = StatusGame::over; }, 80, 4, false},
        {"a short one under a jetpack", [] { Modules.powerUps.Set(PowerUp::jetpack, true); }, 80, 3, false},
        {"a long one under a jetpack", [] { Modules.powerUps.Set(PowerUp::jetpack, true); }, 80, 3.5f, true},
        {"a short one under a hoverbike", [] { Modules.powerUps.Set(PowerUp::hoverbike, true); }, 80, 2, false},
        {"a short one under a trampoline", [] { Modules.powerUps.Set(PowerUp::trampoline, true); }, 80, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Modules and Profile are global, so each case starts from fresh ones in normal play with
        // the tutorial done. Its own change comes last and is the only difference.
        Modules = GameModules{};
        Profile = PlayerProfile{};
        Profile.progress.guide = "NO";
        Modules.statusGame = StatusGame::play;
        c.set();
        EXPECT_EQ(Shown(*Obstacle(c.z, c.length)), c.shown);
    }
}

TEST_F(ObstacleTest, AnObstacleThatNeverShowsAlwaysStartsItsAlternative) {
    Modules.statusGame = StatusGame::play;
    // The alternative: a group of coins, each started as a pick-up.
    engine::SceneObject* group = world.CreateObject("Coins");
    group->SetActive(false);
    std::vector<ItemInformation*> coins;
    for (int i = 0; i < 3; ++i) {
        engine::SceneObject* c = world.CreateObject("Coin", group);
        c->SetLocalPosition(Vec3(0.0f, 0.0f, 40.0f + static_cast<float>(i)));
        coins.push_back(c->AddComponent<ItemInformation>());
        world.CreateObject("Model", c);
    }
    // Repeated because percentShow is a matter of chance: one hidden obstacle would not prove that
    // 0 never shows.
    for (int attempt = 0; attempt < 20; ++attempt) {
        BarrierController* b = Obstacle(60);
        b->percentShow = 0;
        b->objectOther = group->handle();
        // The group and its coins are put back to off each time, so every attempt has to start
        // them itself.
        group->SetActive(false);
        for (ItemInformation* coin : coins) coin->startNow = false;
        ASSERT_FALSE(Shown(*b));
        EXPECT_TRUE(group->activeSelf());
        for (ItemInformation* coin : coins) EXPECT_TRUE(coin->startNow);
    }
}

TEST_F(ObstacleTest, AMovingObstacleDrivesOnlyWithin100AndGoesOnceBehindTheHero) {
    MakeHero();
    Modules.speedGame = 1.0f;
    // The middle at 120 puts the front at 118, beyond the 100 within which it drives.
    BarrierController* b = Obstacle(120.0f, 4.0f, 5.0f);
    b->speedMove = -0.5f;
    ASSERT_TRUE(Shown(*b));
    world.Frame(0.02f);
    EXPECT_FLOAT_EQ(b->object().position().z, 120.0f) << "too far ahead to drive";
    b->object().SetPosition(Vec3(5.0f, 0.0f, 60.0f));
    world.Frame(0.1f);  // five physics steps
    // speedMove is a distance for each physics step, not for each second: five steps of -0.5 take
    // it from 60 to 57.5.
    EXPECT_NEAR(b->object().position().z, 60.0f - 5 * 0.5f, 1e-3f);
    // Its own drive is stopped, as one step of 0.5 would swamp the 0.1 margins used next.
    b->speedMove = 0.0f;
    // Its front (z - 2) goes past -(length + rangeHireBack) = -14.
    b->object().SetPosition(Vec3(5.0f, 0.0f, -12.0f + 0.1f));
    world.Frame(0.02f);
    EXPECT_TRUE(b->object().activeSelf());
    // The front is now at -14.1, just past the limit, where the position before left it at -13.9.
    b->object().SetPosition(Vec3(5.0f, 0.0f, -12.0f - 0.1f));
    world.Frame(0.02f);
    EXPECT_FALSE(b->object().activeSelf()) << "behind the hero";
}

TEST_F(ObstacleTest, TheHornSoundsAtMostOnceAndOnlyForAHeroCloseSideways) {
    MakeHero();
    engine::SceneObject* players = world.CreateObject("AudioSource");
    Modules.audioSource.push_back(players->AddComponent<engine::SoundPlayer>()->HandleAs<engine::SoundPlayer>());
    // A silent clip is enough, as the test recognises the horn by comparing clips and not by its
    // sound.
    const auto horn = engine::Sound::Silence("horn", 0.2f);
    struct Case {
        const char* name;
        float x;
        bool horn;
    };
    // The limit lies at 5 units to the side, so 4.9 and 5.1 test it closely from within and
    // without.
    for (const Case& c : {Case{"in the hero's lane", 0.0f, true}, Case{"4.9 aside", 4.9f, true}, Case{"5.1 aside", 5.1f, false},
                          Case{"two lanes over", 10.0f, false}}) {
        SCOPED_TRACE(c.name);
        Modules.audioSource.front()->Stop();
        BarrierController* b = Obstacle(80.0f, 4.0f, c.x);
        b->audioHorn = horn;
        b->distancePlay = 70.0f;
        engine::SceneObject* lights = world.CreateObject("Lights", &b->object());
        b->listLights = lights->handle();
        ASSERT_TRUE(Shown(*b));
        EXPECT_FALSE(lights->activeSelf()) << "lights off until the horn";
        int horns = 0;
        // Moves the obstacle from 80 to 42 in steps of 2, through the horn's distance of 70 and
        // well beyond, so a second horn would have time to sound.
        for (float z = 80.0f; z > 40.0f; z -= 2.0f) {
            b->object().SetPosition(Vec3(c.x, 0.0f, z));
            world.Frame(0.02f);
            if (Modules.audioSource.front()->isPlaying() && Modules.audioSource.front()->clip == horn) {
                ++horns;
                // Stopping the player after counting keeps one horn from being counted in the next
                // frame too, so any further count would be a new horn.
                Modules.audioSource.front()->Stop();
            }
        }
        EXPECT_EQ(horns, c.horn ? 1 : 0);
        EXPECT_EQ(lights->activeSelf(), c.horn);
        // Switched off so that it takes no part in the frames of the next case.
        b->object().SetActive(false);
    }
}

}  // namespace
}  // namespace zelvaro
