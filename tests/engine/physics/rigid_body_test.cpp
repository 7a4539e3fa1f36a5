/*
 * Steps rigid bodies through a simulated world, 0.02 s at a time, and checks their motion, sleep
 * and contacts against values worked out from that step. Most tests use the world and the box
 * helpers of the shared fixture, with a HookLog to count contact begins and ends. The two tests
 * that compare several setups build a World and a PhysicsWorld for each, so that one setup cannot
 * disturb the next. Changes to a body are made between steps and their effect on its position is
 * read after stepping.
 */
#include "engine/physics/rigid_body.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/physics/physics_fixture.h"

using namespace engine;
using engine::testing::HookLog;
using engine::testing::PhysicsTest;

namespace {

using PhysicsBody = PhysicsTest;

// A kinematic body ignores gravity. Once dynamic, 20 steps are 0.4 s of falling: about 3.9 units a
// second and 0.8 units down, which passes both limits with some room.
TEST_P(PhysicsBody, KinematicStaysWhereItIsUntilMadeDynamic) {
    SceneObject* box = DynamicBox("Box", Vec3(0, 5, 0));
    auto* body = box->GetComponent<RigidBody>();
    body->SetKinematic(true);
    Steps(20);
    EXPECT_EQ(box->position(), Vec3(0, 5, 0));
    EXPECT_FALSE(body->isSleeping());

    body->SetKinematic(false);
    Steps(20);
    EXPECT_LT(body->velocity().y, -3.0f);
    EXPECT_LT(box->position().y, 4.5f);

    body->SetKinematic(true);
    EXPECT_EQ(body->velocity(), Vec3(0.0f)) << "switching stops it";
    // Read after the switch, because the body has already fallen by then; it must hold this place,
    // not its first one.
    const Vec3 held = box->position();
    Steps(10);
    EXPECT_EQ(box->position(), held);
}

// The pusher's centre goes from z = -1 to 1.5 in 50 steps, while the crate starts at 2. The boxes
// are one unit deep, so they meet when the centres are one unit apart and the crate has to move on
// from there.
TEST_P(PhysicsBody, KinematicMovePositionPushesWhatIsInTheWay) {
    StaticBox("Floor", Vec3(0), Vec3(20, 1, 20));
    SceneObject* crate = DynamicBox("Crate", Vec3(0, 1.0f, 2));
    SceneObject* pusher = DynamicBox("Pusher", Vec3(0, 1.0f, -1));
    auto* body = pusher->GetComponent<RigidBody>();
    body->SetKinematic(true);
    auto* pusherLog = pusher->AddComponent<HookLog>();
    float z = -1.0f;
    for (int i = 0; i < 50; ++i) {
        z += 0.05f;  // 2.5 units per second
        // The target is set before each step and reached in it. The velocity comes from the
        // distance: 0.05 units in 0.02 s is 2.5 units a second.
        body->MovePosition(Vec3(0, 1.0f, z));
        Steps(1);
    }
    EXPECT_NEAR(pusher->position().z, z, 1e-5f);
    EXPECT_NEAR(body->velocity().z, 2.5f, 0.01f) << "kinematic motion has a velocity";
    // Touching boxes have centres 1.0 apart; 0.9 leaves a little room for overlap in the contact.
    EXPECT_GT(crate->position().z, z + 0.9f) << "pushed ahead, not passed through";
    EXPECT_EQ(pusherLog->BeginsWith(crate), 1);
    EXPECT_TRUE(pusherLog->begins.size() == 1u) << "kinematic against the static floor stays silent";
}

TEST_P(PhysicsBody, VelocityChangeIsInstantWhateverTheMass) {
    for (float mass : {0.2f, 1.0f, 50.0f}) {
        SCOPED_TRACE(mass);
        SceneObject* box = DynamicBox("Box", Vec3(0, 10, 0));
        auto* body = box->GetComponent<RigidBody>();
        body->SetMass(mass);
        // Without gravity the velocity is exactly the sum of the changes, so it can be compared
        // with EXPECT_EQ.
        body->SetUseGravity(false);
        Steps(1);
        body->AddVelocityChange(Vec3(0, -5, 0));
        body->AddVelocityChange(Vec3(1, 0, 0));
        EXPECT_EQ(body->velocity(), Vec3(1, -5, 0));
        Steps(10);
        // Ten steps are 0.2 s, so at 5 units a second the box goes down 1 unit, and at 1 unit a
        // second it goes 0.2 sideways.
        EXPECT_NEAR(box->position().y, 10.0f - 5 * 0.2f, 1e-4f);
        EXPECT_NEAR(box->position().x, 0.2f, 1e-4f);
        // The next mass puts its box at the same spot, so this one has to be gone first.
        world.Destroy(box);
        Steps(1);
    }
}

TEST_P(PhysicsBody, GravityFollowsTheSettingAndTheSwitch) {
    physics.SetGravity(Vec3(0, -30, 0));
    SceneObject* falling = DynamicBox("Falling", Vec3(0, 100, 0));
    SceneObject* floating = DynamicBox("Floating", Vec3(5, 100, 0));
    floating->GetComponent<RigidBody>()->SetUseGravity(false);
    Steps(25);
    // Bullet integrates v += g dt, then x += v dt: after n steps the drop is g dt^2 n(n+1)/2.
    EXPECT_NEAR(falling->position().y, 100.0f - 30.0f * 0.0004f * 25 * 26 / 2, 1e-3f);
    // 25 steps are 0.5 s, and 30 x 0.5 = 15. The drop checked above is 30 x 0.0004 x 325 = 3.9
    // units.
    EXPECT_NEAR(falling->GetComponent<RigidBody>()->velocity().y, -15.0f, 1e-3f);
    EXPECT_EQ(floating->position().y, 100.0f);
    floating->GetComponent<RigidBody>()->SetUseGravity(true);
    Steps(1);
    EXPECT_LT(floating->position().y, 100.0f);
}

// Each waker gets a new box. WakeUp adds no speed of its own, so there it is gravity alone that
// must bring the box down afterwards.
TEST_P(PhysicsBody, SleepHoldsTheBodyUntilSomethingWakesIt) {
    const std::pair<const char*, std::function<void(RigidBody&)>> wakers[] = {
        {"WakeUp", [](RigidBody& b) { b.WakeUp(); }},
        {"velocity", [](RigidBody& b) { b.SetVelocity(Vec3(0, -1, 0)); }},
        {"velocity change", [](RigidBody& b) { b.AddVelocityChange(Vec3(0, -1, 0)); }},
    };
    for (const auto& [name, wake] : wakers) {
        SCOPED_TRACE(name);
        SceneObject* box = DynamicBox("Box", Vec3(0, 10, 0));
        auto* body = box->GetComponent<RigidBody>();
        // Lets the box gain about 1 unit a second first, so that the zero velocity below shows
        // that Sleep stopped it.
        Steps(5);
        body->Sleep();
        EXPECT_TRUE(body->isSleeping());
        EXPECT_EQ(body->velocity(), Vec3(0.0f));
        const float y = box->position().y;
        Steps(20);
        EXPECT_EQ(box->position().y, y);
        EXPECT_TRUE(body->isSleeping());
        wake(*body);
        EXPECT_FALSE(body->isSleeping());
        Steps(5);
        EXPECT_LT(box->position().y, y);
        world.Destroy(box);
        Steps(1);
    }
}

TEST_P(PhysicsBody, RestingBodyFallsAsleepAndAKinematicNever) {
    StaticBox("Floor", Vec3(0), Vec3(10, 1, 10));
    SceneObject* box = DynamicBox("Box", Vec3(0, 1.0f, 0));
    SceneObject* lift = DynamicBox("Lift", Vec3(4, 3, 0));
    lift->GetComponent<RigidBody>()->SetKinematic(true);
    // Even an explicit Sleep does not leave a kinematic body asleep.
    lift->GetComponent<RigidBody>()->Sleep();
    Steps(200);
    EXPECT_TRUE(box->GetComponent<RigidBody>()->isSleeping());
    EXPECT_FALSE(lift->GetComponent<RigidBody>()->isSleeping());
}

TEST_P(PhysicsBody, FrozenRotationLandsWithoutTurning) {
    for (bool freeze : {true, false}) {
        SCOPED_TRACE(freeze);
        World w;
        PhysicsWorld p(w, Settings());
        SceneObject* floor = w.CreateObject("Floor");
        floor->AddComponent<BoxCollider>(Vec3(10, 1, 10));
        SceneObject* box = w.CreateObject("Box");
        box->SetPosition(Vec3(0, 3, 0));
        box->SetLocalEulerAngles(Vec3(0, 0, 30));  // lands on an edge
        box->AddComponent<BoxCollider>();
        box->AddComponent<RigidBody>()->SetFreezeRotation(freeze);
        const Quat start = box->rotation();
        for (int i = 0; i < 100; ++i) w.Frame(0.02f);
        // The turn from the starting pose to the present one, as a single angle whatever its axis;
        // glm::angle gives radians.
        const float turned = glm::degrees(glm::angle(glm::inverse(start) * box->rotation()));
        if (freeze) {
            EXPECT_LT(turned, 0.01f);
            EXPECT_EQ(box->GetComponent<RigidBody>()->angularVelocity(), Vec3(0.0f));
        } else {
            // The box starts 30 degrees off level, so lying flat on a face is at least that far
            // away; 20 leaves a margin.
            EXPECT_GT(turned, 20.0f) << "it tips onto a face";
        }
    }
}

// Moving 0.2 units before each of 25 steps adds up to 5 units along the floor. The box stays in
// touch all the way, so the log must hold one begin and no end.
TEST_P(PhysicsBody, MovingTheTransformTeleportsAndKeepsTheContact) {
    SceneObject* floor = StaticBox("Floor", Vec3(0), Vec3(20, 1, 20));
    SceneObject* hero = DynamicBox("Hero", Vec3(0, 1.0f, 0));
    auto* body = hero->GetComponent<RigidBody>();
    body->SetFreezeRotation(true);
    auto* log = hero->AddComponent<HookLog>();
    Steps(5);
    for (int i = 0; i < 25; ++i) {
        hero->SetPosition(hero->position() + Vec3(0.2f, 0, 0));  // a lane change, frame by frame
        Steps(1);
    }
    EXPECT_NEAR(hero->position().x, 5.0f, 1e-3f);
    EXPECT_NEAR(hero->position().y, 1.0f, 0.02f);
    EXPECT_EQ(log->BeginsWith(floor), 1);
    EXPECT_EQ(log->EndsWith(floor), 0);

    // Starts at x = 30, well beyond the floor's edge at 10, so nothing but gravity changes its
    // speed.
    SceneObject* faller = DynamicBox("Faller", Vec3(30, 50, 0));
    Steps(10);
    const float before = faller->GetComponent<RigidBody>()->velocity().y;
    faller->SetPosition(Vec3(40, 60, 0));
    Steps(1);
    // One more step of gravity, about 0.196 units a second, is the only change allowed.
    EXPECT_NEAR(faller->GetComponent<RigidBody>()->velocity().y, before - 9.81f * 0.02f, 1e-4f)
        << "a teleport keeps the velocity";
    EXPECT_NEAR(faller->position().x, 40.0f, 1e-5f);
}

TEST_P(PhysicsBody, AContinuousBodyStopsOnWhatItMeetsAndSlidesPastWhatItGrazes) {
    // A runner's box thrown down at 32 units a second covers more than a quarter of its depth
    // in a step. Onto a floor of two boxes meeting under it, it must land on top, not sink
    // until the way out is along the seam; beside a wall it touches, it must fall on.
    struct Case {
        const char* what;
        float seam;  // where the floor's two boxes meet, from the body's middle
        bool wall;   // a wall touching the body's side, down to a floor far below
    };
    const Case cases[] = {
        {"onto a seam behind its middle", -0.05f, false},
        {"onto a seam under its middle", 0.0f, false},
        {"onto a seam ahead of its middle", 0.15f, false},
        {"past a wall it touches", 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        PhysicsWorld p(w, Settings());
        const float floorTop = c.wall ? -20.0f : 0.0f;
        auto box = [&](const Vec3& centre, const Vec3& size) {
            w.CreateObject("Box")->AddComponent<BoxCollider>(size)->object().SetPosition(centre);
        };
        // Each box is 10 deep and centred 5 to one side of the seam, so their faces meet exactly
        // at `seam`.
        box(Vec3(0, floorTop - 0.5f, c.seam - 5.0f), Vec3(20, 1, 10));
        box(Vec3(0, floorTop - 0.5f, c.seam + 5.0f), Vec3(20, 1, 10));
        // One unit wide around x = 0.9, so its face is at 0.4, just where the side of the 0.8 wide
        // runner is. It reaches from y = 10 down to the floor at -20.
        if (c.wall) box(Vec3(0.9f, -5.0f, 0), Vec3(1, 30, 10));
        SceneObject* runner = w.CreateObject("Runner");
        runner->SetPosition(Vec3(0, 1.7f, 0));
        runner->AddComponent<BoxCollider>(Vec3(0.8f, 2.0f, 0.8f));
        auto* body = runner->AddComponent<RigidBody>();
        body->SetFreezeRotation(true);
        body->SetContinuous(true);
        // The runner's underside starts 0.7 above the near floor. The first step takes it about
        // 0.64 down, and a second one without a stop would put it more than half a unit deep.
        body->SetVelocity(Vec3(0, -32.0f, 0));
        float lowest = runner->position().y;
        for (int i = 0; i < 100; ++i) {
            w.Frame(0.02f);
            // Followed in every step, since a body that sank and was pushed out again would still
            // end at the right height.
            lowest = std::min(lowest, runner->position().y);
        }
        EXPECT_NEAR(runner->position().y, floorTop + 1.0f, 0.05f) << "it does not stand on the floor";
        EXPECT_GT(lowest, floorTop + 0.5f) << "it sank half a unit into the floor";
    }
}

ZV_PHYSICS_SUITE(PhysicsBody);

}  // namespace
