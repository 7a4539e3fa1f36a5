/*
 * Checks the lookup from platform language names to country codes: the size of its table is
 * pinned, then a list of known and unknown names is run through ToCountryCode.
 */
#include "state/country_codes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zelvaro {
namespace {

TEST(CountryCodesTest, TableHoldsEveryPlatformLanguage) { EXPECT_EQ(COUTRY_CODES.size(), 43u); }

TEST(CountryCodesTest, LanguagesMapToTheCodesTheScoreServiceKnows) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        // Codes that are not the language's country are kept as they are.
        {"Basque", "US"},
        {"Bulgarian", "BJ"},
        {"Czech", "HK"},
        {"Dutch", "BE"},
        {"Faroese", "FU"},
        {"Greek", "JR"},
        {"Serbo-Croatian", "SP"},
        {"Afrikaans", "ZA"},
        {"Catalan", "ES"},
        {"Spanish", "ES"},
        {"English", "US"},
        {"Arabic", "SA"},
        {"Chinese", "CN"},
        {"Chinese (simplified)", "CN"},
        {"Chinese (traditional)", "CN"},
        {"Hungarian", "HU"},
        {"Norwegian", "NO"},
        {"Vietnamese", "VN"},
        {"Unknown", "Null"},
        // Not a platform language name.
        {"Klingon", "Null"},
        {"", "Null"},
        {"ChineseSimplified", "Null"},
    };
    // Names have to match exactly: "Chinese (simplified)" gives CN, but "ChineseSimplified" and
    // the empty name fall back to the text "Null". EXPECT_EQ does not stop the loop, so one run
    // reports each wrong row.
    for (const auto& [language, code] : cases) EXPECT_EQ(ToCountryCode(language), code) << language;
}

}  // namespace
}  // namespace zelvaro
