#pragma once
#include "engine/math.h"

namespace engine {

class Collider;
class SceneObject;

/// The first surface a ray met.
struct RaycastHit {
    Vec3 point{0.0f};
    /// Unit surface normal at the hit point, facing the ray's origin side.
    Vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    /// The collider's own object (not its body's).
    SceneObject* object = nullptr;
};

}  // namespace engine
