/*
 * Checks where moving bodies are drawn when physics steps and frames run at different rates. A
 * Scene holds a ball moving at a constant 6 units a second and a child mesh; Advances runs frames
 * and records how far the drawn mesh moved in each. World::Frame moves the clock, PhysicsAlpha
 * turns the leftover time into a fraction, and RenderMatrix uses it to place the object between
 * steps. The tests compare this with the object's real localToWorld.
 */
#include "engine/render/render_interpolation.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/world.h"

using namespace engine;

namespace {

struct Scene {
    World world;
    // Declared after world because it is built from it; members are destroyed in reverse order, so
    // physics also goes first.
    PhysicsWorld physics{world};
    SceneObject* ball = nullptr;
    SceneObject* mesh = nullptr;  // what the renderer draws: a child of the body's object

    explicit Scene(bool interpolate) {
        // Without gravity the velocity stays constant, so any unevenness in the drawn steps comes
        // from the drawing.
        physics.SetGravity(Vec3(0));
        ball = world.CreateObject("Ball");
        ball->AddComponent<SphereCollider>(0.5f);
        auto* body = ball->AddComponent<RigidBody>();
        body->SetInterpolation(interpolate);
        body->SetVelocity(Vec3(6, 0, 0));
        mesh = world.CreateObject("Mesh", ball);
        mesh->SetLocalPosition(Vec3(0, 1, 0));
    }
    // Column 3 of a glm matrix holds the translation.
    float DrawnX() const { return RenderMatrix(*mesh, PhysicsAlpha(world.time()))[3].x; }
};

// 50 steps a second drawn at 60 frames a second.
std::vector<float> Advances(Scene& scene, int frames) {
    std::vector<float> out;
    float last = scene.DrawnX();
    for (int i = 0; i < frames; ++i) {
        scene.world.Frame(1.0f / 60.0f);
        const float x = scene.DrawnX();
        out.push_back(x - last);
        last = x;
    }
    return out;
}

TEST(RenderInterpolation, ABodyAtConstantSpeedDrawnAt60HzAdvancesEvenly) {
    Scene scene(true);
    // Lets the first frames pass unmeasured, so that the body has physics steps behind it to
    // interpolate between.
    Advances(scene, 3);
    for (float step : Advances(scene, 60)) EXPECT_NEAR(step, 6.0f / 60.0f, 1e-3f);
    const Mat4 drawn = RenderMatrix(*scene.mesh, PhysicsAlpha(scene.world.time()));
    EXPECT_NEAR(drawn[3].y, 1.0f, 1e-5f) << "the child keeps its place on the body";
    EXPECT_LE(drawn[3].x, scene.mesh->position().x) << "drawn at most a step behind";
    // One physics step covers 6 x 0.02 = 0.12, the furthest the drawn pose may lag behind the real
    // one.
    EXPECT_GE(drawn[3].x, scene.mesh->position().x - 6.0f * 0.02f - 1e-4f);
}

TEST(RenderInterpolation, WithoutItTheBodyJumpsAndIsDrawnWhereItStands) {
    Scene scene(false);
    Advances(scene, 3);
    float least = 1.0f, most = 0.0f;
    for (float step : Advances(scene, 60)) {
        least = std::min(least, step);
        most = std::max(most, step);
        EXPECT_EQ(RenderMatrix(*scene.mesh, PhysicsAlpha(scene.world.time())), scene.mesh->localToWorld());
    }
    // A frame lasts 0.0167 s and a step 0.02 s, so about one frame in six has no step and moves 0,
    // while the others move a full 0.12 instead of an even 0.1.
    EXPECT_LT(least, 0.01f) << "some frames take no step";
    EXPECT_GT(most, 0.11f);
}

TEST(RenderInterpolation, AMovedObjectIsDrawnWhereItWasPut) {
    Scene scene(true);
    Advances(scene, 10);
    scene.ball->SetPosition(Vec3(100, 0, 0));  // a teleport between steps, seen at once
    EXPECT_NEAR(scene.DrawnX(), 100.0f, 1e-4f);
    scene.world.Frame(1.0f / 60.0f);
    EXPECT_GE(scene.DrawnX(), 100.0f - 1e-4f) << "not smeared back along the jump";
    // At most one step of 0.12 can have run since the teleport, plus a little slack.
    EXPECT_LT(scene.DrawnX(), 100.0f + 0.13f);
    for (float step : Advances(scene, 10)) EXPECT_NEAR(step, 6.0f / 60.0f, 1e-3f);
}

TEST(RenderInterpolation, ABodyCarriedByAnInterpolatingOneIsDrawnAsItStands) {
    Scene scene(true);
    SceneObject* rider = scene.world.CreateObject("Rider", scene.ball);
    rider->AddComponent<SphereCollider>(0.2f);
    // The rider never asks for interpolation. Its own body must decide how the hat is drawn,
    // although the ball above it in the hierarchy is interpolated.
    rider->AddComponent<RigidBody>()->SetKinematic(true);
    SceneObject* hat = scene.world.CreateObject("Hat", rider);
    Advances(scene, 7);
    const float alpha = PhysicsAlpha(scene.world.time());
    // Seven frames make 0.1167 s, about five steps with 0.0167 s left over, so alpha is near 0.83.
    // The drawn ball then differs from its real pose.
    ASSERT_GT(alpha, 0.1f);
    EXPECT_NE(RenderMatrix(*scene.mesh, alpha), scene.mesh->localToWorld()) << "the ball's mesh is interpolated";
    EXPECT_EQ(RenderMatrix(*hat, alpha), hat->localToWorld()) << "the rider has a pose of its own";
}

TEST(RenderInterpolation, AlphaIsTheShareOfTheNextStepTheClockHasRun) {
    Time time;
    time.fixedDeltaTime = 0.02f;
    const struct {
        double accumulator;
        // The accumulator divided by the step, capped at 1: 0.005 / 0.02 = 0.25, while 0.03 / 0.02
        // = 1.5 gives 1.
        float alpha;
    } cases[] = {{0.0, 0.0f}, {0.005, 0.25f}, {0.015, 0.75f}, {0.03, 1.0f}};
    for (const auto& c : cases) {
        time.accumulator = c.accumulator;
        EXPECT_NEAR(PhysicsAlpha(time), c.alpha, 1e-5f) << c.accumulator;
    }
}

}  // namespace
