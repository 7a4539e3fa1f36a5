/*
 * Places rasterised glyphs in small atlas pages and checks the packing and the lookup. A glyph is
 * identified by font, index and pixel size; asking again returns the same place and leaves the
 * page untouched. The copied pixels are compared with a bitmap rasterised separately.
 */
#include "engine/text/glyph_atlas.h"

#include <gtest/gtest.h>

#include "engine/text/font_cache.h"
#include "text_support.h"

using namespace engine;
using namespace engine::testing;

namespace {

TEST(GlyphAtlas, PacksGlyphsWithoutOverlapAndSpillsToNewPages) {
    FontCache cache;
    auto font = cache.Get(kNotoCjk, 0);
    GlyphAtlas atlas(128);
    std::vector<AtlasGlyph> placed;
    for (unsigned g = 1000; g < 1060; ++g) placed.push_back(atlas.Get(*font, g, 28));
    EXPECT_GT(atlas.pages().size(), 1u) << "sixty 28 px glyphs do not fit one 128 px page";
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const AtlasGlyph& a = placed[i];
        // Page -1 marks a glyph with nothing to draw, which has no place to compare.
        ASSERT_GE(a.page, 0);
        EXPECT_LE(a.x + a.width, 128);
        EXPECT_LE(a.y + a.height, 128);
        for (std::size_t j = 0; j < i; ++j) {
            const AtlasGlyph& b = placed[j];
            if (a.page != b.page) continue;
            // Two rectangles are apart if one ends before the other begins on at least one axis.
            // Touching is allowed: x 0 with width 20 beside x 20 gives 20 <= 20.
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << "glyphs " << i << " and " << j << " overlap";
        }
    }
}

TEST(GlyphAtlas, KeepsEachGlyphOnceAndCopiesItsCoverage) {
    FontCache cache;
    auto font = cache.Get(kNotoSans);
    GlyphAtlas atlas(256);
    const unsigned glyph = font->GlyphIndex(U'W');
    const AtlasGlyph a = atlas.Get(*font, glyph, 40);
    // The version tells whether the page's pixels changed, so an equal value after the second Get
    // means nothing was written.
    const auto version = atlas.pages()[0]->version;
    const AtlasGlyph again = atlas.Get(*font, glyph, 40);
    EXPECT_EQ(atlas.glyphCount(), 1u);
    EXPECT_EQ(again.x, a.x);
    EXPECT_EQ(atlas.pages()[0]->version, version) << "no new upload for a glyph already there";
    atlas.Get(*font, glyph, 20);
    EXPECT_EQ(atlas.glyphCount(), 2u) << "another size is another glyph";

    Font::GlyphBitmap bitmap;
    ASSERT_TRUE(font->Rasterize(glyph, 40, bitmap));
    const Texture& page = *atlas.pages()[static_cast<std::size_t>(a.page)];
    for (int row = 0; row < bitmap.height; row += 3) {
        for (int col = 0; col < bitmap.width; col += 3) {
            // Atlas rows count down from the top while GetPixel counts up from the bottom: on a
            // 256 px page, row 10 is read at 256 - 1 - 10 = 245.
            const Color c = page.GetPixel(a.x + col, page.height - 1 - (a.y + row));
            // The tolerance of 0.6 of one step in 255 absorbs the conversion between bytes and
            // floats.
            EXPECT_NEAR(c.a * 255.0f, bitmap.coverage[static_cast<std::size_t>(row * bitmap.width + col)], 0.6f);
            EXPECT_EQ(c.r, 1.0f);
        }
    }
    EXPECT_EQ(atlas.Get(*font, font->GlyphIndex(U' '), 40).page, -1) << "a space has nothing to draw";
}

}  // namespace
