#pragma once
// Settings of the save store that an installation may change without a rebuild.
#include <string>
#include <string_view>

namespace zelvaro {

/// The save store's log category, shared by its load, save and settings.
inline constexpr const char* kSaveLogCategory = "save";

struct SaveSettings {
    /// The scrambler key used until the start-up load switches to the device key. Saves made
    /// with it stay readable only while it keeps this value.
    static constexpr std::string_view kDefaultInitialKey = "q7zk2m";
    /// Name of the optional settings file in the data folder.
    static constexpr std::string_view kFileName = "save.conf";
    /// Environment variable that overrides the file.
    static constexpr std::string_view kKeyVariable = "ZELVARO_SAVE_KEY";

    std::string initialKey = std::string(kDefaultInitialKey);

    /// $ZELVARO_SAVE_KEY if set, else "save_key = …" in DATA/save.conf, else the default. A
    /// value that cannot be a key (empty, or a character outside the scrambler's alphabet) is
    /// refused with a log line; the value itself is never logged.
    static SaveSettings Load(const std::string& dataDir);
    /// The same from given texts (tests): the variable's value (null when unset) and the
    /// file's contents (empty when there is none).
    static SaveSettings From(const char* variable, std::string_view fileText);
    /// Whether `key` can serve as a scrambler key.
    static bool UsableKey(std::string_view key);
};

}  // namespace zelvaro
