#pragma once
// The device used headless and on machines without sound: it keeps the books of every voice
// (clip, gain, pitch, loop) and plays nothing. Players keep their timing on their own clock.
#include <unordered_map>

#include "engine/audio/audio_device.h"

namespace engine {

class NullAudioDevice : public AudioDevice {
public:
    std::string name() const override { return "null"; }
    bool audible() const override { return false; }
    VoiceId Start(const std::shared_ptr<const Sound>& clip, const VoiceSettings& settings) override;
    void Update(VoiceId voice, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override { voices_.erase(voice); }
    bool IsPlaying(VoiceId voice) const override { return voices_.count(voice) != 0; }
    int voiceCount() const override { return static_cast<int>(voices_.size()); }
    void SetMasterVolume(float volume) override { master_ = volume; }
    float masterVolume() const override { return master_; }

    /// The settings and clip of a live voice, or null.
    const VoiceSettings* settings(VoiceId voice) const;
    const Sound* clip(VoiceId voice) const;
    /// Voices ever started.
    int startCount() const { return starts_; }

private:
    struct Voice {
        std::shared_ptr<const Sound> clip;
        VoiceSettings settings;
    };
    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
    int starts_ = 0;
    float master_ = 1.0f;
};

}  // namespace engine
