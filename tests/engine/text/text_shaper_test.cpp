/*
 * Shapes UTF-8 text into positioned glyphs and checks order, fallback, wrapping, alignment and
 * colour. Glyphs refer back to the text by character index, counted in decoded characters and not
 * bytes, and most position checks rest on that link. The decoder that produces those characters is
 * tested on its own at the end.
 */
#include "engine/text/text_shaper.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/text/font_cache.h"
#include "text_support.h"

using namespace engine;
using namespace engine::testing;

namespace {

// gtest builds a new fixture for each test, so changes to style or to a font's fallbacks do not
// reach the next test.
class TextShaperTest : public ::testing::Test {
protected:
    // Has to stay ahead of the fonts: members are initialised in the order they are declared, and
    // the fonts below call the cache.
    FontCache cache;
    std::shared_ptr<Font> latin = cache.Get(kNotoSans);
    std::shared_ptr<Font> arabic = cache.Get(kNotoArabic);
    std::shared_ptr<Font> japanese = cache.Get(kNotoCjk, 0);
    TextStyle style;

    // The x of the glyph drawn for character `index`.
    static float XOf(const TextLayout& layout, std::uint32_t index) {
        // Searches by character because the glyph order of right-to-left text need not follow the
        // text. The first match counts if a character has several glyphs.
        for (const PlacedGlyph& g : layout.glyphs) {
            if (g.character == index) return g.position.x;
        }
        // Stands for a character without a glyph.
        return -1;
    }
};

TEST_F(TextShaperTest, LatinRunsLeftToRight) {
    const TextLayout layout = TextShaper::Shape("Français", latin, style);
    // Eight characters in nine bytes, as ç takes two; one glyph comes out per character.
    ASSERT_EQ(layout.glyphs.size(), 8u);
    EXPECT_EQ(layout.missingGlyphs, 0);
    for (std::size_t i = 1; i < layout.glyphs.size(); ++i) {
        EXPECT_GT(layout.glyphs[i].position.x, layout.glyphs[i - 1].position.x);
        EXPECT_NE(layout.glyphs[i].glyph, 0u);
    }
    EXPECT_GT(layout.width, 50);
    EXPECT_EQ(layout.lines.size(), 1u);
}

// Arabic letters take their joined forms and run right to left: the first letter is rightmost.
TEST_F(TextShaperTest, ArabicJoinsAndRunsRightToLeft) {
    const std::u32string word = U"عربى";
    const TextLayout layout = TextShaper::Shape("عربى", arabic, style);
    ASSERT_EQ(layout.glyphs.size(), 4u);
    EXPECT_EQ(layout.missingGlyphs, 0);
    for (std::uint32_t i = 1; i < 4; ++i) EXPECT_LT(XOf(layout, i), XOf(layout, i - 1)) << "character " << i;
    int joined = 0;
    for (const PlacedGlyph& g : layout.glyphs) {
        // The font's plain mapping knows nothing of neighbouring letters, so a glyph that differs
        // from it was chosen by joining.
        const unsigned isolated = arabic->GlyphIndex(word[g.character]);
        joined += g.glyph != isolated;
    }
    EXPECT_GE(joined, 3) << "initial, medial and final forms differ from the isolated letters";
}

TEST_F(TextShaperTest, MixedDirectionsKeepEachRunInItsOwnOrder) {
    arabic->fallbacks = {latin};
    const TextLayout layout = TextShaper::Shape("ab عربى cd", arabic, style);
    EXPECT_EQ(layout.missingGlyphs, 0);
    // Logical a b ' ' ع ر ب ى ' ' c d: Latin stays left to right around the reversed Arabic word.
    EXPECT_LT(XOf(layout, 0), XOf(layout, 1));
    // From left to right the characters stand as 0, 1, 6, 5, 4, 3, 8, 9, with the spaces 2 and 7
    // at the borders of the Arabic word.
    EXPECT_LT(XOf(layout, 1), XOf(layout, 6));
    EXPECT_LT(XOf(layout, 6), XOf(layout, 3));
    EXPECT_LT(XOf(layout, 3), XOf(layout, 8));
    EXPECT_LT(XOf(layout, 8), XOf(layout, 9));
    arabic->fallbacks.clear();
}

TEST_F(TextShaperTest, CharactersAFontLacksComeFromItsFallbacksOrCountAsMissing) {
    TextLayout layout = TextShaper::Shape("Zelvaro 10", arabic, style);
    EXPECT_EQ(layout.missingGlyphs, 7) << "seven Latin letters; digits and space are in the Arabic face";
    arabic->fallbacks = {latin};
    // Fallbacks are read when text is shaped, so the same font object gives a different result
    // after the assignment.
    layout = TextShaper::Shape("Zelvaro 10", arabic, style);
    EXPECT_EQ(layout.missingGlyphs, 0);
    EXPECT_EQ(layout.glyphs[0].font, latin.get());
    // Glyphs hold plain font pointers while this list holds shared ones, so a fallback that was
    // used must be in it to stay alive as long as the layout.
    EXPECT_TRUE(std::any_of(layout.fonts.begin(), layout.fonts.end(), [&](const auto& f) { return f == latin; }));
    arabic->fallbacks.clear();
    // U+E000 lies in the private use area. The missing character still takes its place between a
    // and b, as glyph 0.
    layout = TextShaper::Shape("a\U0000E000b", latin, style);
    EXPECT_EQ(layout.missingGlyphs, 1);
    EXPECT_EQ(layout.glyphs[1].glyph, 0u) << "drawn as the missing-glyph box";
}

TEST_F(TextShaperTest, JapaneseKoreanChineseShowTheirGlyphs) {
    const std::pair<int, const char*> cases[] = {{0, "日本語"}, {1, "한국어"}, {2, "中文"}};
    for (auto [face, text] : cases) {
        const TextLayout layout = TextShaper::Shape(text, cache.Get(kNotoCjk, face), style);
        EXPECT_EQ(layout.missingGlyphs, 0) << text;
        for (const PlacedGlyph& g : layout.glyphs) EXPECT_NE(g.glyph, 0u) << text;
    }
}

// One text with the range of line counts it may produce; a range leaves room for small differences
// in the font's advances.
struct WrapCase {
    const char* text;
    int face;  // -1: the Latin font, else the CJK face
    // Zero turns wrapping off, leaving only the breaks written in the text.
    float maxWidth;
    std::size_t minLines, maxLines;
};

// Takes the fonts and the style from the fixture above and adds the parameter.
class Wrapping : public TextShaperTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(Wrapping, LinesStayWithinTheWidthAndStackByTheLineHeight) {
    style.maxWidth = GetParam().maxWidth;
    auto font = GetParam().face < 0 ? latin : cache.Get(kNotoCjk, GetParam().face);
    const TextLayout layout = TextShaper::Shape(GetParam().text, font, style);
    // Fatal on purpose: the checks per line mean little if the count is already wrong.
    ASSERT_GE(layout.lines.size(), GetParam().minLines);
    ASSERT_LE(layout.lines.size(), GetParam().maxLines);
    const float lineHeight = font->MetricsAt(style.pixelSize).lineHeight;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        if (style.maxWidth > 0) {
            EXPECT_LE(layout.lines[i].width, style.maxWidth + 0.5f) << "line " << i;
            // Greedy filling: a wrapped line is never left much emptier than half.
            if (i + 1 < layout.lines.size()) {
                // The last line is exempt, since it holds whatever remains. The rule suits only
                // automatic breaks; the one case with written breaks has no width limit and never
                // gets here.
                EXPECT_GT(layout.lines[i].width, style.maxWidth * 0.5f) << "line " << i;
            }
        }
        if (i > 0) {
            // Covers empty lines too: the third line of the case with written breaks takes a full
            // line height.
            EXPECT_NEAR(layout.lines[i].baseline - layout.lines[i - 1].baseline, lineHeight, 0.01f);
        }
    }
}

// Covers breaks at spaces, a text that fits, written breaks with an empty line, Japanese without
// spaces, and a single word wider than the box that has to be split inside.
INSTANTIATE_TEST_SUITE_P(
    Cases, Wrapping,
    ::testing::Values(WrapCase{"While running, you will see different items on your way.", -1, 200, 3, 5},
                      WrapCase{"short", -1, 400, 1, 1},
                      WrapCase{"first\nsecond line\n\nfourth", -1, 0, 4, 4},
                      WrapCase{"走っている間、いろいろなアイテムが見えます。", 0, 150, 4, 5},
                      WrapCase{"Supercalifragilisticexpialidocious", -1, 120, 3, 5}));

TEST_F(TextShaperTest, AlignmentPlacesEachLineInTheBox) {
    style.maxWidth = 300;
    const float natural = TextShaper::Shape("HOME", latin, style).lines[0].width;
    style.align = TextAlign::center;
    // Centred lines start on a whole pixel: a width of 91 leaves 209, half is 104.5, and the line
    // starts at 105.
    EXPECT_NEAR(TextShaper::Shape("HOME", latin, style).lines[0].left, std::round((300 - natural) / 2), 0.01f);
    style.align = TextAlign::right;
    const TextLayout right = TextShaper::Shape("HOME", latin, style);
    // Right alignment is not rounded: the same width of 91 would start at 209.
    EXPECT_NEAR(right.lines[0].left, 300 - natural, 0.01f);
    EXPECT_NEAR(right.glyphs[0].position.x, 300 - natural, 0.5f);
}

TEST_F(TextShaperTest, ColourRunsColourTheirOwnGlyphs) {
    const Color green(0, 1, 0, 1), white(1);
    const TextLayout layout =
        TextShaper::Shape({TextRun{"Rate ", green}, TextRun{"and review.", white}}, latin, style);
    ASSERT_EQ(layout.glyphs.size(), 16u);
    // Character indices run on across the runs: "Rate " covers 0 to 4 and the second run 5 to 15,
    // 16 in all.
    for (const PlacedGlyph& g : layout.glyphs) EXPECT_EQ(g.color, g.character < 5 ? green : white) << g.character;
}

struct Utf8Case {
    // Held as raw bytes, because several cases are not valid UTF-8.
    std::string bytes;
    std::u32string expected;
};

class Utf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8, DecodesOrReplacesWhatIsMalformed) { EXPECT_EQ(TextShaper::DecodeUtf8(GetParam().bytes), GetParam().expected); }

// Malformed input gives one U+FFFD per rejected byte in these cases, two for the overlong pair and
// three for the surrogate, and decoding goes on after it, as the z following \xFF shows.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8,
                         ::testing::Values(Utf8Case{"Tiếng", U"Tiếng"}, Utf8Case{"日本", U"日本"},
                                           Utf8Case{"\xF0\x9F\x98\x80", U"\U0001F600"},
                                           Utf8Case{"a\xFFz", U"a\uFFFDz"},            // never a lead byte
                                           Utf8Case{"a\xC3", U"a\uFFFD"},              // cut short
                                           Utf8Case{"\xC0\xAF", U"\uFFFD\uFFFD"},      // overlong '/'
                                           Utf8Case{"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}));  // a surrogate

}  // namespace
