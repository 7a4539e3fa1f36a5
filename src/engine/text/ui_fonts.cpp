/*
 * Resolves a label's font to a loaded face and gives the UI its text measure. Resolve tries the
 * label's own file through the shared cache, then the default for the role; both kinds get the
 * fallback chain held in one function-local static. Install fills that chain before it resolves
 * the defaults, because a default picks up its fallbacks only when it is loaded or set. Measured
 * widths go through the shaper once at a fixed size and are then cached and scaled.
 */
#include "engine/text/ui_fonts.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/log.h"
#include "engine/text/font_cache.h"
#include "engine/text/text_shaper.h"
#include "engine/ui/label.h"

namespace engine {

namespace {

// Widths are measured at this pixel size and scaled: unhinted advances grow linearly with size.
constexpr int kMeasureSize = 64;

struct Defaults {
    std::shared_ptr<Font> a, b;
    std::vector<std::shared_ptr<Font>> fallbacks;
};
Defaults& State() {
    static Defaults d;
    return d;
}

void AttachFallbacks(const std::shared_ptr<Font>& font) {
    // A chain that is already filled is left alone, so resolving the same cached font again adds
    // no duplicates.
    if (!font || !font->fallbacks.empty()) return;
    for (const auto& f : State().fallbacks) {
        // A font never lists its own file and face as a fallback.
        if (f->path() != font->path() || f->faceIndex() != font->faceIndex()) font->fallbacks.push_back(f);
    }
}

float MeasuredWidth(std::string_view text, const std::shared_ptr<Font>& font) {
    // Labels re-measure the same words often (layout groups ask every frame).
    static std::unordered_map<std::string, float> cache;
    std::string key = std::to_string(font->id());
    // The separator keeps id and text apart: without it, font 1 with "23" and font 12 with "3"
    // would share a key.
    key += '\x1f';
    key.append(text);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    if (cache.size() > 20000) cache.clear();
    TextStyle style;
    style.pixelSize = kMeasureSize;
    const float width = TextShaper::Shape(text, font, style).width;
    cache.emplace(std::move(key), width);
    return width;
}

}  // namespace

std::shared_ptr<Font> UiFonts::Resolve(const ui::Font* font, ui::FontRole role) {
    if (font && !font->path.empty()) {
        if (auto f = FontCache::Shared().Get(font->path, font->faceIndex)) {
            AttachFallbacks(f);
            return f;
        }
    }
    auto& d = State();
    // A given font's role wins over the argument, which counts only when font is null.
    auto& fallback = (font ? font->role : role) == ui::FontRole::a ? d.a : d.b;
    if (!fallback) {
        fallback = FontCache::Shared().Get((font ? font->role : role) == ui::FontRole::a ? kSansBold : kSansRegular);
        AttachFallbacks(fallback);
    }
    return fallback;
}

void UiFonts::SetDefault(ui::FontRole role, std::shared_ptr<Font> font) {
    AttachFallbacks(font);
    (role == ui::FontRole::a ? State().a : State().b) = std::move(font);
}

ui::TextMeasure UiFonts::Measure() {
    ui::TextMeasure m;
    m.width = [](std::string_view utf8, const ui::Font* font, float size) {
        auto f = Resolve(font, font ? font->role : ui::FontRole::a);
        // A word 128 wide at size 64 is 64 wide at size 32.
        return f ? MeasuredWidth(utf8, f) * size / kMeasureSize : 0.0f;
    };
    m.lineHeight = [](const ui::Font* font, float size) {
        auto f = Resolve(font, font ? font->role : ui::FontRole::a);
        return f ? f->MetricsAt(kMeasureSize).lineHeight * size / kMeasureSize : size * 1.2f;
    };
    return m;
}

bool UiFonts::Install() {
    auto& d = State();
    if (d.fallbacks.empty()) {
        // Faces of their own, outside the cache: they have no fallbacks, so no chain loops back.
        for (const char* path : {kSansRegular, kArabic, kCjk}) {
            if (auto f = Font::Load(path, 0)) d.fallbacks.push_back(f);
        }
    }
    // Resolving here also loads both defaults, and the measure is installed only if both exist.
    if (!Resolve(nullptr, ui::FontRole::a) || !Resolve(nullptr, ui::FontRole::b)) {
        Log::Warn("text", "default UI fonts are missing (", kSansBold, "); labels are measured by estimate");
        return false;
    }
    ui::Label::SetTextMeasure(Measure());
    return true;
}

}  // namespace engine
