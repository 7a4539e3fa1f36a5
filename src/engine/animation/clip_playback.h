#pragma once
// The running state of one clip on one object: time, wrap, which events fell due, and the
// targets of its tracks. ClipPlayer and Animator each hold one.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/handle.h"

namespace engine {

class Colorable;
class Component;
class SceneObject;

class ClipPlayback {
public:
    /// Starts `clip` from time 0 at `rate` clip seconds per second, and binds its tracks to the
    /// objects below `root` (targets are looked up once per start).
    void Start(std::shared_ptr<const AnimationClip> clip, double rate, bool loop, SceneObject& root);
    void Stop();

    const std::shared_ptr<const AnimationClip>& clip() const { return clip_; }
    bool active() const { return clip_ != nullptr; }
    bool loop() const { return loop_; }
    double rate() const { return rate_; }
    void SetRate(double rate) { rate_ = rate > 0.0 ? rate : 0.0; }
    /// Clip seconds of one pass.
    double length() const { return length_; }
    /// Clip seconds into the current pass.
    double time() const { return time_; }
    /// Clip seconds since the start, every pass counted; keeps growing after a single pass ends.
    double elapsed() const { return elapsed_; }
    /// elapsed / length: 1 at the end of the first pass, 2.5 halfway through the third.
    double normalizedTime() const;
    /// A clip played once has reached its end (the pose holds there).
    bool finished() const { return finished_; }

    /// Jumps to `clipSeconds` since the start without passing events on the way.
    void Seek(double clipSeconds);
    /// Moves on by `clipSeconds` and appends the events passed on the way, in order. The first
    /// advance after Start includes time 0; a looped pass includes both its end and the next start.
    void Advance(double clipSeconds, std::vector<const AnimationEvent*>& due);
    /// Puts every bound target into the pose at time().
    void Apply();
    /// Calls the method of each due event of `clip` on `object`. After every call `keepGoing`
    /// is asked whether to go on (false once a handler replaced the clip or switched the owner
    /// off); returns false when it stopped early. A method nobody answers is logged once.
    bool Send(SceneObject& object, const AnimationClip& clip, const std::vector<const AnimationEvent*>& due,
              const std::function<bool()>& keepGoing);

    /// The target of each track of the clip (empty where it was not found), in track order.
    struct Binding {
        Handle<SceneObject> target;
        Handle<Component> colorOwner;
        Colorable* colorable = nullptr;
    };
    const std::vector<Binding>& bindings() const { return bindings_; }
    /// The value of track `track` at time(), as Apply() would write it.
    Vec4 SampleTrack(std::size_t track) const;

private:
    void Bind(SceneObject& root);
    void Collect(double from, double to, bool includeFrom, std::vector<const AnimationEvent*>& due) const;

    std::shared_ptr<const AnimationClip> clip_;
    std::vector<Binding> bindings_;
    double rate_ = 1.0;
    double length_ = 0.0;
    double time_ = 0.0;
    double elapsed_ = 0.0;
    bool loop_ = false;
    bool fresh_ = false;  // nothing passed since Start: events at time 0 are still due
    bool finished_ = false;
    std::vector<std::pair<Handle<SceneObject>, bool>> switches_;  // reused by Apply
    std::vector<std::string> warned_;  // missing targets already reported
};

}  // namespace engine
