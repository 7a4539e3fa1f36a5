#pragma once
// Lines of a label laid out in its rectangle: word wrap (also between CJK characters, and inside a
// word too long for a line), explicit line breaks, alignment and vertical truncation. Runs stay in
// logical order; the renderer's shaper reorders right-to-left text within each line.
#include <vector>

#include "engine/ui/alignment.h"
#include "engine/ui/rect.h"
#include "engine/ui/text_measure.h"
#include "engine/ui/text_run.h"

namespace engine::ui {

struct Font;

struct TextLine {
    std::vector<TextRun> runs;  // x of each run is from the line's start
    float x = 0.0f;             // start of the line in the label's local space
    float width = 0.0f;         // without trailing spaces
    float top = 0.0f;           // top of the line in the label's local space (y up)
    float height = 0.0f;
};

struct TextLayoutSettings {
    const Font* font = nullptr;
    float fontSize = 24.0f;
    Rect rect;
    Alignment alignment = Alignment::upperLeft;
    bool wrap = true;       // wrap at the rectangle's width, else lines run over
    bool truncate = false;  // drop lines below the rectangle, else they run over
    float lineSpacing = 1.0f;
    const TextMeasure* measure = nullptr;  // null: the fixed-advance estimate
};

class TextLayout {
public:
    std::vector<TextLine> lines;
    float fontSize = 0.0f;
    float lineHeight = 0.0f;
    float width = 0.0f;   // the widest line
    float height = 0.0f;  // all lines, as laid out (before truncation)
    bool truncated = false;
    bool brokeWords = false;  // a word too long for a line was broken between characters

    static TextLayout Build(const std::vector<TextRun>& runs, const TextLayoutSettings& settings);
};

}  // namespace engine::ui
