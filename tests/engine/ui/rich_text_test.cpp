/*
 * Pins down how markup is split into styled runs. A table of inputs goes through RichText::Parse,
 * and the runs that come back are compared with the wanted text, colour, bold and italic. Smaller
 * tests cover how tag colours take on the label's alpha and what happens when markup is switched
 * off. The last test feeds random tag fragments to RichText::Strip and checks that nothing is
 * invented or reordered.
 */
#include "engine/ui/rich_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::ui;

namespace {

const Color kBase(0.2f, 0.3f, 0.4f, 1.0f);
// As in CSS, named green is the half-bright 128/255 and lime the full one, so the two need
// separate constants.
const Color kRed(1, 0, 0, 1), kGreen(0, 128 / 255.0f, 0, 1), kLime(0, 1, 0, 1), kBlue(0, 0, 1, 1);
const Color kOrange(1, 165 / 255.0f, 0, 1), kYellow(1, 1, 0, 1), kGrey(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1);

// Bold and italic default to false, so a plain run in the table gives just text and colour. An
// italic run has to spell out bold as false to reach the last field.
struct Want {
    std::string text;
    Color color;
    bool bold = false;
    bool italic = false;
};

struct Case {
    const char* name;
    std::string input;
    std::vector<Want> runs;
};

std::string Describe(const std::vector<TextRun>& runs) {
    std::string s;
    for (const TextRun& r : runs) {
        s += "[" + r.text + " " + std::to_string(r.color.r) + "," + std::to_string(r.color.g) + "," +
             std::to_string(r.color.b) + "," + std::to_string(r.color.a) + (r.bold ? " b" : "") + (r.italic ? " i" : "") + "]";
    }
    return s;
}

}  // namespace

TEST(UiRichText, ParsesMarkupIntoColouredRuns) {
    // Neighbouring pieces of equal style are wanted as one run, hence a single "ab" for gray and
    // grey. A close tag pairs with the nearest open tag of its kind: in the row with one unclosed
    // of two, </color> belongs to blue, so the red tag stays as literal text in the base colour.
    // Tags of different kinds may cross, so </b> ends bold while red runs on.
    const std::vector<Case> cases = {
        {"plain", "Let's GO!", {{"Let's GO!", kBase}}},
        {"named", "free <color=green>HOVERBOARD</color>.", {{"free ", kBase}, {"HOVERBOARD", kGreen}, {".", kBase}}},
        {"lime is the bright green", "<color=lime>GO</color>", {{"GO", kLime}}},
        {"orange", "<color=orange>KEYS</color>", {{"KEYS", kOrange}}},
        {"gray and grey", "<color=gray>a</color><color=grey>b</color>", {{"ab", kGrey}}},
        {"any case", "<COLOR=Yellow>y</Color>", {{"y", kYellow}}},
        {"quoted", "<color=\"red\">r</color>", {{"r", kRed}}},
        {"hex rgb", "<color=#0000FF>b</color>", {{"b", kBlue}}},
        {"hex rgba", "<color=#ff000080>h</color>", {{"h", Color(1, 0, 0, 128 / 255.0f)}}},
        {"short hex", "<color=#f00>s</color>", {{"s", kRed}}},
        {"nested", "<color=red>a<color=blue>b</color>c</color>d", {{"a", kRed}, {"b", kBlue}, {"c", kRed}, {"d", kBase}}},
        {"line break inside", "Double tap to\nuse <color=lime>HOVERBOARD</color>",
         {{"Double tap to\nuse ", kBase}, {"HOVERBOARD", kLime}}},
        {"bold and italic", "<b>big</b> <i>slant</i>", {{"big", kBase, true}, {" ", kBase}, {"slant", kBase, false, true}}},
        {"crossing tags", "<b><color=red>x</b>y</color>", {{"x", kRed, true}, {"y", kRed}}},
        {"unclosed shown as text", "<color=red>unclosed", {{"<color=red>unclosed", kBase}}},
        {"stray close shown as text", "stray</color> x", {{"stray</color> x", kBase}}},
        {"unknown tag shown as text", "<colour=red>x</colour>", {{"<colour=red>x</colour>", kBase}}},
        {"bad colour shown as text", "<color=notacolor>x</color>", {{"<color=notacolor>x</color>", kBase}}},
        {"bad hex shown as text", "<color=#12345>x</color>", {{"<color=#12345>x</color>", kBase}}},
        {"empty colour shown as text", "<color=>x</color>", {{"<color=>x</color>", kBase}}},
        {"comparison signs", "a < b > c", {{"a < b > c", kBase}}},
        {"lone open bracket", "x <", {{"x <", kBase}}},
        {"bracket inside tag", "<col<color=red>o</color>", {{"<col", kBase}, {"o", kRed}}},
        {"one unclosed of two", "<color=red>a<color=blue>b</color>",
         {{"<color=red>a", kBase}, {"b", kBlue}}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        const std::vector<TextRun> runs = RichText::Parse(c.input, kBase);
        // The loop below indexes both lists by the parsed count, so a mismatch has to stop the
        // test here. The full run list is printed because a count alone doesn't show where the
        // split went wrong.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.name << ": " << Describe(runs);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text) << c.name << " run " << i;
            for (int ch = 0; ch < 4; ++ch) {
                // Compared with a tolerance because values such as 128/255 have no exact float
                // form.
                EXPECT_NEAR(runs[i].color[ch], c.runs[i].color[ch], 1e-6f) << c.name << " run " << i << " channel " << ch;
            }
            EXPECT_EQ(runs[i].bold, c.runs[i].bold) << c.name << " run " << i;
            EXPECT_EQ(runs[i].italic, c.runs[i].italic) << c.name << " run " << i;
        }
    }
}

TEST(UiRichText, TagColoursFadeWithTheLabel) {
    const auto runs = RichText::Parse("a<color=red>b</color>", Color(1, 1, 1, 0.5f));
    ASSERT_EQ(runs.size(), 2u);
    // The tag replaces red, green and blue but its alpha is scaled by the base colour's: 1 × 0.5
    // gives 0.5. In the table above the base alpha is 1, so the tag colours come out unchanged
    // there.
    EXPECT_EQ(runs[1].color, Color(1, 0, 0, 0.5f));
}

TEST(UiRichText, WithoutMarkupTheTextIsShownAsItIs) {
    // With the third argument false the tags are ordinary characters, so a single run holds the
    // whole input.
    const auto runs = RichText::Parse("<color=red>x</color>", kBase, false);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "<color=red>x</color>");
}

TEST(UiRichText, AnyMixOfTagFragmentsShowsOnlyCharactersOfTheInputInOrder) {
    // The two bytes of a UTF-8 "é" are separate parts, so inputs can contain half a character or
    // one split by a tag.
    const std::vector<std::string> parts = {"<", ">", "/", "color=", "<color=red>", "</color>", "<b>", "</b>",
                                            "<i>", "#ff", "x", " ", "\n", "\xC3", "\xA9", "\"", "<color=#0f0>"};
    // The fixed seed gives the same inputs on every run, so a failure can be repeated. Taking the
    // remainder avoids the standard distributions, whose results differ between libraries.
    std::mt19937 rng(7);
    for (int round = 0; round < 2000; ++round) {
        std::string s;
        // Gives 0 to 11 parts, so the empty string is among the inputs.
        const int n = static_cast<int>(rng() % 12);
        for (int i = 0; i < n; ++i) s += parts[rng() % parts.size()];
        const std::string shown = RichText::Strip(s);
        // Only whole tags are removed: what is shown is a subsequence of the input.
        std::size_t at = 0;
        // Searches for each shown character from just after the previous match. For "<b>x</b>"
        // shown as "x", the match is at index 3 and the search would go on from 4; a character
        // that was added or moved forward finds no match.
        for (char ch : shown) {
            at = s.find(ch, at);
            ASSERT_NE(at, std::string::npos) << "'" << s << "' showed '" << shown << "'";
            ++at;
        }
        // Without an opening bracket no tag can start, so nothing may be removed.
        if (s.find('<') == std::string::npos) {
            EXPECT_EQ(shown, s);
        }
    }
}
