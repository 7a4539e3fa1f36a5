#pragma once
// A sound source on a scene object. Playback time runs on the unscaled clock, so a player
// reports playing for the clip's length divided by its pitch, with or without a sound device.
#include <memory>

#include "engine/component.h"
#include "engine/sound.h"

namespace engine {

class SoundPlayer : public Component {
public:
    std::shared_ptr<Sound> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;

    void Play();
    void Stop();
    bool isPlaying() const;
    /// Seconds into the clip (at pitch 1 speed) while playing.
    float playbackTime() const;

protected:
    void OnDisabled() override { Stop(); }

private:
    bool playing_ = false;
    double startedAt_ = 0.0;
};

}  // namespace engine
