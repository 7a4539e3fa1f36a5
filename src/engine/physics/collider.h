#pragma once
// Colliders: the shapes of the physics world. The object's layer is the collider's layer. A
// collider belongs to the nearest RigidBody on its object or above it (all of a body's solid
// colliders form one compound shape); without one it is static and follows its object's
// transform each step. Triggers report entering and leaving instead of colliding.
//
// A collider switched off keeps its physics-engine object and shape (it only leaves the
// broadphase), so pools that switch pieces off and on pay no rebuild; the shape is remade only
// when its size changes.
#include <cstdint>
#include <memory>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/physics/bounds.h"
#include "engine/physics/collider_shape.h"
#include "engine/physics/physics_link.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class RigidBody;

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return trigger_; }
    void SetTrigger(bool trigger);
    /// Centre of the shape in the object's local space.
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& center);

    /// World-space box around the collider as its object stands now.
    Bounds bounds() const;
    /// The geometry in world space as the object stands now.
    ColliderShape worldShape() const;
    /// The geometry in the frame that `toFrame` maps the object's local space into; the shape's
    /// position is always `toFrame` applied to center().
    virtual ColliderShape ShapeIn(const Mat4& toFrame) const = 0;

    /// The body this collider belongs to while it is in a physics world, else null.
    RigidBody* attachedRigidBody() const { return body_; }
    /// The physics world it is in (active, enabled and a PhysicsWorld added to the World).
    PhysicsWorld* physicsWorld() const { return physics_; }
    /// Number given when it first entered its physics world, counting up from 1 in entry order
    /// (0 before). Pairs, events and query results are ordered by it, never by addresses.
    std::uint64_t physicsId() const { return serial_; }

protected:
    Collider();
    explicit Collider(const Vec3& center) : Collider() { center_ = center; }
    /// Copies the settings; the copy enters the physics world on its own.
    Collider(const Collider& other);

    /// Subclasses call it when a dimension changes.
    void MarkShapeChanged() { shapeDirty_ = true; }
    /// Splits a matrix into positive axis scales and a rotation (mirroring is dropped: the shapes
    /// are symmetric).
    static void Decompose(const Mat4& m, Vec3& scale, Quat& rotation);

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class PhysicsWorld;

    bool trigger_ = false;
    Vec3 center_{0.0f};

    // ---- state kept by the physics world --------------------------------------------------
    PhysicsWorld* physics_ = nullptr;
    PhysicsWorld* keeper_ = nullptr;  // holds btObject_/btShape_ while the collider is switched off
    int parkedIndex_ = -1;            // slot in the keeper's list of switched-off colliders
    std::uint64_t serial_ = 0;
    std::uint64_t chainVersion_ = 0;  // parent chain version its owner was found with
    int pairCount_ = 0;               // touching pairs it is in
    RigidBody* body_ = nullptr;  // owner, for solid children and for triggers
    bool inCompound_ = false;    // a child shape of body_'s compound
    int index_ = -1;             // slot in the world's collider list
    std::unique_ptr<btCollisionShape> btShape_;
    std::unique_ptr<btCollisionObject> btObject_;  // own object (static collider or trigger)
    detail::PhysicsLink link_;
    ColliderShape built_;  // what btShape_ and its pose were made from (world or body frame)
    glm::mat3 syncedBasis_{0.0f};  // rotation and scale part of the world matrix it was placed with
    std::uint64_t syncedVersion_ = ~std::uint64_t{0};
    int syncedLayer_ = -1;
    bool shapeDirty_ = true;
    std::uint64_t movedAt_ = ~std::uint64_t{0};  // steps taken when it last moved (own objects)
};

}  // namespace engine
