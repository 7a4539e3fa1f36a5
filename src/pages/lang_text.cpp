/*
 * Picks the font and the text that belong to the language index in the settings and puts them into
 * labels. SetLangText takes the font through SetLangFont from LanguageFont, whose cache lasts as
 * long as the process, and the string from LangText. Both lookups fall back to the first entry
 * when the index does not fit their table, so a table shorter than the language list still gives
 * something to show.
 */
#include "pages/lang_text.h"

#include <array>
#include <vector>

#include "state/modules.h"
#include "state/profile.h"

namespace zelvaro {

std::shared_ptr<const engine::ui::Font> LanguageFont(LangFont list, int index) {
    const std::vector<FontChoice>& choices =
        list == LangFont::a ? AllLanguages::listFontLangA : AllLanguages::listFontLangB;
    if (choices.empty()) return nullptr;
    if (index < 0 || static_cast<std::size_t>(index) >= choices.size()) index = 0;
    const FontChoice& choice = choices[static_cast<std::size_t>(index)];
    // Kept per list and language; made again when the resource holder changed the choice.
    static std::array<std::vector<std::shared_ptr<engine::ui::Font>>, 2> cache;
    auto& fonts = cache[list == LangFont::a ? 0 : 1];
    // The cache only grows; index was checked against choices, so it fits after this.
    if (fonts.size() < choices.size()) fonts.resize(choices.size());
    std::shared_ptr<engine::ui::Font>& font = fonts[static_cast<std::size_t>(index)];
    // A changed choice gets a new Font instead of an edit of the old one, so labels still holding
    // the old pointer keep a consistent font until they are set again.
    if (!font || font->path != choice.path || font->faceIndex != choice.faceIndex) {
        font = std::make_shared<engine::ui::Font>();
        font->name = (list == LangFont::a ? "langA-" : "langB-") + std::to_string(index);
        font->path = choice.path;
        font->faceIndex = choice.faceIndex;
        font->role = list == LangFont::a ? engine::ui::FontRole::a : engine::ui::FontRole::b;
    }
    return font;
}

void SetLangFont(engine::ui::Label* label, LangFont list) {
    if (label) label->font = LanguageFont(list, Profile.settings.language);
}

// Returns a reference, which is why the fallback string is static.
const std::string& LangText(const AllLanguages::Texts& texts) {
    static const std::string empty;
    const int i = Profile.settings.language;
    if (i >= 0 && static_cast<std::size_t>(i) < texts.size()) return texts[static_cast<std::size_t>(i)];
    return texts.empty() ? empty : texts.front();
}

void SetLangText(engine::ui::Label* label, const AllLanguages::Texts& texts, LangFont list) {
    if (!label) return;
    SetLangFont(label, list);
    label->text = LangText(texts);
}

}  // namespace zelvaro
