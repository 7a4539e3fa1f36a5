#pragma once
// Turns text into placed glyphs: characters go to the first font of the chain that has them,
// HarfBuzz shapes each run (so Arabic letters join and marks sit right), FriBidi orders
// right-to-left runs, and lines wrap at spaces or between CJK characters. Pure CPU work: it runs
// headless too, which is how UI layout measures text without a window.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/text/font.h"
#include "engine/text/text_layout.h"

namespace engine {

/// A stretch of text in one colour (labels with colour markup hand over several).
struct TextRun {
    std::string text;  ///< UTF-8; "\n" breaks the line
    Color color{1.0f};
};

enum class TextAlign { left, center, right };

struct TextStyle {
    int pixelSize = 24;
    /// Lines wrap to this width in pixels; 0: only "\n" breaks lines.
    float maxWidth = 0.0f;
    TextAlign align = TextAlign::left;
    /// Multiplies the font's line height.
    float lineSpacing = 1.0f;
};

class TextShaper {
public:
    static TextLayout Shape(const std::vector<TextRun>& runs, const std::shared_ptr<Font>& font, const TextStyle& style);
    static TextLayout Shape(std::string_view utf8, const std::shared_ptr<Font>& font, const TextStyle& style,
                            Color color = Color(1.0f));
    /// UTF-8 to code points; malformed bytes become U+FFFD.
    static std::u32string DecodeUtf8(std::string_view utf8);
};

}  // namespace engine
