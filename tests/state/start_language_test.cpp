/*
 * Table-driven checks of ChooseStartLanguage, which turns a check flag, the device's language
 * name, a saved two-letter code and the current index into a language index. The first test sends
 * its rows through the four-argument form and compares the index, the flag handed back and whether
 * the device decided. The second passes its own support flags to show that a language switched off
 * there is skipped both as device language and as saved code.
 */
#include "state/start_language.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelvaro {
namespace {

struct Case {
    const char* what;
    int autoCheckLang;
    const char* systemLanguage;
    const char* savedCode;
    // Where a row expects a reset to English, this starts at 3, 5 or -1, so code that merely left
    // the index alone would fail.
    int indexBefore;
    int expectedIndex;
    // A flag of 1 comes back as 0 when the device language was taken and stays 1 when the saved
    // code had to decide; 0 and 2 come back unchanged.
    int expectedAutoCheck;
    bool expectedAutoChosen;
};

TEST(StartLanguageTest, DeviceLanguageFirstThenSavedCode) {
    const std::vector<Case> cases = {
        {"first start on a Russian device", 1, "Russian", "", 0, 1, 0, true},
        {"device language wins over the saved code", 1, "Japanese", "FR", 0, 7, 0, true},
        {"Catalan reads as Spanish", 1, "Catalan", "", 0, 4, 0, true},
        {"traditional Chinese device", 1, "Chinese (traditional)", "", 0, 9, 0, true},
        {"Arabic device", 1, "Arabic", "", 0, 6, 0, true},
        {"English device gives US: nothing saved means EN", 1, "English", "", 3, 0, 1, false},
        {"English device keeps the saved code", 1, "English", "DE", 0, 3, 1, false},
        {"Czech device (HK) falls back to the saved code", 1, "Czech", "VN", 0, 10, 1, false},
        {"already chosen: the device is not asked", 0, "Russian", "KR", 0, 8, 0, false},
        {"any flag but 1 skips the device", 2, "Russian", "PT", 0, 5, 2, false},
        {"unknown saved code selects English", 0, "Unknown", "XX", 5, 0, 0, false},
        {"lower-case saved code is not a code", 0, "Unknown", "ru", 5, 0, 0, false},
        {"negative index is clamped", 0, "Unknown", "", -1, 0, 0, false},
    };
    for (const Case& c : cases) {
        const StartLanguage got =
            ChooseStartLanguage(c.autoCheckLang, c.systemLanguage, c.savedCode, c.indexBefore);
        EXPECT_EQ(got.indexLanguage, c.expectedIndex) << c.what;
        EXPECT_EQ(got.autoCheckLang, c.expectedAutoCheck) << c.what;
        EXPECT_EQ(got.autoChosen, c.expectedAutoChosen) << c.what;
    }
}

TEST(StartLanguageTest, UnsupportedLanguageIsNeverSelected) {
    const std::vector<std::string>& codes = AllLanguages::listLangShort;
    // One flag per language index; eleven entries reach index 10, the highest one the table above
    // expects (VN).
    std::vector<bool> support(11, true);
    support[1] = false;  // Russian

    // The device language is skipped; the saved code decides.
    StartLanguage got = ChooseStartLanguage(1, "Russian", "DE", 0, codes, support);
    EXPECT_EQ(got.indexLanguage, 3);
    EXPECT_FALSE(got.autoChosen);
    EXPECT_EQ(got.autoCheckLang, 1);

    // A saved unsupported language keeps the current index, clamped to 0.
    EXPECT_EQ(ChooseStartLanguage(0, "Unknown", "RU", 4, codes, support).indexLanguage, 4);
    EXPECT_EQ(ChooseStartLanguage(0, "Unknown", "RU", -1, codes, support).indexLanguage, 0);
}

}  // namespace
}  // namespace zelvaro
