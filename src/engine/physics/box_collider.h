#pragma once
#include "engine/physics/collider.h"

namespace engine {

/// A box of `size` centred at `center`, both in the object's local space.
class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(const Vec3& size, const Vec3& center = Vec3(0.0f)) : Collider(center), size_(size) {}
    BoxCollider(const BoxCollider&) = default;

    const Vec3& size() const { return size_; }
    void SetSize(const Vec3& size);

    ColliderShape ShapeIn(const Mat4& toFrame) const override;

private:
    Vec3 size_{1.0f};
};

}  // namespace engine
