/*
 * Resolves UI font descriptions to loaded fonts and installs the text measure that labels use. A
 * null or unloadable font leads to the default of a role. The measure is static state of Label, so
 * a test that installs it has to put the old one back.
 */
#include "engine/text/ui_fonts.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/ui/label.h"
#include "text_support.h"

using namespace engine;
using namespace engine::testing;

namespace {

// Puts the labels' default estimate back even when a test fails.
struct MeasureGuard {
    ~MeasureGuard() { ui::Label::SetTextMeasure(ui::TextMeasure::FixedAdvance()); }
};

TEST(UiFonts, LabelsWithoutAFontGetTheirRolesDefaultAndBrokenFontsFallBackToIt) {
    auto a = UiFonts::Resolve(nullptr, ui::FontRole::a);
    auto b = UiFonts::Resolve(nullptr, ui::FontRole::b);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->path(), UiFonts::kSansBold);
    EXPECT_EQ(b->path(), UiFonts::kSansRegular);
    ui::Font missing{"gone", "/nonexistent.ttf", 0, ui::FontRole::b};
    QuietLog quiet;
    // The call passes role a but the description says b; the result is b's default, the very same
    // font object as before.
    EXPECT_EQ(UiFonts::Resolve(&missing, ui::FontRole::a), b) << "the font's own role decides";
    ui::Font korean{"ko", kNotoCjk, 1, ui::FontRole::a};
    EXPECT_EQ(UiFonts::Resolve(&korean, ui::FontRole::a)->familyName(), "Noto Sans CJK KR");
}

TEST(UiFonts, InstalledMeasureIsTheShapersAndScalesWithSize) {
    // Created before Install, so the destructor also runs when the assertion below leaves the test
    // early.
    MeasureGuard guard;
    ASSERT_TRUE(UiFonts::Install());
    const ui::TextMeasure& m = ui::Label::textMeasure();
    const float narrow = m.width("iiii", nullptr, 20), wide = m.width("WWWW", nullptr, 20);
    EXPECT_GT(wide, narrow * 2) << "real advances, not a fixed estimate";
    // Width is strictly proportional to size, with no rounding per size: twice the pixels, twice
    // the width.
    EXPECT_NEAR(m.width("WWWW", nullptr, 40), wide * 2, 0.01f);
    // Without a font the measure takes the default of role a.
    EXPECT_NEAR(m.lineHeight(nullptr, 30), UiFonts::Resolve(nullptr, ui::FontRole::a)->MetricsAt(30).lineHeight, 0.5f);
    ui::Font arabic{"ar", kNotoArabic, 0, ui::FontRole::a};
    EXPECT_GT(m.width("عربى", &arabic, 24), 10.0f);
    EXPECT_GT(m.width("Zelvaro", &arabic, 24), 40.0f) << "Latin in an Arabic font comes from the fallbacks";
}

}  // namespace
