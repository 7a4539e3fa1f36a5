// Pools switch pieces off and on all the time: that must cost no rebuilding, no lookups and no
// change in behaviour.
#include <gtest/gtest.h>

#include "engine/physics/sphere_collider.h"
#include "engine/physics/physics_fixture.h"

using namespace engine;
using engine::testing::HookLog;

namespace {

using PhysicsPool = engine::testing::PhysicsTest;

// A piece as the track builds it: a floor, an obstacle and a coin under one root.
SceneObject* Piece(World& world, const Vec3& at) {
    // Everything hangs off the root by local position, so moving, turning or switching the root
    // affects all three colliders. The floor's top is 0.5 above the root; the post stands on it at
    // x = 2 and the coin hovers at x = -2, leaving the middle free for rays and falling boxes. No
    // body is added, so the piece is static unless it is put under one.
    SceneObject* piece = world.CreateObject("Piece");
    piece->SetPosition(at);
    SceneObject* floor = world.CreateObject("Floor", piece);
    floor->AddComponent<BoxCollider>(Vec3(6, 1, 10));
    SceneObject* post = world.CreateObject("Post", piece);
    post->SetLocalPosition(Vec3(2, 1, 0));
    post->AddComponent<BoxCollider>(Vec3(1, 1, 1));
    SceneObject* coin = world.CreateObject("Coin", piece);
    coin->SetLocalPosition(Vec3(-2, 1, 0));
    coin->AddComponent<SphereCollider>(0.5f)->SetTrigger(true);
    return piece;
}

// Twenty rounds of off, move and on must leave the build counters where the first step put them. A
// rise would mean that reactivation makes Bullet objects again instead of reusing them.
TEST_P(PhysicsPool, SwitchedOffAndOnAPieceKeepsItsBulletObjectsAndWorksAsBefore) {
    SceneObject* piece = Piece(world, Vec3(0));
    Steps(1);
    // A copy, not a reference, so it keeps the values from before the loop.
    const PhysicsWorld::Counters built = physics.counters();
    EXPECT_EQ(built.shapesBuilt, 3u);
    EXPECT_EQ(built.objectsBuilt, 3u);
    for (int i = 0; i < 20; ++i) {
        piece->SetActive(false);
        // Read before any step: switching off takes the colliders out at once.
        EXPECT_EQ(physics.colliderCount(), 0u);
        EXPECT_FALSE(physics.Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0))) << "out of the world while off";
        Steps(1);
        // Moved while inactive, so the kept collision objects must pick up the new place when they
        // return. The last round leaves the piece at z = 19.
        piece->SetLocalPosition(Vec3(0, 0, static_cast<float>(i)));  // pools place it anew
        piece->SetActive(true);
        Steps(1);
    }
    EXPECT_EQ(physics.counters().shapesBuilt, built.shapesBuilt) << "no shape rebuilt";
    EXPECT_EQ(physics.counters().objectsBuilt, built.objectsBuilt) << "no collision object rebuilt";

    // Back where the last placing put it, and solid: a box lands on the floor's top.
    const auto hit = physics.Raycast(Vec3(0, 5, 19), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 0.5f, 1e-5f);
    SceneObject* box = DynamicBox("Box", Vec3(0, 2, 19));
    auto* log = box->AddComponent<HookLog>();
    Steps(50);
    // Floor top 0.5 plus half the box, 0.5.
    EXPECT_NEAR(box->position().y, 1.0f, 0.03f);
    EXPECT_EQ(log->BeginsWith(piece->FindChild("Floor")), 1);
}

// Covers two kinds of body through repeated switching: a kinematic train whose collider sits on a
// child, and a free box. Bodies, their colliders and their settings must all be the same
// afterwards.
TEST_P(PhysicsPool, PiecesWithBodiesKeepThemAndTheirSettings) {
    physics.SetGravity(Vec3(0, -10, 0));
    SceneObject* piece = Piece(world, Vec3(0));
    SceneObject* train = world.CreateObject("Train", piece);
    train->SetLocalPosition(Vec3(0, 1.5f, 0));
    train->AddComponent<RigidBody>()->SetKinematic(true);
    SceneObject* car = world.CreateObject("Car", train);
    car->AddComponent<BoxCollider>(Vec3(2, 2, 6));
    SceneObject* rolling = DynamicBox("Rolling", Vec3(20, 0.5f, 0));
    auto* rollingBody = rolling->GetComponent<RigidBody>();
    // The box floats at x = 20, beyond the floor's edge at x = 3. Without gravity or contact,
    // nothing but its own velocity moves it later.
    rollingBody->SetUseGravity(false);
    Steps(1);
    const PhysicsWorld::Counters built = physics.counters();
    for (int i = 0; i < 10; ++i) {
        piece->SetActive(false);
        rolling->SetActive(false);
        Steps(1);
        EXPECT_EQ(physics.bodyCount(), 0u);
        piece->SetActive(true);
        rolling->SetActive(true);
        Steps(1);
    }
    EXPECT_EQ(physics.counters().objectsBuilt, built.objectsBuilt) << "bodies and objects kept";
    EXPECT_EQ(physics.counters().shapesBuilt, built.shapesBuilt);
    auto* trainBody = train->GetComponent<RigidBody>();
    EXPECT_TRUE(trainBody->isKinematic());
    // The car's collider has to find the train's body again after each round, although both were
    // switched through the root.
    ASSERT_EQ(trainBody->colliders().size(), 1u) << "the car is the train's again";

    // Settings made while switched off hold when it comes back.
    rolling->SetActive(false);
    rollingBody->SetVelocity(Vec3(0, 0, 3));
    rolling->SetActive(true);
    Steps(50);  // one second
    // 50 steps of 0.02 s at 3 units/s give 3 units, so the velocity set while inactive was kept
    // and acted from the first step.
    EXPECT_NEAR(rolling->position().z, 3.0f, 0.05f);
    EXPECT_NEAR(rollingBody->velocity().z, 3.0f, 1e-3f);

    // A box dropped on the train stands on the car's roof (top at 1.5 + 1).
    SceneObject* box = DynamicBox("Box", Vec3(0, 4, 0));
    Steps(60);
    // Roof at 2.5 plus half the box, 0.5. The drop is 1 unit, about 0.45 s at gravity 10, well
    // inside the 60 steps.
    EXPECT_NEAR(box->position().y, 3.0f, 0.03f);
}

// The cases run in order on one piece and their changes add up. Only a change of the shape's
// effective size, by SetSize or by scale, may build a new shape; place, rotation, centre and the
// trigger flag may not.
TEST_P(PhysicsPool, AShapeIsRebuiltOnlyWhenItsSizeChanges) {
    SceneObject* piece = Piece(world, Vec3(0));
    auto* post = piece->FindChild("Post")->GetComponent<BoxCollider>();
    Steps(1);
    const std::uint64_t before = physics.counters().shapesBuilt;
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*change)(SceneObject& piece, BoxCollider& post);
        std::uint64_t rebuilt;
    };
    const Case cases[] = {
        {"moved", [](SceneObject& p, BoxCollider&) { p.Translate(Vec3(0, 0, 3)); }, 0},
        {"turned", [](SceneObject& p, BoxCollider&) { p.SetLocalEulerAngles(Vec3(0, 30, 0)); }, 0},
        {"centre moved", [](SceneObject&, BoxCollider& b) { b.SetCenter(Vec3(0, 0.5f, 0)); }, 0},
        {"same size set again", [](SceneObject&, BoxCollider& b) { b.SetSize(b.size()); }, 0},
        {"trigger and back", [](SceneObject&, BoxCollider& b) { b.SetTrigger(true); b.SetTrigger(false); }, 0},
        {"resized", [](SceneObject&, BoxCollider& b) { b.SetSize(Vec3(1, 2, 1)); }, 1},
        {"stretched by its parent", [](SceneObject& p, BoxCollider&) { p.SetLocalScale(Vec3(1, 2, 1)); }, 3},
    };
    // Running total: five cases add 0, the resize adds 1 and the stretch adds 3, one for each
    // collider under the root, so it ends at before + 4.
    std::uint64_t expected = before;
    for (const Case& c : cases) {
        c.change(*piece, *post);
        Steps(1);
        expected += c.rebuilt;
        EXPECT_EQ(physics.counters().shapesBuilt, expected) << c.what;
    }
    const auto hit = physics.Raycast(post->object().position() + Vec3(0, 5, 0), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, post);
    // The stretch puts the post's object at y = 2, its box centre 0.5 * 2 = 1 higher, and makes
    // the box 2 * 2 = 4 tall, so it spans 1 to 5. The ray starts at 7, above it.
    EXPECT_NEAR(hit->point.y, post->bounds().max.y, 1e-4f) << "the resized, stretched post";
}

// Looking for the body a collider belongs to is counted in ownerSearches. The count must stand
// still while the track moves, rise when a piece changes parent, and stay small when a body is
// toggled.
TEST_P(PhysicsPool, MovingCollidersKeepTheirBodyUntilTheParentChainChanges) {
    SceneObject* track = world.CreateObject("Track");
    for (int i = 0; i < 10; ++i) Piece(world, Vec3(0, 0, 12.0f * i))->SetParent(track);
    SceneObject* hero = DynamicBox("Hero", Vec3(20, 10, 0));
    hero->GetComponent<RigidBody>()->SetUseGravity(false);
    Steps(1);
    const std::uint64_t searches = physics.counters().ownerSearches;
    for (int i = 0; i < 20; ++i) {
        track->Translate(Vec3(0, 0, -0.5f));
        Steps(1);
    }
    EXPECT_EQ(physics.counters().ownerSearches, searches) << "moving is not re-parenting";

    // A whole piece goes under the hero: its colliders now belong to the hero's body, though
    // only their grandparent moved.
    SceneObject* piece = track->child(0);
    piece->SetParent(hero, true);
    Steps(1);
    EXPECT_GT(physics.counters().ownerSearches, searches);
    auto* body = hero->GetComponent<RigidBody>();
    EXPECT_EQ(piece->FindChild("Floor")->GetComponent<Collider>()->attachedRigidBody(), body);
    EXPECT_EQ(piece->FindChild("Coin")->GetComponent<Collider>()->attachedRigidBody(), body);
    // The coin is attached to the body as well, but as a trigger it is not counted among
    // colliders().
    EXPECT_EQ(body->colliders().size(), 3u) << "the hero's box, the floor and the post";
    // The first piece has left the track, so child(0) is now the next one, which must still have
    // no body.
    EXPECT_EQ(track->child(0)->FindChild("Floor")->GetComponent<Collider>()->attachedRigidBody(), nullptr);

    // A body switched off and on: only the colliders under it look for their body again, not
    // the 27 on the track.
    const std::uint64_t beforeToggle = physics.counters().ownerSearches;
    body->SetEnabled(false);
    // Checked before a step: a disabled body lets go of its colliders immediately, while the
    // return is checked after one.
    EXPECT_EQ(piece->FindChild("Coin")->GetComponent<Collider>()->attachedRigidBody(), nullptr) << "at once";
    Steps(1);
    EXPECT_EQ(piece->FindChild("Floor")->GetComponent<Collider>()->attachedRigidBody(), nullptr);
    body->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(piece->FindChild("Floor")->GetComponent<Collider>()->attachedRigidBody(), body);
    EXPECT_EQ(piece->FindChild("Coin")->GetComponent<Collider>()->attachedRigidBody(), body);
    // Two switches times four colliders allow at most 8 searches. Searching for all 31 colliders
    // each time would give 62.
    EXPECT_LE(physics.counters().ownerSearches - beforeToggle, 2u * 4u) << "the hero's box and the piece's three";
}

ZV_PHYSICS_SUITE(PhysicsPool);

}  // namespace
