/*
 * Checks the size of the input, has stb decode it to four channels, then copies the rows in
 * reverse order into a new texture.
 */
#include "platform/image_decoder.h"

#include <climits>
#include <cstring>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
// stb itself refuses a larger width or height; the static_assert below keeps the public constant
// equal to this limit.
#define STBI_MAX_DIMENSIONS 8192
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace platform {

static_assert(ImageDecoder::kMaxDimension == STBI_MAX_DIMENSIONS);

std::shared_ptr<engine::Texture> ImageDecoder::Decode(const std::vector<std::uint8_t>& data, std::string* error) {
    auto fail = [&](const char* why) -> std::shared_ptr<engine::Texture> {
        if (error) *error = why;
        return nullptr;
    };
    if (data.empty()) return fail("no data");
    // stb takes the length as an int, so a larger size would not survive the cast.
    if (data.size() > static_cast<std::size_t>(INT_MAX)) return fail("data too large");
    int width = 0, height = 0, channels = 0;
    // The 4 forces RGBA output whatever the file holds; channels only receives the file's own
    // count. The buffer belongs to this function until stbi_image_free.
    stbi_uc* pixels = stbi_load_from_memory(data.data(), static_cast<int>(data.size()), &width, &height,
                                            &channels, 4);
    if (!pixels) return fail(stbi_failure_reason() ? stbi_failure_reason() : "not a picture");

    auto texture = std::make_shared<engine::Texture>();
    texture->width = width;
    texture->height = height;
    texture->rgba.resize(static_cast<std::size_t>(width) * height * 4);
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // The file's first row is the top one; the texture's row 0 is the bottom one.
    for (int y = 0; y < height; ++y) {
        // With a height of 3, source rows 0, 1, 2 land in rows 2, 1, 0.
        std::memcpy(texture->rgba.data() + static_cast<std::size_t>(height - 1 - y) * row,
                    pixels + static_cast<std::size_t>(y) * row, row);
    }
    stbi_image_free(pixels);
    return texture;
}

}  // namespace platform
