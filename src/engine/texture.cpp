/*
 * Fills, reads and writes pixels stored row after row in one byte array, and makes shared pictures
 * that refer to a texture without copying its pixels. Coordinates outside the image read as zero
 * and write nothing.
 */
#include "engine/texture.h"

#include <algorithm>

namespace engine {

namespace {
}  // namespace

Texture::Texture(int w, int h, Color fill) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4) {
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = ColorByte(fill.r);
        rgba[i + 1] = ColorByte(fill.g);
        rgba[i + 2] = ColorByte(fill.b);
        rgba[i + 3] = ColorByte(fill.a);
    }
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color(0.0f);
    // Widened before multiplying so the product is not computed in int. In a texture 4 wide, pixel
    // (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return Color(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]) / 255.0f;
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    rgba[i] = ColorByte(c.r);
    rgba[i + 1] = ColorByte(c.g);
    rgba[i + 2] = ColorByte(c.b);
    rgba[i + 3] = ColorByte(c.a);
    ++version;
}

std::shared_ptr<Picture> Picture::Cut(std::shared_ptr<Texture> texture, float x, float y, float w, float h,
                                      Vec2 pivot) {
    auto p = std::make_shared<Picture>();
    // The picture shares ownership, keeping the texture alive as long as itself.
    p->texture = std::move(texture);
    p->x = x;
    p->y = y;
    p->width = w;
    p->height = h;
    p->pivot = pivot;
    return p;
}

}  // namespace engine
