#pragma once
// Where the game keeps its files: --data-dir, else $XDG_DATA_HOME/zelvaro, else
// ~/.local/share/zelvaro.
#include <string>

namespace platform {

class DataFolder {
public:
    /// The folder to use; `overridePath` (from --data-dir) wins when not empty. Created if missing.
    static std::string Resolve(const std::string& overridePath);
    /// A file inside the folder.
    static std::string File(const std::string& folder, const std::string& name);
};

}  // namespace platform
