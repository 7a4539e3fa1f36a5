/*
 * Converts between Euler angles in degrees and quaternions, and supplies rounding and smoothing
 * for game values.
 */
#include "engine/math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quat EulerDegrees(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return qy * qx * qz;
}

Vec3 ToEulerDegrees(const Quat& q) {
    // Inverse of qy * qx * qz (YXZ order).
    const Mat4 m = glm::mat4_cast(q);
    // In YXZ order m[2][1] is -sin(x). The clamp keeps a value rounded just past 1 from making
    // asin return NaN.
    float x = std::asin(-glm::clamp(m[2][1], -1.0f, 1.0f));
    float y, z;
    if (std::abs(m[2][1]) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same line, so z is set to 0 and y
        // takes the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    Vec3 d = glm::degrees(Vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        // Brings negative angles into the positive turn: -90 becomes 270.
        if (d[i] < 0) d[i] += 360.0f;
    }
    return d;
}

// Relies on the default floating-point rounding mode: 2.5 gives 2 and 3.5 gives 4.
int RoundToEven(double value) { return static_cast<int>(std::nearbyint(value)); }

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x) by a quotient that stays between 0 and 1 for any positive step, so a
    // long frame cannot make the spring blow up.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    if ((target - current > 0.0f) == (out > target)) {  // overshot: stop on the target
        out = target;
        velocity = 0.0f;
    }
    return out;
}

}  // namespace engine
