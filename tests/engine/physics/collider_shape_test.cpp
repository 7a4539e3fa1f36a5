/*
 * Tests ColliderShape by itself, without a world: where rays enter a shape, whether a sphere
 * overlaps it, and its bounding box. Small builders fill in the fields for a box, sphere or
 * capsule, and the results are compared with distances that can be worked out by hand. A ray that
 * starts inside a shape is expected to report no hit.
 */
#include "engine/physics/collider_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace engine;

namespace {

// Sizes are half extents, measured from the centre to each face. The default rotation is the
// identity, as this quaternion constructor takes w first.
ColliderShape Box(const Vec3& position, const Vec3& half, const Quat& rotation = Quat(1, 0, 0, 0)) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::box;
    s.position = position;
    s.halfExtents = half;
    s.rotation = rotation;
    return s;
}

ColliderShape Sphere(const Vec3& position, float radius) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::sphere;
    s.position = position;
    s.radius = radius;
    return s;
}

// halfSegment leaves out the round caps: with 1 and a radius of 0.5 the tip is 1.5 from the
// centre. The axis is 0, 1 or 2 for x, y or z.
ColliderShape Capsule(const Vec3& position, float radius, float halfSegment, int axis) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::capsule;
    s.position = position;
    s.radius = radius;
    s.halfSegment = halfSegment;
    s.axis = axis;
    return s;
}

// One ray and its expected result. An empty distance means a miss, and a zero normal on a hit
// means its direction is not checked.
struct RayCase {
    const char* name;
    ColliderShape shape;
    Vec3 origin, direction;
    float maxDistance;
    std::optional<float> distance;
    Vec3 normal;
};

TEST(PhysicsColliderShape, RaysEnterAtTheRightPlace) {
    // Turned by 45 degrees, the box has an edge on top at a height of sqrt(2). Two faces meet
    // there, so that row leaves the normal open.
    const Quat turned = glm::angleAxis(glm::radians(45.0f), Vec3(0, 0, 1));
    const RayCase cases[] = {
        {"box from above", Box(Vec3(0), Vec3(1, 0.5f, 1)), Vec3(0.3f, 5, 0), Vec3(0, -1, 0), 10, 4.5f, Vec3(0, 1, 0)},
        {"box from the side", Box(Vec3(0), Vec3(1, 0.5f, 1)), Vec3(-4, 0, 0.2f), Vec3(1, 0, 0), 10, 3.0f, Vec3(-1, 0, 0)},
        {"box too far", Box(Vec3(0), Vec3(1)), Vec3(0, 5, 0), Vec3(0, -1, 0), 3.9f, std::nullopt, Vec3(0)},
        {"box behind", Box(Vec3(0), Vec3(1)), Vec3(0, 5, 0), Vec3(0, 1, 0), 10, std::nullopt, Vec3(0)},
        {"box from inside", Box(Vec3(0), Vec3(1)), Vec3(0, 0.9f, 0), Vec3(0, -1, 0), 10, std::nullopt, Vec3(0)},
        {"box passed beside", Box(Vec3(0), Vec3(1)), Vec3(1.1f, 5, 0), Vec3(0, -1, 0), 10, std::nullopt, Vec3(0)},
        {"turned box, on its corner", Box(Vec3(0), Vec3(1), turned), Vec3(0, 5, 0), Vec3(0, -1, 0), 10,
         5.0f - std::sqrt(2.0f), Vec3(0)},
        {"sphere", Sphere(Vec3(0, 0, 3), 1), Vec3(0, 0, 0), Vec3(0, 0, 1), 10, 2.0f, Vec3(0, 0, -1)},
        {"sphere from inside", Sphere(Vec3(0), 1), Vec3(0.5f, 0, 0), Vec3(1, 0, 0), 10, std::nullopt, Vec3(0)},
        {"capsule side", Capsule(Vec3(0), 0.5f, 1, 1), Vec3(-3, 0.7f, 0), Vec3(1, 0, 0), 10, 2.5f, Vec3(-1, 0, 0)},
        {"capsule cap", Capsule(Vec3(0), 0.5f, 1, 1), Vec3(0, 5, 0), Vec3(0, -1, 0), 10, 3.5f, Vec3(0, 1, 0)},
        {"capsule along x, end on", Capsule(Vec3(0), 0.5f, 1, 0), Vec3(-5, 0, 0), Vec3(1, 0, 0), 10, 3.5f,
         Vec3(-1, 0, 0)},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = c.shape.Raycast(c.origin, c.direction, c.maxDistance);
        // Hit and miss must agree first; after this, a hit also means that c.distance holds a
        // value.
        ASSERT_EQ(hit.has_value(), c.distance.has_value());
        if (!hit) continue;
        EXPECT_NEAR(hit->distance, *c.distance, 1e-4f);
        EXPECT_NEAR(glm::length(hit->normal), 1.0f, 1e-4f);
        if (glm::length(c.normal) > 0) {
            EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-4f);
            EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-4f);
            EXPECT_NEAR(hit->normal.z, c.normal.z, 1e-4f);
        }
    }
}

TEST(PhysicsColliderShape, SphereOverlapsAndBounds) {
    const Quat turned = glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0));
    const ColliderShape box = Box(Vec3(10, 0, 0), Vec3(2, 0.5f, 1), turned);  // x half 1, z half 2 once turned
    // The turned box ends at z = 2. The sphere reaches down to 2.9 - 1 = 1.9 and overlaps, while
    // the next one stops at 2.1.
    EXPECT_TRUE(box.OverlapsSphere(Vec3(10, 0, 2.9f), 1.0f));
    EXPECT_FALSE(box.OverlapsSphere(Vec3(10, 0, 3.1f), 1.0f));
    // The face is at x = 11 and the sphere reaches only 11.1. Without the turn the box would
    // extend to 12 and contain its centre.
    EXPECT_FALSE(box.OverlapsSphere(Vec3(11.9f, 0, 0), 0.8f));
    EXPECT_TRUE(box.OverlapsSphere(Vec3(10, 0.2f, 0), 0.0f)) << "a point inside";
    const Bounds b = box.bounds();
    EXPECT_NEAR(b.min.x, 9.0f, 1e-5f);
    EXPECT_NEAR(b.max.z, 2.0f, 1e-5f);
    EXPECT_NEAR(b.size().y, 1.0f, 1e-5f);

    const ColliderShape capsule = Capsule(Vec3(0), 0.5f, 1.0f, 2);
    // The capsule lies along z with its tip at 1.5, and the sphere reaches 1.45. Sideways it is
    // only 0.5 thick, so the next sphere, which reaches 0.55, misses.
    EXPECT_TRUE(capsule.OverlapsSphere(Vec3(0, 0, 2.4f), 0.95f));
    EXPECT_FALSE(capsule.OverlapsSphere(Vec3(0, 1.0f, 0), 0.45f));
    EXPECT_NEAR(capsule.bounds().max.z, 1.5f, 1e-5f);
    EXPECT_NEAR(capsule.bounds().max.y, 0.5f, 1e-5f);
    // The distance equals the sum of the radii, 1 + 1.5, so merely touching counts as an overlap.
    EXPECT_TRUE(Sphere(Vec3(0), 1).OverlapsSphere(Vec3(2.5f, 0, 0), 1.5f));
    EXPECT_FALSE(Sphere(Vec3(0), 1).OverlapsSphere(Vec3(2.6f, 0, 0), 1.5f));
}

}  // namespace
