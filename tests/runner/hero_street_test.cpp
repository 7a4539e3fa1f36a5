// The hero on the real street (the shipped track and the main scene): what meeting the street's
// obstacles and its sides sideways does, whichever way he moves, and the wall ride's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "content/cast.h"
#include "content/cast_hero.h"
#include "content/main_scene.h"
#include "engine/animation/animation_system.h"
#include "engine/input/input_system.h"
#include "engine/particles/particle_system_manager.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene_object.h"
#include "pages/page_hooks.h"
#include "pages/page_main_game.h"
#include "runner/hero_controller.h"
#include "state/game_random.h"
#include "state/run_events.h"
#include "state/save_fixture.h"

namespace zelvaro {
namespace {

using engine::Vec3;

class HeroStreetTest : public testing::SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        Modules.LoadDataSave();
        Modules.gameGuide = "NO";
        GameRandom::Seed(7);
        InstallPageHooks(Modules);
        static const TrackContent content = TrackContent::Load(std::string(ZELVARO_SOURCE_DIR) + "/data/track");
        MainScene::Options options;
        options.look = false;
        scene = MainScene::Build(world, SharedCast(), content, options);
        page = scene->page;
        Frames(2);
        RunEvents::sink = [this](std::string_view line) { events.emplace_back(line); };
    }
    void TearDown() override {
        RunEvents::sink = nullptr;
        SaveTest::TearDown();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    template <class F>
    bool FramesUntil(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            world.Frame(kFrame);
        }
        return done();
    }
    HeroController* Hero() const { return PageMainGame::Hero(); }
    void PlayToRun() {
        page->ButtonTapToPlay();
        ASSERT_TRUE(FramesUntil([] { return Modules.statusGame == StatusGame::play; }, 6.0f)) << "no run";
        Frames(20);  // on his feet on the street
    }
    /// A copy of the street's obstacle template `name`, standing still at `at`.
    engine::SceneObject* Place(const std::string& name, const Vec3& at) {
        engine::SceneObject* templates = world.Find("Templates", true);
        engine::SceneObject* t = templates ? templates->FindChild(name) : nullptr;
        if (!t) return nullptr;
        engine::SceneObject* o = world.Instantiate(*t, nullptr);
        o->SetPosition(at);
        o->SetActive(true);
        return o;
    }
    /// The length along the street of the template `name`'s collider.
    float Length(const std::string& name) const {
        engine::SceneObject* templates = world.Find("Templates", true);
        engine::SceneObject* t = templates ? templates->FindChild(name) : nullptr;
        const auto* box = t ? t->GetComponent<engine::BoxCollider>() : nullptr;
        return box ? box->size().z : 0.0f;
    }
    /// Back in the middle lane and running, whatever the last case did.
    void Recover() {
        Modules.statusGame = StatusGame::play;
        Modules.distanceEnemy = 2;
        Modules.speedGame = 0.0f;  // the street stands still while the cases run
        Hero()->ReStart();
        Hero()->SetRigibodyNormal();
        Hero()->object().SetPosition(Vec3(0.0f));
        Hero()->ClearAround(60.0f);
        Frames(30);
        events.clear();
    }
    /// The first event line starting with `prefix` ("" when none).
    std::string First(const std::string& prefix) const {
        for (const auto& e : events)
            if (e.rfind(prefix, 0) == 0) return e;
        return "";
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    engine::InputSystem input{world};
    engine::PhysicsWorld physics{world};
    engine::AnimationSystem animation{world};
    engine::ParticleSystemManager particles{world};
    std::optional<MainScene> scene;
    PageMainGame* page = nullptr;
    std::vector<std::string> events;
};

// Each obstacle of the street stands in the next lane, at five places along the hero's side, and
// the hero changes lane into it, to the right and to the left: the same meeting either way. A
// side hit makes him stumble and bounce back to his lane, never leaves him inside the obstacle.
TEST_F(HeroStreetTest, ASideHitMeansTheSameWhicheverWayTheHeroMoves) {
    enum class Then { bounceBack, crash, slowDown };
    struct Case {
        const char* name;
        float height;  // where the pieces place it
        const char* kind;  // the contact seen moving right; moving left, "right" reads "left"
        Then then;
    };
    const Case cases[] = {
        {"block", 0.0f, "right", Then::bounceBack},       {"train", 0.0f, "right", Then::bounceBack},
        {"train_moving", 0.0f, "right", Then::bounceBack}, {"ramp", 0.0f, "right", Then::bounceBack},
        {"barrier_low", 0.0f, "right", Then::bounceBack},  {"wall", 0.0f, "front", Then::crash},
        {"barrier_high", 1.6f, "front", Then::crash},      {"cone", 0.0f, "slower", Then::slowDown},
        {"bin", 0.0f, "slower", Then::slowDown},
    };
    PlayToRun();
    for (const Case& c : cases) {
        for (float side : {1.0f, -1.0f}) {
            for (float along : {-0.8f, -0.4f, 0.0f, 0.4f, 0.8f}) {
                const float dz = along * (0.5f * Length(c.name) + 0.4f);
                std::string kind = c.kind;
                if (side < 0.0f && kind == "right") kind = "left";
                SCOPED_TRACE(std::string(c.name) + (side > 0.0f ? " moving right" : " moving left") + " at dz " + std::to_string(dz));
                Recover();
                engine::SceneObject* o = Place(c.name, Vec3(side * 5.0f, c.height, dz));
                ASSERT_NE(o, nullptr);
                Frames(1);
                if (side > 0.0f) {
                    Hero()->MoveRight(true);
                } else {
                    Hero()->MoveLeft(true);
                }
                FramesUntil([&] { return !First("contact").empty(); }, 0.6f);
                EXPECT_EQ(First("contact"), "contact kind=" + kind + " lane=0");
                Frames(30);
                switch (c.then) {
                case Then::bounceBack:
                    EXPECT_NE(First("stumble"), "");
                    EXPECT_EQ(Modules.statusGame, StatusGame::play);
                    EXPECT_NEAR(Hero()->object().position().x, 0.0f, 1e-3f) << "back in his lane";
                    break;
                case Then::crash: EXPECT_EQ(First("crash kind=front"), "crash kind=front lane=0"); break;
                case Then::slowDown:
                    EXPECT_NE(First("stumble"), "");
                    EXPECT_EQ(First("bounce_back"), "");
                    break;
                }
                world.Destroy(o);
                Frames(1);
            }
        }
    }
}

// On the hoverboard a ramp's side is ridden up; where the ride ends (at its top, or cut short by
// a roll) the hero bounces back to his lane, and what stands around him then is what he must not
// be pushed into: the list is made afresh, not left from an earlier stumble.
TEST_F(HeroStreetTest, AWallRideEndsWithTheObstaclesAroundCollectedAgain) {
    PlayToRun();
    for (const bool roll : {false, true}) {
        SCOPED_TRACE(roll ? "rolled out of the ride" : "to the ride's top");
        Recover();
        // A stumble first, beside a hoarding that is gone by the time of the ride.
        engine::SceneObject* block = Place("block", Vec3(-5.0f, 0.0f, 0.0f));
        Frames(1);
        Hero()->MoveLeft(true);
        ASSERT_TRUE(FramesUntil([&] { return !First("stumble").empty() && Hero()->doneBackHero; }, 2.0f));
        world.Destroy(block);
        Recover();
        ASSERT_FALSE(Hero()->listCollCheck.empty()) << "the stumble collected the hoarding";
        Modules.totalSkis = 1;
        Hero()->UseSkisItem();
        ASSERT_TRUE(Modules.useSkis);
        Frames(40);
        engine::SceneObject* ramp = Place("ramp", Vec3(5.0f, 0.0f, 0.0f));
        engine::SceneObject* behind = Place("block", Vec3(0.0f, 0.0f, -10.0f));
        Frames(1);
        Hero()->MoveRight(true);
        ASSERT_TRUE(FramesUntil([&] { return Hero()->handleJumpSkisWall != 0; }, 0.6f)) << "no wall ride";
        if (roll) Hero()->MoveDown(true);
        ASSERT_TRUE(FramesUntil([&] { return Hero()->handleJumpSkisWall == 0; }, 3.0f));
        std::vector<engine::SceneObject*> collected;
        for (const auto& h : Hero()->listCollCheck) collected.push_back(h.get());
        EXPECT_EQ(std::count(collected.begin(), collected.end(), nullptr), 0) << "nothing left from the stumble";
        EXPECT_EQ(std::count(collected.begin(), collected.end(), behind), 1);
        if (!roll) {
            EXPECT_EQ(std::count(collected.begin(), collected.end(), ramp), 1) << "he is above the ramp";
        }
        FramesUntil([&] { return Hero()->doneBackHero; }, 1.0f);
        EXPECT_EQ(First("hoverboard_crash"), "") << "the way back pushes him into nothing";
        EXPECT_NEAR(Hero()->object().position().x, 0.0f, 1e-3f);
        world.Destroy(ramp);
        world.Destroy(behind);
        Frames(1);
        Modules.useSkis = false;
    }
}

}  // namespace
}  // namespace zelvaro
