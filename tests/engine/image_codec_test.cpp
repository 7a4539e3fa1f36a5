/*
 * Round-trips small generated pictures through ImageCodec, in memory and through a file. PNG must
 * give back identical pixel data, while JPEG is held only to near colours and full opacity.
 * Undecodable input goes through one parameterised test, which wants an empty result and a single
 * warning naming the input.
 */
#include "engine/image_codec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/log.h"

using namespace engine;

namespace {

// A picture whose corners differ, so a flipped or mirrored round trip shows.
Texture Corners(int w, int h) {
    Texture t(w, h, Color(0.5f, 0.5f, 0.5f, 1));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // With 60 x 80, right starts at x = 30 and top at y = 40.
            const bool right = x >= w / 2, top = y >= h / 2;
            // Only the low-x, low-y quarter is half transparent, so a codec that loses alpha is
            // noticed.
            t.SetPixel(x, y, top ? (right ? Color(1, 1, 0, 1) : Color(0, 0, 1, 1)) : (right ? Color(0, 1, 0, 1) : Color(1, 0, 0, 0.5f)));
        }
    }
    return t;
}

TEST(ImageCodec, PngKeepsEveryPixelAndTheOrientation) {
    const Texture original = Corners(60, 80);
    const auto bytes = ImageCodec::EncodePng(original);
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes[1], 'P');
    const auto back = ImageCodec::Decode(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 60);
    EXPECT_EQ(back->height, 80);
    EXPECT_EQ(back->rgba, original.rgba);
}

TEST(ImageCodec, JpegKeepsColoursCloseAndDropsAlpha) {
    const Texture original = Corners(60, 80);
    const auto bytes = ImageCodec::EncodeJpeg(original, 80);
    ASSERT_GT(bytes.size(), 100u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
    const auto back = ImageCodec::Decode(bytes);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width, 60);
    ASSERT_EQ(back->height, 80);
    // Quarter centres, far from the colour edges at x = 30 and y = 40, where lossy compression
    // smears most.
    const int points[][2] = {{15, 20}, {45, 20}, {15, 60}, {45, 60}};
    for (const auto& p : points) {
        const Color a = original.GetPixel(p[0], p[1]), b = back->GetPixel(p[0], p[1]);
        // Alpha is left out here because JPEG stores none; it must read back as 1 even at (15,
        // 20), where the source has 0.5.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[k], b[k], 0.08f) << p[0] << "," << p[1];
        EXPECT_EQ(b.a, 1.0f);
    }
    EXPECT_LT(ImageCodec::EncodeJpeg(original, 10).size(), bytes.size()) << "lower quality, fewer bytes";
}

struct BadInput {
    const char* name;
    ImageCodec::Bytes bytes;
};

class BadPictures : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadPictures, AreRefusedWithALogLine) {
    QuietLog quiet;
    // The count carries over from earlier tests, so only the increase is compared.
    const int before = Log::WarningCount();
    EXPECT_FALSE(ImageCodec::Decode(GetParam().bytes, GetParam().name));
    EXPECT_EQ(Log::WarningCount(), before + 1);
    EXPECT_NE(Log::LastLine().find(GetParam().name), std::string::npos);
}

ImageCodec::Bytes Truncated() {
    auto bytes = ImageCodec::EncodePng(Corners(32, 32));
    // The signature survives the cut, so checking the first bytes alone would not catch this
    // input.
    bytes.resize(bytes.size() / 2);
    return bytes;
}

// A PNG header claiming 100000 x 100000 pixels, with no data behind it.
ImageCodec::Bytes Huge() {
    ImageCodec::Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    const std::uint32_t side = 100000;
    for (int k = 0; k < 2; ++k) {
        // Big-endian, as PNG requires: 100000 goes out as 00 01 86 A0, first for width, then for
        // height.
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(side >> s));
    }
    // Five bytes complete the 13-byte header (8 bits per channel, RGBA); the last four fill the
    // checksum's place.
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return b;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadPictures,
                         ::testing::Values(BadInput{"empty", {}}, BadInput{"noise", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
                                           BadInput{"truncated", Truncated()}, BadInput{"huge", Huge()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ImageCodec, FilesRoundTripAndUnwritablePathsFail) {
    const auto path = (std::filesystem::temp_directory_path() / ("zelvaro-codec-test-" + std::to_string(::getpid()) + ".png")).string();
    const Texture original = Corners(16, 8);
    ASSERT_TRUE(ImageCodec::WritePng(original, path));
    const auto back = ImageCodec::ReadFile(path);
    // Removed before the assertion, which would leave the test early and the file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rgba, original.rgba);
    QuietLog quiet;
    EXPECT_FALSE(ImageCodec::WritePng(original, "/nonexistent-dir/x.png"));
    EXPECT_TRUE(ImageCodec::EncodePng(Texture()).empty()) << "nothing to encode";
}

}  // namespace
