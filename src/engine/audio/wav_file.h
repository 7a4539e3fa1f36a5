#pragma once
// WAV files: RIFF PCM, 8 or 16 bit, mono or stereo, any rate (plain or extensible format).
// Anything else, and every file whose sizes do not add up, is refused with one log line.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/sound.h"

namespace engine {

class WavFile {
public:
    /// Files larger than this are refused before they are read.
    static constexpr std::size_t kMaxFileBytes = 64u << 20;
    static constexpr int kMinSampleRate = 1000;
    static constexpr int kMaxSampleRate = 192000;

    /// Decodes a WAV image; null (and a log line naming `name`) when it is not one we play.
    static std::shared_ptr<Sound> Parse(std::span<const std::uint8_t> bytes, const std::string& name);
    /// Reads and decodes a file; the clip is named after the file's stem.
    static std::shared_ptr<Sound> Load(const std::string& path);
    /// A 16-bit PCM WAV image of the clip.
    static std::vector<std::uint8_t> Encode(const Sound& sound);
    /// Writes Encode(sound) to a file; false (and a log line) on failure.
    static bool Save(const Sound& sound, const std::string& path);
};

}  // namespace engine
