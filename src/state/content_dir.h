#pragma once
#include <string>

namespace zelvaro {

/// The content folder (holds track/, models/, animations/, cast.json, powerups.json):
/// $ZELVARO_CONTENT_DIR if set, else the data/ folder of the source tree the game was built from.
std::string ContentDir();

}  // namespace zelvaro
