#pragma once
// How wide text is: the renderer's shaper installs its measure (Label::SetTextMeasure) so that
// wrapping, best fit and preferred sizes agree with what it draws. The default is a fixed-advance
// estimate for headless runs.
#include <functional>
#include <string_view>

namespace engine::ui {

struct Font;

struct TextMeasure {
    /// Advance width of `utf8` (one line, no markup) in canvas units.
    std::function<float(std::string_view utf8, const Font* font, float size)> width;
    /// Distance between baselines of two lines at line spacing 1.
    std::function<float(const Font* font, float size)> lineHeight;

    /// Every code point `advance` × size wide (wide CJK ones twice that, combining marks
    /// nothing); lines `lineHeight` × size apart.
    static TextMeasure FixedAdvance(float advance = 0.5f, float lineHeight = 1.2f);
};

}  // namespace engine::ui
