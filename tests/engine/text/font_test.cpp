/*
 * Loads font files directly, without a cache, and checks what a font reports: null plus a warning
 * on failure, the face picked from a collection, the characters it covers, and its bitmaps and
 * metrics.
 */
#include "engine/text/font.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "text_support.h"

using namespace engine;
using namespace engine::testing;

namespace {

TEST(Font, MissingOrBrokenFileGivesNoFontAndALogLine) {
    QuietLog quiet;
    const int before = Log::WarningCount();
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
    // A file that is there but holds no font must fail the same way as a missing one.
    EXPECT_EQ(Font::Load("/etc/hostname"), nullptr);
    EXPECT_EQ(Log::WarningCount(), before + 2);
}

TEST(Font, CollectionFacesAreChosenByIndex) {
    auto japanese = Font::Load(kNotoCjk, 0);
    auto korean = Font::Load(kNotoCjk, 1);
    ASSERT_TRUE(japanese && korean);
    EXPECT_EQ(japanese->familyName(), "Noto Sans CJK JP");
    EXPECT_EQ(korean->familyName(), "Noto Sans CJK KR");
    EXPECT_NE(japanese->id(), korean->id());
    EXPECT_TRUE(korean->Covers(U'한'));
}

TEST(Font, CoverageAndRasterisedGlyphs) {
    auto arabic = Font::Load(kNotoArabic);
    ASSERT_TRUE(arabic);
    EXPECT_TRUE(arabic->Covers(U'ع'));
    EXPECT_FALSE(arabic->Covers(U'Z')) << "the Arabic face has no Latin letters";
    Font::GlyphBitmap b;
    ASSERT_TRUE(arabic->Rasterize(arabic->GlyphIndex(U'ع'), 40, b));
    EXPECT_GT(b.width, 5);
    EXPECT_GT(b.height, 5);
    // One coverage value per pixel and no padding at row ends, so a pixel is found at row * width
    // + column.
    EXPECT_EQ(b.coverage.size(), static_cast<std::size_t>(b.width * b.height));
    int ink = 0;
    // Counts pixels more than half covered; a bitmap of the right size but blank would pass the
    // checks above.
    for (auto c : b.coverage) ink += c > 128;
    EXPECT_GT(ink, 20);
    const Font::Metrics small = arabic->MetricsAt(20), big = arabic->MetricsAt(40);
    EXPECT_NEAR(big.lineHeight, small.lineHeight * 2, 1.5f);
    EXPECT_GT(big.ascender, 0);
}

}  // namespace
