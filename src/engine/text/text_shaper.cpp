/*
 * Turns UTF-8 runs into placed glyphs. Each paragraph gets bidirectional levels, then a font and
 * script per character, and is cut into items that HarfBuzz can shape in one call. When wrapping
 * is on, the items are shaped once to measure characters and choose breaks; each line is then
 * shaped from its own slices and placed left to right. Alignment comes last, as it may need the
 * width of the widest line. Clusters are paragraph indices, and adding the paragraph's start turns
 * them into indices into the whole text, which is how glyphs find their colours.
 */
#include "engine/text/text_shaper.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000 || c == 0x00A0; }
// Besides control codes this covers the zero-width joiners and variation selectors. They take the
// font of the character before them, so a font change does not tear a sequence apart, and they do
// not count as missing.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F); }
// Characters between which a line may break without a space (CJK writing).
bool IsIdeographic(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Font, script and level must be uniform within one shaping call. The font pointer is borrowed
// from the fallback chain, which lives as long as the Shape call.
struct Item {
    std::size_t start, end;  // paragraph character range
    Font* font;
    hb_script_t script;
    FriBidiLevel level;
};

// Measures are in pixels, with offsetY pointing up.
struct ShapedGlyph {
    unsigned glyph;
    std::uint32_t cluster;  // paragraph character index
    float advance, offsetX, offsetY;
};

// The glyphs of text[start, end) in visual order, shaped with the whole paragraph as context.
std::vector<ShapedGlyph> ShapeRange(const std::u32string& text, std::size_t start, std::size_t end, Font& font,
                                    hb_script_t script, FriBidiLevel level, int pixelSize) {
    std::vector<ShapedGlyph> out;
    if (end <= start) return out;
    hb_buffer_t* buffer = hb_buffer_create();
    // Passing the whole paragraph with a range lets HarfBuzz see the neighbours, so an Arabic
    // letter at the edge of the range can still take its joined form. It also makes the clusters
    // count from the paragraph's start instead of the range's.
    hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(text.data()), static_cast<int>(text.size()),
                        static_cast<unsigned>(start), static_cast<int>(end - start));
    // Odd levels run right to left. HarfBuzz then returns the glyphs already in left to right
    // picture order, so callers just add up advances.
    hb_buffer_set_direction(buffer, (level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, script);
    hb_buffer_set_language(buffer, hb_language_get_default());
    hb_shape(font.ShapingFont(pixelSize), buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    out.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        // After shaping, the codepoint field holds a glyph index, no longer a character.
        out.push_back(ShapedGlyph{info[i].codepoint, info[i].cluster, pos[i].x_advance / 64.0f, pos[i].x_offset / 64.0f,
                                  pos[i].y_offset / 64.0f});
    }
    hb_buffer_destroy(buffer);
    return out;
}

// The fonts to try, in order: the font, then its fallbacks (and theirs), each once.
void Chain(const std::shared_ptr<Font>& font, std::vector<std::shared_ptr<Font>>& out) {
    // The duplicate check also ends the recursion when two fonts name each other as fallbacks.
    if (!font || std::find(out.begin(), out.end(), font) != out.end()) return;
    out.push_back(font);
    for (const auto& f : font->fallbacks) Chain(f, out);
}

}  // namespace

// The lead byte gives the length and the top bits, and each following byte adds 6 more: E2 82 AC
// goes from 0x2 to 0x82 to 0x20AC. Bad input becomes U+FFFD and decoding resumes one byte further
// on, so a broken sequence can yield several marks.
std::u32string TextShaper::DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t c = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            // A sequence cut off by the end of the text counts as broken too.
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        // The smallest value that needs each length, to reject overlong forms: C0 80 decodes to 0,
        // below the 0x80 where two bytes begin. Surrogates and values above 0x10FFFF are refused
        // as well.
        const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || c < minimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(0xFFFD);
            i += 1;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

TextLayout TextShaper::Shape(std::string_view utf8, const std::shared_ptr<Font>& font, const TextStyle& style,
                             Color color) {
    return Shape(std::vector<TextRun>{TextRun{std::string(utf8), color}}, font, style);
}

TextLayout TextShaper::Shape(const std::vector<TextRun>& runs, const std::shared_ptr<Font>& font,
                             const TextStyle& style) {
    TextLayout layout;
    layout.pixelSize = std::clamp(style.pixelSize, 1, 1024);
    // Without a font the result has no lines at all, only its pixel size.
    if (!font) return layout;
    const int px = layout.pixelSize;
    std::vector<std::shared_ptr<Font>> chain;
    // From here on a font is named by its index in the chain; index 0 is the requested font.
    Chain(font, chain);

    std::u32string all;
    std::vector<Color> colors;
    for (const TextRun& run : runs) {
        std::u32string part = DecodeUtf8(run.text);
        all += part;
        // One colour per decoded character. The runs are joined before shaping, so a change of
        // colour does not cut words, ligatures or text direction.
        colors.insert(colors.end(), part.size(), run.color);
    }

    // Line spacing follows the requested font alone, so a fallback glyph does not push lines
    // apart.
    const Font::Metrics metrics = font->MetricsAt(px);
    const float lineHeight = metrics.lineHeight * style.lineSpacing;
    std::vector<bool> fontUsed(chain.size(), false);

    std::size_t paraStart = 0;
    int lineIndex = 0;
    // With <= an empty text still gives one empty line, and a text ending in a newline gets an
    // empty line after it.
    while (paraStart <= all.size()) {
        std::size_t paraEnd = all.find(U'\n', paraStart);
        if (paraEnd == std::u32string::npos) paraEnd = all.size();
        std::u32string para = all.substr(paraStart, paraEnd - paraStart);
        // Only the last character is dropped, so the indices of the others still match the whole
        // text.
        if (!para.empty() && para.back() == U'\r') para.pop_back();
        const std::size_t n = para.size();

        // Bidirectional levels.
        std::vector<FriBidiLevel> levels(n, 0);
        if (n > 0) {
            std::vector<FriBidiCharType> types(n);
            std::vector<FriBidiBracketType> brackets(n);
            const auto* str = reinterpret_cast<const FriBidiChar*>(para.data());
            fribidi_get_bidi_types(str, static_cast<FriBidiStrIndex>(n), types.data());
            fribidi_get_bracket_types(str, static_cast<FriBidiStrIndex>(n), types.data(), brackets.data());
            // Leaves the paragraph's direction to its first strongly directional character.
            FriBidiParType direction = FRIBIDI_PAR_ON;
            if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), static_cast<FriBidiStrIndex>(n),
                                                     &direction, levels.data())) {
                // Fribidi returns 0 on failure; the paragraph is then laid out left to right.
                std::fill(levels.begin(), levels.end(), 0);
            }
        }

        // Font and script of each character.
        std::vector<int> fontOf(n, 0);
        std::vector<hb_script_t> scriptOf(n, HB_SCRIPT_COMMON);
        hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
        for (std::size_t i = 0; i < n; ++i) {
            const char32_t c = para[i];
            scriptOf[i] = hb_unicode_script(unicode, c);
            const bool neutral = IsSpace(c) || IsControl(c) || scriptOf[i] == HB_SCRIPT_COMMON ||
                                 scriptOf[i] == HB_SCRIPT_INHERITED;
            // Spaces and punctuation stay in the font of the character before them when it has
            // them, even if an earlier font in the chain does too. This keeps items long and the
            // look of a phrase even.
            if (neutral && i > 0 && (IsControl(c) || chain[fontOf[i - 1]]->Covers(c))) {
                fontOf[i] = fontOf[i - 1];
                continue;
            }
            int chosen = -1;
            for (std::size_t f = 0; f < chain.size(); ++f) {
                if (chain[f]->Covers(c)) {
                    chosen = static_cast<int>(f);
                    break;
                }
            }
            if (chosen < 0) {
                // No font has the character, so it stays with its neighbour's font, which will
                // draw its missing-glyph box.
                chosen = i > 0 ? fontOf[i - 1] : 0;
                if (!IsSpace(c) && !IsControl(c)) ++layout.missingGlyphs;
            }
            fontOf[i] = chosen;
        }
        // Neutral characters take the script around them (the one before, else the one after).
        hb_script_t last = HB_SCRIPT_COMMON;
        for (std::size_t i = 0; i < n; ++i) {
            if (scriptOf[i] == HB_SCRIPT_COMMON || scriptOf[i] == HB_SCRIPT_INHERITED || scriptOf[i] == HB_SCRIPT_UNKNOWN) {
                scriptOf[i] = last;
            } else {
                last = scriptOf[i];
            }
        }
        // The second pass serves characters ahead of the first real script: in "(abc" the bracket
        // is still common after the forward pass and takes Latin from the "a".
        last = HB_SCRIPT_COMMON;
        for (std::size_t i = n; i-- > 0;) {
            if (scriptOf[i] == HB_SCRIPT_COMMON) {
                scriptOf[i] = last;
            } else {
                last = scriptOf[i];
            }
        }

        // Items: runs of one level, font and script.
        std::vector<Item> items;
        for (std::size_t i = 0; i < n; ++i) {
            if (items.empty() || levels[i] != items.back().level || chain[fontOf[i]].get() != items.back().font ||
                scriptOf[i] != items.back().script) {
                items.push_back(Item{i, i + 1, chain[fontOf[i]].get(), scriptOf[i], levels[i]});
            } else {
                items.back().end = i + 1;
            }
        }
        for (std::size_t i = 0; i < n; ++i) fontUsed[fontOf[i]] = true;

        // Advance of each character, for wrapping.
        std::vector<float> advance(n, 0.0f);
        if (style.maxWidth > 0) {
            for (const Item& item : items) {
                for (const ShapedGlyph& g : ShapeRange(para, item.start, item.end, *item.font, item.script, item.level, px)) {
                    // A ligature's whole advance lands on the first character of its cluster and
                    // the others keep 0, so the sum over the item stays right.
                    if (g.cluster < n) advance[g.cluster] += g.advance;
                }
            }
        }

        // Line ranges (trailing spaces stay in the range but are not drawn).
        std::vector<std::pair<std::size_t, std::size_t>> lineRanges;
        if (style.maxWidth <= 0 || n == 0) {
            lineRanges.emplace_back(0, n);
        } else {
            std::size_t lineStart = 0, lastBreak = 0;
            float width = 0;
            for (std::size_t i = 0; i < n; ++i) {
                // A line may break before character i when a space precedes it or when an
                // ideograph stands on either side. It may not break before a space, so spaces stay
                // at the end of the line they follow.
                if (i > lineStart && (IsSpace(para[i - 1]) || IsIdeographic(para[i]) || IsIdeographic(para[i - 1])) &&
                    !IsSpace(para[i])) {
                    lastBreak = i;
                }
                width += advance[i];
                // Spaces may run past the limit, since they are not drawn at a line's end. The
                // check against lineStart leaves at least one character on each line, even one
                // wider than maxWidth.
                if (width > style.maxWidth && !IsSpace(para[i]) && i > lineStart) {
                    // With 10 px per character and a limit of 35, "ab cd" overflows at the "c"
                    // (40) and breaks there, giving the ranges 0 to 3 and 3 to 5. A word with no
                    // break inside is cut right before the character that overflows.
                    const std::size_t at = lastBreak > lineStart ? lastBreak : i;
                    lineRanges.emplace_back(lineStart, at);
                    lineStart = at;
                    lastBreak = at;
                    width = 0;
                    // The characters from the break up to i have moved to the new line, so their
                    // widths count again there.
                    for (std::size_t k = lineStart; k <= i; ++k) width += advance[k];
                }
            }
            lineRanges.emplace_back(lineStart, n);
        }

        for (auto [start, end] : lineRanges) {
            // Trimmed characters yield no glyphs and add no width, so trailing spaces do not shift
            // centred or right-aligned lines.
            std::size_t drawnEnd = end;
            while (drawnEnd > start && (IsSpace(para[drawnEnd - 1]) || IsControl(para[drawnEnd - 1]))) --drawnEnd;
            // Slices of the items on this line, in logical order.
            std::vector<Item> slices;
            for (const Item& item : items) {
                const std::size_t s = std::max(item.start, start), e = std::min(item.end, drawnEnd);
                if (s < e) slices.push_back(Item{s, e, item.font, item.script, item.level});
            }
            // Visual order (rule L2): reverse every run of slices at or above each odd level.
            int maxLevel = 0, minOdd = 1000;
            for (const Item& s : slices) {
                maxLevel = std::max(maxLevel, static_cast<int>(s.level));
                if (s.level & 1) minOdd = std::min(minOdd, static_cast<int>(s.level));
            }
            // Slices A, B, C, D with levels 0, 1, 2, 1 show the order: level 2 reverses C alone,
            // then level 1 reverses B, C, D, which gives A, D, C, B. Glyphs inside a slice are
            // left alone, as HarfBuzz has already ordered them.
            for (int lvl = maxLevel; lvl >= minOdd && lvl > 0; --lvl) {
                for (std::size_t i = 0; i < slices.size();) {
                    if (slices[i].level >= lvl) {
                        std::size_t j = i;
                        while (j < slices.size() && slices[j].level >= lvl) ++j;
                        std::reverse(slices.begin() + static_cast<std::ptrdiff_t>(i), slices.begin() + static_cast<std::ptrdiff_t>(j));
                        i = j;
                    } else {
                        ++i;
                    }
                }
            }
            TextLine line;
            line.baseline = metrics.ascender + lineHeight * static_cast<float>(lineIndex);
            line.firstGlyph = layout.glyphs.size();
            float x = 0;
            for (const Item& s : slices) {
                // Shaped again instead of reusing the measuring pass, because a line break or the
                // trimming can cut an item and change its glyphs, such as a ligature that spanned
                // the cut.
                for (const ShapedGlyph& g : ShapeRange(para, s.start, s.end, *s.font, s.script, s.level, px)) {
                    PlacedGlyph placed;
                    placed.font = s.font;
                    placed.glyph = g.glyph;
                    // HarfBuzz offsets point up while the layout's y runs down, hence the minus.
                    placed.position = Vec2(x + g.offsetX, line.baseline - g.offsetY);
                    placed.color = g.cluster < n ? colors[paraStart + g.cluster] : Color(1.0f);
                    placed.character = static_cast<std::uint32_t>(paraStart + g.cluster);
                    layout.glyphs.push_back(placed);
                    x += g.advance;
                }
            }
            line.width = x;
            line.glyphCount = layout.glyphs.size() - line.firstGlyph;
            layout.lines.push_back(line);
            layout.width = std::max(layout.width, x);
            ++lineIndex;
        }
        if (paraEnd >= all.size()) break;
        paraStart = paraEnd + 1;
    }

    // The last line adds its ascender and descender instead of a full line height: 3 lines of 20
    // with 15 and 5 make 60.
    layout.height = lineIndex > 0 ? lineHeight * static_cast<float>(lineIndex - 1) + metrics.ascender + metrics.descender : 0;
    // Without a wrap width the lines are aligned against the widest of them.
    const float box = style.maxWidth > 0 ? style.maxWidth : layout.width;
    for (TextLine& line : layout.lines) {
        float shift = 0;
        // Rounding keeps centred lines on whole pixels: a 151 px line in a 200 px box moves by 25,
        // not 24.5.
        if (style.align == TextAlign::center) shift = std::round((box - line.width) * 0.5f);
        if (style.align == TextAlign::right) shift = box - line.width;
        line.left = shift;
        for (std::size_t i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i) layout.glyphs[i].position.x += shift;
    }
    for (std::size_t f = 0; f < chain.size(); ++f) {
        // Placed glyphs hold bare font pointers, so each font in use must be kept here. The
        // requested font stays even when nothing used it.
        if (fontUsed[f] || f == 0) layout.fonts.push_back(chain[f]);
    }
    return layout;
}

}  // namespace engine
