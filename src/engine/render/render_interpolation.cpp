/*
 * Works out where objects are drawn between two physics steps. PhysicsAlpha turns the clock into a
 * fraction, InterpolationCorrection turns a body's in-between pose into a world-space move, and
 * RenderMatrix applies the move of the nearest body at or above an object.
 */
#include "engine/render/render_interpolation.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/physics/rigid_body.h"
#include "engine/scene_object.h"

namespace engine {

float PhysicsAlpha(const Time& time) {
    // Written as a negation so that a NaN step also gives 0. With a step of 0.02 and 0.005
    // accumulated, the result is 0.25.
    if (!(time.fixedDeltaTime > 0.0f)) return 0.0f;
    return std::clamp(static_cast<float>(time.accumulator / time.fixedDeltaTime), 0.0f, 1.0f);
}

std::optional<Mat4> InterpolationCorrection(const SceneObject& object, float alpha, bool& ownPose) {
    const auto* body = object.GetComponent<RigidBody>();
    // Set before any early return, because callers need it even when no correction comes back.
    ownPose = body && body->physicsWorld();
    if (!ownPose || !body->interpolation()) return std::nullopt;
    Vec3 position;
    Quat rotation;
    if (!body->InterpolatedPose(alpha, position, rotation)) return std::nullopt;
    // Rigid: from the standing pose back to the origin, then out to the drawn pose.
    const Mat4 m = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation * glm::inverse(object.rotation()));
    // A point p ends up at position + turn * (p - object.position()), so the body turns about its
    // own position and not about the world origin.
    return glm::translate(m, -object.position());
}

Mat4 RenderMatrix(const SceneObject& object, float alpha) {
    for (const SceneObject* o = &object; o; o = o->parent()) {
        bool ownPose = false;
        if (const auto correction = InterpolationCorrection(*o, alpha, ownPose)) return *correction * object.localToWorld();
        // A body that stands still for drawing shields what it carries from bodies further up.
        if (ownPose) break;
    }
    return object.localToWorld();
}

}  // namespace engine
