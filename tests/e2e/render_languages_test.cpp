// Every language's display name is drawn with real glyphs in its own font: the screenshot of the
// test card matches the name drawn by FreeType and not the same text drawn as missing-glyph
// boxes.
#include <gtest/gtest.h>

#include <cmath>

#include "content/test_card.h"
#include "engine/text/font_cache.h"
#include "engine/text/text_rasterizer.h"
#include "engine/text/text_shaper.h"
#include "render_support.h"
#include "state/all_languages.h"

using namespace zelvaro::testing;
using zelvaro::TestCard;

namespace {

// Ink (bright text on the dark panel) inside a box of the picture, pixels from the top left.
std::vector<bool> Ink(const engine::Texture& t, const engine::ScreenRect& box) {
    std::vector<bool> ink;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y) {
        for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x) {
            const engine::Vec3 p = Pixel(t, x, y);
            ink.push_back((p.r + p.g + p.b) / 3.0f > 0.5f);
        }
    }
    return ink;
}

float Overlap(const std::vector<bool>& a, const std::vector<bool>& b) {
    std::size_t both = 0, either = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        both += a[i] && b[i];
        either += a[i] || b[i];
    }
    return either ? static_cast<float>(both) / static_cast<float>(either) : 0.0f;
}

TEST(RenderLanguages, EveryDisplayNameIsDrawnWithGlyphsNotMissingBoxes) {
    if (!XvfbAvailable()) GTEST_SKIP() << "xvfb-run is not installed; rendering tests need it";
    GameRun run = RunGame({"--test-card"}, {{"card", 0.5}}, 0.5);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_TRUE(run.shots.count("card")) << run.log;
    const engine::Texture& shot = run.shots.at("card");
    const float s = shot.width / 480.0f;
    engine::TextStyle style;
    style.pixelSize = static_cast<int>(std::lround(TestCard::kNameSize * s));

    for (int i = 0; i < TestCard::kLanguageCount; ++i) {
        const auto name = TestCard::kLanguageNames[static_cast<std::size_t>(i)];
        SCOPED_TRACE(std::string(name));
        const zelvaro::FontChoice& choice = zelvaro::AllLanguages::listFontLangA[static_cast<std::size_t>(i)];
        auto font = engine::FontCache::Shared().Get(choice.path, choice.faceIndex);
        ASSERT_TRUE(font);
        const engine::TextLayout layout = engine::TextShaper::Shape(name, font, style);
        EXPECT_EQ(layout.missingGlyphs, 0);
        for (const engine::PlacedGlyph& g : layout.glyphs) EXPECT_NE(g.glyph, 0u);

        // The same text drawn on the CPU where the card draws it, and as missing-glyph boxes.
        engine::TextLayout boxes = layout;
        for (engine::PlacedGlyph& g : boxes.glyphs) g.glyph = 0;
        const engine::ScreenRect r = TestCard::LanguageRect(i);
        const engine::Vec2 origin(std::round(r.x * s), std::round(r.y * s));
        const engine::ScreenRect box{origin.x - 4, origin.y - 4, std::round(r.width * s) + 8, std::round(r.height * s) + 8};
        engine::Texture expected(shot.width, shot.height, TestCard::kPanelColor);
        engine::Texture missing(shot.width, shot.height, TestCard::kPanelColor);
        engine::TextRasterizer::Draw(layout, expected, origin);
        engine::TextRasterizer::Draw(boxes, missing, origin);

        const auto seen = Ink(shot, box);
        const float withGlyphs = Overlap(seen, Ink(expected, box));
        const float withBoxes = Overlap(seen, Ink(missing, box));
        EXPECT_GT(withGlyphs, 0.85f) << "the drawn name does not match its glyphs";
        EXPECT_LT(withBoxes, 0.5f) << "the drawn name looks like missing-glyph boxes";
    }
}

}  // namespace
