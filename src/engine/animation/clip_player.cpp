/*
 * Drives one clip at a time on an object, plus an outgoing one while a cross-fade runs. Play and
 * CrossFade set up the playbacks; Step then advances their times, writes the pose through Sample
 * and only after that sends the events that fell due. Play, CrossFade and Stop bump generation_,
 * which is how Step notices that a handler changed the clip under it. A fade is under way exactly
 * while fadeDuration_ is above zero, so EndFade resets it together with the outgoing clip and the
 * blend channels.
 */
#include "engine/animation/clip_player.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/animation/animation_system.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {

namespace {
const std::string kNoName;

// NaN, infinite and negative speeds become 0, which freezes the clip instead of running it
// backwards; a plain 0 passes without a warning.
float CheckedSpeed(float speed, const SceneObject& object) {
    if (std::isfinite(speed) && speed >= 0.0f) return speed;
    Log::Warn("animation", "clip player on '", object.name(), "': speed ", speed, " is not allowed; 0 used");
    return 0.0f;
}
}  // namespace

ClipPlayer::ClipPlayer(ClipRef defaultClip) : clip(std::move(defaultClip)) {}

// system_ and slot_ keep their defaults, so the copy does not count as registered and registers
// itself when it is enabled.
ClipPlayer::ClipPlayer(const ClipPlayer& other)
    : Component(other),
      clip(other.clip),
      playAutomatically(other.playAutomatically),
      updateMode(other.updateMode),
      clips_(other.clips_) {}

ClipPlayer::~ClipPlayer() {
    if (system_) system_->Unregister(*this);
}

void ClipPlayer::AddClip(ClipRef c) {
    if (!c) return;
    auto same = [&c](const ClipRef& k) { return k->name == c->name; };
    // Must run before the move below, because the predicate reads c. A replaced clip ends up last
    // in the list.
    std::erase_if(clips_, same);
    clips_.push_back(std::move(c));
}

// Added clips are searched first, so one of them hides a default clip of the same name.
ClipRef ClipPlayer::GetClip(std::string_view name) const {
    for (const ClipRef& c : clips_) {
        if (c->name == name) return c;
    }
    if (clip && clip->name == name) return clip;
    return nullptr;
}

// A player speed of 2 and a clip speed of 0.5 give a rate of 1; a negative clip speed counts as 0.
float ClipPlayer::ClipRate() const {
    const ClipRef& c = playback_.clip();
    return c ? speed_ * std::max(0.0f, c->speed) : 0.0f;
}

bool ClipPlayer::Play(ClipRef c, float speed, std::optional<bool> loop) {
    if (!c) return false;
    EndFade();
    due_.reserve(16);
    discarded_.reserve(16);
    speed_ = CheckedSpeed(speed, object());
    const bool wrap = loop.value_or(c->loop);
    // Started at rate 0 because ClipRate reads the clip from playback_, which holds the new one
    // only after this call.
    playback_.Start(std::move(c), 0.0, wrap, object());
    playback_.SetRate(ClipRate());
    ++generation_;
    return true;
}

bool ClipPlayer::Play(std::string_view name, float speed, std::optional<bool> loop) {
    ClipRef c = GetClip(name);
    if (!c) {
        Log::Warn("animation", "clip player on '", object().name(), "' has no clip '", name, "'");
        return false;
    }
    return Play(std::move(c), speed, loop);
}

bool ClipPlayer::Play() { return Play(clip, 1.0f); }

bool ClipPlayer::CrossFade(ClipRef c, float seconds, float speed, std::optional<bool> loop) {
    if (!c) return false;
    if (!(std::isfinite(seconds) && seconds > 0.0f) || !playback_.active()) return Play(std::move(c), speed, loop);
    if (isFading()) {
        outgoing_.Stop();  // cut short: the pose reached so far fades out
    } else {
        // The swap hands over the running clip with its time and bindings, so it moves on without
        // a jump.
        std::swap(outgoing_, playback_);
    }
    speed_ = CheckedSpeed(speed, object());
    const bool wrap = loop.value_or(c->loop);
    playback_.Start(std::move(c), 0.0, wrap, object());
    playback_.SetRate(ClipRate());
    // Needs the new clip already started, since the blend pairs up the bindings of both playbacks.
    blend_.Begin(outgoing_.active() ? &outgoing_ : nullptr, playback_);
    fadeElapsed_ = 0.0;
    fadeDuration_ = seconds;
    ++generation_;
    return true;
}

bool ClipPlayer::CrossFade(std::string_view name, float seconds, float speed, std::optional<bool> loop) {
    ClipRef c = GetClip(name);
    if (!c) {
        Log::Warn("animation", "clip player on '", object().name(), "' has no clip '", name, "'");
        return false;
    }
    return CrossFade(std::move(c), seconds, speed, loop);
}

void ClipPlayer::EndFade() {
    fadeElapsed_ = fadeDuration_ = 0.0;
    outgoing_.Stop();
    blend_.Clear();
}

void ClipPlayer::Stop() {
    EndFade();
    playback_.Stop();
    ++generation_;
}

void ClipPlayer::Sample() {
    if (isFading()) {
        blend_.Apply(outgoing_.active() ? &outgoing_ : nullptr, playback_,
                     static_cast<float>(fadeElapsed_ / fadeDuration_));
    } else {
        playback_.Apply();
    }
}

bool ClipPlayer::isPlaying() const { return playback_.active() && !playback_.finished(); }

const std::string& ClipPlayer::currentClipName() const { return playback_.clip() ? playback_.clip()->name : kNoName; }

float ClipPlayer::normalizedTime() const {
    const double n = playback_.normalizedTime();
    // A single pass keeps counting elapsed time after its end, so it is capped at 1; a looped clip
    // may return 2.5.
    return static_cast<float>(playback_.loop() ? n : std::min(n, 1.0));
}

float ClipPlayer::duration() const {
    const double rate = playback_.rate();
    return rate > 0.0 ? static_cast<float>(playback_.length() / rate) : 0.0f;
}

void ClipPlayer::SetSpeed(float speed) {
    speed_ = CheckedSpeed(speed, object());
    playback_.SetRate(ClipRate());
}

void ClipPlayer::Step(float dt) {
    if (!isPlaying() && !isFading()) return;
    const ClipRef keep = playback_.clip();  // handlers may replace it while its events run
    const std::uint64_t generation = generation_;
    // A bad or negative dt counts as 0: time stands still, but the pose is still written.
    const double step = std::isfinite(dt) && dt > 0.0f ? dt : 0.0;
    due_.clear();
    playback_.Advance(step * playback_.rate(), due_);
    if (isFading()) {
        discarded_.clear();
        outgoing_.Advance(step * outgoing_.rate(), discarded_);
        fadeElapsed_ += step;
        // The tolerance absorbs float rounding: three steps of 0.1f fall about 7e-9 short of a
        // 0.3f fade. Ending the fade before Sample makes this step write the incoming clip alone.
        if (fadeElapsed_ >= fadeDuration_ - 1e-6) EndFade();
    }
    Sample();
    auto stillOurs = [this, generation] { return generation_ == generation && isActiveAndEnabled(); };
    if (due_.empty() || !stillOurs()) return;
    playback_.Send(object(), *keep, due_, stillOurs);
}

void ClipPlayer::OnEnabled() {
    if (!system_) {
        if (auto* system = world().FindSystem<AnimationSystem>()) {
            system->Register(*this);
        } else if (!warnedNoSystem_) {
            warnedNoSystem_ = true;
            Log::Warn("animation", "clip player on '", object().name(), "': the world has no AnimationSystem");
        }
    }
    // Runs at each enable, so the default clip restarts from 0 even if another clip was current
    // before.
    if (playAutomatically && clip) Play();
}

void ClipPlayer::OnDisabled() {
    if (system_) system_->Unregister(*this);
}

}  // namespace engine
