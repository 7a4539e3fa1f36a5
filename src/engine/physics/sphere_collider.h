#pragma once
#include "engine/physics/collider.h"

namespace engine {

/// A sphere; its radius grows with the largest axis scale of the object.
class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, const Vec3& center = Vec3(0.0f)) : radius_(radius), center_(center) {}
    SphereCollider(const SphereCollider&) = default;

    float radius() const { return radius_; }
    void SetRadius(float radius);
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& center);

    ColliderShape ShapeIn(const Mat4& toFrame) const override;

private:
    float radius_ = 0.5f;
    Vec3 center_{0.0f};
};

}  // namespace engine
