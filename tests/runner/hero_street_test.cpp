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
#include "runner/barrier_information.h"
#include "runner/hero_controller.h"
#include "state/game_layers.h"
#include "track/create_pool_terrains.h"
#include "track/piece_content.h"
#include "track/terrain_information.h"
#include "state/game_random.h"
#include "state/profile.h"
#include "state/run_events.h"
#include "support/main_scene_fixture.h"

namespace zelvaro {
namespace {

using engine::Vec3;

class HeroStreetTest : public testing::MainSceneTest {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        SkipGuide();
        Build();
        CaptureEvents();
    }
    void PlayToRun() { MainSceneTest::PlayToRun(20); }  // on his feet on the street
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
        Profile.wallet.hoverboards = 1;
        Hero()->UseSkisItem();
        ASSERT_TRUE(Modules.powerUps.On(PowerUp::hoverboard));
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
        Modules.powerUps.Set(PowerUp::hoverboard, false);
    }
}

// From an outer lane the outward swipe heads off the road; the street's side turns it into a side
// hit: a stumble and the bounce back to the outer lane, on the ground and at a jump's top alike.
TEST_F(HeroStreetTest, TheStreetsSidesBounceAnOutwardSwipeBack) {
    PlayToRun();
    for (const bool jump : {false, true}) {
        for (float side : {1.0f, -1.0f}) {
            SCOPED_TRACE(std::string(side > 0.0f ? "right" : "left") + (jump ? " at a jump's top" : " on the ground"));
            Recover();
            const auto move = [&] { side > 0.0f ? Hero()->MoveRight(true) : Hero()->MoveLeft(true); };
            move();
            ASSERT_TRUE(FramesUntil([&] { return Hero()->doneMoveLeftRight; }, 1.0f));
            ASSERT_EQ(Hero()->numberLaneOld, static_cast<int>(side));
            if (jump) {
                Hero()->MoveUp(true);
                ASSERT_TRUE(FramesUntil([&] { return Hero()->checkFalling || Hero()->countTimeFallNormal > 0.0f; }, 2.0f));
            }
            move();
            FramesUntil([&] { return !First("bounce_back").empty() || Modules.statusGame != StatusGame::play; }, 1.0f);
            FramesUntil([&] { return Hero()->doneBackHero && !Hero()->checkFalling; }, 3.0f);
            EXPECT_EQ(First("hero_left_world"), "");
            EXPECT_EQ(First("contact"), std::string("contact kind=") + (side > 0.0f ? "right" : "left") + " lane=" + std::to_string(static_cast<int>(side)));
            EXPECT_NE(First("stumble"), "");
            EXPECT_EQ(Modules.statusGame, StatusGame::play);
            EXPECT_NEAR(Hero()->object().position().x, side * 5.0f, 1e-3f) << "back in the outer lane";
        }
    }
}

// Every piece of every scene, the sky road's too, has its sides: walls along both edges of the
// road for the whole piece, higher than any jump, that no clearing sweep takes away.
TEST_F(HeroStreetTest, EveryPieceOfEverySceneHasItsSides) {
    auto* pool = Modules.poolTerrains ? Modules.poolTerrains->GetComponent<CreatePoolTerrains>() : nullptr;
    ASSERT_TRUE(pool);
    scene->pools.Finish(world, kFrame);
    ASSERT_EQ(pool->listUseTerrain.size(), 4u);
    int pieces = 0;
    for (const ListUseTerrain& list : pool->listUseTerrain) {
        for (const auto& handle : list.listTerrain) {
            engine::SceneObject* piece = handle.get();
            ASSERT_TRUE(piece);
            const float length = piece->GetComponent<TerrainInformation>()->lengthTerrain;
            SCOPED_TRACE(piece->name());
            int left = 0, right = 0;
            for (const BarrierInformation* bar : piece->GetComponentsInChildren<BarrierInformation>(true)) {
                if (!bar->isWallLeft && !bar->isWallRight) continue;
                const auto* box = bar->object().GetComponent<engine::BoxCollider>();
                ASSERT_TRUE(box);
                EXPECT_TRUE(bar->neverDestroy);
                EXPECT_EQ(bar->object().layer(), GameLayers::kBarrier);
                EXPECT_FLOAT_EQ(box->size().z, length);
                EXPECT_GE(box->center().y + 0.5f * box->size().y, 20.0f);
                const float inner = bar->object().localPosition().x + (bar->isWallLeft ? 0.5f : -0.5f) * box->size().x;
                EXPECT_NEAR(inner, bar->isWallLeft ? -7.5f : 7.5f, 1e-3f) << "at the road's edge";
                ++(bar->isWallLeft ? left : right);
            }
            EXPECT_EQ(left, 1);
            EXPECT_EQ(right, 1);
            ++pieces;
        }
    }
    EXPECT_EQ(pieces, 52);
}

// A continue restarts the hero on the street: should he have dropped out of it while the save-me
// box waited, the paid continue must not end at once by his being out of the world.
TEST_F(HeroStreetTest, APaidContinueNeverEndsInItsFirstFrames) {
    PlayToRun();
    Recover();
    Hero()->ColliderWithBarrier(TypeFalling::front);
    ASSERT_EQ(Modules.statusGame, StatusGame::over);
    Hero()->object().SetPosition(Vec3(8.0f, -60.0f, 0.0f));  // fallen through while the box waited
    Frames(1);
    Profile.wallet.keys = 5;
    ASSERT_TRUE(Modules.HandleReborn());
    EXPECT_EQ(Profile.wallet.keys, 4);
    Frames(60);
    EXPECT_EQ(First("hero_left_world"), "");
    EXPECT_EQ(Modules.statusGame, StatusGame::play);
    EXPECT_NEAR(Hero()->object().position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(Hero()->object().position().y, 0.0f, 0.3f) << "on the street";
}

// The sides run on from piece to piece: where one piece's wall gives way to the next while the
// hero bounces back from it, the next stretch is no second hit (which would be fatal).
TEST_F(HeroStreetTest, TheSidesRunOnFromPieceToPieceWithoutASecondHit) {
    PlayToRun();
    // The far end of the piece the hero stands on: where the next piece's walls begin.
    const auto seam = [&] {
        float best = 1e9f;
        for (TerrainInformation* piece : world.FindComponents<TerrainInformation>()) {
            if (!piece->object().activeInHierarchy()) continue;
            const float end = piece->object().position().z + 0.5f * piece->lengthTerrain;
            if (end > 0.0f) best = std::min(best, end);
        }
        return best;
    };
    int seamsMet = 0;
    for (float ahead = 2.0f; ahead <= 8.0f; ahead += 0.25f) {
        SCOPED_TRACE("the seam " + std::to_string(ahead) + " ahead at the swipe");
        Recover();
        Hero()->MoveRight(true);
        ASSERT_TRUE(FramesUntil([&] { return Hero()->doneMoveLeftRight; }, 1.0f));
        // Only the street's sides: nothing else in the way.
        for (PieceContent* c : world.FindComponents<PieceContent>()) {
            if (c->contentKind() == PieceContent::Kind::obstacle) c->object().SetActive(false);
        }
        Modules.speedGame = Modules.maxSpeedGame;
        ASSERT_TRUE(FramesUntil([&] { return seam() > ahead + 1.0f; }, 2.0f));
        ASSERT_TRUE(FramesUntil([&] { return seam() <= ahead; }, 2.0f));
        events.clear();
        const float before = seam();
        Hero()->MoveRight(true);
        ASSERT_TRUE(FramesUntil([&] { return !First("bounce_back").empty(); }, 1.0f));
        ASSERT_TRUE(FramesUntil([&] { return Hero()->doneBackHero; }, 1.0f));
        if (before > 0.0f && seam() > before) ++seamsMet;  // the next piece's walls came by
        EXPECT_EQ(First("crash"), "");
        EXPECT_EQ(Modules.statusGame, StatusGame::play);
        EXPECT_NEAR(Hero()->object().position().x, 5.0f, 1e-3f);
    }
    EXPECT_GT(seamsMet, 0);
}

}  // namespace
}  // namespace zelvaro
