#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "state/all_languages.h"

namespace zelvaro {

// The interface language picked while the saved progress loads.
struct StartLanguage {
    int indexLanguage;  // index into the localisation tables, never negative
    int autoCheckLang;  // the new value of the "pick from the device" flag
    // The device language decided: the caller saves the flag at once and the whole settings
    // block once the stored settings have been read, so the new language is stored.
    bool autoChosen;
};

// autoCheckLang: the parsed "SaveCheckLanguage" value (an empty text counts as 1);
// systemLanguage: the device's language name as the platform reports it ("Russian");
// savedCode: the "SaveSetLanguage" text, empty when nothing is stored;
// indexLanguage: the current index, kept when the saved code names an unsupported language.
// shortCodes and support default to the localisation tables.
StartLanguage ChooseStartLanguage(int autoCheckLang, std::string_view systemLanguage,
                                  std::string_view savedCode, int indexLanguage,
                                  const std::vector<std::string>& shortCodes = AllLanguages::listLangShort,
                                  const std::vector<bool>& support = AllLanguages::listSupport);

}  // namespace zelvaro
