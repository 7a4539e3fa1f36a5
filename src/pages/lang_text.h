#pragma once
// Texts of the interface language in that language's font, as every box writes its labels.
#include <memory>

#include "engine/handle.h"
#include "engine/ui/font.h"
#include "engine/ui/label.h"
#include "state/all_languages.h"
#include "state/profile.h"

namespace zelvaro {

using LabelRef = engine::Handle<engine::ui::Label>;

/// Which font list of the localisation tables: A for titles, buttons and status lines, B for
/// paragraphs.
enum class LangFont { a, b };

/// The font of `list` for the language `index` (the first language's for an unknown index).
/// One shared font per language, so labels in the same language share their glyphs.
std::shared_ptr<const engine::ui::Font> LanguageFont(LangFont list, int index);
/// Gives the label the font of the current language (`Profile.settings.language`).
void SetLangFont(engine::ui::Label* label, LangFont list = LangFont::a);
/// Writes the current language's entry of `texts` into the label in that language's font.
void SetLangText(engine::ui::Label* label, const AllLanguages::Texts& texts, LangFont list = LangFont::a);
/// The current language's entry of `texts` (empty when the table has none).
const std::string& LangText(const AllLanguages::Texts& texts);

}  // namespace zelvaro
