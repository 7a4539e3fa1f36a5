#pragma once
// Where sound goes: a real output (OpenAL) or nowhere (the null device). The audio system
// drives a device through voices: one per playing sound player.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/sound.h"

namespace engine {

/// What a voice plays like; the audio system clamps the values before it hands them over.
struct VoiceSettings {
    float gain = 1.0f;   ///< 0 to 1
    float pitch = 1.0f;  ///< playback speed, > 0
    bool loop = false;
    bool operator==(const VoiceSettings&) const = default;
};

class AudioDevice {
public:
    using VoiceId = std::uint32_t;  ///< 0 stands for no voice

    virtual ~AudioDevice() = default;
    /// A human-readable name for the log ("null", or the output device's name).
    virtual std::string name() const = 0;
    /// True when voices really reach a speaker or a file.
    virtual bool audible() const = 0;
    /// Starts the clip from its beginning; 0 when no voice could be had (the device logs why).
    virtual VoiceId Start(const std::shared_ptr<const Sound>& clip, const VoiceSettings& settings) = 0;
    virtual void Update(VoiceId voice, const VoiceSettings& settings) = 0;
    /// Ends the voice and frees what it held; unknown ids are ignored.
    virtual void Stop(VoiceId voice) = 0;
    /// False once the voice was stopped or a non-looping voice ran off the end of its clip.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    /// Voices started and not yet stopped.
    virtual int voiceCount() const = 0;
    /// Master volume, 0 to 1, applied on top of every voice's gain.
    virtual void SetMasterVolume(float volume) = 0;
    virtual float masterVolume() const = 0;
};

}  // namespace engine
