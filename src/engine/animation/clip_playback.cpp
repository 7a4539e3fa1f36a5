#include "engine/animation/clip_playback.h"

#include <algorithm>
#include <cmath>

#include "engine/colorable.h"
#include "engine/log.h"
#include "engine/scene_object.h"

namespace engine {

namespace {
// Frame times arrive as floats: ten frames of 0.1 s must end a clip of 1 s.
constexpr double kEndEpsilon = 1e-5;
// A looped clip much shorter than one frame passes at most this many times per advance (with
// its events); the rest of the time is skipped.
constexpr int kMaxPassesPerAdvance = 1000;
// Event windows are (from, to] shifted by this much, so that an event exactly at the point where
// an animator cut the advance (an exit time) is not lost to rounding, and none fires twice.
constexpr double kEventEpsilon = 1e-9;
}  // namespace

void ClipPlayback::Start(std::shared_ptr<const AnimationClip> clip, double rate, bool loop, SceneObject& root) {
    clip_ = std::move(clip);
    rate_ = std::isfinite(rate) && rate > 0.0 ? rate : 0.0;
    loop_ = loop;
    length_ = clip_ ? clip_->length() : 0.0;
    time_ = 0.0;
    elapsed_ = 0.0;
    fresh_ = true;
    finished_ = false;
    bindings_.clear();
    if (clip_) Bind(root);
}

void ClipPlayback::Stop() {
    clip_.reset();
    bindings_.clear();
    time_ = elapsed_ = length_ = 0.0;
    fresh_ = finished_ = false;
}

double ClipPlayback::normalizedTime() const {
    if (!clip_) return 0.0;
    if (length_ <= 0.0) return 1.0;
    return elapsed_ / length_;
}

void ClipPlayback::Bind(SceneObject& root) {
    bindings_.resize(clip_->tracks().size());
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        const AnimationTrack& track = clip_->tracks()[i];
        SceneObject* target = track.path().empty() ? &root : root.FindPath(track.path());
        std::string problem;
        if (!target) {
            problem = "no object '" + track.path() + "'";
        } else {
            bindings_[i].target = target->handle();
            if (track.property() == TrackProperty::color || track.property() == TrackProperty::alpha) {
                for (const auto& c : target->components()) {
                    if (auto* colorable = dynamic_cast<Colorable*>(c.get())) {
                        bindings_[i].colorOwner = c->handle();
                        bindings_[i].colorable = colorable;
                        break;
                    }
                }
                if (!bindings_[i].colorable) problem = "'" + target->name() + "' has no colour to animate";
            }
        }
        if (problem.empty()) continue;
        // One line per clip and track and object, not one per play.
        std::string key = clip_->name + "/" + std::to_string(i);
        if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) continue;
        warned_.push_back(std::move(key));
        Log::Warn("animation", "clip '", clip_->name, "' on '", root.name(), "': ", problem, " (track skipped)");
    }
}

void ClipPlayback::Collect(double from, double to, bool includeFrom, std::vector<const AnimationEvent*>& due) const {
    for (const AnimationEvent& e : clip_->events()) {
        const double t = clip_->EventTime(e);
        const bool afterFrom = includeFrom ? t >= from - kEventEpsilon : t > from + kEventEpsilon;
        if (afterFrom && t <= to + kEventEpsilon) due.push_back(&e);
    }
}

void ClipPlayback::Seek(double clipSeconds) {
    if (!clip_) return;
    const double t = std::isfinite(clipSeconds) && clipSeconds > 0.0 ? clipSeconds : 0.0;
    elapsed_ = t;
    fresh_ = t == 0.0;
    if (length_ <= 0.0) {
        time_ = 0.0;
        finished_ = !loop_ && t > 0.0;
    } else if (loop_) {
        time_ = std::fmod(t, length_);
        finished_ = false;
    } else {
        time_ = std::min(t, length_);
        finished_ = t >= length_ - kEndEpsilon;
    }
}

void ClipPlayback::Advance(double clipSeconds, std::vector<const AnimationEvent*>& due) {
    if (!clip_) return;
    const double step = std::isfinite(clipSeconds) && clipSeconds > 0.0 ? clipSeconds : 0.0;
    if (finished_) {
        elapsed_ += step;  // animators measure exit times past the end of a single pass
        return;
    }
    if (length_ <= 0.0) {
        // Nothing to move through: the events fire once and a single pass is over at once.
        if (fresh_) Collect(0.0, 0.0, true, due);
        fresh_ = false;
        finished_ = !loop_;
        return;
    }
    double remaining = step;
    for (int pass = 0;; ++pass) {
        const double from = time_;
        const double to = from + remaining;
        const bool includeFrom = fresh_;
        fresh_ = false;
        if (to < length_ - kEndEpsilon) {
            Collect(from, to, includeFrom, due);
            time_ = to;
            elapsed_ += remaining;
            return;
        }
        Collect(from, length_, includeFrom, due);
        remaining = std::max(0.0, to - length_);
        elapsed_ += length_ - from;
        if (!loop_) {
            time_ = length_;
            finished_ = true;
            elapsed_ += remaining;
            return;
        }
        time_ = 0.0;
        fresh_ = true;
        if (pass + 1 >= kMaxPassesPerAdvance) {
            elapsed_ += remaining - std::fmod(remaining, length_);
            remaining = std::fmod(remaining, length_);
        }
        if (pass > kMaxPassesPerAdvance + 1) return;  // never spins, whatever the numbers
    }
}

void ClipPlayback::Apply() {
    if (!clip_) return;
    const float t = static_cast<float>(time_);
    const auto& tracks = clip_->tracks();
    // Switching objects on or off runs their hooks, which may restart this very playback (an
    // animator that hides itself starts over): those changes wait until the pose is written.
    switches_.clear();
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        SceneObject* target = bindings_[i].target.get();
        if (!target) continue;
        const AnimationTrack& track = tracks[i];
        const Vec4 v = track.Sample(t);
        switch (track.property()) {
            case TrackProperty::position: target->SetLocalPosition(Vec3(v)); break;
            case TrackProperty::rotation: target->SetLocalRotation(glm::normalize(KeyRotation(v))); break;
            case TrackProperty::eulerAngles: target->SetLocalEulerAngles(Vec3(v)); break;
            case TrackProperty::scale: target->SetLocalScale(Vec3(v)); break;
            case TrackProperty::color:
                if (bindings_[i].colorOwner) bindings_[i].colorable->SetColor(v);
                break;
            case TrackProperty::alpha:
                if (bindings_[i].colorOwner) {
                    Color c = bindings_[i].colorable->GetColor();
                    c.a = v.x;
                    bindings_[i].colorable->SetColor(c);
                }
                break;
            case TrackProperty::active: {
                const bool on = v.x > 0.5f;
                if (target->activeSelf() != on) switches_.emplace_back(bindings_[i].target, on);
                break;
            }
        }
    }
    // Switching runs hooks that may start this playback over: by index, each entry copied.
    for (std::size_t i = 0; i < switches_.size(); ++i) {
        const auto [handle, on] = switches_[i];
        if (SceneObject* target = handle.get()) target->SetActive(on);
    }
}

Vec4 ClipPlayback::SampleTrack(std::size_t track) const {
    return clip_->tracks()[track].Sample(static_cast<float>(time_));
}

bool ClipPlayback::Send(SceneObject& object, const AnimationClip& clip, const std::vector<const AnimationEvent*>& due,
                        const std::function<bool()>& keepGoing) {
    for (const AnimationEvent* e : due) {
        const bool handled = object.SendMessage(e->method);
        if (!handled) {
            std::string key = clip.name + "!" + e->method;
            if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
                warned_.push_back(std::move(key));
                Log::Warn("animation", "event '", e->method, "' of clip '", clip.name, "' on '", object.name(),
                          "': no component answers it");
            }
        }
        if (!keepGoing()) return false;
    }
    return true;
}

}  // namespace engine
