/*
 * Stores the keys of one property sorted by time and works out the value between them. The AddKey
 * overloads turn their arguments into a Vec4 key and end in the first overload, which normalises
 * rotations and keeps key times unique. Sample relies on that: it finds the segment by binary
 * search and divides by the time between its two keys.
 */
#include "engine/animation/animation_track.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationTrack::AnimationTrack(std::string path, TrackProperty property, Interpolation interpolation)
    : path_(std::move(path)), property_(property), interpolation_(interpolation) {}

AnimationTrack& AnimationTrack::AddKey(const AnimationKey& key) {
    AnimationKey k = key;
    if (property_ == TrackProperty::rotation) {
        const float len = glm::length(k.value);
        // Dividing by a length near zero would give huge or NaN components, so such a key becomes
        // the identity instead.
        k.value = len > 1e-6f ? k.value / len : Vec4(0.0f, 0.0f, 0.0f, 1.0f);
        k.inTangent = k.outTangent = Vec4(0.0f);  // smooth rotations ease instead
    }
    auto it = std::lower_bound(keys_.begin(), keys_.end(), k.time,
                               [](const AnimationKey& a, float t) { return a.time < t; });
    // Replacing on an equal time keeps two keys from sharing one, which would give Sample a
    // segment of zero length.
    if (it != keys_.end() && it->time == k.time) {
        *it = k;
    } else {
        keys_.insert(it, k);
    }
    return *this;
}

AnimationTrack& AnimationTrack::AddKey(float time, float value) { return AddKey(AnimationKey{time, Vec4(value, 0, 0, 0)}); }

AnimationTrack& AnimationTrack::AddKey(float time, const Vec3& value) {
    switch (property_) {
        case TrackProperty::rotation: return AddKey(time, EulerDegrees(value));
        case TrackProperty::color: return AddKey(AnimationKey{time, Vec4(value, 1.0f)});
        default: return AddKey(AnimationKey{time, Vec4(value, 0.0f)});
    }
}

AnimationTrack& AnimationTrack::AddKey(float time, const Vec4& value) { return AddKey(AnimationKey{time, value}); }

AnimationTrack& AnimationTrack::AddKey(float time, const Quat& rotation) {
    return AddKey(AnimationKey{time, RotationKeyValue(rotation)});
}

namespace {

// Ease curve from 0 to 1 with zero slope at both ends: s = 0.25 gives 0.0625 * 2.5 = 0.156.
float SmoothStep(float s) { return s * s * (3.0f - 2.0f * s); }

// Tangents are slopes per second while s runs from 0 to 1, hence the factor dt on them. With
// values 0 and 10 and flat tangents, s = 0.5 gives 5.
Vec4 Hermite(const AnimationKey& a, const AnimationKey& b, float s) {
    const float dt = b.time - a.time;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace

Vec4 AnimationTrack::Sample(float time) const {
    if (keys_.empty()) return property_ == TrackProperty::rotation ? Vec4(0, 0, 0, 1) : Vec4(0.0f);
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // First key after `time`; the one before it starts the segment.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const AnimationKey& k) { return t < k.time; });
    // The range checks above leave time strictly between the first and last key, so next is
    // neither begin nor end and the key before it exists.
    const AnimationKey& b = *next;
    const AnimationKey& a = *(next - 1);
    // Active flags have no in-between: they switch at the key.
    if (interpolation_ == Interpolation::step || property_ == TrackProperty::active) return a.value;
    const float s = (time - a.time) / (b.time - a.time);
    if (property_ == TrackProperty::rotation) {
        const float t = interpolation_ == Interpolation::smooth ? SmoothStep(s) : s;
        return RotationKeyValue(glm::slerp(KeyRotation(a.value), KeyRotation(b.value), t));
    }
    if (interpolation_ == Interpolation::smooth) return Hermite(a, b, s);
    return a.value + (b.value - a.value) * s;
}

}  // namespace engine
