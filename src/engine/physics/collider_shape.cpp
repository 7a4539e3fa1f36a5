/*
 * Answers ray, sphere-overlap and bounds queries exactly on a box, sphere or capsule, and tells
 * whether two shapes have the same size or pose. Each query switches on the kind: boxes are
 * handled by turning the input into the box's own frame, capsules by reducing them to a segment
 * with a radius, which SegmentEnds supplies. Rays against spheres and capsule ends share one
 * helper. The methods hold no state, but they need a unit rotation, and Raycast needs a unit
 * direction.
 */
#include "engine/physics/collider_shape.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// An axis outside 0 to 2 is clamped rather than read past the vector, so 7 acts as z and -1 as x.
Vec3 AxisVector(int axis) {
    Vec3 v(0.0f);
    v[std::clamp(axis, 0, 2)] = 1.0f;
    return v;
}

// Closest point to `p` on the segment a-b.
Vec3 ClosestOnSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A capsule whose halfSegment is 0 has both ends in one place; returning here avoids dividing
    // by zero.
    if (len2 <= 0.0f) return a;
    const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Solves t² + 2bt + c = 0 for the smaller root, which needs a unit direction. From (0, 0, -5)
// along +z at a unit sphere in the origin, c is 24, b is -5 and disc is 1, so the hit is at t = 5
// - 1 = 4.
std::optional<ColliderShape::Hit> RaySphere(const Vec3& origin, const Vec3& dir, float maxDistance,
                                            const Vec3& center, float radius) {
    const Vec3 m = origin - center;
    const float c = glm::dot(m, m) - radius * radius;
    if (c <= 0.0f) return std::nullopt;  // starts inside
    const float b = glm::dot(m, dir);
    if (b > 0.0f) return std::nullopt;  // pointing away
    const float disc = b * b - c;
    if (disc < 0.0f) return std::nullopt;
    const float t = std::max(0.0f, -b - std::sqrt(disc));
    if (t > maxDistance) return std::nullopt;
    const Vec3 n = origin + dir * t - center;
    const float len = glm::length(n);
    return ColliderShape::Hit{t, len > 0.0f ? n / len : -dir};
}

// The tolerance is absolute near zero and relative for large values. With 1e-5, two values near 0
// may differ by about 0.00001 and two near 100 by about 0.001.
bool NearlyEqual(float a, float b, float tolerance) {
    return std::fabs(a - b) <= tolerance * (1.0f + std::max(std::fabs(a), std::fabs(b)));
}

}  // namespace

void ColliderShape::SegmentEnds(Vec3& a, Vec3& b) const {
    const Vec3 half = rotation * (AxisVector(axis) * (kind == Kind::capsule ? halfSegment : 0.0f));
    a = position - half;
    b = position + half;
}

Bounds ColliderShape::bounds() const {
    switch (kind) {
        case Kind::box: {
            const glm::mat3 r = glm::mat3_cast(rotation);
            // Extent along world axis i: sum over the box axes of |r(i, j)| * half extent j.
            Vec3 ext(0.0f);
            for (int j = 0; j < 3; ++j) ext += glm::abs(r[j]) * halfExtents[j];
            return {position - ext, position + ext};
        }
        case Kind::sphere:
            return {position - Vec3(radius), position + Vec3(radius)};
        case Kind::capsule: {
            Vec3 a, b;
            SegmentEnds(a, b);
            return {glm::min(a, b) - Vec3(radius), glm::max(a, b) + Vec3(radius)};
        }
    }
    return {position, position};
}

std::optional<ColliderShape::Hit> ColliderShape::Raycast(const Vec3& origin, const Vec3& dir, float maxDistance) const {
    switch (kind) {
        case Kind::box: {
            // The conjugate equals the inverse only while the rotation has unit length.
            const Quat inv = glm::conjugate(rotation);
            const Vec3 lo = inv * (origin - position);
            const Vec3 ld = inv * dir;
            if (std::fabs(lo.x) <= halfExtents.x && std::fabs(lo.y) <= halfExtents.y &&
                std::fabs(lo.z) <= halfExtents.z) {
                return std::nullopt;  // starts inside
            }
            // Slabs: the entry is the latest of the per-axis entries, the exit the earliest exit.
            float tEnter = -INFINITY;
            float tExit = INFINITY;
            int hitAxis = -1;
            float hitSign = 0.0f;
            for (int i = 0; i < 3; ++i) {
                // The ray runs parallel to this pair of faces. It either misses the box or gets no
                // limit from this axis, and dividing by ld[i] would be meaningless.
                if (std::fabs(ld[i]) < 1e-12f) {
                    if (std::fabs(lo[i]) > halfExtents[i]) return std::nullopt;
                    continue;
                }
                float t1 = (-halfExtents[i] - lo[i]) / ld[i];
                float t2 = (halfExtents[i] - lo[i]) / ld[i];
                if (t1 > t2) std::swap(t1, t2);
                if (t1 > tEnter) {
                    tEnter = t1;
                    hitAxis = i;
                    hitSign = ld[i] > 0.0f ? -1.0f : 1.0f;  // through the face turned towards the ray
                }
                tExit = std::min(tExit, t2);
            }
            // With half extents of 1, a ray from (-3, 0, 0) along +x enters at 2 and leaves at 4,
            // giving distance 2 and normal -x. A negative entry means the box lies behind the
            // origin.
            if (hitAxis < 0 || tEnter > tExit || tEnter < 0.0f || tEnter > maxDistance) return std::nullopt;
            Vec3 n(0.0f);
            n[hitAxis] = hitSign;
            return Hit{tEnter, rotation * n};
        }
        case Kind::sphere:
            return RaySphere(origin, dir, maxDistance, position, radius);
        case Kind::capsule: {
            Vec3 a, b;
            SegmentEnds(a, b);
            {
                const Vec3 c = ClosestOnSegment(origin, a, b);
                if (glm::dot(origin - c, origin - c) <= radius * radius) return std::nullopt;  // inside
            }
            std::optional<Hit> best;
            // The side of the cylinder between the end spheres.
            const Vec3 ba = b - a;
            const Vec3 oa = origin - a;
            const float baba = glm::dot(ba, ba);
            if (baba > 0.0f) {
                const float bard = glm::dot(ba, dir);
                const float baoa = glm::dot(ba, oa);
                const float rdoa = glm::dot(dir, oa);
                const float oaoa = glm::dot(oa, oa);
                // This is baba times the squared sine of the angle between ray and axis. It drops
                // to zero for a ray along the axis, which can then only enter through an end
                // sphere.
                const float qa = baba - bard * bard;
                const float qb = baba * rdoa - baoa * bard;
                const float qc = baba * oaoa - baoa * baoa - radius * radius * baba;
                const float h = qb * qb - qa * qc;
                if (qa > 1e-12f && h >= 0.0f) {
                    const float t = (-qb - std::sqrt(h)) / qa;
                    // How far along the axis the hit lies, scaled by baba: 0 is end a and baba is
                    // end b. Hits outside that range belong to the end spheres.
                    const float y = baoa + t * bard;
                    if (t >= 0.0f && t <= maxDistance && y > 0.0f && y < baba) {
                        const Vec3 n = (oa + dir * t - ba * (y / baba)) / radius;
                        best = Hit{t, glm::normalize(n)};
                    }
                }
            }
            // The best distance so far limits each further test, so the nearest of side, first end
            // and second end remains.
            for (const Vec3& end : {a, b}) {
                auto hit = RaySphere(origin, dir, best ? best->distance : maxDistance, end, radius);
                if (hit && (!best || hit->distance < best->distance)) best = hit;
            }
            return best;
        }
    }
    return std::nullopt;
}

bool ColliderShape::OverlapsSphere(const Vec3& center, float sphereRadius) const {
    const float r = std::max(0.0f, sphereRadius);
    switch (kind) {
        case Kind::box: {
            const Vec3 lo = glm::conjugate(rotation) * (center - position);
            // Clamping in the box's frame gives the nearest point of the box. A centre inside the
            // box is its own nearest point, so the distance is 0 and it overlaps even with radius
            // 0.
            const Vec3 closest = glm::clamp(lo, -halfExtents, halfExtents);
            const Vec3 d = lo - closest;
            return glm::dot(d, d) <= r * r;
        }
        case Kind::sphere: {
            const Vec3 d = center - position;
            const float sum = radius + r;
            return glm::dot(d, d) <= sum * sum;
        }
        case Kind::capsule: {
            Vec3 a, b;
            SegmentEnds(a, b);
            const Vec3 d = center - ClosestOnSegment(center, a, b);
            const float sum = radius + r;
            return glm::dot(d, d) <= sum * sum;
        }
    }
    return false;
}

bool ColliderShape::SameSize(const ColliderShape& o, float tolerance) const {
    if (kind != o.kind) return false;
    switch (kind) {
        case Kind::box:
            return NearlyEqual(halfExtents.x, o.halfExtents.x, tolerance) &&
                   NearlyEqual(halfExtents.y, o.halfExtents.y, tolerance) &&
                   NearlyEqual(halfExtents.z, o.halfExtents.z, tolerance);
        case Kind::sphere:
            return NearlyEqual(radius, o.radius, tolerance);
        case Kind::capsule:
            return axis == o.axis && NearlyEqual(radius, o.radius, tolerance) &&
                   NearlyEqual(halfSegment, o.halfSegment, tolerance);
    }
    return false;
}

bool ColliderShape::SamePose(const ColliderShape& o, float tolerance) const {
    for (int i = 0; i < 3; ++i) {
        if (!NearlyEqual(position[i], o.position[i], tolerance)) return false;
    }
    // q and -q are the same turn, hence the absolute value. The dot product is the cosine of half
    // the angle between the poses, so a tolerance of 1e-5 lets through about half a degree.
    return std::fabs(glm::dot(rotation, o.rotation)) >= 1.0f - tolerance;
}

}  // namespace engine
