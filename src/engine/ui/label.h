#pragma once
// A UI label: text with rich-text colour markup in a font of role A or B at a size, aligned nine
// ways in its rectangle, wrapped or running over, optionally shrunk to fit (best fit). Its layout
// (lines of coloured runs) is cached and rebuilt when the text, the style or the rectangle changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/alignment.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/text_measure.h"
#include "engine/ui/text_run.h"

namespace engine::ui {

enum class HorizontalOverflow { wrap, overflow };

/// A colour ramp laid over a label's glyphs when they are drawn: every glyph corner takes the
/// colour at its place between the text's lowest (leftmost) corner, `end`, and its highest
/// (rightmost), `start`, multiplied with the glyph's own colour.
struct TextGradient {
    bool enabled = false;
    /// Left to right instead of bottom to top.
    bool horizontal = false;
    /// Shifts the ramp: t = (c - min) / (max - min) - offset, clamped to 0..1.
    float offset = 0.0f;
    Color start{1.0f};
    Color end{0.0f, 0.0f, 0.0f, 1.0f};

    /// The colour at coordinate `c` of a text spanning `min` to `max`.
    Color At(float c, float min, float max) const;
};
enum class VerticalOverflow { truncate, overflow };

class Label : public Graphic {
public:
    Label() { raycastTarget = false; }  // labels let presses through to what is under them
    Label(const Label&) = default;

    std::string text;
    /// Null: the renderer's default font for `fontRole`.
    std::shared_ptr<const Font> font;
    FontRole fontRole = FontRole::a;
    float fontSize = 24.0f;
    Alignment alignment = Alignment::upperLeft;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::truncate;
    float lineSpacing = 1.0f;
    bool richText = true;
    /// Shrinks (never grows past maxSize) the font size to the largest whole size that fits.
    bool bestFit = false;
    float minSize = 10.0f;
    float maxSize = 40.0f;
    /// Off by default; drawing only, the layout does not change.
    TextGradient gradient;

    /// The layout for the current rectangle and settings.
    const TextLayout& layout() const;
    /// The runs of the text (markup parsed), coloured with `color`.
    std::vector<TextRun> runs() const;
    /// The text as shown, without markup.
    std::string shownText() const;
    /// Width of the widest line without wrapping, at fontSize.
    float preferredWidth() const;
    /// Height of the text wrapped at `width` (or unwrapped, when overflowing), at fontSize.
    float preferredHeight(float width) const;
    /// The font size in use (fontSize, or the best-fit result).
    float shownFontSize() const { return layout().fontSize; }
    FontRole role() const { return font ? font->role : fontRole; }

    /// Installed by the renderer's text shaper; affects every label.
    static void SetTextMeasure(TextMeasure measure);
    static const TextMeasure& textMeasure();
    /// Bumped by SetTextMeasure: every label's sizes may have changed.
    static std::uint64_t measureGeneration();

private:
    struct Key {
        std::string text;
        const Font* font = nullptr;
        float fontSize = 0, lineSpacing = 0, minSize = 0, maxSize = 0;
        Rect rect;
        Alignment alignment{};
        HorizontalOverflow h{};
        VerticalOverflow v{};
        bool richText = false, bestFit = false;
        Color color{0.0f};
        std::uint64_t measure = 0;
        bool operator==(const Key&) const = default;
    };
    // What the preferred sizes depend on (layout groups ask every frame).
    struct SizeKey {
        std::string text;
        const Font* font = nullptr;
        float fontSize = 0, lineSpacing = 0, width = 0;
        bool richText = false, wrap = false;
        std::uint64_t measure = 0;
        bool operator==(const SizeKey&) const = default;
    };
    Key CurrentKey() const;
    bool KeyHolds() const;
    bool SizeKeyHolds(const SizeKey& k, float width) const;
    SizeKey CurrentSizeKey(float width) const;
    TextLayout LayoutAt(const std::vector<TextRun>& runs, float size, const Rect& rect) const;

    mutable Key key_;
    mutable bool cached_ = false;
    mutable TextLayout layout_;
    mutable SizeKey widthKey_, heightKey_;
    mutable float preferredWidth_ = -1.0f, preferredHeight_ = -1.0f;
};

}  // namespace engine::ui
