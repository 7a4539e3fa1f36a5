#pragma once
// A sound source on a scene object. Playback time runs on the unscaled clock, so a player
// reports playing for the clip's length divided by its pitch, with or without a sound device;
// the world's AudioSystem, when there is one, makes it heard.
#include <cstdint>
#include <memory>

#include "engine/component.h"
#include "engine/sound.h"

namespace engine {

class SoundPlayer : public Component {
public:
    std::shared_ptr<Sound> clip;
    float volume = 1.0f;  ///< 0 to 1
    float pitch = 1.0f;   ///< playback speed (and pitch); values below 0.01 count as 0.01
    bool loop = false;
    /// Silences the player without stopping it (it keeps its place in the clip).
    bool mute = false;

    SoundPlayer() = default;
    /// A copy takes the settings, not the playback: copies of a template start silent.
    SoundPlayer(const SoundPlayer& other);

    /// Starts the clip from its beginning (again, when it was playing). Refused, with a log line,
    /// while the player is disabled or its object inactive.
    void Play();
    void Stop();
    bool isPlaying() const;
    /// Seconds into the clip (at pitch 1 speed) while playing.
    float playbackTime() const;

protected:
    void OnDisabled() override { Stop(); }

private:
    friend class AudioSystem;
    bool playing_ = false;
    double startedAt_ = 0.0;
    std::uint64_t playCount_ = 0;  // tells the audio system that Play() started the clip anew
};

}  // namespace engine
