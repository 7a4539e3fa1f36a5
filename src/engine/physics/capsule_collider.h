#pragma once
#include "engine/physics/collider.h"

namespace engine {

/// A capsule along a local axis (0 x, 1 y, 2 z); `height` is its whole length, end caps
/// included, and never less than its diameter.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, int axis = 1, const Vec3& center = Vec3(0.0f))
        : Collider(center), radius_(radius), height_(height), axis_(axis) {}
    CapsuleCollider(const CapsuleCollider&) = default;

    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int axis() const { return axis_; }
    void SetAxis(int axis);

    ColliderShape ShapeIn(const Mat4& toFrame) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int axis_ = 1;
};

}  // namespace engine
