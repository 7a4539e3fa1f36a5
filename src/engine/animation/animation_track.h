#pragma once
// One animated property of one object of a clip: keys in time order and how to move between them.
#include <string>
#include <vector>

#include "engine/animation/animation_types.h"
#include "engine/math.h"

namespace engine {

/// A key of a track. Values of every property share one shape: position, scale and Euler
/// angles use x y z; colours r g b a; rotations the quaternion as x y z w; alpha and active x.
struct AnimationKey {
    float time = 0.0f;
    Vec4 value{0.0f};
    /// Slopes in value per second arriving at and leaving the key; used by smooth tracks only
    /// (rotations ease in and out instead).
    Vec4 inTangent{0.0f};
    Vec4 outTangent{0.0f};

    bool operator==(const AnimationKey&) const = default;
};

class AnimationTrack {
public:
    AnimationTrack() = default;
    /// `path` names the target below the animated object ("Hips/LegL"); empty is the object itself.
    AnimationTrack(std::string path, TrackProperty property, Interpolation interpolation = Interpolation::linear);

    const std::string& path() const { return path_; }
    TrackProperty property() const { return property_; }
    Interpolation interpolation() const { return interpolation_; }
    void SetInterpolation(Interpolation interpolation) { interpolation_ = interpolation; }
    const std::vector<AnimationKey>& keys() const { return keys_; }

    /// Inserts a key in time order; a key at the same time as an existing one replaces it.
    /// Rotation keys are normalised (a zero quaternion becomes the identity).
    AnimationTrack& AddKey(const AnimationKey& key);
    /// Alpha and active tracks.
    AnimationTrack& AddKey(float time, float value);
    /// Position, scale and Euler tracks; on a rotation track, Euler degrees; on a colour track,
    /// an opaque RGB colour.
    AnimationTrack& AddKey(float time, const Vec3& value);
    /// Colour tracks (RGBA) and rotation tracks (x y z w).
    AnimationTrack& AddKey(float time, const Vec4& value);
    AnimationTrack& AddKey(float time, const Quat& rotation);

    /// Time of the last key (0 without keys).
    float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }
    /// The value at `time`, holding the first and last keys outside their range.
    Vec4 Sample(float time) const;

    bool operator==(const AnimationTrack&) const = default;

private:
    std::string path_;
    TrackProperty property_ = TrackProperty::position;
    Interpolation interpolation_ = Interpolation::linear;
    std::vector<AnimationKey> keys_;
};

/// The quaternion kept in a rotation key's value (x y z w).
inline Quat KeyRotation(const Vec4& v) { return Quat(v.w, v.x, v.y, v.z); }
inline Vec4 RotationKeyValue(const Quat& q) { return Vec4(q.x, q.y, q.z, q.w); }

}  // namespace engine
