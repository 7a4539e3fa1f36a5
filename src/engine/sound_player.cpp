/*
 * Derives a player's state from the clock: Play() stamps the start time, and the queries multiply
 * the unscaled time since then by the pitch to get seconds into the clip. They leave playing_ set
 * when a clip runs out, so the flag alone does not mean that the clip is still playing.
 */
#include "engine/sound_player.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {

SoundPlayer::SoundPlayer(const SoundPlayer& other)
    : Component(other), clip(other.clip), volume(other.volume), pitch(other.pitch), loop(other.loop), mute(other.mute) {}

void SoundPlayer::Play() {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        Log::Warn("audio", "cannot play '", clip->name, "' on the inactive object '", object().name(), "'");
        return;
    }
    playing_ = true;
    startedAt_ = world().time().unscaledTime;
    ++playCount_;
    if (auto* audio = world().FindSystem<AudioSystem>()) audio->Follow(*this);
}

void SoundPlayer::Stop() { playing_ = false; }

bool SoundPlayer::isPlaying() const {
    if (!playing_ || !clip) return false;
    if (loop) return true;
    const double elapsed = world().time().unscaledTime - startedAt_;
    // A 3 second clip at pitch 2 ends after 1.5 seconds.
    return elapsed * std::max(pitch, 0.01f) < clip->length();
}

float SoundPlayer::playbackTime() const {
    if (!isPlaying()) return 0.0f;
    const double elapsed = (world().time().unscaledTime - startedAt_) * std::max(pitch, 0.01f);
    const float len = clip->length();
    // A 2 second loop at pitch 1.5 has covered 4.5 clip seconds after 3 seconds, so it stands at
    // 0.5.
    return loop && len > 0 ? static_cast<float>(std::fmod(elapsed, len)) : static_cast<float>(elapsed);
}

}  // namespace engine
