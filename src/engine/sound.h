#pragma once
// Sound clips: PCM samples in memory, made in code (audio/sound_synth.h) or loaded from WAV
// (audio/wav_file.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Sound {
public:
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<std::int16_t> samples;  // interleaved

    /// Seconds the clip lasts at pitch 1.
    float length() const {
        return sampleRate > 0 && channels > 0 ? static_cast<float>(samples.size()) / (sampleRate * channels) : 0.0f;
    }
    /// A silent clip of the given length (placeholders and tests).
    static std::shared_ptr<Sound> Silence(std::string name, float seconds, int sampleRate = 22050);
};

}  // namespace engine
