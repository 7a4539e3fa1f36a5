#pragma once
// Rich-text markup of labels: <color=NAME>, <color=#RRGGBB>, <color=#RRGGBBAA> (also #RGB, #RGBA
// and quoted values), <b>, <i>, each closed by its </…>, nesting allowed. A tag without its
// partner, an unknown tag or a colour that does not parse is shown as the text it is.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/ui/text_run.h"

namespace engine::ui {

class RichText {
public:
    /// Coloured runs of `text`; uncoloured parts take `base`. A tag's colour keeps its own alpha
    /// times base's alpha, so fading a label fades its coloured words too. Without `markup` the
    /// whole text is one run.
    static std::vector<TextRun> Parse(std::string_view text, Color base, bool markup = true);
    /// A colour name (red, green, lime, orange, grey/gray, …; any case) or #hex.
    static std::optional<Color> ParseColor(std::string_view value);
    /// The text as shown, without the markup that parses.
    static std::string Strip(std::string_view text);
};

}  // namespace engine::ui
