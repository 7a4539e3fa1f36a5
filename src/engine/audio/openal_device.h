#pragma once
// Sound through OpenAL Soft: one AL source per voice (reused once it ends), one AL buffer per
// clip (kept while the clip lives; a clip is not expected to change once played), listener
// gain as the master volume. Sounds are not positioned: every source sits on the listener.
#include <AL/al.h>
#include <AL/alc.h>

#include <unordered_map>
#include <vector>

#include "engine/audio/audio_device.h"

namespace engine {

class OpenALDevice : public AudioDevice {
public:
    /// More voices than this at once are refused (the quietest way to survive a flood).
    static constexpr int kMaxSources = 64;

    /// Opens the default output; null, with the reason in `error`, when there is none.
    static std::unique_ptr<OpenALDevice> Open(std::string* error);
    ~OpenALDevice() override;
    OpenALDevice(const OpenALDevice&) = delete;
    OpenALDevice& operator=(const OpenALDevice&) = delete;

    std::string name() const override { return name_; }
    bool audible() const override { return true; }
    VoiceId Start(const std::shared_ptr<const Sound>& clip, const VoiceSettings& settings) override;
    void Update(VoiceId voice, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    int voiceCount() const override { return static_cast<int>(voices_.size()); }
    void SetMasterVolume(float volume) override;
    float masterVolume() const override { return master_; }

    /// Clips with a buffer on the device.
    int bufferCount() const { return static_cast<int>(buffers_.size()); }

private:
    OpenALDevice(ALCdevice* device, ALCcontext* context);
    /// The clip's buffer, made on first use; 0 (logged once per clip) when it cannot be played.
    ALuint BufferFor(const std::shared_ptr<const Sound>& clip);
    void DropDeadBuffers();
    void Apply(ALuint source, const VoiceSettings& settings);

    struct Voice {
        ALuint source = 0;
        std::shared_ptr<const Sound> clip;  // keeps the buffer's clip alive while it sounds
    };
    struct Buffer {
        std::weak_ptr<const Sound> clip;
        ALuint id = 0;  // 0: the clip was refused
    };

    ALCdevice* device_;
    ALCcontext* context_;
    std::string name_;
    std::unordered_map<VoiceId, Voice> voices_;
    std::unordered_map<const Sound*, Buffer> buffers_;
    std::vector<ALuint> idleSources_;
    int sourceCount_ = 0;
    VoiceId next_ = 1;
    float master_ = 1.0f;
    bool warnedFull_ = false;
};

}  // namespace engine
