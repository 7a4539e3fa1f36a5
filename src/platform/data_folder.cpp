/*
 * Picks the directory the game writes to, creates it when needed and joins file names onto it.
 */
#include "platform/data_folder.h"

#include <cstdlib>
#include <filesystem>

#include "engine/log.h"

namespace platform {

std::string DataFolder::Resolve(const std::string& overridePath) {
    namespace fs = std::filesystem;
    fs::path folder;
    if (!overridePath.empty()) {
        folder = overridePath;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        folder = fs::path(xdg) / "zelvaro";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        folder = fs::path(home) / ".local" / "share" / "zelvaro";
    } else {
        // With neither variable usable, the result depends on the directory the game was started
        // from.
        folder = fs::current_path() / "zelvaro-data";
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    // A failure is logged, not thrown, and the path is still returned.
    if (ec) engine::Log::Error("data", "cannot create data folder ", folder.string(), ": ", ec.message());
    return folder.string();
}

std::string DataFolder::File(const std::string& folder, const std::string& name) {
    // An absolute name replaces the folder instead of being joined.
    return (std::filesystem::path(folder) / name).string();
}

}  // namespace platform
