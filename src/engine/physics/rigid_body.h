#pragma once
// A rigid body: makes its object's subtree move under physics. Every solid Collider on the object
// or below it (down to the next RigidBody) is part of the body's one compound shape; a collider's
// pose and scale relative to the body may change (the shape follows). The centre of mass is the
// object's origin.
//
// Setting the object's transform teleports the body (velocities kept, woken). Dynamic bodies are moved
// by the simulation and write their pose back to the object after every step; kinematic bodies
// only move when told (transform or MovePosition) and push dynamic ones. A body switched off keeps
// its Bullet body for the next time, as colliders do.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/physics/physics_link.h"

class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider;
class PhysicsWorld;

class RigidBody : public Component {
public:
    RigidBody();
    /// Copies the settings; the copy starts at rest.
    RigidBody(const RigidBody& other);
    ~RigidBody() override;

    // ---- settings ---------------------------------------------------------------------------
    float mass() const { return mass_; }
    /// Kilograms; values below 1e-6 are raised to it.
    void SetMass(float mass);
    bool isKinematic() const { return kinematic_; }
    /// A kinematic body ignores forces and contacts; switching zeroes the velocities.
    void SetKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    bool freezeRotation() const { return freezeRotation_; }
    /// A frozen body never turns from contacts or angular velocity (a runner must not tip over).
    void SetFreezeRotation(bool freeze);
    /// An interpolating body is drawn between the poses of its last two physics steps, so that
    /// steps of 0.02 s shown at another frame rate move evenly (it is drawn up to a step behind).
    bool interpolation() const { return interpolation_; }
    void SetInterpolation(bool interpolate);
    /// A continuous body's step ends where it first meets a solid that holds still (or is moved by
    /// hand), a little inside it, instead of wherever its speed carries it: a fast body never
    /// sinks so deep into a thin solid that the way out is sideways or through.
    bool continuous() const { return continuous_; }
    void SetContinuous(bool continuous) { continuous_ = continuous; }

    /// Where its object is drawn: between the poses before and after the last step by `alpha`
    /// (0..1, the share of the next step the clock has run, see PhysicsAlpha), while it
    /// interpolates, is in a physics world and its object was not moved since that step. False
    /// (and nothing set) otherwise: then it is drawn where it stands.
    bool InterpolatedPose(float alpha, Vec3& position, Quat& rotation) const;

    // ---- motion -----------------------------------------------------------------------------
    Vec3 velocity() const;
    /// A non-zero velocity wakes the body.
    void SetVelocity(const Vec3& velocity);
    /// Radians per second about each world axis.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& angularVelocity);
    /// An instant change of velocity whatever the mass; wakes the body. Ignored while kinematic.
    void AddVelocityChange(const Vec3& delta);
    /// Kinematic bodies: reach this position at the end of the next step, moving (and pushing)
    /// on the way. Dynamic bodies: a teleport at the next step.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    // ---- sleep ------------------------------------------------------------------------------
    /// Stops the body (velocities to zero) until something wakes it: WakeUp, a non-zero velocity,
    /// a velocity change, a teleport, an awake body touching it, or a moved collider it rests on.
    void Sleep();
    void WakeUp();
    /// Kinematic bodies never sleep.
    bool isSleeping() const;

    // ---- structure --------------------------------------------------------------------------
    /// The solid colliders in its compound shape, in the order of the shape's children.
    const std::vector<Collider*>& colliders() const { return children_; }
    PhysicsWorld* physicsWorld() const { return physics_; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class PhysicsWorld;
    // Around each step of an interpolating body: the pose before, the pose after.
    void BeginInterpolationStep();
    void EndInterpolationStep();

    float mass_ = 1.0f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    bool freezeRotation_ = false;
    bool interpolation_ = false;
    bool continuous_ = false;
    // Velocities while outside a physics world.
    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
    bool sleeping_ = false;

    // ---- state kept by the physics world --------------------------------------------------
    PhysicsWorld* physics_ = nullptr;
    PhysicsWorld* keeper_ = nullptr;  // holds rb_ and compound_ while the body is switched off
    int parkedIndex_ = -1;
    int index_ = -1;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> rb_;
    detail::PhysicsLink link_;
    std::vector<Collider*> children_;
    bool inWorld_ = false;
    bool compoundDirty_ = true;
    bool layersDirty_ = true;
    std::uint64_t syncedVersion_ = ~std::uint64_t{0};
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    Vec3 movePosition_{0.0f};
    Quat moveRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 fromPosition_{0.0f}, toPosition_{0.0f};
    Quat fromRotation_{1.0f, 0.0f, 0.0f, 0.0f}, toRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    std::uint64_t posedVersion_ = ~std::uint64_t{0};  // its object's transform version after the step
    bool stepBegun_ = false;
    bool hasPoses_ = false;
    bool movedByTarget_ = false;   // a MovePosition/MoveRotation waits to be written back
    bool awakeBeforeStep_ = false;  // integrated during the step being written back
};

}  // namespace engine
