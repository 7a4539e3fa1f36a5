#pragma once
#include "engine/physics/collider.h"

namespace engine {

/// A sphere; its radius grows with the largest axis scale of the object.
class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, const Vec3& center = Vec3(0.0f)) : Collider(center), radius_(radius) {}
    SphereCollider(const SphereCollider&) = default;

    float radius() const { return radius_; }
    void SetRadius(float radius);

    ColliderShape ShapeIn(const Mat4& toFrame) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
