#pragma once
// The triangles that draw an image in its rectangle: the part left by the fill, the aspect fit,
// with texture coordinates into the picture's texture. In the image's local space; the renderer
// maps them with the draw item's localToScreen and colours them with its colour.
#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "engine/ui/rect.h"

namespace engine::ui {

class Image;

struct ImageMesh {
    struct Vertex {
        Vec2 position;
        Vec2 uv;
    };
    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices;  // triangles

    /// The mesh of `image` drawn in `rect` (its local rectangle).
    static ImageMesh Build(const Image& image, const Rect& rect);
    /// The same into `out`, reusing its memory (the renderer builds every image every frame).
    static void Build(const Image& image, const Rect& rect, ImageMesh& out);
    /// Area covered, for tests and culling.
    float Area() const;
};

}  // namespace engine::ui
