/*
 * Turns laid-out glyphs into textured quads for a SpriteBatch, or measures the box those quads
 * cover. Draw and Bounds both go through Quad, which finds the glyph in the atlas and works out
 * its corners and texture coordinates. Each comes in two forms: one takes an origin and snaps to
 * whole pixels, the other takes a matrix and does not snap. For a gradient over the whole text, a
 * GlyphShade carries the box in screen pixels, and its colour multiplies that of the glyph.
 */
#include "engine/render/text_drawer.h"

#include <cmath>
#include <vector>

#include "engine/text/font.h"

namespace engine {

Color GlyphShade::At(Vec2 screen) const {
    // White leaves the colour it is multiplied with unchanged.
    if (!gradient) return Color(1.0f);
    // Screen y grows downwards: the text's bottom is its largest y.
    if (gradient->horizontal) return gradient->At(screen.x, min.x, max.x);
    // Measures upwards from the bottom edge: with min.y = 10 and max.y = 50, a point at y = 20 is
    // asked for as 30 in the range 0 to 40.
    return gradient->At(max.y - screen.y, 0.0f, max.y - min.y);
}

namespace {

struct GlyphQuad {
    Vec2 corners[4];  // top left, top right, bottom right, bottom left
    Vec2 uvs[4];
};

/// The glyph's quad in layout pixels (y down) from the pen position; false when it draws nothing.
bool Quad(GlyphAtlas& atlas, const PlacedGlyph& g, int pixelSize, Vec2 base, bool rounded, GlyphQuad& q,
          int& page) {
    if (!g.font) return false;
    const AtlasGlyph& a = atlas.Get(*g.font, g.glyph, pixelSize);
    // A negative page marks a glyph without a picture. On false, q and page keep their old values,
    // so callers must skip the glyph.
    if (a.page < 0) return false;
    const float size = static_cast<float>(atlas.pageSize());
    // Whole pixels keep the glyphs as sharp as FreeType made them.
    const float x0 =
        (rounded ? std::round(base.x + g.position.x) : base.x + g.position.x) + static_cast<float>(a.left);
    // `top` is how far the picture rises above the baseline, hence the minus with y down: baseline
    // 100, top 12 and height 15 cover 88 to 103.
    const float y0 =
        (rounded ? std::round(base.y + g.position.y) : base.y + g.position.y) - static_cast<float>(a.top);
    const float w = static_cast<float>(a.width), h = static_cast<float>(a.height);
    q.corners[0] = {x0, y0};
    q.corners[1] = {x0 + w, y0};
    q.corners[2] = {x0 + w, y0 + h};
    q.corners[3] = {x0, y0 + h};
    // Atlas rows count from the top; texture coordinates from the bottom.
    const Vec2 u0(a.x / size, 1.0f - a.y / size), u1((a.x + a.width) / size, 1.0f - (a.y + a.height) / size);
    // With 512-pixel pages, a glyph at (64,128) sized 32 x 16 gets u 0.125 to 0.1875 and v 0.75
    // down to 0.71875.
    q.uvs[0] = u0;
    q.uvs[1] = {u1.x, u0.y};
    q.uvs[2] = u1;
    q.uvs[3] = {u0.x, u1.y};
    page = a.page;
    return true;
}

// Can only enlarge the box, so the caller of Bounds must start it inverted or with a box to
// extend. Text without visible glyphs leaves it as it was.
void Widen(Vec2 p, Vec2& min, Vec2& max) {
    min = glm::min(min, p);
    max = glm::max(max, p);
}

}  // namespace

void TextDrawer::Draw(SpriteBatch& batch, const TextLayout& layout, Vec2 origin, Color tint,
                      const GlyphShade* shade) {
    // Rounding the origin first keeps the letter spacing steady: a fractional move shifts the text
    // as a whole, not letter by letter.
    const Vec2 base(std::round(origin.x), std::round(origin.y));
    GlyphQuad q;
    int page = 0;
    std::vector<SpriteBatch::Vertex> tris;
    for (const PlacedGlyph& g : layout.glyphs) {
        if (!Quad(atlas_, g, layout.pixelSize, base, true, q, page)) continue;
        const auto& texture = atlas_.pages()[static_cast<std::size_t>(page)];
        if (!shade) {
            // The quad is upright here, so two opposite corners describe it.
            const ScreenRect rect{q.corners[0].x, q.corners[0].y, q.corners[2].x - q.corners[0].x,
                                  q.corners[2].y - q.corners[0].y};
            batch.DrawRect(texture, rect, q.uvs[0], q.uvs[2], g.color * tint);
            continue;
        }
        tris.clear();
        // Two triangles sharing the diagonal from corner 0 to 2. The gradient is read at the
        // corners, and GL blends between them across the glyph.
        for (int k : {0, 1, 2, 0, 2, 3})
            tris.push_back({q.corners[k], q.uvs[k], g.color * tint * shade->At(q.corners[k])});
        batch.DrawTriangles(texture, tris);
    }
}

void TextDrawer::Draw(SpriteBatch& batch, const TextLayout& layout, const glm::mat3& toScreen, Color tint,
                      const GlyphShade* shade) {
    GlyphQuad q;
    int page = 0;
    std::vector<SpriteBatch::Vertex> quad;
    for (const PlacedGlyph& g : layout.glyphs) {
        // The base is zero because toScreen supplies the whole placement; rounding before a
        // rotation or scale would shift letters unevenly.
        if (!Quad(atlas_, g, layout.pixelSize, Vec2(0.0f), false, q, page)) continue;
        quad.clear();
        for (int k : {0, 1, 2, 0, 2, 3}) {
            // The 1 lets the matrix's third column move the point. The third component is dropped
            // without a division, so toScreen has to be affine.
            const Vec2 p(toScreen * glm::vec3(q.corners[k], 1.0f));
            quad.push_back({p, q.uvs[k], shade ? g.color * tint * shade->At(p) : g.color * tint});
        }
        batch.DrawTriangles(atlas_.pages()[static_cast<std::size_t>(page)], quad);
    }
}

void TextDrawer::Bounds(const TextLayout& layout, Vec2 origin, Vec2& min, Vec2& max) {
    // Must round just as Draw does, or the box would not match the drawn glyphs.
    const Vec2 base(std::round(origin.x), std::round(origin.y));
    GlyphQuad q;
    int page = 0;
    for (const PlacedGlyph& g : layout.glyphs) {
        if (!Quad(atlas_, g, layout.pixelSize, base, true, q, page)) continue;
        for (const Vec2& c : q.corners) Widen(c, min, max);
    }
}

void TextDrawer::Bounds(const TextLayout& layout, const glm::mat3& toScreen, Vec2& min, Vec2& max) {
    GlyphQuad q;
    int page = 0;
    for (const PlacedGlyph& g : layout.glyphs) {
        if (!Quad(atlas_, g, layout.pixelSize, Vec2(0.0f), false, q, page)) continue;
        // All four corners are needed, since after a rotation any of them can be the outermost.
        for (const Vec2& c : q.corners) Widen(Vec2(toScreen * glm::vec3(c, 1.0f)), min, max);
    }
}

}  // namespace engine
