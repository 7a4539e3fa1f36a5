#pragma once
// An axis-aligned box, shared by meshes (their local extent) and physics (world-space boxes),
// so that one source file can use both.
#include "engine/math.h"

namespace engine {

struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};

    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    float radius() const { return glm::length(max - min) * 0.5f; }
    /// Points on the faces count as inside.
    bool Contains(const Vec3& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
    /// The box around this one after `m` (all eight corners transformed).
    Bounds Transformed(const Mat4& m) const;
};

}  // namespace engine
