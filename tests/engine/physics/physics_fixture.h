/*
 * Gives the physics tests a scene to run in and a way to hear what happened. PhysicsTest owns a
 * World with a PhysicsWorld attached, its helpers add boxes, and Steps advances both by frames of
 * 0.02 s. Components added to those objects either record hooks (HookLog) or drive motion in
 * FixedUpdate. The macro at the end runs a suite once for each of two broadphases, and GetParam
 * carries that choice into Settings.
 */
#pragma once
// Small helpers shared by the physics tests: a world with physics, boxes, and a component that
// records the contact and trigger hooks it hears.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine::testing {

// Collisions are stored as copies and triggers as bare pointers, so a pointer to a collider
// destroyed later may be compared but not followed. The log belongs to its object and goes with
// it.
struct HookLog : Component {
    std::vector<Collision> begins;
    std::vector<Collision> ends;
    std::vector<Collider*> triggers;
    std::vector<Collider*> exits;
    void OnContactBegin(const Collision& c) override { begins.push_back(c); }
    void OnContactEnd(const Collision& c) override { ends.push_back(c); }
    void OnTriggerEnter(Collider& other) override { triggers.push_back(&other); }
    void OnTriggerExit(Collider& other) override { exits.push_back(&other); }
    // Compares object identity, not names; each match adds 1.
    int BeginsWith(const SceneObject* other) const {
        int n = 0;
        for (const auto& c : begins) n += c.other.get() == other;
        return n;
    }
    int EndsWith(const SceneObject* other) const {
        int n = 0;
        for (const auto& c : ends) n += c.other.get() == other;
        return n;
    }
};

/// Moves its object by a fixed offset every physics step, the way the track moves.
struct StepMover : Component {
    Vec3 perStep{0.0f};
    explicit StepMover(const Vec3& d) : perStep(d) {}
    void FixedUpdate() override { object().Translate(perStep); }
};

/// Holds a body's horizontal velocity every physics step (a runner pushing on).
struct HoldVelocity : Component {
    Vec3 horizontal{0.0f};
    explicit HoldVelocity(const Vec3& v) : horizontal(v) {}
    void FixedUpdate() override {
        auto* body = GetComponent<RigidBody>();
        const Vec3 v = body->velocity();
        // Keeps the current vertical speed, so gravity still acts and the body can fall while it
        // is pushed.
        body->SetVelocity(Vec3(horizontal.x, v.y, horizontal.z));
    }
};

/// Every physics test runs with each broadphase.
class PhysicsTest : public ::testing::TestWithParam<PhysicsWorld::Broadphase> {
protected:
    // Static, and reads GetParam, so it works only while a parameterised test is running. Tests
    // that build their own PhysicsWorld call it too.
    static PhysicsWorld::Settings Settings() {
        PhysicsWorld::Settings s;
        s.broadphase = GetParam();
        s.worldMin = Vec3(-500.0f);
        s.worldMax = Vec3(500.0f);
        s.maxObjects = 64;
        return s;
    }

    World world;
    // Declared after world, because it is built on that world and must be destroyed before it.
    PhysicsWorld physics{world, Settings()};

    // Position is in world space even under a parent. It is static only when no object above it
    // has a body; under one, the box becomes part of that body.
    SceneObject* StaticBox(const char* name, const Vec3& position, const Vec3& size, SceneObject* parent = nullptr) {
        SceneObject* o = world.CreateObject(name, parent);
        o->SetPosition(position);
        o->AddComponent<BoxCollider>(size);
        return o;
    }
    SceneObject* DynamicBox(const char* name, const Vec3& position, const Vec3& size = Vec3(1.0f)) {
        SceneObject* o = StaticBox(name, position, size);
        o->AddComponent<RigidBody>();
        return o;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Frame(0.02f);
    }
};

// GoogleTest needs a distinct, plain name for each parameter; this one ends the test's name.
inline std::string BroadphaseName(const ::testing::TestParamInfo<PhysicsWorld::Broadphase>& info) {
    return info.param == PhysicsWorld::Broadphase::dynamicTree ? "DynamicTree" : "SweepAndPrune";
}

// Use once per suite, at namespace scope, after its tests. Names are fully qualified, so it works
// from other namespaces.
#define ZV_PHYSICS_SUITE(Suite)                                                                          \
    INSTANTIATE_TEST_SUITE_P(, Suite,                                                                    \
                             ::testing::Values(::engine::PhysicsWorld::Broadphase::dynamicTree,           \
                                               ::engine::PhysicsWorld::Broadphase::sweepAndPrune),        \
                             ::engine::testing::BroadphaseName)

}  // namespace engine::testing
