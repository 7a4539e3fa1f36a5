/*
 * Converts textures to and from encoded image bytes in memory, with thin file wrappers around
 * that. Encoding checks the texture, flips its rows and lets stb append the result to a byte
 * vector. Decoding checks the header before the pixels, then flips the rows back. Failures are
 * reported through an empty vector, nullopt or false, so callers must test the result.
 */
#include "engine/image_codec.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/log.h"

// The stb implementations live here, private to this file, so no other copy can clash with them.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image.h>
#include <stb_image_write.h>

namespace engine {

namespace {
// The write callback for stb, which may call it many times per image; each piece goes on the end
// of the vector passed as `context`.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<ImageCodec::Bytes*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// The exact byte count matters because TopDown indexes `rgba` from width and height alone: a 2x3
// texture needs 2 * 3 * 4 = 24 bytes. The cast comes first so the product isn't computed in int.
bool Valid(const Texture& t) {
    return t.width > 0 && t.height > 0 && t.rgba.size() == static_cast<std::size_t>(t.width) * t.height * 4;
}

// The texture's rows, top row first, with `channels` bytes per pixel.
std::vector<std::uint8_t> TopDown(const Texture& t, int channels) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(t.width) * t.height * channels);
    for (int y = 0; y < t.height; ++y) {
        // With a height of 3, output row 0 comes from texture row 2, row 1 from row 1 and row 2
        // from row 0.
        const std::uint8_t* src = &t.rgba[static_cast<std::size_t>(t.height - 1 - y) * t.width * 4];
        std::uint8_t* dst = &out[static_cast<std::size_t>(y) * t.width * channels];
        // The source always advances 4 bytes per pixel; with 3 channels the alpha byte is skipped,
        // not blended into the colour.
        for (int x = 0; x < t.width; ++x) std::copy_n(src + x * 4, channels, dst + x * channels);
    }
    return out;
}

bool WriteAll(const ImageCodec::Bytes& bytes, const std::string& path) {
    // Empty bytes mean the encoding failed. Returning before the file is opened keeps an existing
    // file from being truncated.
    if (bytes.empty()) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write that fails only then still shows in the check below.
    out.close();
    if (!out) Log::Error("image", "cannot write ", path);
    return static_cast<bool>(out);
}
}  // namespace

ImageCodec::Bytes ImageCodec::EncodePng(const Texture& texture) {
    Bytes out;
    if (!Valid(texture)) {
        Log::Error("image", "cannot encode a ", texture.width, "x", texture.height, " texture with ",
                   texture.rgba.size(), " bytes");
        return out;
    }
    const auto rows = TopDown(texture, 4);
    // The last argument is the row stride in bytes; TopDown leaves no padding between rows.
    if (!stbi_write_png_to_func(Append, &out, texture.width, texture.height, 4, rows.data(), texture.width * 4)) {
        // Drops any partial output, so failure is always an empty result.
        out.clear();
    }
    return out;
}

ImageCodec::Bytes ImageCodec::EncodeJpeg(const Texture& texture, int quality) {
    Bytes out;
    if (!Valid(texture)) {
        Log::Error("image", "cannot encode a ", texture.width, "x", texture.height, " texture with ",
                   texture.rgba.size(), " bytes");
        return out;
    }
    const auto rows = TopDown(texture, 3);
    // This call takes no stride and expects packed rows, as TopDown makes them.
    if (!stbi_write_jpg_to_func(Append, &out, texture.width, texture.height, 3, rows.data(),
                                std::clamp(quality, 1, 100))) {
        out.clear();
    }
    return out;
}

std::optional<Texture> ImageCodec::Decode(const Bytes& bytes, const std::string& what) {
    return Decode(bytes.data(), bytes.size(), what);
}

std::optional<Texture> ImageCodec::Decode(const std::uint8_t* data, std::size_t size, const std::string& what) {
    // stb takes the length as an int, so anything longer than INT32_MAX is refused before the
    // casts below.
    if (!data || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
        Log::Warn("image", what, ": no picture data");
        return std::nullopt;
    }
    int w = 0, h = 0, channels = 0;
    // Reads only the header, so the size can be checked before memory for the pixels is allocated.
    if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &channels)) {
        Log::Warn("image", what, ": not a picture (", stbi_failure_reason(), ")");
        return std::nullopt;
    }
    // At the limit, 8192 x 8192 x 4 bytes is already 256 MiB of pixels.
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        Log::Warn("image", what, ": refused, ", w, "x", h, " is too large");
        return std::nullopt;
    }
    // The final 4 asks for RGBA whatever the file holds, so the copy below can count on 4 bytes
    // per pixel; `channels` receives the file's own count.
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (!pixels) {
        Log::Warn("image", what, ": cannot be decoded (", stbi_failure_reason(), ")");
        return std::nullopt;
    }
    Texture t;
    t.width = w;
    t.height = h;
    t.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        // The same flip as in TopDown, done a whole row at a time since both sides have 4
        // channels.
        std::copy_n(pixels + static_cast<std::size_t>(h - 1 - y) * w * 4, static_cast<std::size_t>(w) * 4,
                    &t.rgba[static_cast<std::size_t>(y) * w * 4]);
    }
    // The pixels belong to stb's allocator and must be released through it once copied.
    stbi_image_free(pixels);
    t.version = 1;
    return t;
}

bool ImageCodec::WritePng(const Texture& texture, const std::string& path) { return WriteAll(EncodePng(texture), path); }

bool ImageCodec::WriteJpeg(const Texture& texture, const std::string& path, int quality) {
    return WriteAll(EncodeJpeg(texture, quality), path);
}

std::optional<Texture> ImageCodec::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warn("image", "cannot open ", path);
        return std::nullopt;
    }
    // The extra parentheses stop this from being parsed as a function declaration. An empty file
    // gives empty bytes, which Decode refuses.
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Decode(bytes, path);
}

}  // namespace engine
