#pragma once
// A UI widget as a body of the HUD's 2D physics: a box the size of its rectangle (not of its
// animated scale, so an opening pop does not shove its neighbours), never rotating, in its
// parent's rectangle space; bodies collide only with bodies of the same parent. The widget's
// position follows the body after every physics step; a widget moved by code takes its body along.
#include "engine/component.h"
#include "engine/math.h"

namespace engine::ui {

class HudPhysicsWorld;

class HudBody : public Component {
public:
    enum class Type { dynamicBody, staticBody, kinematicBody };

    Type type = Type::dynamicBody;
    float mass = 1.0f;
    float gravityScale = 1.0f;
    float linearDamping = 0.0f;
    float friction = 0.0f;
    float restitution = 0.0f;
    /// Keeps the body in its column: sideways pushes and contacts do not move it.
    bool freezeX = false;

    /// Changes the velocity by impulse / mass (canvas units per second) at the next step.
    void ApplyImpulse(Vec2 impulse);
    /// Acts during the next physics step only (canvas units × mass per second²).
    void AddForce(Vec2 force);
    /// Canvas units per second, as of the last step.
    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 v);
    /// Whether the body is awake (moving or about to).
    bool isAwake() const { return awake_; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class HudPhysicsWorld;
    Vec2 impulse_{0.0f};
    Vec2 force_{0.0f};
    Vec2 velocity_{0.0f};
    bool setVelocity_ = false;
    bool awake_ = true;
};

}  // namespace engine::ui
