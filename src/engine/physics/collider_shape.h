#pragma once
// A collider's geometry resolved into one frame (the world, or its body's frame): a rigid pose
// and dimensions with every scale applied. Queries are answered on it exactly, and the physics
// engine's shapes are built from it.
#include <optional>

#include "engine/math.h"
#include "engine/physics/bounds.h"

namespace engine {

struct ColliderShape {
    enum class Kind { box, sphere, capsule };

    struct Hit {
        float distance = 0.0f;
        Vec3 normal{0.0f};
    };

    Kind kind = Kind::box;
    /// Centre of the shape and its orientation.
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// Box: half the size along each local axis.
    Vec3 halfExtents{0.5f};
    /// Sphere and capsule radius.
    float radius = 0.5f;
    /// Capsule: half the distance between the centres of its two end spheres.
    float halfSegment = 0.0f;
    /// Capsule: its local axis, 0 x, 1 y, 2 z.
    int axis = 1;

    Bounds bounds() const;
    /// First entry of a ray (unit `direction`) within `maxDistance`. A ray that starts inside the
    /// shape does not hit it, so a ray restarted just below a surface finds the next one.
    std::optional<Hit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance) const;
    /// Whether a sphere touches or overlaps the shape.
    bool OverlapsSphere(const Vec3& center, float sphereRadius) const;
    /// Same kind and dimensions within a relative tolerance (poses ignored).
    bool SameSize(const ColliderShape& other, float tolerance = 1e-5f) const;
    bool SamePose(const ColliderShape& other, float tolerance = 1e-5f) const;
    /// World ends of a capsule's segment (both at the centre for other kinds).
    void SegmentEnds(Vec3& a, Vec3& b) const;
};

}  // namespace engine
