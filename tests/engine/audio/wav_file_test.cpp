/*
 * Checks WavFile by encoding clips and parsing them back, and by handing Parse bytes edited by
 * hand. Most edits start from SmallWav and patch header fields at fixed offsets with Set16 and
 * Set32, so they depend on Encode writing a 44-byte header with the samples straight after it.
 * Refusals are observed through Log's shared warning count and last line, which is why those tests
 * compare the count before and after a single call.
 */
#include "engine/audio/wav_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/log.h"

using namespace engine;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Stores the low 16 bits of v, low byte first as WAV fields are, so 0xfffe becomes fe ff. The two
// bytes must already exist, because indexing does not grow the vector.
void Set16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v & 0xff);
    b[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xff);
}
// The low half goes first, which keeps the whole value little-endian: 0xfffffff0 is stored as f0
// ff ff ff.
void Set32(Bytes& b, std::size_t at, std::uint32_t v) {
    Set16(b, at, v & 0xffff);
    Set16(b, at + 2, v >> 16);
}

// The channels run in opposite directions, left from -15000 up to 14900 and right from 0 down to
// -29003, so swapped or merged channels would show.
Sound StereoRamp() {
    Sound s;
    s.name = "ramp";
    s.sampleRate = 11025;
    s.channels = 2;
    for (int i = 0; i < 300; ++i) {
        s.samples.push_back(static_cast<std::int16_t>(i * 100 - 15000));
        s.samples.push_back(static_cast<std::int16_t>(-i * 97));
    }
    // One more frame holds both ends of the 16-bit range, which makes 301 frames or 602 values.
    s.samples.push_back(32767);
    s.samples.push_back(-32768);
    return s;
}

// A valid 16-bit mono file with 4 samples; offsets: fmt body at 20, data size at 40, data at 44.
Bytes SmallWav() {
    Sound s;
    s.sampleRate = 8000;
    // Four samples take 8 data bytes, so the encoded file is 52 bytes long.
    s.samples = {0, 1000, -1000, 32767};
    return WavFile::Encode(s);
}

}  // namespace

TEST(WavFile, EncodedClipParsesBackUnchanged) {
    const Sound original = StereoRamp();
    const auto back = WavFile::Parse(WavFile::Encode(original), "ramp");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->sampleRate, 11025);
    EXPECT_EQ(back->channels, 2);
    EXPECT_EQ(back->samples, original.samples);
    // Length counts frames, not values: 602 values in two channels are 301 frames, about 0.027 s.
    EXPECT_NEAR(back->length(), 301.0f / 11025.0f, 1e-6f);
}

TEST(WavFile, SavedFileLoadsBackNamedAfterItsStem) {
    // The process id keeps test programs running at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("zv_wav_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "EatCoin.wav").string();
    ASSERT_TRUE(WavFile::Save(StereoRamp(), path));
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    const auto back = WavFile::Load(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "EatCoin");
    EXPECT_EQ(back->samples, StereoRamp().samples);
    std::filesystem::remove_all(dir);
}

TEST(WavFile, EightBitSamplesAreCentredAndWidened) {
    Bytes b = SmallWav();
    // Rewrite as 8-bit: block align 1, 16 bits -> 8, four data bytes.
    Set16(b, 32, 1);
    Set16(b, 34, 8);
    // Drops the old 16-bit data and keeps the header; the sizes are set before the new bytes are
    // appended.
    b.resize(44);
    Set32(b, 40, 4);
    // The RIFF size leaves out its own first 8 bytes: 44 + 4 - 8 = 40.
    Set32(b, 4, 36 + 4);
    b.insert(b.end(), {0, 128, 255, 64});
    const auto s = WavFile::Parse(b, "eight");
    ASSERT_TRUE(s);
    // Unsigned bytes have their middle at 128, so each becomes (v - 128) * 256: 0 gives -32768, 64
    // gives -16384 and 255 gives 32512.
    EXPECT_EQ(s->samples, (std::vector<std::int16_t>{-32768, 0, 127 * 256, -64 * 256}));
}

TEST(WavFile, ExtensiblePcmAndUnknownChunksAreAccepted) {
    // The layout OpenAL Soft's wave writer uses: a 40-byte extensible fmt chunk; plus a "LIST"
    // chunk of odd size (padded) before the data, and a RIFF size that overstates the file.
    Bytes b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 40, 0, 0, 0};
    const std::uint8_t fmt[40] = {0xfe, 0xff, 1, 0, 0x22, 0x56, 0, 0, 0x44, 0xac, 0, 0, 2, 0, 16, 0, 22, 0, 16, 0,
                                  4, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xaa, 0, 0x38, 0x9b, 0x71};
    b.insert(b.end(), fmt, fmt + 40);
    // The size field says 3 and leaves out the pad byte, so the parser has to step over 4 bytes to
    // land on the data chunk.
    b.insert(b.end(), {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0});
    b.insert(b.end(), {'d', 'a', 't', 'a', 4, 0, 0, 0, 0x10, 0x00, 0xf0, 0xff});
    Set32(b, 4, 0x7fffffff);
    const auto s = WavFile::Parse(b, "ext");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->sampleRate, 22050);
    EXPECT_EQ(s->samples, (std::vector<std::int16_t>{16, -16}));
}

// One way to ruin a good file: spoil edits a fresh SmallWav in place, and what also supplies the
// test's name.
struct Malformed {
    const char* what;
    std::function<void(Bytes&)> spoil;
    const char* logged;  // part of the expected log line
};
// GoogleTest finds this by argument-dependent lookup and prints the case's label instead of a dump
// of the struct's bytes.
void PrintTo(const Malformed& m, std::ostream* os) { *os << m.what; }

class WavFileMalformed : public ::testing::TestWithParam<Malformed> {};

TEST_P(WavFileMalformed, IsRefusedWithOneLogLine) {
    Bytes b = SmallWav();
    GetParam().spoil(b);
    QuietLog quiet;
    const int before = Log::WarningCount();
    EXPECT_FALSE(WavFile::Parse(b, "bad"));
    // Exactly one more warning: both a silent refusal and a doubled message fail here.
    EXPECT_EQ(Log::WarningCount(), before + 1);
    EXPECT_NE(Log::LastLine().find("WAV 'bad' refused"), std::string::npos) << Log::LastLine();
    EXPECT_NE(Log::LastLine().find(GetParam().logged), std::string::npos) << Log::LastLine();
}

// Each case expects its own reason in the log, so a file refused for some other defect still
// fails. In the huge chunk case, adding the size to the body offset in 32 bits would wrap, 20 +
// 4294967280 giving 4, and look as if it fitted.
INSTANTIATE_TEST_SUITE_P(
    Cases, WavFileMalformed,
    ::testing::Values(
        Malformed{"empty", [](Bytes& b) { b.clear(); }, "too short"},
        Malformed{"header cut", [](Bytes& b) { b.resize(10); }, "too short"},
        Malformed{"not riff", [](Bytes& b) { b[0] = 'X'; }, "not a RIFF WAVE"},
        Malformed{"not wave", [](Bytes& b) { b[8] = 'A'; }, "not a RIFF WAVE"},
        Malformed{"data cut short", [](Bytes& b) { b.resize(b.size() - 3); }, "'data' of 8 bytes runs past"},
        Malformed{"huge chunk", [](Bytes& b) { Set32(b, 16, 0xfffffff0u); }, "'fmt ' of 4294967280 bytes"},
        Malformed{"no fmt", [](Bytes& b) { std::memcpy(&b[12], "junk", 4); }, "no format chunk"},
        Malformed{"no data", [](Bytes& b) { std::memcpy(&b[36], "junk", 4); }, "no data chunk"},
        Malformed{"two data",
                  [](Bytes& b) {
                      // The data chunk is copied out first, because a vector may not insert a
                      // range of its own elements into itself.
                      const Bytes tail(b.begin() + 36, b.end());
                      b.insert(b.end(), tail.begin(), tail.end());
                      // The RIFF size grows with the file, from 44 to 60, leaving the second data
                      // chunk as the only defect.
                      Set32(b, 4, static_cast<std::uint32_t>(b.size() - 8));
                  },
                  "two data chunks"},
        Malformed{"fmt too short",
                  [](Bytes& b) {
                      // An 8-byte fmt chunk followed by a filler chunk covering the rest of it.
                      Set32(b, 16, 8);
                      // The shortened format body ends at 20 + 8 = 28, so the filler's header goes
                      // there. With size 0 it ends at 36, exactly where the data chunk already
                      // starts.
                      std::memcpy(&b[28], "pad ", 4);
                      Set32(b, 32, 0);
                  },
                  "format chunk of 8 bytes"},
        Malformed{"float", [](Bytes& b) { Set16(b, 20, 3); }, "format tag 3"},
        Malformed{"adpcm", [](Bytes& b) { Set16(b, 20, 2); }, "format tag 2"},
        Malformed{"extensible short", [](Bytes& b) { Set16(b, 20, 0xfffe); }, "extensible format chunk"},
        Malformed{"no channels", [](Bytes& b) { Set16(b, 22, 0); }, "0 channels"},
        Malformed{"six channels", [](Bytes& b) { Set16(b, 22, 6); }, "6 channels"},
        Malformed{"rate zero", [](Bytes& b) { Set32(b, 24, 0); }, "sample rate 0 Hz"},
        Malformed{"rate huge", [](Bytes& b) { Set32(b, 24, 4000000000u); }, "sample rate 4000000000 Hz"},
        Malformed{"24 bit", [](Bytes& b) { Set16(b, 34, 24); }, "24 bits"},
        Malformed{"block align", [](Bytes& b) { Set16(b, 32, 3); }, "block align 3"}),
    [](const ::testing::TestParamInfo<Malformed>& info) {
        // GoogleTest accepts only letters, digits and underscores in parameter names, so "24 bit"
        // becomes "24_bit". Labels must stay distinct after this replacement.
        std::string n = info.param.what;
        for (char& c : n) {
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return n;
    });

TEST(WavFile, MissingFileIsRefusedWithItsPath) {
    QuietLog quiet;
    EXPECT_FALSE(WavFile::Load("/nonexistent/zelvaro/Crash.wav"));
    EXPECT_NE(Log::LastLine().find("/nonexistent/zelvaro/Crash.wav"), std::string::npos);
}

TEST(WavFile, RandomlyDamagedFilesNeverYieldBrokenClips) {
    const Bytes good = WavFile::Encode(StereoRamp());
    // The fixed seed repeats the same damage on every run, so a failing round can be reproduced.
    std::mt19937 rng(7);
    QuietLog quiet;
    for (int round = 0; round < 2000; ++round) {
        Bytes b = good;
        const int hits = 1 + static_cast<int>(rng() % 4);
        for (int h = 0; h < hits; ++h) b[rng() % 48] = static_cast<std::uint8_t>(rng());  // the header
        // About a third of the rounds also cut the file, to anything from no bytes to one short of
        // full length.
        if (rng() % 3 == 0) b.resize(rng() % b.size());
        const auto s = WavFile::Parse(b, "fuzz");
        // Refusing a damaged file is a fine outcome; only clips that were accepted have to be well
        // formed.
        if (!s) continue;
        ASSERT_TRUE(s->channels == 1 || s->channels == 2);
        // Stereo data must hold whole frames, so an odd number of values fails.
        ASSERT_EQ(s->samples.size() % static_cast<std::size_t>(s->channels), 0u);
        ASSERT_LE(s->samples.size() * 2, b.size());
    }
}
