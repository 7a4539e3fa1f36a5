#pragma once
// A font as labels name it: the renderer loads and caches the face from `path`. Labels take font A
// (titles, buttons, status lines) or font B (paragraphs) of the current language; the game's
// per-language font lists hold these.
#include <string>

namespace engine::ui {

enum class FontRole { a, b };

struct Font {
    std::string name;
    /// A font file (TTF/OTF/TTC); empty lets the renderer pick its default for the role.
    std::string path;
    /// Which face of a collection (.ttc) `path` names: Noto Sans CJK holds JP, KR, SC, TC.
    int faceIndex = 0;
    FontRole role = FontRole::a;
};

}  // namespace engine::ui
