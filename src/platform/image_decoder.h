#pragma once
// Turns downloaded PNG or JPEG bytes into an engine texture.
// FIXME(unify): the engine's own image coding (engine/image_codec.h) is to replace this once it
// exists; until then the stb decoder is compiled here with private (static) linkage, so it cannot
// clash with another copy of stb in the program.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/texture.h"

namespace platform {

class ImageDecoder {
public:
    /// Pictures wider or taller than this are refused rather than decoded.
    static constexpr int kMaxDimension = 8192;

    /// RGBA8 with row 0 at the bottom, as engine::Texture keeps it; null when the bytes are not a
    /// picture this decoder reads (then `error`, if given, says why).
    static std::shared_ptr<engine::Texture> Decode(const std::vector<std::uint8_t>& data,
                                                   std::string* error = nullptr);
};

}  // namespace platform
