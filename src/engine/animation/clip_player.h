#pragma once
// A clip player on a scene object: plays one clip at a time from its start, at a speed, once or
// looped; a new Play replaces the clip that runs, a CrossFade blends into it. Stepped by the AnimationSystem while it is
// active and enabled; events of the clip call methods by name on the object.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/clip_playback.h"
#include "engine/animation/pose_blend.h"
#include "engine/component.h"

namespace engine {

class AnimationSystem;

class ClipPlayer : public Component {
public:
    ClipPlayer() = default;
    explicit ClipPlayer(ClipRef defaultClip);
    /// Copies the set-up (clips, modes), not what plays: a copy starts like a new player.
    ClipPlayer(const ClipPlayer& other);
    ~ClipPlayer() override;

    /// The clip Play() starts, and the one played whenever the player is enabled if
    /// `playAutomatically` is set.
    ClipRef clip;
    bool playAutomatically = true;
    AnimationUpdateMode updateMode = AnimationUpdateMode::scaled;

    /// Makes a clip known to Play(name) under its own name (replacing one of the same name).
    void AddClip(ClipRef clip);
    ClipRef GetClip(std::string_view name) const;

    /// Restarts the clip from time 0 at `speed` (times the clip's own speed), looped or once
    /// (unset: the clip's own wrap), replacing the current clip. False, and nothing changes, for
    /// an empty clip or an unknown name (logged).
    bool Play(ClipRef clip, float speed = 1.0f, std::optional<bool> loop = std::nullopt);
    bool Play(std::string_view name, float speed = 1.0f, std::optional<bool> loop = std::nullopt);
    /// The default clip.
    bool Play();
    /// Starts a clip as Play does, blending from the pose the player shows now into the new
    /// clip's over `seconds` (0: as Play). The outgoing clip keeps moving under the fade but its
    /// events no longer fire; a fade cut short by another blends on from the pose reached.
    bool CrossFade(ClipRef clip, float seconds, float speed = 1.0f, std::optional<bool> loop = std::nullopt);
    bool CrossFade(std::string_view name, float seconds, float speed = 1.0f, std::optional<bool> loop = std::nullopt);
    /// A cross-fade is under way.
    bool isFading() const { return fadeDuration_ > 0.0; }
    /// Ends playback; the pose stays where it is.
    void Stop();
    /// Poses the targets at the current time now instead of at the next step.
    void Sample();

    /// A clip runs and has not reached its end.
    bool isPlaying() const;
    /// The current clip was played once and has reached its end.
    bool isFinished() const { return playback_.finished(); }
    const ClipRef& currentClip() const { return playback_.clip(); }
    /// Empty when nothing was played.
    const std::string& currentClipName() const;
    bool isLooping() const { return playback_.loop(); }
    /// Seconds of one pass of the current clip at speed 1.
    float length() const { return static_cast<float>(playback_.length()); }
    /// Real seconds one pass takes at the current speed (length / speed); 0 without a clip.
    float duration() const;
    float speed() const { return speed_; }
    /// Changes the speed of the running clip without restarting it.
    void SetSpeed(float speed);
    /// Clip seconds into the current pass.
    float time() const { return static_cast<float>(playback_.time()); }
    /// 1 at the end of the first pass; keeps counting passes of a looped clip.
    float normalizedTime() const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class AnimationSystem;
    void Step(float dt);
    float ClipRate() const;

    void EndFade();

    std::vector<ClipRef> clips_;
    ClipPlayback playback_;
    ClipPlayback outgoing_;  // what a cross-fade leaves, while it still runs
    PoseBlend blend_;
    double fadeElapsed_ = 0.0, fadeDuration_ = 0.0;
    std::vector<const AnimationEvent*> due_, discarded_;  // reused every step
    float speed_ = 1.0f;
    std::uint64_t generation_ = 0;  // bumps whenever the playing clip is replaced or stopped
    AnimationSystem* system_ = nullptr;
    int slot_ = -1;
    bool warnedNoSystem_ = false;
};

}  // namespace engine
