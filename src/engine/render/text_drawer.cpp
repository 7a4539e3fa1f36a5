#include "engine/render/text_drawer.h"

#include <cmath>
#include <vector>

#include "engine/text/font.h"

namespace engine {

void TextDrawer::Draw(SpriteBatch& batch, const TextLayout& layout, Vec2 origin, Color tint) {
    const float page = static_cast<float>(atlas_.pageSize());
    // Whole pixels keep the glyphs as sharp as FreeType made them.
    const Vec2 base(std::round(origin.x), std::round(origin.y));
    for (const PlacedGlyph& g : layout.glyphs) {
        if (!g.font) continue;
        const AtlasGlyph& a = atlas_.Get(*g.font, g.glyph, layout.pixelSize);
        if (a.page < 0) continue;
        const ScreenRect rect{std::round(base.x + g.position.x) + static_cast<float>(a.left),
                              std::round(base.y + g.position.y) - static_cast<float>(a.top), static_cast<float>(a.width),
                              static_cast<float>(a.height)};
        // Atlas rows count from the top; texture coordinates from the bottom.
        const Vec2 uv0(a.x / page, 1.0f - a.y / page);
        const Vec2 uv1((a.x + a.width) / page, 1.0f - (a.y + a.height) / page);
        batch.DrawRect(atlas_.pages()[static_cast<std::size_t>(a.page)], rect, uv0, uv1, g.color * tint);
    }
}

void TextDrawer::Draw(SpriteBatch& batch, const TextLayout& layout, const glm::mat3& toScreen, Color tint) {
    const float page = static_cast<float>(atlas_.pageSize());
    std::vector<SpriteBatch::Vertex> quad;
    for (const PlacedGlyph& g : layout.glyphs) {
        if (!g.font) continue;
        const AtlasGlyph& a = atlas_.Get(*g.font, g.glyph, layout.pixelSize);
        if (a.page < 0) continue;
        const float x0 = g.position.x + a.left, y0 = g.position.y - a.top;
        const Vec2 corners[4] = {{x0, y0}, {x0 + a.width, y0}, {x0 + a.width, y0 + a.height}, {x0, y0 + a.height}};
        const Vec2 u0(a.x / page, 1.0f - a.y / page), u1((a.x + a.width) / page, 1.0f - (a.y + a.height) / page);
        const Vec2 uvs[4] = {u0, {u1.x, u0.y}, u1, {u0.x, u1.y}};
        quad.clear();
        for (int k : {0, 1, 2, 0, 2, 3}) {
            const glm::vec3 p = toScreen * glm::vec3(corners[k], 1.0f);
            quad.push_back({Vec2(p), uvs[k], g.color * tint});
        }
        batch.DrawTriangles(atlas_.pages()[static_cast<std::size_t>(a.page)], quad);
    }
}

}  // namespace engine
