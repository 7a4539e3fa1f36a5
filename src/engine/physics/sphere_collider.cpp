/*
 * Describes the sphere in whatever frame the caller's matrix leads to.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    MarkShapeChanged();
}

ColliderShape SphereCollider::ShapeIn(const Mat4& toFrame) const {
    ColliderShape s;
    Vec3 scale;
    Decompose(toFrame, scale, s.rotation);
    s.kind = ColliderShape::Kind::sphere;
    s.position = Vec3(toFrame * Vec4(center(), 1.0f));
    // A negative radius counts as positive: -0.5 with scale (1, 3, 2) gives 1.5.
    s.radius = std::fabs(radius_) * std::max({scale.x, scale.y, scale.z});
    return s;
}

}  // namespace engine
