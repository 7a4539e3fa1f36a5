/*
 * Checks the way from a label's font to the widths its layout uses: resolving a font to a loaded
 * face, installing the shaper's measure on the labels, and wrapping lines with it. The first test
 * looks at resolving alone; the other two call Install first, since Label's measure is otherwise a
 * fixed estimate. The last test hands one measure to both the layout and the check, so a
 * difference comes from the wrapping.
 */
#include "engine/text/ui_fonts.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_layout.h"
#include "text_support.h"

using namespace engine;
using namespace engine::testing;

namespace {

// Puts the labels' default estimate back even when a test fails.
struct MeasureGuard {
    // Label holds one measure for the whole process, so a leftover one would change the widths in
    // later tests of the same program.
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
    EXPECT_EQ(UiFonts::Resolve(&missing, ui::FontRole::a), b) << "the font's own role decides";
    // The .ttc file is a collection of several faces, and the 1 has to pick the Korean one out of
    // it.
    ui::Font korean{"ko", kNotoCjk, 1, ui::FontRole::a};
    EXPECT_EQ(UiFonts::Resolve(&korean, ui::FontRole::a)->familyName(), "Noto Sans CJK KR");
}

TEST(UiFonts, InstalledMeasureIsTheShapersAndScalesWithSize) {
    MeasureGuard guard;
    ASSERT_TRUE(UiFonts::Install());
    const ui::TextMeasure& m = ui::Label::textMeasure();
    // Both strings have four letters, so a fixed advance would give them equal widths; a ratio
    // above 2 needs each glyph's own advance.
    const float narrow = m.width("iiii", nullptr, 20), wide = m.width("WWWW", nullptr, 20);
    EXPECT_GT(wide, narrow * 2) << "real advances, not a fixed estimate";
    EXPECT_NEAR(m.width("WWWW", nullptr, 40), wide * 2, 0.01f);
    EXPECT_NEAR(m.lineHeight(nullptr, 30), UiFonts::Resolve(nullptr, ui::FontRole::a)->MetricsAt(30).lineHeight, 0.5f);
    ui::Font arabic{"ar", kNotoArabic, 0, ui::FontRole::a};
    EXPECT_GT(m.width("عربى", &arabic, 24), 10.0f);
    EXPECT_GT(m.width("Zelvaro", &arabic, 24), 40.0f) << "Latin in an Arabic font comes from the fallbacks";
}

}  // namespace

namespace {

// What the renderer draws for a line: the whole line shaped, spaces and colour changes included.
float ShapedWidth(const ui::TextLine& line, const ui::Font* font, float size) {
    // The runs are joined before measuring because shaping depends on neighbours: Arabic letters
    // change form when they join, and measuring run by run would cut them at a colour change.
    std::string text;
    for (const ui::TextRun& run : line.runs) text += run.text;
    return ui::Label::textMeasure().width(text, font, size);
}

TEST(UiFonts, WrappedLinesAreAsWideAsTheyAreShapedInEveryScript) {
    MeasureGuard guard;
    ASSERT_TRUE(UiFonts::Install());
    ui::Font latin{"latin", UiFonts::kSansRegular, 0, ui::FontRole::b};
    ui::Font arabic{"ar", kNotoArabic, 0, ui::FontRole::b};
    struct Case {
        const char* text;
        const ui::Font* font;
    };
    // The last case ends its colour inside a word, so letters that join sit in two different runs.
    const Case cases[] = {
        {"Watch the video Ad below to get free <color=green>HOVERBOARD</color>.", &latin},
        {"Sieh dir das Video unten an und hol dir ein kostenloses <color=green>HOVERBOARD</color>.", &latin},
        {"شاهد الفيديو أدناه واحصل على <color=green>لوح طائر</color> مجانًا.", &arabic},
        {"شاهد <color=orange>الفيد</color>يو أدناه", &arabic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (float width : {180.0f, 262.0f, 300.0f}) {
            ui::TextLayoutSettings st;
            st.font = c.font;
            st.fontSize = 21.0f;
            st.rect = ui::Rect(0, 0, width, 400);
            st.measure = &ui::Label::textMeasure();
            const ui::TextLayout layout = ui::TextLayout::Build(ui::RichText::Parse(c.text, Color(1.0f)), st);
            ASSERT_FALSE(layout.lines.empty());
            for (const ui::TextLine& line : layout.lines) {
                const float shaped = ShapedWidth(line, c.font, st.fontSize);
                EXPECT_LE(shaped, width + 0.01f) << "a line wider than its label";
                EXPECT_NEAR(line.width, shaped, 0.01f) << "the layout's width is not the drawn one";
            }
        }
    }
}

}  // namespace
