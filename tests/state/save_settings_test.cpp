/*
 * Checks where the initial save key comes from: the environment variable first, then the save_key
 * line of the file, then the built-in default. One test feeds both sources as text and also
 * watches the warnings; the other goes through the real environment and a real folder.
 */
#include "state/save_settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/log.h"

using namespace zelvaro;

namespace {

TEST(SaveSettingsTest, VariableWinsOverTheFileAndUnusableValuesAreRefused) {
    engine::QuietLog quiet;
    struct Case {
        const char* what;
        const char* variable;
        const char* file;
        const char* key;
        bool warns;
    };
    // The cases store bare pointers, so the default is copied into a terminated string that
    // outlives the loop.
    const std::string def(SaveSettings::kDefaultInitialKey);
    for (const Case& c : {
             // A refused variable falls back to the file, not straight to the default. Empty
             // values differ by source: an empty variable is passed over silently, an empty file
             // value gives a warning.
             Case{"nothing set", nullptr, "", def.c_str(), false},
             Case{"variable", "a1b2c3", "", "a1b2c3", false},
             Case{"file", nullptr, "# installation\n\n  save_key = zz9y8x  \n", "zz9y8x", false},
             Case{"variable over file", "a1b2c3", "save_key=zz9y8x\n", "a1b2c3", false},
             Case{"empty variable counts as unset", "", "save_key=zz9y8x\n", "zz9y8x", false},
             Case{"variable with a space", "a1 b2", "save_key=zz9y8x\n", "zz9y8x", true},
             Case{"file value outside the alphabet", nullptr, "save_key=kéy\n", def.c_str(), true},
             Case{"empty file value", nullptr, "save_key=\n", def.c_str(), true},
             Case{"unknown line is skipped", nullptr, "colour=blue\nsave_key=abc\n", "abc", true},
         }) {
        // The warning count runs on through the whole process, so only its growth during this case
        // means anything.
        const int warningsBefore = engine::Log::WarningCount();
        EXPECT_EQ(SaveSettings::From(c.variable, c.file).initialKey, c.key) << c.what;
        EXPECT_EQ(engine::Log::WarningCount() > warningsBefore, c.warns) << c.what;
        if (c.warns) {
            // The refused value itself never reaches the log.
            EXPECT_EQ(engine::Log::LastLine().find("a1 b2"), std::string::npos) << c.what;
        }
    }
}

TEST(SaveSettingsTest, LoadReadsTheFileInTheDataFolder) {
    const auto dir = std::filesystem::temp_directory_path() / ("zv-save-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const char* old = std::getenv("ZELVARO_SAVE_KEY");
    // The value is copied because later changes to the environment may invalidate the returned
    // pointer. Afterwards the pointer only tells whether the variable was set.
    const std::string saved = old ? old : "";
    ::unsetenv("ZELVARO_SAVE_KEY");

    EXPECT_EQ(SaveSettings::Load(dir.string()).initialKey, SaveSettings::kDefaultInitialKey);
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next load.
    std::ofstream(dir / "save.conf") << "save_key = m0n1p2\n";
    EXPECT_EQ(SaveSettings::Load(dir.string()).initialKey, "m0n1p2");
    ::setenv("ZELVARO_SAVE_KEY", "r3s4t5", 1);
    EXPECT_EQ(SaveSettings::Load(dir.string()).initialKey, "r3s4t5");

    if (old) ::setenv("ZELVARO_SAVE_KEY", saved.c_str(), 1); else ::unsetenv("ZELVARO_SAVE_KEY");
    std::filesystem::remove_all(dir);
}

}  // namespace
