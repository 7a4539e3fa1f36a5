/*
 * Checks how a label breaks text into lines, places them, keeps colours, cuts off what does not
 * fit and shrinks its font. The tests set properties on a label and then read layout(), which
 * reflects the new values without a Refresh in between. Expected numbers rest on the default text
 * measure, which is shared by all labels, so a test that replaces it must put it back.
 */
#include "engine/ui/label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_scene_support.h"

using namespace uitest;

namespace {

// Labels in a 100 × 60 box; the default measure makes each character 0.5 × size wide, lines
// 1.2 × size apart: at size 20, 10 per character and 24 per line.
struct LabelScene : UiScene {
    Label* label = nullptr;
    LabelScene() {
        label = Box("Text", Rect(100, 100, 100, 60))->object().AddComponent<Label>();
        label->fontSize = 20;
        ui.Refresh();
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const TextLine& l : label->layout().lines) {
            std::string s;
            // Joins the runs of a line, so that a colour change inside it does not show in the
            // compared text.
            for (const TextRun& r : l.runs) s += r.text;
            out.push_back(s);
        }
        return out;
    }
};

// Restores the default measure even when a test fails.
struct MeasureGuard {
    ~MeasureGuard() { Label::SetTextMeasure(TextMeasure::FixedAdvance()); }
};

}  // namespace

TEST(Label, WrapsAtWordsLineBreaksAndInsideOverlongWords) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    // A line holds 100 units, or ten of the narrow characters. "aaaa bbbb" takes 90 and a third
    // word would make 140, so it wraps and the space at the break is dropped. A word of 16
    // characters is split into 10 and 6.
    const Case cases[] = {
        {"fits", "Let's GO!", {"Let's GO!"}},
        {"wraps at a space", "aaaa bbbb cccc", {"aaaa bbbb", "cccc"}},
        {"line break", "Double\ntap", {"Double", "tap"}},
        {"overlong word", "abcdefghijklmnop", {"abcdefghij", "klmnop"}},
        {"colour inside a word stays one word", "aaaaaa HOVER<color=lime>BOARD</color>", {"aaaaaa", "HOVERBOARD"}},
        {"wide characters break anywhere", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xA7\xE3\x81\x99\xE3\x81\xAD",
         {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xA7\xE3\x81\x99", "\xE3\x81\xAD"}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        LabelScene s;
        // Only two lines of 24 fit in the box; with overflow no line can be lost to the height,
        // and the cases test wrapping alone.
        s.label->verticalOverflow = VerticalOverflow::overflow;
        s.label->text = c.text;
        EXPECT_EQ(s.Lines(), c.lines) << c.name;
    }
}

TEST(Label, AlignmentPlacesLinesInTheRectangle) {
    struct Case {
        Alignment alignment;
        float x, top;  // of the first line, in the label's local space (rect -50..50, -30..30)
    };
    // The line is 60 wide in a box of 100, so it starts at -50, -30 or -10. Its top is at 30 for
    // upper, at 24 / 2 = 12 for middle and at -30 + 24 = -6 for lower.
    const Case cases[] = {
        {Alignment::upperLeft, -50, 30},     {Alignment::upperCenter, -30, 30}, {Alignment::upperRight, -10, 30},
        {Alignment::middleCenter, -30, 12},  {Alignment::lowerRight, -10, -6},
    };
    for (const Case& c : cases) {
        LabelScene s;
        s.label->text = "abcdef";  // 60 wide, one 24-high line
        s.label->alignment = c.alignment;
        const TextLayout& l = s.label->layout();
        ASSERT_EQ(l.lines.size(), 1u);
        EXPECT_FLOAT_EQ(l.lines[0].x, c.x) << static_cast<int>(c.alignment);
        EXPECT_FLOAT_EQ(l.lines[0].top, c.top) << static_cast<int>(c.alignment);
    }
}

TEST(Label, RunsKeepTheirColoursAcrossWrappedLines) {
    LabelScene s;
    s.label->color = Color(1, 1, 1, 1);
    s.label->text = "go <color=#FF0000>red red</color> ok";
    const TextLayout& l = s.label->layout();
    // "go red red" is exactly ten characters and fills the first line, which pushes "ok" to the
    // second.
    ASSERT_EQ(l.lines.size(), 2u);
    ASSERT_EQ(l.lines[0].runs.size(), 2u);
    EXPECT_EQ(l.lines[0].runs[1].text, "red red");
    EXPECT_EQ(l.lines[0].runs[1].color, Color(1, 0, 0, 1));
    // A run's x counts from the start of its line, not from the box: "go " is three characters of
    // 10.
    EXPECT_FLOAT_EQ(l.lines[0].runs[1].x, 30.0f);
    EXPECT_EQ(l.lines[1].runs[0].text, "ok");
    EXPECT_EQ(l.lines[1].runs[0].color, Color(1, 1, 1, 1));
}

TEST(Label, TruncatesLinesBelowTheRectangleOrLetsThemRunOver) {
    LabelScene s;
    s.label->text = "aaaa bbbb cccc dddd";  // two lines of 24 fit in 60, the third does not
    s.label->text += " eeee";
    // The 24 characters wrap into three lines, 72 high in all, so the third is dropped.
    EXPECT_EQ(s.Lines().size(), 2u);
    EXPECT_TRUE(s.label->layout().truncated);
    s.label->verticalOverflow = VerticalOverflow::overflow;
    EXPECT_EQ(s.Lines().size(), 3u);
    s.label->horizontalOverflow = HorizontalOverflow::overflow;
    EXPECT_EQ(s.Lines().size(), 1u);
    // Without wrapping, the 24 characters stand on one line of 24 × 10 = 240.
    EXPECT_FLOAT_EQ(s.label->preferredWidth(), 240.0f);
}

TEST(Label, BestFitShrinksTheFontUntilTheTextFits) {
    LabelScene s;
    s.label->bestFit = true;
    s.label->minSize = 8;
    s.label->maxSize = 40;
    s.label->text = "abcdefghij";  // one line of 10 characters
    // Width allows 0.5 × size × 10 <= 100 → size 20; one line of 1.2 × 20 = 24 fits 60.
    EXPECT_FLOAT_EQ(s.label->shownFontSize(), 20.0f);
    // At size 20 these four words need four lines, 96 high, so now the height is the limit. At
    // size 12 the four lines take 57.6 and fit, while at 13 they take 62.4.
    s.label->text = "abcdefghij abcdefghij abcdefghij abcdefghij";
    const float size = s.label->shownFontSize();
    EXPECT_LT(size, 20.0f);
    EXPECT_LE(s.label->layout().height, 60.0f);
    EXPECT_GE(size, 8.0f);
    // One size more would not fit any more.
    s.label->bestFit = false;
    s.label->fontSize = size + 1;
    // Without overflow the lines that do not fit would be dropped, and the height could not show
    // that the text is too tall.
    s.label->verticalOverflow = VerticalOverflow::overflow;
    EXPECT_GT(s.label->layout().height, 60.0f);
}

TEST(Label, TheRenderersMeasureDecidesTheWrap) {
    // Declared before the scene, so it is destroyed after it and also runs when an assertion
    // leaves the test early.
    MeasureGuard guard;
    LabelScene s;
    s.label->text = "aaaa bbbb";
    EXPECT_EQ(s.Lines().size(), 1u);
    TextMeasure wide;
    // Each character is now as wide as the font size: the nine characters take 180 and no longer
    // fit in 100, while each word takes 80.
    wide.width = [](std::string_view t, const Font*, float size) { return static_cast<float>(t.size()) * size; };
    wide.lineHeight = [](const Font*, float size) { return size; };
    Label::SetTextMeasure(wide);
    EXPECT_EQ(s.Lines(), (std::vector<std::string>{"aaaa", "bbbb"})) << "a cached layout is redone";
    EXPECT_FLOAT_EQ(s.label->preferredHeight(100), 40.0f);
}
