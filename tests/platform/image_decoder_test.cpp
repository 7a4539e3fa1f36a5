/*
 * Checks the image decoder on pictures made in memory. The stb writer encodes a red and blue test
 * picture as PNG or JPEG, the decoder turns the bytes back into RGBA, and single pixels are
 * compared. The colours differ between top and bottom, so a picture that comes out the wrong way
 * up is noticed.
 */
#include "platform/image_decoder.h"

#include <gtest/gtest.h>

#include <cmath>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace platform {
namespace {

// The stb writer may hand over its output in several pieces, so each one is added to the end of
// the vector passed as context.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// A picture whose top (the rows a file stores first) is red and the rest blue.
std::vector<std::uint8_t> TopRedRest(int width, int height, std::vector<std::uint8_t>& file, bool jpeg) {
    // The cast comes first so that the product is computed in size_t and not in int.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            const bool top = jpeg ? y < height / 2 : y == 0;  // jpeg blurs a single row
            p[0] = top ? 255 : 0;
            p[1] = 0;
            p[2] = top ? 0 : 255;
        }
    }
    if (jpeg) {
        stbi_write_jpg_to_func(&Append, &file, width, height, 3, rgb.data(), 95);
    } else {
        // The last argument is the length of a row in bytes: three per pixel, with no padding.
        stbi_write_png_to_func(&Append, &file, width, height, 3, rgb.data(), width * 3);
    }
    return rgb;
}

TEST(ImageDecoderTest, PngRowsComeOutBottomFirst) {
    std::vector<std::uint8_t> file;
    TopRedRest(5, 3, file, false);
    auto texture = ImageDecoder::Decode(file);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width, 5);
    EXPECT_EQ(texture->height, 3);
    EXPECT_EQ(texture->rgba.size(), 5u * 3u * 4u);
    // Rows count from the bottom, so y = 2 in a picture of height 3 is row 0 of the file.
    EXPECT_EQ(texture->GetPixel(0, 2), engine::Color(1, 0, 0, 1));  // the file's top row
    EXPECT_EQ(texture->GetPixel(4, 0), engine::Color(0, 0, 1, 1));
}

TEST(ImageDecoderTest, JpegDecodesToRgba) {
    std::vector<std::uint8_t> file;
    TopRedRest(16, 16, file, true);
    auto texture = ImageDecoder::Decode(file);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width, 16);
    EXPECT_EQ(texture->height, 16);
    // y = 13 is row 2 of the file (15 - 13), inside the red upper half, and y = 2 is row 13, in
    // the blue one. Both lie well away from the border at row 8, and the limits are loose because
    // JPEG is lossy.
    const engine::Color top = texture->GetPixel(2, 13);
    const engine::Color bottom = texture->GetPixel(2, 2);
    EXPECT_GT(top.r, 0.8f);
    EXPECT_LT(top.b, 0.2f);
    EXPECT_GT(bottom.b, 0.8f);
    // JPEG stores no alpha, so the decoder has to fill in full opacity.
    EXPECT_EQ(bottom.a, 1.0f);
}

TEST(ImageDecoderTest, BytesThatAreNoPictureGiveNothing) {
    std::vector<std::uint8_t> truncated;
    TopRedRest(8, 8, truncated, false);
    // Half of the file still begins with a valid PNG signature, so the decoder has to notice the
    // missing data further on.
    truncated.resize(truncated.size() / 2);
    const std::vector<std::vector<std::uint8_t>> cases{
        {}, {'<', 'h', 't', 'm', 'l', '>'}, truncated};
    for (const auto& bytes : cases) {
        std::string error;
        EXPECT_EQ(ImageDecoder::Decode(bytes, &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace platform
