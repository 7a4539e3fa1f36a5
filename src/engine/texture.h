#pragma once
// Images in memory (RGBA8, row 0 at the bottom as OpenGL reads them) and pictures cut from them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {

class Texture {
public:
    Texture() = default;
    Texture(int width, int height, Color fill = Color(1.0f));

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4
    std::string name;
    /// Bumped on every change so the renderer knows to upload again.
    std::uint64_t version = 0;

    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
};

/// A rectangle of a texture with a pivot, as UI images show it.
struct Picture {
    std::shared_ptr<Texture> texture;
    float x = 0, y = 0, width = 0, height = 0;  // pixels, from the lower-left corner
    Vec2 pivot{0.5f, 0.5f};                      // 0..1 inside the rectangle

    /// A picture of the rectangle (x, y, w, h) of `texture`.
    static std::shared_ptr<Picture> Cut(std::shared_ptr<Texture> texture, float x, float y, float w, float h,
                                        Vec2 pivot = Vec2(0.5f));
};

}  // namespace engine
