#pragma once
// What one Bullet collision object stands for; its user pointer points here. Used by the
// physics world only.
#include "engine/layers.h"

namespace engine {

class Collider;
class RigidBody;

namespace detail {

struct PhysicsLink {
    /// The collider whose own object this is (static colliders and triggers), else null.
    Collider* collider = nullptr;
    /// The body the object belongs to: the body itself for its compound, the owning body for a
    /// trigger inside a body's subtree, null for static colliders.
    RigidBody* body = nullptr;
    /// Layer bits of the shapes in the object, and the layers those collide with.
    LayerMask layers = 0;
    LayerMask collidesWith = 0;
    bool trigger = false;
};

}  // namespace detail
}  // namespace engine
