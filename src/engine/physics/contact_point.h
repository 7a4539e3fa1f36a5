#pragma once
#include "engine/math.h"

namespace engine {

/// One point of a contact between two colliders, in world space.
struct ContactPoint {
    /// On the other collider's surface.
    Vec3 point{0.0f};
    /// Unit normal from the other collider towards this one (the way this one is pushed out).
    Vec3 normal{0.0f};
    /// Distance between the surfaces at this point; negative while they overlap.
    float separation = 0.0f;
};

}  // namespace engine
