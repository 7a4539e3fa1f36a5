/*
 * Checks that a collider follows its object's transform, parents, layer and settings, both in the
 * simulation and in queries. The parameterised tests build a small scene, step it in frames of
 * 0.02 s and then read positions, the hooks recorded by HookLog, and ray or sphere queries. Some
 * change a child collider while its body is live, others change a size, a trigger flag or a
 * parent. The last test reads bounds from transforms alone, with no physics world, so it runs once
 * instead of once per broadphase.
 */
#include "engine/physics/collider.h"

#include <gtest/gtest.h>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_fixture.h"
#include "engine/physics/sphere_collider.h"

using namespace engine;
using engine::testing::HookLog;
using engine::testing::PhysicsTest;

namespace {

using PhysicsCollider = PhysicsTest;

// At 4 units/s for 75 frames the hero covers 6 units if nothing stops it. Upright, its box reaches
// y 1.0 and meets the bar, whose underside is at 0.7; rolled, it reaches only 0.5 and slides
// below. Gravity is off and there is no floor, so the child's shape alone decides the outcome.
TEST_P(PhysicsCollider, RollingTheChildBoxChangesWhatTheBodyHits) {
    struct Case {
        bool rolled;
        bool hitsBar;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.rolled);
        World w;
        PhysicsWorld p(w, Settings());
        SceneObject* bar = w.CreateObject("Bar");  // spans y 0.7..1.3 ahead of the hero
        bar->SetPosition(Vec3(0, 1.0f, 3));
        bar->AddComponent<BoxCollider>(Vec3(4, 0.6f, 0.5f));
        SceneObject* hero = w.CreateObject("Hero");
        auto* body = hero->AddComponent<RigidBody>();
        body->SetUseGravity(false);
        body->SetFreezeRotation(true);
        SceneObject* shape = w.CreateObject("Collider", hero);
        shape->SetLocalPosition(Vec3(0, 0.5f, 0));
        auto* box = shape->AddComponent<BoxCollider>();
        auto* log = hero->AddComponent<HookLog>();
        // One frame at full size comes first, so the roll alters a collider that has already been
        // simulated.
        w.Frame(0.02f);
        if (c.rolled) {  // half height, feet kept on the ground
            shape->SetLocalScale(Vec3(1, 0.5f, 1));
            shape->SetLocalPosition(Vec3(0, 0.25f, 0));
        }
        EXPECT_NEAR(box->bounds().max.y, c.rolled ? 0.5f : 1.0f, 1e-5f);
        // The ray ends at z = 1, short of the bar's front face at 2.75, so only the hero's own box
        // can answer. No frame has run since the roll: the query itself must see the new scale.
        EXPECT_EQ(p.Raycast(Vec3(0, 0.6f, -5), Vec3(0, 0, 1), 6.0f).has_value(), !c.rolled);
        EXPECT_EQ(p.OverlapSphere(Vec3(0, 0.8f, 0), 0.1f).size(), c.rolled ? 0u : 1u);
        body->SetVelocity(Vec3(0, 0, 4));
        for (int i = 0; i < 75; ++i) w.Frame(0.02f);
        EXPECT_EQ(log->BeginsWith(bar), c.hitsBar ? 1 : 0);
        if (c.hitsBar) {
            // The bar's front at 2.75 less half the box's depth, 0.5, stops the hero near z =
            // 2.25.
            EXPECT_LT(hero->position().z, 2.3f) << "stopped by the bar";
            ASSERT_FALSE(log->begins.empty());
            EXPECT_EQ(log->begins[0].thisCollider, box);
            // The normal points from the other side towards this one, here from the bar back to
            // the hero, hence -z.
            EXPECT_NEAR(log->begins[0].contacts.back().normal.z, -1.0f, 0.05f);
        } else {
            EXPECT_GT(hero->position().z, 5.0f) << "passed under it";
        }
    }
}

// Both poses keep the box's bottom on the floor: 0.5 - 0.5 and 0.25 - 0.25 are both 0. The shape
// changes size six times in the loop, yet the pair must survive, with no end and no second begin.
TEST_P(PhysicsCollider, RollingOnTheFloorKeepsTheFloorContact) {
    SceneObject* floor = StaticBox("Floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));  // top at 0
    SceneObject* hero = world.CreateObject("Hero");
    hero->AddComponent<RigidBody>()->SetFreezeRotation(true);
    SceneObject* shape = world.CreateObject("Collider", hero);
    shape->SetLocalPosition(Vec3(0, 0.5f, 0));
    shape->AddComponent<BoxCollider>();
    auto* log = hero->AddComponent<HookLog>();
    Steps(10);
    ASSERT_EQ(log->BeginsWith(floor), 1);
    for (int roll = 0; roll < 3; ++roll) {
        shape->SetLocalScale(Vec3(1, 0.5f, 1));
        shape->SetLocalPosition(Vec3(0, 0.25f, 0));
        Steps(15);
        shape->SetLocalScale(Vec3(1));
        shape->SetLocalPosition(Vec3(0, 0.5f, 0));
        Steps(15);
    }
    EXPECT_EQ(log->BeginsWith(floor), 1) << "a rebuilt shape is still the same touch";
    EXPECT_EQ(log->EndsWith(floor), 0);
    EXPECT_NEAR(hero->position().y, 0.0f, 0.02f);
}

TEST_P(PhysicsCollider, EachChildOfABodyKeepsItsOwnLayer) {
    // A body whose lower child is on a layer that ignores the floor: the upper child lands.
    physics.SetLayerCollision(10, 8, false);
    SceneObject* floor = StaticBox("Floor", Vec3(0), Vec3(10, 1, 10));
    floor->SetLayer(8);
    SceneObject* body = world.CreateObject("Body");
    // The body is placed before its children because StaticBox sets world positions; moving the
    // body afterwards would carry them along.
    body->SetPosition(Vec3(0, 4, 0));
    body->AddComponent<RigidBody>()->SetFreezeRotation(true);
    SceneObject* ghost = StaticBox("Ghost", Vec3(0, 3, 0), Vec3(1), body);  // 1 below the body
    ghost->SetLayer(10);
    StaticBox("Solid", Vec3(0, 5, 0), Vec3(1), body);                       // 1 above
    Steps(100);
    // The floor's top is at 0.5 and the solid child's bottom is 0.5 above the body's origin, so
    // the body comes to rest at 0. The ghost, centred 1 lower, has then sunk through the floor.
    EXPECT_NEAR(body->position().y, 0.5f - 0.5f, 0.03f) << "the solid child rests on the floor top";
    // The mask holds only layer 10, so the ray passes the solid child and the floor above the
    // ghost.
    const auto below = physics.Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 20.0f, Layers::Bit(10));
    ASSERT_TRUE(below);
    EXPECT_EQ(below->object, ghost) << "queries see each child with its own layer";
}

TEST_P(PhysicsCollider, SettingsTakeEffectAtTheNextStep) {
    SceneObject* floor = StaticBox("Floor", Vec3(0), Vec3(10, 1, 10));
    auto* floorBox = floor->GetComponent<BoxCollider>();
    SceneObject* box = DynamicBox("Box", Vec3(0, 1.0f, 0));
    auto* log = box->AddComponent<HookLog>();
    Steps(5);
    floorBox->SetSize(Vec3(10, 3, 10));  // top now at 1.5
    // No step has run since the resize, yet the ray already meets the new top: 3 / 2 = 1.5. The
    // box itself is moved only by the steps that follow.
    EXPECT_NEAR(physics.Raycast(Vec3(3, 5, 3), Vec3(0, -1, 0))->point.y, 1.5f, 1e-5f);
    Steps(30);
    EXPECT_NEAR(box->position().y, 2.0f, 0.05f) << "pushed up by the grown floor";

    floorBox->SetTrigger(true);
    Steps(40);
    EXPECT_LT(box->position().y, 0.0f) << "a trigger does not hold it";
    EXPECT_EQ(log->triggers.size(), 1u);
    // Still the one begin from the start: neither the resize nor the change to a trigger starts
    // another contact.
    EXPECT_EQ(log->BeginsWith(floor), 1);
}

TEST_P(PhysicsCollider, MovedUnderABodyItJoinsIt) {
    SceneObject* hero = DynamicBox("Hero", Vec3(0, 10, 0));
    SceneObject* cargo = world.CreateObject("Cargo");
    cargo->SetPosition(Vec3(5, 10, 0));
    auto* sphere = cargo->AddComponent<SphereCollider>(0.5f);
    Steps(1);
    EXPECT_EQ(sphere->attachedRigidBody(), nullptr);
    // Passing true keeps the cargo's world position, so it stays near y = 10 and the check below
    // 9.9 measures falling only.
    cargo->SetParent(hero, true);
    Steps(10);
    EXPECT_EQ(sphere->attachedRigidBody(), hero->GetComponent<RigidBody>());
    EXPECT_EQ(hero->GetComponent<RigidBody>()->colliders().size(), 2u);
    EXPECT_LT(cargo->position().y, 9.9f) << "it falls with the body";
    cargo->SetParent(nullptr, true);
    Steps(1);
    EXPECT_EQ(sphere->attachedRigidBody(), nullptr);
    EXPECT_EQ(hero->GetComponent<RigidBody>()->colliders().size(), 1u);
}

// Bounds are world-space boxes around the scaled and turned shape, recomputed on each call from
// the current transforms.
TEST(PhysicsColliderBounds, FollowScaleRotationAndAxis) {
    World world;
    SceneObject* parent = world.CreateObject("Parent");
    parent->SetLocalScale(Vec3(2, 1, 1));
    SceneObject* o = world.CreateObject("Child", parent);
    o->SetLocalPosition(Vec3(1, 0, 0));  // world x 2
    auto* box = o->AddComponent<BoxCollider>(Vec3(1, 2, 4), Vec3(0, 1, 0));
    Bounds b = box->bounds();
    EXPECT_NEAR(b.center().x, 2.0f, 1e-5f);
    EXPECT_NEAR(b.center().y, 1.0f, 1e-5f);
    EXPECT_NEAR(b.size().x, 2.0f, 1e-5f) << "scaled by the parent";
    EXPECT_NEAR(b.size().z, 4.0f, 1e-5f);
    o->SetLocalEulerAngles(Vec3(0, 90, 0));  // turned within the stretched parent
    b = box->bounds();
    // The child turns first and the parent stretches the result: the box's z length 4 now lies
    // along the parent's x and doubles to 8, while its x length 1 lies along the unscaled z.
    EXPECT_NEAR(b.size().x, 2.0f * 4.0f, 1e-4f);
    EXPECT_NEAR(b.size().z, 1.0f, 1e-4f);
    auto* capsule = o->AddComponent<CapsuleCollider>(0.5f, 3.0f, 2);
    o->SetLocalEulerAngles(Vec3(0));
    EXPECT_NEAR(capsule->bounds().size().z, 3.0f, 1e-5f);
    // The capsule lies along z, so x and y are its cross axes, with scales 2 and 1. The larger one
    // applies: radius 0.5 * 2 = 1, so 2 across.
    EXPECT_NEAR(capsule->bounds().size().x, 2.0f, 1e-5f) << "radius follows the larger cross scale";
}

ZV_PHYSICS_SUITE(PhysicsCollider);

}  // namespace
