#include "engine/render/text_drawer.h"

#include <cmath>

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

}  // namespace engine
