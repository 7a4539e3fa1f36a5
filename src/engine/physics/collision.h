#pragma once
#include <vector>

#include "engine/handle.h"
#include "engine/physics/contact_point.h"

namespace engine {

class Collider;
class SceneObject;

/// What a contact hook receives: the pair of colliders seen from the receiving side.
struct Collision {
    /// The other side's body object when it has a RigidBody, else its collider's object.
    Handle<SceneObject> other;
    Collider* otherCollider = nullptr;
    Collider* thisCollider = nullptr;
    /// In the order the physics engine reports them (for a contact end: none).
    std::vector<ContactPoint> contacts;
};

}  // namespace engine
