#include "state/start_language.h"

#include <algorithm>

#include "state/country_codes.h"

namespace zelvaro {

namespace {

int IndexOf(const std::vector<std::string>& codes, std::string_view code) {
    auto it = std::find(codes.begin(), codes.end(), code);
    return it == codes.end() ? -1 : static_cast<int>(it - codes.begin());
}

bool Supported(const std::vector<bool>& support, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < support.size() && support[index];
}

}  // namespace

StartLanguage ChooseStartLanguage(int autoCheckLang, std::string_view systemLanguage,
                                  std::string_view savedCode, int indexLanguage,
                                  const std::vector<std::string>& shortCodes,
                                  const std::vector<bool>& support) {
    if (autoCheckLang == 1) {
        // The country-code table doubles as language-to-code here: devices in a language whose
        // code is not an interface language (English gives "US") fall through to the saved code.
        const int fromDevice = IndexOf(shortCodes, ToCountryCode(systemLanguage));
        if (Supported(support, fromDevice)) return {fromDevice, 0, true};
    }
    int fromSaved = IndexOf(shortCodes, savedCode.empty() ? std::string_view("EN") : savedCode);
    if (fromSaved < 0) fromSaved = 0;
    if (Supported(support, fromSaved)) indexLanguage = fromSaved;
    return {std::max(indexLanguage, 0), autoCheckLang, false};
}

}  // namespace zelvaro
