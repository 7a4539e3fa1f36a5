#pragma once
// Engine value types: thin names over glm so game code reads like its own vocabulary.
#include <algorithm>
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
/// Colour as linear RGBA floats 0..1 (r, g, b, a are glm's swizzle names).
using Color = glm::vec4;

/// Rotation from Euler angles in degrees (applied Z, then X, then Y, like most editors show them).
Quat EulerDegrees(const Vec3& degrees);
/// Euler angles in degrees of a rotation (inverse of EulerDegrees).
Vec3 ToEulerDegrees(const Quat& q);

/// Rounds halves to the even neighbour, as banker's rounding does.
int RoundToEven(double value);

/// One step of a critically damped spring from `current` towards `target` (Game Programming
/// Gems 4, 1.10): smooth from any start, never overshoots; `velocity` carries over between steps.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

/// The colour with its alpha replaced (0: the same colour, fully transparent).
inline Color WithAlpha(Color c, float alpha) { return Color(c.r, c.g, c.b, alpha); }

/// One colour channel 0..1 as a byte 0..255, rounded, clamped outside the range.
inline std::uint8_t ColorByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace engine
