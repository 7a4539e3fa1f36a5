/*
 * Plays nothing but keeps the clip and settings of each started voice under its id, so they can be
 * updated and looked up as on a real output.
 */
#include "engine/audio/null_audio_device.h"

namespace engine {

AudioDevice::VoiceId NullAudioDevice::Start(const std::shared_ptr<const Sound>& clip, const VoiceSettings& settings) {
    if (!clip) return 0;
    const VoiceId id = next_++;
    // After the counter wraps, 0 is skipped because it stands for no voice.
    if (next_ == 0) next_ = 1;
    voices_[id] = Voice{clip, settings};
    ++starts_;
    return id;
}

void NullAudioDevice::Update(VoiceId voice, const VoiceSettings& settings) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.settings = settings;
}

// The pointer leads into the stored voice, so it must not be kept after that voice is removed.
const VoiceSettings* NullAudioDevice::settings(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second.settings;
}

const Sound* NullAudioDevice::clip(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : it->second.clip.get();
}

}  // namespace engine
