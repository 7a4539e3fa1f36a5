/*
 * Projects known points through a camera and compares the viewport position, then tests spheres
 * against a frustum made from the same projection. Viewport x and y run from 0 to 1 with 0.5 in
 * the centre, and z is the depth ahead of the camera. The aspect passed to each call is width over
 * height.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/render/frustum.h"
#include "engine/world.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
protected:
    // Members are initialised in this order: the world has to exist before the object, and the
    // object before its camera.
    World world;
    SceneObject* eye = world.CreateObject("eye");
    Camera* camera = eye->AddComponent<Camera>();
};

// The game's coordinates: x across the track, y up, z along it; the camera looks along its +z.
TEST_F(CameraTest, LooksAlongItsZWithXToTheRightAndYUp) {
    eye->SetLocalPosition(Vec3(0, 2, -5));
    struct Case {
        Vec3 world;
        int side, height;  // -1 left/below, 0 centre, 1 right/above
    };
    const Case cases[] = {{{0, 2, 10}, 0, 0}, {{3, 2, 10}, 1, 0}, {{-3, 2, 10}, -1, 0}, {{0, 5, 10}, 0, 1}, {{0, 0, 10}, 0, -1}};
    for (const Case& c : cases) {
        const Vec3 p = camera->WorldToViewportPoint(c.world, 0.6f);
        // From z = -5 to 10 is 15 for the off-centre points too: depth is measured along the view
        // axis, not in a straight line to the point.
        EXPECT_NEAR(p.z, 15.0f, 1e-4f);
        const auto sign = [](float v) { return std::abs(v) < 1e-5f ? 0 : (v > 0 ? 1 : -1); };
        EXPECT_EQ(sign(p.x - 0.5f), c.side) << c.world.x << "," << c.world.y;
        EXPECT_EQ(sign(p.y - 0.5f), c.height) << c.world.x << "," << c.world.y;
    }
    EXPECT_LT(camera->WorldToViewportPoint(Vec3(0, 2, -10), 0.6f).z, 0.0f) << "behind the camera";
}

TEST_F(CameraTest, PitchDownAndTurnFollowTheObjectsRotation) {
    eye->SetLocalEulerAngles(Vec3(30, 0, 0));  // pitch down
    // Ten units ahead, a 30 degree pitch lowers the view axis by 10 * tan 30 = 5.77, so this point
    // lies on it.
    EXPECT_NEAR(camera->WorldToViewportPoint(Vec3(0, -std::tan(glm::radians(30.0f)) * 10, 10), 1.0f).y, 0.5f, 1e-4f);
    eye->SetLocalEulerAngles(Vec3(0, 90, 0));  // turn right: +x is ahead
    const Vec3 p = camera->WorldToViewportPoint(Vec3(10, 0, 0), 1.0f);
    EXPECT_NEAR(p.x, 0.5f, 1e-4f);
    EXPECT_NEAR(p.z, 10.0f, 1e-4f);
}

TEST_F(CameraTest, FieldOfViewEdgesMeetTheViewportEdges) {
    camera->fieldOfView = 60;
    // The 60 degrees are vertical, half on each side of the axis. At depth 20 the top edge is at
    // 11.55, and aspect 0.5 puts the side edge at 5.77.
    const float t = std::tan(glm::radians(30.0f));
    EXPECT_NEAR(camera->WorldToViewportPoint(Vec3(0, t * 20, 20), 0.5f).y, 1.0f, 1e-4f);
    EXPECT_NEAR(camera->WorldToViewportPoint(Vec3(t * 0.5f * 20, 0, 20), 0.5f).x, 1.0f, 1e-4f);
    camera->orthographic = true;
    // The size is half the height: 4 up and down, and 4 * 0.5 = 2 sideways, whatever the depth.
    camera->orthographicSize = 4;
    EXPECT_NEAR(camera->WorldToViewportPoint(Vec3(2, -4, 50), 0.5f).x, 1.0f, 1e-4f);
    EXPECT_NEAR(camera->WorldToViewportPoint(Vec3(2, -4, 50), 0.5f).y, 0.0f, 1e-4f);
}

TEST_F(CameraTest, FrustumKeepsWhatTheCameraCanSeeAndDropsTheRest) {
    camera->nearClip = 0.5f;
    camera->farClip = 100;
    // Only the projection goes in, without the camera's transform, so the spheres below are given
    // in camera space.
    const Frustum f = Frustum::FromMatrix(camera->ProjectionMatrix(0.6f));
    struct Case {
        Vec3 viewPoint;  // camera space: looking down -z
        float radius;
        bool visible;
    };
    // A sphere counts as visible when part of it reaches inside: at -105 with radius 10 it extends
    // to -95, within the far plane at 100, while at -0.1 with radius 0.2 it ends at -0.3, short of
    // the near plane at 0.5.
    const Case cases[] = {
        {{0, 0, -10}, 0.1f, true},   {{0, 0, 10}, 1.0f, false},    // ahead, behind
        {{0, 0, -150}, 10, false},   {{0, 0, -105}, 10, true},     // past far, touching far
        {{40, 0, -10}, 1, false},    {{40, 0, -10}, 40, true},     // off to the side, big enough to reach in
        {{0, -30, -10}, 2, false},   {{0, 0, -0.4f}, 0.2f, true},  // below, straddling near
        {{0, 0, -0.1f}, 0.2f, false},                               // wholly nearer than near
    };
    for (const Case& c : cases) {
        EXPECT_EQ(f.Intersects(c.viewPoint, c.radius), c.visible)
            << c.viewPoint.x << "," << c.viewPoint.y << "," << c.viewPoint.z << " r " << c.radius;
    }
}

}  // namespace
