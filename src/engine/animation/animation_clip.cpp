/*
 * Builds animation clips and keeps their events in firing order, with both ways of adding an event
 * going through one sorted insert.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>

namespace engine {

AnimationClip::AnimationClip(std::string name_, float length, bool loop_, float speed_)
    : name(std::move(name_)), speed(speed_), loop(loop_) {
    SetLength(length);
}

float AnimationClip::length() const {
    // A set length wins even when keys lie beyond it; a clip with neither a length nor tracks
    // lasts 0 seconds.
    if (length_ > 0.0f) return length_;
    float end = 0.0f;
    for (const AnimationTrack& t : tracks_) end = std::max(end, t.endTime());
    return end;
}

AnimationTrack& AnimationClip::AddTrack(std::string path, TrackProperty property, Interpolation interpolation) {
    return AddTrack(AnimationTrack(std::move(path), property, interpolation));
}

AnimationTrack& AnimationClip::AddTrack(AnimationTrack track) {
    tracks_.push_back(std::move(track));
    return tracks_.back();
}

void AnimationClip::AddEvent(float time, std::string method) {
    InsertEvent(AnimationEvent{std::max(0.0f, time), std::move(method), false});
}

void AnimationClip::AddEventAtEnd(std::string method) { InsertEvent(AnimationEvent{0.0f, std::move(method), true}); }

void AnimationClip::InsertEvent(AnimationEvent event) {
    auto before = [](const AnimationEvent& a, const AnimationEvent& b) {
        if (a.atEnd != b.atEnd) return b.atEnd;
        return !a.atEnd && a.time < b.time;
    };
    // Inserting at the upper bound keeps events of equal time in the order they were added, and
    // end events likewise.
    events_.insert(std::upper_bound(events_.begin(), events_.end(), event, before), std::move(event));
}

float AnimationClip::EventTime(const AnimationEvent& event) const {
    const float len = length();
    // An event at 3 seconds in a clip of 2 fires at 2.
    return event.atEnd ? len : std::min(event.time, len);
}

}  // namespace engine
