/*
 * Ties a collider's life to the physics world: it is added when enabled and removed when disabled
 * or destroyed. Shapes are computed on demand from the object's transform, and Decompose gives the
 * derived colliders the scale and rotation they need.
 */
#include "engine/physics/collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/physics_world.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {

Collider::Collider() = default;

// Copies the settings but not the links to a physics world, which belong to the original.
Collider::Collider(const Collider& other) : Component(other), trigger_(other.trigger_), center_(other.center_) {}

Collider::~Collider() {
    if (physics_) physics_->RemoveCollider(*this, false);
    if (keeper_) keeper_->ReleaseParked(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    if (physics_) physics_->ReattachCollider(*this);
}

void Collider::SetCenter(const Vec3& center) {
    center_ = center;
    shapeDirty_ = true;  // placed again; the shape itself is kept, its size is unchanged
}

ColliderShape Collider::worldShape() const { return ShapeIn(object().localToWorld()); }

Bounds Collider::bounds() const { return worldShape().bounds(); }

// Splits the upper 3x3 part into column lengths and a rotation; translation is ignored and scale
// is never negative.
void Collider::Decompose(const Mat4& m, Vec3& scale, Quat& rotation) {
    glm::mat3 r(m);
    for (int i = 0; i < 3; ++i) {
        scale[i] = glm::length(r[i]);
        if (scale[i] > 1e-20f) {
            r[i] /= scale[i];
        } else {
            // A flattened axis: any unit axis at right angles to the others serves.
            r[i] = Vec3(0.0f);
        }
    }
    // A second pass, because a replacement axis is built from the other two after their scaling to
    // unit length.
    for (int i = 0; i < 3; ++i) {
        if (glm::dot(r[i], r[i]) == 0.0f) {
            const Vec3 a = r[(i + 1) % 3];
            const Vec3 b = r[(i + 2) % 3];
            Vec3 c = glm::cross(a, b);
            // Parallel or zero neighbours give no cross product, and normalising that would yield
            // NaN.
            if (glm::dot(c, c) < 1e-12f) c = Vec3(i == 0, i == 1, i == 2);
            r[i] = glm::normalize(c);
        }
    }
    // A quaternion cannot express a reflection; flipping one axis turns it into a rotation.
    if (glm::determinant(r) < 0.0f) r[0] = -r[0];  // mirrored: the shapes look the same
    rotation = glm::normalize(glm::quat_cast(r));
}

void Collider::OnEnabled() {
    // Without a physics world in the scene's world the collider simply stays unattached.
    if (PhysicsWorld* physics = world().FindSystem<PhysicsWorld>()) physics->AddCollider(*this);
}

void Collider::OnDisabled() {
    if (physics_) physics_->RemoveCollider(*this, true);
}

}  // namespace engine
