/*
 * Stores pushes and velocity changes on the body until a physics step, waking it each time.
 */
#include "engine/hud_physics/hud_body.h"

#include "engine/hud_physics/hud_physics_world.h"
#include "engine/world.h"

namespace engine::ui {

void HudBody::ApplyImpulse(Vec2 impulse) {
    // Calls add up: (3, 0) then (1, 0) leaves (4, 0) pending.
    impulse_ += impulse;
    awake_ = true;
}

void HudBody::AddForce(Vec2 force) {
    force_ += force;
    awake_ = true;
}

void HudBody::SetVelocity(Vec2 v) {
    velocity_ = v;
    setVelocity_ = true;
    awake_ = true;
}

void HudBody::OnEnabled() {
    // Without that system in the world, enabling registers nothing.
    if (auto* w = world().FindSystem<HudPhysicsWorld>()) w->Add(this);
}

void HudBody::OnDisabled() {
    if (auto* w = world().FindSystem<HudPhysicsWorld>()) w->Remove(this);
}

}  // namespace engine::ui
