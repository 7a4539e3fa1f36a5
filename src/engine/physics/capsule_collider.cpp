/*
 * Places a capsule in the frame a matrix leads to, keeping it round under uneven scale.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    MarkShapeChanged();
}

void CapsuleCollider::SetAxis(int axis) {
    axis_ = std::clamp(axis, 0, 2);
    MarkShapeChanged();
}

ColliderShape CapsuleCollider::ShapeIn(const Mat4& toFrame) const {
    ColliderShape s;
    Vec3 scale;
    Decompose(toFrame, scale, s.rotation);
    s.kind = ColliderShape::Kind::capsule;
    s.axis = std::clamp(axis_, 0, 2);
    s.position = Vec3(toFrame * Vec4(center(), 1.0f));
    // The larger cross scale wins: axis 1 with scale (1, 2, 3) gives 3.
    const float across = std::max(scale[(s.axis + 1) % 3], scale[(s.axis + 2) % 3]);
    s.radius = std::fabs(radius_) * across;
    // A height below the diameter yields a sphere: radius 0.5 and height 0.6 give a halfSegment of
    // 0.
    const float halfLength = std::max(std::fabs(height_) * scale[s.axis] * 0.5f, s.radius);
    s.halfSegment = halfLength - s.radius;
    return s;
}

}  // namespace engine
