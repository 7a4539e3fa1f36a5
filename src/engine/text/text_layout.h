#pragma once
// The result of shaping: glyphs placed in pixels, line by line, left to right on the picture.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math.h"

namespace engine {

class Font;

struct PlacedGlyph {
    Font* font = nullptr;  ///< kept alive by TextLayout::fonts
    unsigned glyph = 0;    ///< 0 is the font's missing-glyph box
    /// Pen position on the baseline, pixels from the layout's top left (y down).
    Vec2 position{0.0f};
    Color color{1.0f};
    std::uint32_t character = 0;  ///< index of the first character of its cluster in the text
};

struct TextLine {
    float left = 0;      ///< x where the line starts (after alignment)
    float width = 0;     ///< without trailing spaces
    float baseline = 0;  ///< y of the baseline from the layout's top
    std::size_t firstGlyph = 0, glyphCount = 0;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    std::vector<std::shared_ptr<Font>> fonts;
    int pixelSize = 0;
    float width = 0;   ///< the widest line
    float height = 0;  ///< all lines
    /// Characters no font of the chain had a glyph for (drawn as missing-glyph boxes).
    int missingGlyphs = 0;
};

}  // namespace engine
