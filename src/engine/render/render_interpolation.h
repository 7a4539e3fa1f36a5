#pragma once
// Drawing between physics steps: bodies that interpolate (RigidBody::SetInterpolation) are drawn
// between their last two step poses, and so is everything they carry, so that 50 steps a second
// shown at 60 frames a second move evenly instead of in uneven jumps.
#include <optional>

#include "engine/math.h"
#include "engine/time.h"

namespace engine {

class SceneObject;

/// How far the scaled clock has run from the last physics step towards the next one, 0..1.
float PhysicsAlpha(const Time& time);

/// For the object of an interpolating body: the rigid move from where it stands to where it is
/// drawn (apply it to its world matrix and to those of everything below it). Empty otherwise;
/// `ownPose` tells whether the object is a body in a physics world at all (then what it carries
/// follows it, not a body further up).
std::optional<Mat4> InterpolationCorrection(const SceneObject& object, float alpha, bool& ownPose);

/// The world matrix `object` is drawn with: moved along with the nearest body at or above it
/// when that body interpolates, else its own.
Mat4 RenderMatrix(const SceneObject& object, float alpha);

}  // namespace engine
