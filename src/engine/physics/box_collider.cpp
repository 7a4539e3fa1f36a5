/*
 * Places a box, given by local size and centre, in the frame a matrix leads to.
 */
#include "engine/physics/box_collider.h"

namespace engine {

void BoxCollider::SetSize(const Vec3& size) {
    size_ = size;
    MarkShapeChanged();
}

ColliderShape BoxCollider::ShapeIn(const Mat4& toFrame) const {
    ColliderShape s;
    Vec3 scale;
    Decompose(toFrame, scale, s.rotation);
    s.kind = ColliderShape::Kind::box;
    s.position = Vec3(toFrame * Vec4(center(), 1.0f));
    // Negative sizes give the same box as positive ones.
    s.halfExtents = glm::abs(size_) * scale * 0.5f;
    return s;
}

}  // namespace engine
