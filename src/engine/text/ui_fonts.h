#pragma once
// The fonts behind the UI's labels: a label's ui::Font (a file and face) becomes a shaped,
// rasterised Font here, a label without one gets its role's default, and every font falls back on
// the others for characters it lacks, so any of the game's eleven languages shows in any label.
// Also the text measure the UI lays labels out with, so wrapping agrees with what is drawn.
#include <memory>

#include "engine/text/font.h"
#include "engine/ui/font.h"
#include "engine/ui/text_measure.h"

namespace engine {

class UiFonts {
public:
    // Debian's fonts-noto-core and fonts-noto-cjk.
    static constexpr const char* kSansRegular = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
    static constexpr const char* kSansBold = "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf";
    static constexpr const char* kArabic = "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf";
    static constexpr const char* kCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

    /// The font a label draws with: its own (when it loads) or its role's default.
    static std::shared_ptr<Font> Resolve(const ui::Font* font, ui::FontRole role);
    /// Titles and buttons (role A) default to bold, paragraphs (role B) to regular.
    static void SetDefault(ui::FontRole role, std::shared_ptr<Font> font);
    /// Widths and line heights from the shaper, in canvas units.
    static ui::TextMeasure Measure();
    /// Loads the defaults and the fallback chain and makes labels measure with Measure().
    /// False (labels keep the estimate) when the default fonts are missing.
    static bool Install();
};

}  // namespace engine
