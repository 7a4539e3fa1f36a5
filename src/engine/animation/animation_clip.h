#pragma once
// An animation clip: keyframe tracks over a length of time, played at a speed, once or looped,
// with events that call a method by name on the animated object. Clips are built once (in code
// or from a definition file) and shared read-only by every player: std::shared_ptr<const ...>.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_track.h"

namespace engine {

/// A method called by name (SceneObject::SendMessage on the animated object) when playback
/// passes `time`, or when it reaches the clip's end (`atEnd`, whatever the length is).
struct AnimationEvent {
    float time = 0.0f;
    std::string method;
    bool atEnd = false;

    bool operator==(const AnimationEvent&) const = default;
};

class AnimationClip {
public:
    AnimationClip() = default;
    explicit AnimationClip(std::string name, float length = 0.0f, bool loop = false, float speed = 1.0f);

    std::string name;
    /// The clip's own playback rate, multiplied with the speed a player asks for.
    float speed = 1.0f;
    /// Default wrap when a player does not say.
    bool loop = false;

    /// Seconds of one pass at speed 1: the length set, or else the time of the last key.
    float length() const;
    /// 0 when the length follows the keys.
    float explicitLength() const { return length_; }
    void SetLength(float seconds) { length_ = seconds > 0.0f ? seconds : 0.0f; }

    /// Adds a track and returns it for its keys (the reference lasts until the next AddTrack).
    AnimationTrack& AddTrack(std::string path, TrackProperty property, Interpolation interpolation = Interpolation::linear);
    AnimationTrack& AddTrack(AnimationTrack track);
    const std::vector<AnimationTrack>& tracks() const { return tracks_; }

    /// Events are kept in firing order: by time, end events last.
    void AddEvent(float time, std::string method);
    void AddEventAtEnd(std::string method);
    const std::vector<AnimationEvent>& events() const { return events_; }
    /// When the event fires, in clip seconds: its time, at most the length.
    float EventTime(const AnimationEvent& event) const;

    bool operator==(const AnimationClip&) const = default;

private:
    void InsertEvent(AnimationEvent event);

    float length_ = 0.0f;
    std::vector<AnimationTrack> tracks_;
    std::vector<AnimationEvent> events_;
};

/// How game code holds a clip.
using ClipRef = std::shared_ptr<const AnimationClip>;

}  // namespace engine
