#pragma once
// A world with the systems a run needs (input, physics, animation), a fresh global record and
// the game's layers; helpers to build the hero on a flat road and to step frames.
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/animation_system.h"
#include "engine/input/input_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/world.h"
#include "pages/run_scene.h"
#include "runner/hero_controller.h"
#include "state/game_context.h"
#include "state/game_layers.h"
#include "state/game_random.h"
#include "state/modules.h"
#include "state/profile.h"
#include "state/run_events.h"

namespace zelvaro::testing {

class RunTest : public ::testing::Test {
protected:
    RunTest() {
        Modules = GameModules{};
        Profile = PlayerProfile{};
        Profile.progress.guide = "NO";
        GameLayers::Define();
        GameRandom::Seed(1234);
        GameContext::world = &world;
    }
    ~RunTest() override {
        RunEvents::sink = nullptr;
        GameContext::world = nullptr;
        Modules = GameModules{};
        Profile = PlayerProfile{};
    }

    /// A wide flat road (its top at y = 0) and the run's hero standing on it, in play.
    HeroController& MakeHero() {
        engine::SceneObject* road = world.CreateObject("Road");
        road->SetLayer(GameLayers::kTerrain);
        road->AddComponent<engine::BoxCollider>(engine::Vec3(40.0f, 1.0f, 400.0f), engine::Vec3(0.0f, -0.5f, 0.0f));
        heroObject = RunScene::BuildHero(world);
        hero = heroObject->GetComponent<HeroController>();
        Modules.mainCharacter = heroObject->handle();
        Modules.statusGame = StatusGame::play;
        world.Frame(kFrame);  // starts the components
        hero->ReStart();
        Frames(30);  // settles on the road
        return *hero;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    /// Frames until `done` holds, at most `limit`; false when it never did.
    template <class F>
    bool FramesUntil(F done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            world.Frame(kFrame);
        }
        return done();
    }
    float X() const { return heroObject->position().x; }
    float Y() const { return heroObject->position().y; }

    static constexpr float kFrame = 1.0f / 60.0f;
    engine::World world;
    engine::InputSystem input{world};
    engine::PhysicsWorld physics{world};
    engine::AnimationSystem animation{world};
    engine::SceneObject* heroObject = nullptr;
    HeroController* hero = nullptr;
};

}  // namespace zelvaro::testing
