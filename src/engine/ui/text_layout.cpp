/*
 * Turns styled runs into positioned lines. Split cuts the runs into words, spaces and line breaks;
 * Build fills lines with them greedily, merges the pieces of each line back into runs, measures
 * them, drops lines that do not fit the height when asked, and aligns what is left. Every width
 * comes from one measure, either the caller's or the fixed-advance estimate. Alignment runs last
 * because it needs the final line count.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/utf8.h"

namespace engine::ui {

TextMeasure TextMeasure::FixedAdvance(float advance, float lineHeight) {
    TextMeasure m;
    m.width = [advance](std::string_view s, const Font*, float size) {
        float w = 0.0f;
        for (std::size_t i = 0; i < s.size();) {
            const char32_t cp = utf8::Next(s, i);
            if (cp >= 0x0300 && cp <= 0x036F) continue;  // combining marks
            // With advance 0.5 at size 24 a narrow character takes 12 units and a wide one 24.
            w += (utf8::IsWide(cp) ? 2.0f : 1.0f) * advance * size;
        }
        return w;
    };
    m.lineHeight = [lineHeight](const Font*, float size) { return lineHeight * size; };
    return m;
}

namespace {

// Slack in canvas units, so that rounding does not wrap or drop text that fits exactly.
constexpr float kEps = 1e-3f;

struct Piece {
    enum class Kind { word, space, newline } kind = Kind::word;
    int run = 0;
    std::string text;
    bool wide = false;
    bool glued = false;  // no line break allowed before it
};

// Each piece stays within one run, so its style can be looked up by run index. A word coloured
// halfway, "ab" then "cd", gives two pieces with the second glued, and Build wraps them as one
// unit.
std::vector<Piece> Split(const std::vector<TextRun>& runs) {
    std::vector<Piece> pieces;
    for (int r = 0; r < static_cast<int>(runs.size()); ++r) {
        const std::string& s = runs[r].text;
        Piece cur;
        bool open = false;
        auto flush = [&] {
            if (open && !cur.text.empty()) pieces.push_back(cur);
            cur = Piece();
            open = false;
        };
        for (std::size_t i = 0; i < s.size();) {
            const std::size_t at = i;
            const char32_t cp = utf8::Next(s, i);
            const std::string_view bytes(s.data() + at, i - at);
            // Dropped, so "\r\n" counts as one line break.
            if (cp == '\r') continue;
            if (cp == '\n') {
                flush();
                pieces.push_back(Piece{Piece::Kind::newline, r, "", false, false});
                continue;
            }
            const bool space = cp == ' ' || cp == '\t';
            const bool wide = !space && utf8::IsWide(cp);
            const Piece::Kind kind = space ? Piece::Kind::space : Piece::Kind::word;
            // A wide character always gets a piece of its own, which is what permits a line break
            // on either side of it.
            if (wide || !open || cur.kind != kind || cur.wide) {
                flush();
                // A word continuing from the previous run (a colour change inside a word).
                const bool glued = !wide && kind == Piece::Kind::word && !pieces.empty() &&
                                   pieces.back().kind == Piece::Kind::word && !pieces.back().wide &&
                                   pieces.back().run != r && at == 0;
                cur = Piece{kind, r, "", wide, glued};
                open = true;
            }
            cur.text.append(bytes);
        }
        flush();
    }
    return pieces;
}

}  // namespace

TextLayout TextLayout::Build(const std::vector<TextRun>& runs, const TextLayoutSettings& st) {
    static const TextMeasure kDefault = TextMeasure::FixedAdvance();
    // A measure lacking either function is replaced entirely, so widths and line heights come from
    // the same source.
    const TextMeasure& m = st.measure && st.measure->width && st.measure->lineHeight ? *st.measure : kDefault;
    const float size = st.fontSize;
    const float maxWidth = st.rect.width;
    // A line is measured whole, as the renderer shapes it: spaces, kerning and joining across
    // words and colour changes, right-to-left runs. Summing words measured alone is not the
    // width that is drawn.
    auto width = [&](std::string_view text) { return text.empty() ? 0.0f : m.width(text, st.font, size); };

    std::vector<Piece> pieces = Split(runs);

    bool broke = false;
    // Greedy line filling.
    std::vector<std::vector<Piece>> lines(1);
    std::string lineText;
    bool lineHasWord = false, afterWrap = false;
    auto newLine = [&](bool wrapped) {
        lines.emplace_back();
        lineText.clear();
        lineHasWord = false;
        afterWrap = wrapped;
    };
    // lineText has to mirror the pieces of the last line, since fits measures the candidate line
    // from it.
    auto put = [&](Piece p) {
        lineText += p.text;
        if (p.kind == Piece::Kind::word) lineHasWord = true;
        lines.back().push_back(std::move(p));
    };
    auto fits = [&](std::string_view more) { return width(lineText + std::string(more)) <= maxWidth + kEps; };
    for (std::size_t i = 0; i < pieces.size();) {
        std::size_t j = i + 1;
        while (j < pieces.size() && pieces[j].glued) ++j;
        const Piece& first = pieces[i];
        if (first.kind == Piece::Kind::newline) {
            newLine(false);
        } else if (first.kind == Piece::Kind::space) {
            // Spaces are skipped at the start of a wrapped line but kept after an explicit break,
            // as indentation. They are added without a width check; those left at a line's end are
            // trimmed below.
            if (!(afterWrap && lines.back().empty())) put(first);
        } else {
            std::string unit;
            for (std::size_t k = i; k < j; ++k) unit += pieces[k].text;
            // Wraps only if the line already holds a word, so leading spaces alone never leave a
            // blank line behind. It comes before the check for overlong units, so such a unit
            // starts on a fresh line.
            if (st.wrap && lineHasWord && !fits(unit)) newLine(true);
            if (st.wrap && width(unit) > maxWidth + kEps) {
                // Too long for any line: break it between characters.
                broke = true;
                for (std::size_t k = i; k < j; ++k) {
                    const std::string& s = pieces[k].text;
                    for (std::size_t c = 0; c < s.size();) {
                        const std::size_t at = c;
                        utf8::Next(s, c);
                        Piece ch = pieces[k];
                        ch.text = s.substr(at, c - at);
                        // A line without a word takes the character even if it is too wide, so a
                        // tiny or zero width still ends, with one character per line. Seven
                        // characters of 12 units in a width of 30 become lines of 2, 2, 2 and 1.
                        if (lineHasWord && !fits(ch.text)) newLine(true);
                        put(std::move(ch));
                    }
                }
            } else {
                for (std::size_t k = i; k < j; ++k) put(pieces[k]);
            }
        }
        i = j;
    }
    // No pieces means no lines, whereas a lone line break yields two empty ones.
    if (pieces.empty()) lines.clear();

    TextLayout out;
    out.fontSize = size;
    out.lineHeight = m.lineHeight(st.font, size) * st.lineSpacing;
    out.brokeWords = broke;
    for (auto& pl : lines) {
        while (!pl.empty() && pl.back().kind == Piece::Kind::space) pl.pop_back();
        TextLine line;
        std::string text;
        int lastRun = -1;
        for (Piece& p : pl) {
            if (p.run == lastRun && !line.runs.empty()) {
                line.runs.back().text += p.text;
            } else {
                TextRun r = runs[p.run];
                r.text = p.text;
                // The run starts where the text before it ends, measured as a whole.
                r.x = width(text);
                line.runs.push_back(std::move(r));
                lastRun = p.run;
            }
            text += p.text;
            // Taken as a difference of whole-line widths, so kerning against the preceding run is
            // included and adjacent runs meet exactly.
            line.runs.back().width = width(text) - line.runs.back().x;
        }
        line.width = width(text);
        line.height = out.lineHeight;
        out.width = std::max(out.width, line.width);
        out.lines.push_back(std::move(line));
    }
    out.height = out.lineHeight * static_cast<float>(out.lines.size());
    if (st.truncate && out.height > st.rect.height + kEps && out.lineHeight > 0.0f) {
        // Whole lines only: a height of 60 with lines of 28.8 keeps 2. The result may be 0, which
        // leaves no lines; width and height still describe the full text.
        const auto fit = static_cast<std::size_t>(std::max(0.0f, std::floor((st.rect.height + kEps) / out.lineHeight)));
        if (fit < out.lines.size()) {
            out.lines.resize(fit);
            out.truncated = true;
        }
    }
    const float ax = AlignmentX(st.alignment), ay = AlignmentY(st.alignment);
    const float block = out.lineHeight * static_cast<float>(out.lines.size());
    // With y up, a factor of 0 rests the block on the bottom edge and 1 hangs it from the top. For
    // y 0, height 100, a block of 57.6 and factor 0.5, the top is 78.8. A block taller than the
    // rectangle makes the slack negative and spills over by the same rule.
    const float top = st.rect.y + block + (st.rect.height - block) * ay;
    for (std::size_t i = 0; i < out.lines.size(); ++i) {
        TextLine& line = out.lines[i];
        line.x = st.rect.x + (st.rect.width - line.width) * ax;
        line.top = top - out.lineHeight * static_cast<float>(i);
    }
    return out;
}

}  // namespace engine::ui
