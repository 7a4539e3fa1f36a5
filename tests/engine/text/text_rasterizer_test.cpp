/*
 * Shapes a word, draws it in red on a black texture at an offset, and scans every pixel to see
 * that the ink lies within the layout's box. Rendering the layout alone must give a texture at
 * least as large as the layout.
 */
#include "engine/text/text_rasterizer.h"

#include <gtest/gtest.h>

#include "engine/text/font_cache.h"
#include "engine/text/text_shaper.h"
#include "text_support.h"

using namespace engine;
using namespace engine::testing;

namespace {

TEST(TextRasterizer, InkLandsInsideTheLayoutInTheGlyphsColour) {
    FontCache cache;
    TextStyle style;
    style.pixelSize = 30;
    const TextLayout layout = TextShaper::Shape("Deutsche", cache.Get(kDejaVu), style, Color(1, 0, 0, 1));
    Texture t(400, 100, Color(0, 0, 0, 1));
    TextRasterizer::Draw(layout, t, Vec2(50, 20));
    int inside = 0, outside = 0;
    for (int y = 0; y < t.height; ++y) {
        for (int x = 0; x < t.width; ++x) {
            // y counts from the top like the layout, GetPixel from the bottom: y 20 of 100 is read
            // at 79.
            const Color c = t.GetPixel(x, t.height - 1 - y);
            // Faint edge pixels are passed over; only clear ink is sorted into inside or outside.
            if (c.r < 0.5f) continue;
            EXPECT_LT(c.g, 0.01f);
            // Two pixels of slack on the right allow for ink that reaches past the last advance.
            const bool in = x >= 50 && x <= 50 + layout.width + 2 && y >= 20 && y <= 20 + layout.height;
            (in ? inside : outside) += 1;
        }
    }
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
    const Texture alone = TextRasterizer::Render(layout);
    EXPECT_GE(alone.width, static_cast<int>(layout.width));
    EXPECT_GE(alone.height, static_cast<int>(layout.height));
}

}  // namespace
