/*
 * Tests the physics world from outside: contacts and triggers as heard by HookLog, objects joining
 * and leaving, and ray and sphere queries. Most tests place boxes through the fixture, run a
 * number of steps and compare positions, recorded hooks and the world's counts. Queries are also
 * made between steps, since they must see transforms and activity as they are at that moment. Four
 * suite names share one fixture and run with each broadphase; the setup test creates its own
 * physics world and runs once.
 */
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/physics_fixture.h"

using namespace engine;
using engine::testing::HookLog;
using engine::testing::HoldVelocity;
using engine::testing::PhysicsTest;
using engine::testing::StepMover;

namespace {

using PhysicsContact = PhysicsTest;
using PhysicsTrigger = PhysicsTest;
using PhysicsWorldLife = PhysicsTest;

// One landing is examined from both sides. Each side gets a single begin with the same points in
// the same order, but with the normal reversed and the points placed on the other object's
// surface.
TEST_P(PhysicsContact, FallingBoxBeginsOneContactWithPointsOnTheFloorTop) {
    SceneObject* floor = StaticBox("Floor", Vec3(0, 0, 0), Vec3(10, 1, 10));  // top at y = 0.5
    SceneObject* box = DynamicBox("Box", Vec3(0.3f, 3, -0.2f));
    auto* boxLog = box->AddComponent<HookLog>();
    auto* floorLog = floor->AddComponent<HookLog>();
    Steps(100);

    ASSERT_EQ(boxLog->begins.size(), 1u);
    ASSERT_EQ(floorLog->begins.size(), 1u);
    EXPECT_TRUE(boxLog->ends.empty());
    const Collision& hit = boxLog->begins[0];
    EXPECT_EQ(hit.other.get(), floor);
    EXPECT_EQ(hit.thisCollider, box->GetComponent<Collider>());
    EXPECT_EQ(hit.otherCollider, floor->GetComponent<Collider>());
    ASSERT_FALSE(hit.contacts.empty());
    for (const ContactPoint& p : hit.contacts) {
        EXPECT_NEAR(p.point.y, 0.5f, 1e-3f) << "on the floor's top";
        // The box is 1 wide and centred at x = 0.3, so its contact points lie within 0.5 of that,
        // plus a little slack.
        EXPECT_NEAR(p.point.x, 0.3f, 0.51f) << "under the box, in world space";
        EXPECT_NEAR(p.point.z, -0.2f, 0.51f);
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f) << "from the floor towards the box";
        EXPECT_LT(p.separation, 0.05f);
    }
    const Collision& seenByFloor = floorLog->begins[0];
    EXPECT_EQ(seenByFloor.other.get(), box);
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(seenByFloor.contacts.size(), hit.contacts.size());
    for (std::size_t i = 0; i < hit.contacts.size(); ++i) {
        const ContactPoint& p = seenByFloor.contacts[i];
        EXPECT_NEAR(p.normal.y, -1.0f, 1e-3f);
        // Separation is the gap from the floor's point up to the box's. With a separation of 0.01,
        // a floor point at 0.50 pairs with a box point at 0.51.
        EXPECT_NEAR(p.point.y, hit.contacts[i].point.y + hit.contacts[i].separation, 1e-4f)
            << "the same points in the same order, on the box's bottom";
        EXPECT_NEAR(p.point.x, hit.contacts[i].point.x, 1e-3f);
    }
    EXPECT_NEAR(box->position().y, 1.0f, 0.03f) << "resting on the top";
    EXPECT_EQ(physics.touchingPairCount(), 1u);
}

// The push starts only after the contact exists. HoldVelocity leaves the vertical speed alone, so
// the box drops once the floor is gone from under it.
TEST_P(PhysicsContact, SlidingOffTheEdgeEndsTheContactOnce) {
    SceneObject* floor = StaticBox("Floor", Vec3(0, 0, 0), Vec3(4, 1, 4));
    SceneObject* box = DynamicBox("Box", Vec3(0, 1.0f, 0));
    auto* log = box->AddComponent<HookLog>();
    Steps(10);
    ASSERT_EQ(log->BeginsWith(floor), 1);
    box->AddComponent<HoldVelocity>(Vec3(3, 0, 0));
    Steps(60);  // 1.2 s at 3 units/s: well past the edge at x = 2
    EXPECT_EQ(log->BeginsWith(floor), 1);
    ASSERT_EQ(log->EndsWith(floor), 1);
    // An end carries no points, since nothing touches any more; code reading contacts in an end
    // hook must expect an empty list.
    EXPECT_TRUE(log->ends[0].contacts.empty());
    EXPECT_LT(box->position().y, 0.5f) << "it fell once off the edge";
    EXPECT_EQ(physics.touchingPairCount(), 0u);
}

// The floor is moved by its transform and has no body. The box must neither lose contact nor be
// dragged along, and passing from one piece to the next must give one end for A and one begin for
// B.
TEST_P(PhysicsContact, FloorMovedEveryStepKeepsTheContactAndHandsOver) {
    // Two pieces end to end moving towards -z; the box stays at z = 0 on top of them.
    SceneObject* track = world.CreateObject("Track");
    SceneObject* a = StaticBox("A", Vec3(0, 0, 0), Vec3(4, 1, 20), track);   // z -10..10
    SceneObject* b = StaticBox("B", Vec3(0, 0, 20), Vec3(4, 1, 20), track);  // z 10..30
    SceneObject* box = DynamicBox("Box", Vec3(0, 1.0f, 0));
    box->GetComponent<RigidBody>()->SetFreezeRotation(true);
    auto* log = box->AddComponent<HookLog>();

    float lowest = 10.0f;
    // B's front reaches the box after 9.5 units, step 95, and A's back leaves it after 10.5, step
    // 105, so both touch it for about ten steps. After 25 units B covers z -15 to 5 and still
    // carries the box.
    for (int i = 0; i < 250; ++i) {  // 25 units: A passes, B carries the box
        track->Translate(Vec3(0, 0, -0.1f));
        // A shadow ray between the move and the step, as the game casts one every frame.
        ASSERT_TRUE(physics.Raycast(box->position(), Vec3(0, -1, 0), 5.0f));
        Steps(1);
        // The first steps are skipped so that settling does not count as sinking.
        if (i > 10) lowest = std::min(lowest, box->position().y);
    }
    EXPECT_EQ(log->BeginsWith(a), 1);
    EXPECT_EQ(log->EndsWith(a), 1);
    EXPECT_EQ(log->BeginsWith(b), 1) << "not begun again while it slides under the box";
    EXPECT_EQ(log->EndsWith(b), 0);
    EXPECT_GT(lowest, 0.95f) << "never sank into the moving floor";
    EXPECT_NEAR(box->position().z, 0.0f, 0.05f) << "static colliders carry no velocity";

    track->AddComponent<StepMover>(Vec3(0, 0, -0.1f));
    // B's end at z = 5 clears the box's back edge at -0.5 after 5.5 units, 55 steps; the other 65
    // leave time to fall. A resting body has to notice that its support has gone.
    Steps(120);  // B passes too; the box falls even after lying still for seconds
    EXPECT_EQ(log->EndsWith(b), 1);
    EXPECT_LT(box->position().y, 0.0f);
}

// Body and collider are on different objects here: the hero has the body, its child the shape.
// Both of them get the hook, so a script can sit on either.
TEST_P(PhysicsContact, EventsReachTheBodyObjectAndTheColliderObject) {
    SceneObject* floor = StaticBox("Floor", Vec3(0), Vec3(10, 1, 10));
    SceneObject* hero = world.CreateObject("Hero");
    hero->SetPosition(Vec3(0, 2, 0));
    hero->AddComponent<RigidBody>();
    // World position: 0.5 above the hero, which puts the box's bottom level with the hero's
    // origin. That is why the hero later rests at 0.5, the floor's top.
    SceneObject* shape = StaticBox("Collider", Vec3(0, 2.5f, 0), Vec3(1), hero);
    auto* heroLog = hero->AddComponent<HookLog>();
    auto* shapeLog = shape->AddComponent<HookLog>();
    auto* floorLog = floor->AddComponent<HookLog>();
    Steps(80);

    ASSERT_EQ(heroLog->begins.size(), 1u);
    ASSERT_EQ(shapeLog->begins.size(), 1u);
    EXPECT_EQ(heroLog->begins[0].thisCollider, shape->GetComponent<Collider>());
    ASSERT_EQ(floorLog->begins.size(), 1u);
    EXPECT_EQ(floorLog->begins[0].other.get(), hero) << "the other side names the body's object";
    EXPECT_EQ(shape->GetComponent<Collider>()->attachedRigidBody(), hero->GetComponent<RigidBody>());
    EXPECT_NEAR(hero->position().y, 0.5f, 0.03f) << "the child box rests on the floor";
}

// The same drop is run with layers 8 and 9 allowed to collide and then not. A colliding box rests
// at y = 1.0; the other falls through, and both the hook and the height must agree.
TEST_P(PhysicsContact, LayerMatrixDecidesWhoCollides) {
    struct Case {
        bool collide;
        bool expectContact;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.collide);
        World w;
        // Each case has its own world, so the layer setting of one does not reach the next.
        PhysicsWorld p(w, Settings());
        p.SetLayerCollision(8, 9, c.collide);
        SceneObject* floor = w.CreateObject("Floor");
        floor->SetLayer(8);
        floor->AddComponent<BoxCollider>(Vec3(10, 1, 10));
        SceneObject* box = w.CreateObject("Box");
        box->SetLayer(9);
        box->SetPosition(Vec3(0, 2, 0));
        box->AddComponent<BoxCollider>();
        box->AddComponent<RigidBody>();
        auto* log = box->AddComponent<HookLog>();
        for (int i = 0; i < 60; ++i) w.Frame(0.02f);
        EXPECT_EQ(!log->begins.empty(), c.expectContact);
        EXPECT_EQ(box->position().y > 0.9f, c.expectContact);
    }
}

// The coin has no body and is carried by StepMover, so the trigger pair must be found although
// only its transform moves. Staying inside for many steps counts as one entering.
TEST_P(PhysicsTrigger, EnteredOncePerEnteringOnBothSides) {
    StaticBox("Floor", Vec3(0), Vec3(4, 1, 40));
    SceneObject* hero = DynamicBox("Hero", Vec3(0, 1.0f, 0));
    hero->GetComponent<RigidBody>()->SetFreezeRotation(true);
    SceneObject* coin = world.CreateObject("Coin");
    coin->SetPosition(Vec3(0, 1.2f, 5));
    // Coin radius 0.6 plus the hero's half depth 0.5 means overlap while the coin is within 1.1 of
    // z = 0. Its lowest point, y = 0.6, stays above the floor's top at 0.5.
    coin->AddComponent<SphereCollider>(0.6f)->SetTrigger(true);
    auto* mover = coin->AddComponent<StepMover>(Vec3(0, 0, -0.1f));
    auto* heroLog = hero->AddComponent<HookLog>();
    auto* coinLog = coin->AddComponent<HookLog>();

    Steps(100);  // the coin passes through the hero over ~20 steps
    ASSERT_EQ(heroLog->triggers.size(), 1u);
    EXPECT_EQ(heroLog->triggers[0], coin->GetComponent<Collider>());
    ASSERT_EQ(coinLog->triggers.size(), 1u);
    EXPECT_EQ(coinLog->triggers[0], hero->GetComponent<Collider>());
    EXPECT_EQ(heroLog->BeginsWith(coin), 0) << "a trigger does not collide";
    EXPECT_NEAR(hero->position().z, 0.0f, 0.01f);

    // The coin is at z = -5 by now; 100 steps back take it through the hero once more, to z = 5.
    mover->perStep = Vec3(0, 0, 0.1f);  // back through the hero: a second entering
    Steps(100);
    EXPECT_EQ(heroLog->triggers.size(), 2u);
    EXPECT_EQ(coinLog->triggers.size(), 2u);
}

// Three overlapping objects cover the pairs: static with a static trigger is silent, kinematic
// with a static solid is silent, and kinematic with a trigger is heard.
TEST_P(PhysicsTrigger, StaticPairsAndKinematicSolidsStaySilent) {
    // A static collider in a static trigger, and a kinematic body in a static box: no hooks.
    SceneObject* zone = StaticBox("Zone", Vec3(0), Vec3(4));
    zone->GetComponent<Collider>()->SetTrigger(true);
    auto* zoneLog = zone->AddComponent<HookLog>();
    SceneObject* post = StaticBox("Post", Vec3(0), Vec3(1));
    auto* postLog = post->AddComponent<HookLog>();
    SceneObject* lift = DynamicBox("Lift", Vec3(0, 0.5f, 0));
    lift->GetComponent<RigidBody>()->SetKinematic(true);
    auto* liftLog = lift->AddComponent<HookLog>();
    Steps(5);
    EXPECT_EQ(postLog->begins.size(), 0u);
    EXPECT_EQ(liftLog->begins.size(), 0u) << "kinematic against static does not touch";
    ASSERT_EQ(liftLog->triggers.size(), 1u) << "but a kinematic body does enter a trigger";
    // Exactly one, though the post lies inside the zone as well: the post has no body, so it does
    // not count as entering.
    EXPECT_EQ(zoneLog->triggers.size(), 1u);
    EXPECT_EQ(zoneLog->triggers[0], lift->GetComponent<Collider>());
}

// Leaving works through the object's activity and through the collider's enabled flag, and both
// show in queries without a step in between.
TEST_P(PhysicsWorldLife, InactiveObjectsLeaveAndComeBack) {
    SceneObject* floor = StaticBox("Floor", Vec3(0), Vec3(10, 1, 10));
    SceneObject* box = DynamicBox("Box", Vec3(0, 1.0f, 0));
    auto* log = box->AddComponent<HookLog>();
    Steps(5);
    ASSERT_EQ(log->begins.size(), 1u);

    floor->SetActive(false);
    // Cast at x = z = 3, clear of the box, so the floor is the only thing it could hit.
    EXPECT_FALSE(physics.Raycast(Vec3(3, 5, 3), Vec3(0, -1, 0)));
    EXPECT_TRUE(physics.OverlapSphere(Vec3(3, 0, 3), 0.5f).empty());
    Steps(30);
    EXPECT_LT(box->position().y, 0.0f) << "nothing to stand on";
    // Trigger pairs differ: there the side that stays active does hear an exit when the other is
    // switched off.
    EXPECT_TRUE(log->ends.empty()) << "a collider that leaves ends its pairs silently";

    floor->SetActive(true);
    auto hit = physics.Raycast(Vec3(3, 5, 3), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, floor);
    EXPECT_NEAR(hit->point.y, 0.5f, 1e-5f);

    floor->GetComponent<Collider>()->SetEnabled(false);
    EXPECT_FALSE(physics.Raycast(Vec3(3, 5, 3), Vec3(0, -1, 0)));
    floor->GetComponent<Collider>()->SetEnabled(true);
    EXPECT_TRUE(physics.Raycast(Vec3(3, 5, 3), Vec3(0, -1, 0)));
}

TEST_P(PhysicsWorldLife, DestroyedObjectsAreRemoved) {
    SceneObject* floor = StaticBox("Floor", Vec3(0), Vec3(10, 1, 10));
    SceneObject* box = DynamicBox("Box", Vec3(0, 1.0f, 0));
    Steps(5);
    EXPECT_EQ(physics.colliderCount(), 2u);
    EXPECT_EQ(physics.bodyCount(), 1u);
    world.Destroy(box);
    // Only the component is destroyed here; the floor object lives on without a collider, while
    // the box goes as a whole.
    world.Destroy(floor->GetComponent<Collider>());
    Steps(1);
    EXPECT_EQ(physics.colliderCount(), 0u);
    EXPECT_EQ(physics.bodyCount(), 0u);
    EXPECT_EQ(physics.touchingPairCount(), 0u);
    EXPECT_FALSE(physics.Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0)));
}

// Seventy posts against a limit of 64 leave six without a place. They still count as colliders but
// cannot be hit, and the six refusals together log one warning.
TEST_P(PhysicsWorldLife, AFullSweepAndPruneRefusesWithALogLine) {
    // The fixture's sweep and prune holds 64 objects; the dynamic tree has no limit.
    const bool limited = GetParam() == PhysicsWorld::Broadphase::sweepAndPrune;
    QuietLog quiet;
    // Warnings are counted as a difference, so those from earlier tests do not matter.
    const int warningsBefore = Log::WarningCount();
    for (int i = 0; i < 70; ++i) StaticBox("Post", Vec3(i * 2.0f, 0, 0), Vec3(1));
    EXPECT_EQ(physics.colliderCount(), 70u);
    EXPECT_EQ(Log::WarningCount() - warningsBefore, limited ? 1 : 0);
    // The last post stands at 69 * 2 = 138, among the ones beyond the limit. That is still inside
    // the fixture's range of 500, so the count is the cause and not the position.
    EXPECT_EQ(physics.Raycast(Vec3(138, 5, 0), Vec3(0, -1, 0)).has_value(), !limited);
    EXPECT_TRUE(physics.Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0)));
    // Stepping must also work with refused colliders in the scene.
    Steps(2);
}

// The scene exists before the physics world and outlives it, the reverse of the fixture's order at
// the start. Existing colliders and bodies must be taken in by the constructor and released by the
// destructor.
TEST(PhysicsWorldSetup, TakesInExistingObjectsAndLetsThemGo) {
    World world;
    SceneObject* floor = world.CreateObject("Floor");
    floor->AddComponent<BoxCollider>(Vec3(10, 1, 10));
    SceneObject* box = world.CreateObject("Box");
    box->SetPosition(Vec3(0, 2, 0));
    box->AddComponent<BoxCollider>();
    box->AddComponent<RigidBody>();
    {
        PhysicsWorld physics(world);
        EXPECT_EQ(physics.colliderCount(), 2u);
        EXPECT_EQ(world.FindSystem<PhysicsWorld>(), &physics);
        for (int i = 0; i < 60; ++i) world.Frame(0.02f);
        EXPECT_NEAR(box->position().y, 1.0f, 0.03f);
    }
    EXPECT_EQ(world.FindSystem<PhysicsWorld>(), nullptr);
    // The link is cleared when the physics world goes, so later calls on the component do not
    // reach a destroyed object.
    EXPECT_EQ(box->GetComponent<Collider>()->physicsWorld(), nullptr);
    const float y = box->position().y;
    for (int i = 0; i < 5; ++i) world.Frame(0.02f);
    // Compared exactly: without a physics world nothing writes the position, so not even rounding
    // may differ.
    EXPECT_EQ(box->position().y, y) << "no physics world, no motion";
    box->SetActive(false);  // leaving without a physics world is fine
    world.Destroy(box);
    world.Frame(0.02f);
}

// A switched-off template is copied and only the copy is activated. The copy must have its own
// body and shape with the template's values, while the template stays out of physics.
TEST_P(PhysicsWorldLife, InstantiatedCopiesCollideOnTheirOwn) {
    StaticBox("Floor", Vec3(0), Vec3(10, 1, 10));
    SceneObject* original = world.CreateObject("Template");
    // Switched off before its components are added, so it has not joined the physics world at any
    // point.
    original->SetActive(false);
    original->SetPosition(Vec3(0, 3, 0));
    original->AddComponent<BoxCollider>(Vec3(1, 2, 1));
    original->AddComponent<RigidBody>()->SetMass(3.0f);
    SceneObject* copy = world.Instantiate(*original);
    copy->SetActive(true);
    auto* body = copy->GetComponent<RigidBody>();
    EXPECT_FLOAT_EQ(body->mass(), 3.0f);
    EXPECT_EQ(body->physicsWorld(), &physics);
    EXPECT_EQ(original->GetComponent<RigidBody>()->physicsWorld(), nullptr);
    Steps(80);
    // Floor top 0.5 plus half the copy's height of 2.
    EXPECT_NEAR(copy->position().y, 1.5f, 0.03f) << "its own 1 x 2 x 1 box rests on the floor";
}

}  // namespace

namespace {

using PhysicsRaycast = PhysicsTest;

// Distances are in world units from y = 10: the roof's top at 4.5 gives 5.5 and the ground's at
// 0.5 gives 9.5. Objects on layers outside the mask are passed through instead of blocking the
// ray.
TEST_P(PhysicsRaycast, FirstHitOnTheLayersOfTheMask) {
    SceneObject* roof = StaticBox("Roof", Vec3(0, 4, 0), Vec3(4, 1, 4));  // bottom at 3.5, layer 8
    roof->SetLayer(8);
    SceneObject* ground = StaticBox("Ground", Vec3(0, 0, 0), Vec3(4, 1, 4));  // top at 0.5, layer 9
    ground->SetLayer(9);
    const Vec3 from(0.5f, 10, 0.5f);
    struct Case {
        LayerMask mask;
        SceneObject* expected;
        float distance;
    };
    for (const Case& c : {Case{Layers::all, roof, 5.5f}, Case{Layers::Bit(9), ground, 9.5f},
                          Case{Layers::Bit(8) | Layers::Bit(3), roof, 5.5f}, Case{Layers::Bit(3), nullptr, 0}}) {
        SCOPED_TRACE(c.mask);
        // The direction has length 2 on purpose: it is normalised, so the reported distance is not
        // halved.
        const auto hit = physics.Raycast(from, Vec3(0, -2, 0), PhysicsWorld::infinity, c.mask);
        ASSERT_EQ(hit.has_value(), c.expected != nullptr);
        // For the mask that matches nothing there is no hit to read, and expected is null.
        if (!hit) continue;
        EXPECT_EQ(hit->object, c.expected);
        EXPECT_EQ(hit->collider, c.expected->GetComponent<Collider>());
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        EXPECT_NEAR(hit->point.y, 10 - c.distance, 1e-4f);
        EXPECT_NEAR(hit->normal.y, 1.0f, 1e-5f);
    }
    EXPECT_FALSE(physics.Raycast(from, Vec3(0, -1, 0), 5.0f)) << "the roof is 5.5 away";
    EXPECT_FALSE(physics.Raycast(from, Vec3(0), 100.0f)) << "no direction, no hit";
    roof->SetLayer(2);  // "Ignore Raycast" is left out by default
    // The default mask differs from Layers::all: layer 2 is not in it, so the ray goes through the
    // roof to the ground.
    EXPECT_EQ(physics.Raycast(from, Vec3(0, -1, 0))->object, ground);
}

// Shows how to find the surfaces below the first one: cast again from just under the hit. The
// second ray starts at y = 3.4, inside the bridge, and a ray does not hit a box it starts in.
TEST_P(PhysicsRaycast, RestartedInsideASurfaceFindsTheOneBelow) {
    StaticBox("Bridge", Vec3(0, 3, 0), Vec3(4, 1, 4));  // 2.5..3.5
    SceneObject* street = StaticBox("Street", Vec3(0, 0, 0), Vec3(4, 1, 4));
    const auto first = physics.Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0));
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->point.y, 3.5f, 1e-5f);
    const auto next = physics.Raycast(first->point - Vec3(0, 0.1f, 0), Vec3(0, -1, 0));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->object, street);
    EXPECT_NEAR(next->point.y, 0.5f, 1e-5f);
}

// By default a query reports triggers like solids. A caller that wants ground only, with coins in
// the way, has to pass QueryTriggers::ignore.
TEST_P(PhysicsRaycast, TriggersAreSeenUnlessIgnored) {
    SceneObject* coin = StaticBox("Coin", Vec3(0, 2, 0), Vec3(1));
    coin->GetComponent<Collider>()->SetTrigger(true);
    SceneObject* ground = StaticBox("Ground", Vec3(0), Vec3(4, 1, 4));
    EXPECT_EQ(physics.Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0))->object, coin);
    EXPECT_EQ(physics.Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), PhysicsWorld::infinity, Layers::all,
                              QueryTriggers::ignore)->object,
              ground);
    EXPECT_EQ(physics.OverlapSphere(Vec3(0, 2, 0), 0.1f).size(), 1u);
    EXPECT_TRUE(physics.OverlapSphere(Vec3(0, 2, 0), 0.1f, Layers::all, QueryTriggers::ignore).empty());
}

// Queries must bring moved transforms up to date themselves, for colliders without a body moved
// through a parent and for bodies placed by their own transform.
TEST_P(PhysicsRaycast, QueriesSeeTransformsMovedSinceTheLastStep) {
    SceneObject* track = world.CreateObject("Track");
    SceneObject* block = StaticBox("Block", Vec3(0, 0, 30), Vec3(2), track);
    SceneObject* hero = DynamicBox("Hero", Vec3(0, 10, 0));
    hero->GetComponent<RigidBody>()->SetUseGravity(false);
    Steps(1);
    track->SetPosition(Vec3(0, 0, -30));  // the block now stands at the origin, no step taken
    // The ray starts at y = 5, below the hero at 10, so only the block can be hit; its top is at
    // half of 2, y = 1.
    const auto hit = physics.Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, block);
    EXPECT_NEAR(hit->point.y, 1.0f, 1e-5f);
    hero->SetPosition(Vec3(20, 0, 0));  // a body teleported by its transform
    const auto found = physics.OverlapSphere(Vec3(20, 0, 0), 0.1f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(&found[0]->object(), hero);
}

// The radii are chosen around the surfaces: 1.4 reaches nothing, 1.55 passes the faces at 1.5, and
// 1.7 also passes the ball's near side at 1.6. Overlap is measured to the surface, not to the
// centre.
TEST_P(PhysicsRaycast, OverlapSphereFindsEveryColliderItTouches) {
    StaticBox("Near", Vec3(2, 0, 0), Vec3(1));      // face at x = 1.5
    StaticBox("Far", Vec3(4, 0, 0), Vec3(1));       // face at x = 3.5
    SceneObject* ball = world.CreateObject("Ball");
    ball->SetPosition(Vec3(0, 0, 2.6f));
    ball->AddComponent<SphereCollider>(1.0f);        // reaches z = 1.6
    SceneObject* barrier = StaticBox("Barrier", Vec3(-2, 0, 0), Vec3(1));
    barrier->SetLayer(10);
    auto names = [&](float radius, LayerMask mask) {
        std::vector<std::string> out;
        for (Collider* c : physics.OverlapSphere(Vec3(0), radius, mask)) out.push_back(c->object().name());
        // Sorted by name, because the query returns colliders in its own order and this test is
        // only about which ones are found.
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(names(1.4f, Layers::all), std::vector<std::string>{});
    EXPECT_EQ(names(1.55f, Layers::all), (std::vector<std::string>{"Barrier", "Near"}));
    EXPECT_EQ(names(1.7f, Layers::all), (std::vector<std::string>{"Ball", "Barrier", "Near"}));
    EXPECT_EQ(names(15.0f, Layers::Bit(10)), (std::vector<std::string>{"Barrier"}));
    // The complement mask leaves out layer 10 alone, so everything but the barrier is found.
    EXPECT_EQ(names(15.0f, ~Layers::Bit(10)), (std::vector<std::string>{"Ball", "Far", "Near"}));
}

// Each suite name needs its own line, or its TEST_P cases would not run with any broadphase.
// PhysicsWorldSetup is a plain TEST and needs none.
ZV_PHYSICS_SUITE(PhysicsContact);
ZV_PHYSICS_SUITE(PhysicsRaycast);
ZV_PHYSICS_SUITE(PhysicsTrigger);
ZV_PHYSICS_SUITE(PhysicsWorldLife);

}  // namespace
