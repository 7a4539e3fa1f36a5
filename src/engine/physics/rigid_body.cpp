/*
 * Holds a body's settings and motion, and switches between two homes for the motion. While
 * physics_ is set, velocities and sleep state are read from and written to the Bullet body rb_;
 * otherwise the plain fields stand in. Changes of mass, kind or frozen rotation are also reported
 * to the PhysicsWorld. MovePosition and MoveRotation only record a target. A Begin and End pair
 * around a step captures the two poses that InterpolatedPose blends.
 */
#include "engine/physics/rigid_body.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {

namespace {
using bullet::FromBt;
using bullet::ToBt;
// Bullet treats zero mass as a static body, so this floor keeps zero or negative input from
// producing one.
constexpr float kMinMass = 1e-6f;
}  // namespace

RigidBody::RigidBody() = default;

// Only settings are listed; the world links, Bullet objects, targets and poses keep their
// defaults, so two bodies never share them. A new setting must be added here by hand.
RigidBody::RigidBody(const RigidBody& other)
    : Component(other),
      mass_(other.mass_),
      kinematic_(other.kinematic_),
      useGravity_(other.useGravity_),
      freezeRotation_(other.freezeRotation_),
      interpolation_(other.interpolation_),
      continuous_(other.continuous_) {}

RigidBody::~RigidBody() {
    if (physics_) physics_->RemoveBody(*this);
    if (keeper_) keeper_->ReleaseParkedBody(*this);
}

void RigidBody::SetMass(float mass) {
    mass_ = std::max(mass, kMinMass);
    if (physics_) physics_->BodyMassChanged(*this);
}

void RigidBody::SetKinematic(bool kinematic) {
    // Setting the same mode again must not wipe the stored velocities.
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    velocity_ = Vec3(0.0f);
    angularVelocity_ = Vec3(0.0f);
    if (physics_) physics_->BodyKindChanged(*this);
}

void RigidBody::SetUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    if (physics_) rb_->setGravity(useGravity_ ? ToBt(physics_->gravity()) : btVector3(0, 0, 0));
}

void RigidBody::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (freeze) SetAngularVelocity(Vec3(0.0f));
    if (physics_) physics_->BodyMassChanged(*this);
}

Vec3 RigidBody::velocity() const { return physics_ ? FromBt(rb_->getLinearVelocity()) : velocity_; }

void RigidBody::SetVelocity(const Vec3& velocity) {
    if (!physics_) {
        velocity_ = velocity;
        return;
    }
    rb_->setLinearVelocity(ToBt(velocity));
    if (!kinematic_ && velocity != Vec3(0.0f)) rb_->activate(true);
}

Vec3 RigidBody::angularVelocity() const { return physics_ ? FromBt(rb_->getAngularVelocity()) : angularVelocity_; }

void RigidBody::SetAngularVelocity(const Vec3& angularVelocity) {
    const Vec3 w = freezeRotation_ ? Vec3(0.0f) : angularVelocity;
    if (!physics_) {
        angularVelocity_ = w;
        return;
    }
    rb_->setAngularVelocity(ToBt(w));
    if (!kinematic_ && w != Vec3(0.0f)) rb_->activate(true);
}

void RigidBody::AddVelocityChange(const Vec3& delta) {
    if (kinematic_) return;
    SetVelocity(velocity() + delta);
    // SetVelocity wakes only for a non-zero result: 3 plus a change of -3 gives 0, so the wake has
    // to be repeated here.
    if (physics_) rb_->activate(true);
}

void RigidBody::MovePosition(const Vec3& position) {
    movePosition_ = position;
    hasMovePosition_ = true;
}

void RigidBody::MoveRotation(const Quat& rotation) {
    moveRotation_ = rotation;
    hasMoveRotation_ = true;
}

void RigidBody::Sleep() {
    if (kinematic_) return;
    if (!physics_) {
        velocity_ = angularVelocity_ = Vec3(0.0f);
        sleeping_ = true;
        return;
    }
    rb_->setLinearVelocity(btVector3(0, 0, 0));
    rb_->setAngularVelocity(btVector3(0, 0, 0));
    rb_->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
    sleeping_ = false;
    if (physics_ && !kinematic_) rb_->activate(true);
}

bool RigidBody::isSleeping() const {
    if (kinematic_) return false;
    return physics_ ? rb_->getActivationState() == ISLAND_SLEEPING : sleeping_;
}

void RigidBody::SetInterpolation(bool interpolate) {
    interpolation_ = interpolate;
    // Drops both poses, so blending resumes only after a complete Begin and End pair.
    hasPoses_ = false;
    stepBegun_ = false;
}

void RigidBody::BeginInterpolationStep() {
    const SceneObject& o = object();
    fromPosition_ = o.position();
    fromRotation_ = o.rotation();
    stepBegun_ = true;
}

void RigidBody::EndInterpolationStep() {
    // SetInterpolation or OnDisabled may have cleared the flag since Begin; the start pose is then
    // stale and the step is skipped.
    if (!stepBegun_) return;
    const SceneObject& o = object();
    toPosition_ = o.position();
    toRotation_ = o.rotation();
    posedVersion_ = o.transformVersion();
    stepBegun_ = false;
    hasPoses_ = true;
}

bool RigidBody::InterpolatedPose(float alpha, Vec3& position, Quat& rotation) const {
    // A transform version differing from the one stored at End means the object was moved since,
    // so it is not blended from old poses.
    if (!interpolation_ || !hasPoses_ || !physics_ || object().transformVersion() != posedVersion_) return false;
    // With x going from 2 to 4, alpha 0.25 gives 2.5; alpha 1.3 is held at 4 instead of
    // overshooting.
    const float t = std::clamp(alpha, 0.0f, 1.0f);
    position = glm::mix(fromPosition_, toPosition_, t);
    rotation = glm::slerp(fromRotation_, toRotation_, t);
    return true;
}

void RigidBody::OnEnabled() {
    if (PhysicsWorld* physics = world().FindSystem<PhysicsWorld>()) physics->AddBody(*this);
}

void RigidBody::OnDisabled() {
    if (physics_) physics_->RemoveBody(*this);
    hasPoses_ = false;
    stepBegun_ = false;
}

}  // namespace engine
