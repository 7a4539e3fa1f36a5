// A physics step in the steady state allocates nothing: contacts resting, triggers overlapping,
// the track moving and a pool recycling a piece (colliders and a body) every step. A program of its own, because it
// counts every allocation of the process.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/world.h"

#include "../../bench/support/alloc_counter.h"

using namespace engine;

namespace {

struct Listener : Component {
    int heard = 0;
    void OnContactBegin(const Collision&) override { ++heard; }
    void OnContactEnd(const Collision&) override { ++heard; }
    void OnTriggerEnter(Collider&) override { ++heard; }
    void OnTriggerExit(Collider&) override { ++heard; }
};

SceneObject* Piece(World& world, float z) {
    SceneObject* piece = world.CreateObject("Piece");
    piece->SetPosition(Vec3(0, 0, z));
    SceneObject* floor = world.CreateObject("Floor", piece);
    floor->SetLocalPosition(Vec3(0, -0.5f, 0));
    floor->AddComponent<BoxCollider>(Vec3(6, 1, 10));
    SceneObject* train = world.CreateObject("Train", piece);  // a moving obstacle: a body of its own
    train->SetLocalPosition(Vec3(0, 1, 3));
    train->AddComponent<RigidBody>()->SetKinematic(true);
    train->AddComponent<BoxCollider>(Vec3(1, 1, 2));
    for (int i = 0; i < 3; ++i) {
        SceneObject* coin = world.CreateObject("Coin", piece);
        coin->SetLocalPosition(Vec3(-2, 1, -3.0f + 3.0f * i));
        coin->AddComponent<SphereCollider>(0.5f)->SetTrigger(true);
    }
    return piece;
}

class PhysicsAllocations : public ::testing::TestWithParam<PhysicsWorld::Broadphase> {};

TEST_P(PhysicsAllocations, TheSteadyStateAllocatesNothing) {
    World world;
    PhysicsWorld::Settings settings;
    settings.broadphase = GetParam();
    settings.worldMin = Vec3(-500.0f);
    settings.worldMax = Vec3(500.0f);
    PhysicsWorld physics(world, settings);
    std::vector<SceneObject*> pieces;
    for (int i = 0; i < 12; ++i) pieces.push_back(Piece(world, 10.0f * i - 20.0f));
    SceneObject* spare = Piece(world, 0.0f);
    spare->SetActive(false);
    // A box resting on the floor of the piece under it, inside a trigger zone that stays put.
    SceneObject* box = world.CreateObject("Box");
    box->SetPosition(Vec3(2, 0.5f, 0));
    box->AddComponent<BoxCollider>(Vec3(1));
    auto* body = box->AddComponent<RigidBody>();
    body->SetFreezeRotation(true);
    auto* listener = box->AddComponent<Listener>();
    SceneObject* zone = world.CreateObject("Zone");
    zone->SetPosition(Vec3(2, 0.5f, 0));
    zone->AddComponent<BoxCollider>(Vec3(3))->SetTrigger(true);

    std::size_t next = 0;
    auto step = [&] {
        for (SceneObject* p : pieces) p->Translate(Vec3(0, 0, p->localPosition().z < -40.0f ? 120.0f : -0.05f));
        SceneObject*& out = pieces[6 + next++ % 6];  // ahead of the box: a pool recycles it
        spare->SetLocalPosition(out->localPosition());
        out->SetActive(false);
        spare->SetActive(true);
        std::swap(out, spare);
        body->SetVelocity(Vec3(0, body->velocity().y, 0));
        physics.PhysicsStep(0.02f);
    };
    for (int i = 0; i < 300; ++i) step();
    ASSERT_GE(physics.touchingPairCount(), 2u) << "resting on a floor and inside the zone";
    const int heardBefore = listener->heard;

    const std::size_t before = bench::Allocations();
    for (int i = 0; i < 200; ++i) step();
    const std::size_t made = bench::Allocations() - before;
    EXPECT_EQ(made, 0u) << "allocations in 200 steps";
    EXPECT_GT(listener->heard, heardBefore) << "the floors under the box change hands: events went out";
}

INSTANTIATE_TEST_SUITE_P(, PhysicsAllocations,
                         ::testing::Values(PhysicsWorld::Broadphase::dynamicTree, PhysicsWorld::Broadphase::sweepAndPrune));

}  // namespace
