#pragma once
// PNG and JPEG coding of textures (stb). Textures keep row 0 at the bottom; image files keep
// the top row first, so rows are turned over on the way in and out.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/texture.h"

namespace engine {

class ImageCodec {
public:
    using Bytes = std::vector<std::uint8_t>;

    /// Lossless, with alpha. Empty on failure.
    static Bytes EncodePng(const Texture& texture);
    /// RGB, alpha dropped; quality 1..100. Empty on failure.
    static Bytes EncodeJpeg(const Texture& texture, int quality = 75);
    /// A PNG, JPEG (or other format stb reads) as RGBA; nullopt, with a log line naming
    /// `what`, when the bytes are not a picture.
    static std::optional<Texture> Decode(const Bytes& bytes, const std::string& what = "image");
    static std::optional<Texture> Decode(const std::uint8_t* data, std::size_t size, const std::string& what = "image");

    static bool WritePng(const Texture& texture, const std::string& path);
    static bool WriteJpeg(const Texture& texture, const std::string& path, int quality = 90);
    static std::optional<Texture> ReadFile(const std::string& path);

    /// Pictures larger than this on a side are refused (a hostile header cannot ask for gigabytes).
    static constexpr int kMaxSide = 8192;
};

}  // namespace engine
