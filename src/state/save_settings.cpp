/*
 * Picks the initial scrambler key from an environment variable, the settings file or the built-in
 * default, in that order. Load gathers the two raw texts and From chooses between them, with
 * UsableKey as the gate for both. A refused value is logged and the next source gets its turn.
 */
#include "state/save_settings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/log.h"
#include "platform/data_folder.h"
#include "state/save_load_data.h"

namespace zelvaro {

namespace {


// The result is a view into s, valid only as long as the text behind it. Stripping \r lets files
// with Windows line endings parse.
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

}  // namespace

bool SaveSettings::UsableKey(std::string_view key) {
    if (key.empty() || key.size() > 64) return false;
    for (char c : key) {
        // ViTriPhanTuKhoa skips such characters, which would leave the end of a text unshifted.
        if (SaveLoadData::banKyTu.find(c) == std::string_view::npos) return false;
    }
    return true;
}

SaveSettings SaveSettings::From(const char* variable, std::string_view fileText) {
    SaveSettings settings;
    if (variable && *variable) {
        if (UsableKey(variable)) {
            settings.initialKey = variable;
            return settings;
        }
        engine::Log::Warn(kSaveLogCategory, kKeyVariable, " is set but is not a usable key (1 to 64 letters, digits or ",
                          "\";-.,/\"); ignored");
    }
    std::istringstream lines{std::string(fileText)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const std::string_view text = Trim(line);
        if (text.empty() || text.front() == '#') continue;
        const auto eq = text.find('=');
        // Without a "=" eq is npos and substr takes the whole line; the test below then refuses
        // it.
        const std::string_view name = Trim(text.substr(0, eq));
        if (eq == std::string_view::npos || name != "save_key") {
            engine::Log::Warn(kSaveLogCategory, kFileName, " line ", number, ": not a known setting; ignored");
            continue;
        }
        const std::string_view value = Trim(text.substr(eq + 1));
        if (UsableKey(value)) {
            // The last usable save_key line wins; a refused one leaves the earlier value.
            settings.initialKey = std::string(value);
        } else {
            engine::Log::Warn(kSaveLogCategory, kFileName, " line ", number, ": save_key is not a usable key; ignored");
        }
    }
    return settings;
}

SaveSettings SaveSettings::Load(const std::string& dataDir) {
    std::string fileText;
    if (!dataDir.empty()) {
        std::ifstream in(platform::DataFolder::File(dataDir, std::string(kFileName)));
        if (in) {
            std::ostringstream all;
            all << in.rdbuf();
            fileText = all.str();
        }
    }
    // getenv needs a terminated string, which a string_view does not promise. The temporary copy
    // lives until From returns.
    return From(std::getenv(std::string(kKeyVariable).c_str()), fileText);
}

}  // namespace zelvaro
