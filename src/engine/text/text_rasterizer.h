#pragma once
// Draws a TextLayout into a Texture on the CPU (no GPU): pictures of text for tests, icons made
// in code, and the reference against which screenshots of drawn text are compared.
#include "engine/math.h"
#include "engine/text/text_layout.h"
#include "engine/texture.h"

namespace engine {

class TextRasterizer {
public:
    /// Blends the glyphs over `into`, the layout's top left at `origin` (pixels from the
    /// texture's top left, y down).
    static void Draw(const TextLayout& layout, Texture& into, Vec2 origin);
    /// The layout alone on a transparent texture just large enough for it (`margin` around).
    static Texture Render(const TextLayout& layout, int margin = 2);
};

}  // namespace engine
