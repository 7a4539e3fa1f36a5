/*
 * Reads WAV images into clips and writes clips back as 16-bit WAV. Load reads the file and hands
 * its bytes to Parse, which first walks the chunks to find format and data, then checks the
 * format, and only then allocates and converts samples. Save writes what Encode builds. Failures
 * in Load and Parse go through Refuse, which logs the reason and returns null, so a caller needs
 * no message of its own.
 */
#include "engine/audio/wav_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/log.h"

namespace engine {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// KSDATAFORMAT_SUBTYPE_PCM after its first two bytes (the format tag).
constexpr std::uint8_t kPcmGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                           0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};

// Assembled byte by byte, low byte first (0x34, 0x12 gives 0x1234), so neither the host's byte
// order nor the alignment of p matters.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// A chunk id as text for the log, with anything unprintable shown as '?'.
std::string ChunkName(const std::uint8_t* p) {
    std::string s(4, '?');
    for (int i = 0; i < 4; ++i) {
        if (p[i] >= 0x20 && p[i] < 0x7f) s[i] = static_cast<char>(p[i]);
    }
    return s;
}

std::shared_ptr<Sound> Refuse(const std::string& name, const std::string& why) {
    Log::Warn("audio", "WAV '", name, "' refused: ", why);
    return nullptr;
}

}  // namespace

std::shared_ptr<Sound> WavFile::Parse(std::span<const std::uint8_t> bytes, const std::string& name) {
    const std::uint8_t* p = bytes.data();
    const std::size_t size = bytes.size();
    if (size > kMaxFileBytes) return Refuse(name, "larger than " + std::to_string(kMaxFileBytes) + " bytes");
    if (size < 12) return Refuse(name, "too short for a RIFF header");
    if (std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) {
        return Refuse(name, "not a RIFF WAVE file");
    }
    // Writers often get the RIFF size wrong; the chunks themselves are checked against the file.
    const std::size_t end = static_cast<std::size_t>(std::min<std::uint64_t>(size, 8ull + U32(p + 4)));

    const std::uint8_t* fmt = nullptr;
    std::uint32_t fmtSize = 0;
    const std::uint8_t* data = nullptr;
    std::uint32_t dataSize = 0;
    std::size_t pos = 12;
    // Each chunk has an 8-byte header, an id and a size. Fewer than 8 bytes left over at the end
    // are ignored, and a RIFF size too small to cover a chunk leaves nothing to walk.
    while (pos + 8 <= end) {
        const std::uint8_t* id = p + pos;
        const std::uint32_t chunkSize = U32(p + pos + 4);
        const std::size_t body = pos + 8;
        // Compared by subtraction, since body is at most end here; adding an unchecked size to
        // body could wrap where size_t has 32 bits.
        if (chunkSize > end - body) {
            return Refuse(name, "chunk '" + ChunkName(id) + "' of " + std::to_string(chunkSize) +
                                    " bytes runs past the end of the file");
        }
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (fmt) return Refuse(name, "two format chunks");
            fmt = p + body;
            fmtSize = chunkSize;
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (data) return Refuse(name, "two data chunks");
            data = p + body;
            dataSize = chunkSize;
        }
        // Chunks are padded to an even length, so one of 5 bytes is followed by a padding byte.
        // That byte may be missing after the last chunk, as the loop then simply ends.
        pos = body + chunkSize + (chunkSize & 1u);
    }
    if (!fmt) return Refuse(name, "no format chunk");
    if (!data) return Refuse(name, "no data chunk");
    if (fmtSize < 16) return Refuse(name, "format chunk of " + std::to_string(fmtSize) + " bytes is too short");

    const std::uint16_t tag = U16(fmt);
    const int channels = U16(fmt + 2);
    const std::uint32_t rate = U32(fmt + 4);
    const int blockAlign = U16(fmt + 12);
    const int bits = U16(fmt + 14);
    if (tag == kFormatExtensible) {
        // The subformat GUID takes bytes 24 to 39, so 40 bytes are needed before it is read.
        if (fmtSize < 40) return Refuse(name, "extensible format chunk is too short");
        if (U16(fmt + 24) != kFormatPcm || std::memcmp(fmt + 26, kPcmGuidTail, sizeof kPcmGuidTail) != 0) {
            return Refuse(name, "extensible format is not integer PCM");
        }
    } else if (tag != kFormatPcm) {
        return Refuse(name, "format tag " + std::to_string(tag) + " is not integer PCM");
    }
    if (channels < 1 || channels > 2) {
        return Refuse(name, std::to_string(channels) + " channels (only mono and stereo are played)");
    }
    if (rate < static_cast<std::uint32_t>(kMinSampleRate) || rate > static_cast<std::uint32_t>(kMaxSampleRate)) {
        return Refuse(name, "sample rate " + std::to_string(rate) + " Hz is out of range");
    }
    if (bits != 8 && bits != 16) return Refuse(name, std::to_string(bits) + " bits per sample (only 8 and 16)");
    // 16-bit stereo needs 2 * 16 / 8 = 4. Passing this check also rules out 0, which matters
    // because dataSize is divided by blockAlign below.
    if (blockAlign != channels * bits / 8) {
        return Refuse(name, "block align " + std::to_string(blockAlign) + " does not match the format");
    }

    auto sound = std::make_shared<Sound>();
    sound->name = name;
    sound->sampleRate = static_cast<int>(rate);
    sound->channels = channels;
    // Only whole frames count: 10 data bytes at 4 per frame give 2 frames, so 4 stereo samples,
    // and 2 bytes are dropped.
    const std::size_t count = (dataSize / static_cast<std::uint32_t>(blockAlign)) * static_cast<std::size_t>(channels);
    sound->samples.resize(count);
    if (bits == 16) {
        for (std::size_t i = 0; i < count; ++i) sound->samples[i] = static_cast<std::int16_t>(U16(data + 2 * i));
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0
            // and 255 becomes 32512.
            sound->samples[i] = static_cast<std::int16_t>((static_cast<int>(data[i]) - 128) * 256);
        }
    }
    return sound;
}

std::shared_ptr<Sound> WavFile::Load(const std::string& path) {
    const std::string name = std::filesystem::path(path).stem().string();
    // Opened at the end so that tellg gives the length, and an oversized file is refused before
    // memory is taken for it.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return Refuse(name, "cannot open " + path);
    const std::streamoff length = in.tellg();
    if (length < 0) return Refuse(name, "cannot read " + path);
    if (static_cast<std::uint64_t>(length) > kMaxFileBytes) {
        return Refuse(name, "larger than " + std::to_string(kMaxFileBytes) + " bytes");
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), length)) return Refuse(name, "cannot read " + path);
    return Parse(bytes, name);
}

// The header is 44 bytes and the RIFF size leaves out its own first 8: 100 samples give 200 data
// bytes, a RIFF size of 236 and 244 bytes in all. Sample data is an even number of bytes, so no
// padding follows it.
std::vector<std::uint8_t> WavFile::Encode(const Sound& sound) {
    const int channels = std::max(1, sound.channels);
    const auto dataBytes = static_cast<std::uint32_t>(sound.samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, kFormatPcm);
    Put16(out, static_cast<std::uint32_t>(channels));
    Put32(out, static_cast<std::uint32_t>(sound.sampleRate));
    Put32(out, static_cast<std::uint32_t>(sound.sampleRate * channels * 2));
    Put16(out, static_cast<std::uint32_t>(channels * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (std::int16_t s : sound.samples) Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

bool WavFile::Save(const Sound& sound, const std::string& path) {
    const std::vector<std::uint8_t> bytes = Encode(sound);
    // Written aside and renamed, so a crash never leaves half a file under the real name.
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Also catches a failed open, since the stream stays in its failed state through write and
        // flush.
        if (!out.flush()) {
            Log::Warn("audio", "cannot write WAV ", temp);
            std::remove(temp.c_str());
            return false;
        }
    }
    std::error_code ec;
    // The stream's block has ended, so the file is closed before it is renamed. An existing file
    // at path is replaced only now, and stays as it was if writing failed.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        Log::Warn("audio", "cannot write WAV ", path, ": ", ec.message());
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
