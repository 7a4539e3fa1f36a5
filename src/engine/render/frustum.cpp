#include "engine/render/frustum.h"

namespace engine {

Frustum Frustum::FromMatrix(const Mat4& m) {
    // Gribb and Hartmann: each plane is the last row plus or minus one of the others.
    const Mat4 t = glm::transpose(m);  // rows of m as columns of t
    Frustum f;
    f.planes_ = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (Vec4& p : f.planes_) {
        const float len = glm::length(Vec3(p));
        if (len > 0.0f) p /= len;
    }
    return f;
}

bool Frustum::Intersects(const Vec3& center, float radius) const {
    for (const Vec4& p : planes_) {
        if (glm::dot(Vec3(p), center) + p.w < -radius) return false;
    }
    return true;
}

}  // namespace engine
