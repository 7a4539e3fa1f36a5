/*
 * Blends a finished layout into a texture pixel by pixel, rasterising each glyph afresh at the
 * layout's size. Render makes a transparent texture and passes it to Draw, which clips at the
 * edges, so a layout may lie partly outside its target.
 */
#include "engine/text/text_rasterizer.h"

#include <algorithm>
#include <cmath>

#include "engine/text/font.h"

namespace engine {

void TextRasterizer::Draw(const TextLayout& layout, Texture& into, Vec2 origin) {
    Font::GlyphBitmap bitmap;
    for (const PlacedGlyph& g : layout.glyphs) {
        if (!g.font || !g.font->Rasterize(g.glyph, layout.pixelSize, bitmap)) continue;
        // The pen is rounded to a whole pixel before the bearings are applied. The top bearing is
        // subtracted because it is measured upwards while y runs down.
        const int x0 = static_cast<int>(std::lround(origin.x + g.position.x)) + bitmap.left;
        const int y0 = static_cast<int>(std::lround(origin.y + g.position.y)) - bitmap.top;
        for (int row = 0; row < bitmap.height; ++row) {
            // Textures keep row 0 at the bottom: at height 100, picture row 0 is texture row 99.
            const int ty = into.height - 1 - (y0 + row);
            if (ty < 0 || ty >= into.height) continue;
            for (int col = 0; col < bitmap.width; ++col) {
                const int tx = x0 + col;
                if (tx < 0 || tx >= into.width) continue;
                const float a = bitmap.coverage[static_cast<std::size_t>(row) * bitmap.width + col] / 255.0f * g.color.a;
                if (a <= 0) continue;
                std::uint8_t* p = &into.rgba[(static_cast<std::size_t>(ty) * into.width + tx) * 4];
                for (int k = 0; k < 3; ++k) {
                    p[k] = static_cast<std::uint8_t>(std::lround(p[k] * (1 - a) + g.color[k] * 255.0f * a));
                }
                // Moves alpha towards 255 by the share a: at 0.5 it goes from 0 to 128, then to
                // 192.
                p[3] = static_cast<std::uint8_t>(std::lround(std::min(255.0f, p[3] + a * (255 - p[3]))));
            }
        }
    }
    ++into.version;
}

Texture TextRasterizer::Render(const TextLayout& layout, int margin) {
    // The extra half pixel size leaves room for glyphs reaching past their advance: 100 wide at 32
    // px with margin 2 gives 120.
    const int w = static_cast<int>(std::ceil(layout.width)) + margin * 2 + layout.pixelSize / 2;
    const int h = static_cast<int>(std::ceil(layout.height)) + margin * 2 + layout.pixelSize / 2;
    Texture t(std::max(w, 1), std::max(h, 1), Color(0.0f));
    Draw(layout, t, Vec2(static_cast<float>(margin), static_cast<float>(margin)));
    return t;
}

}  // namespace engine
