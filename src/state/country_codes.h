#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace zelvaro {

// System-language name, exactly as the platform reports it, to the two-letter code that is
// stored as the player's country and sent to the score service. Several codes are not the
// language's own country ("Czech" -> "HK"); the service knows players by these codes, so they
// stay as they are.
extern const std::map<std::string, std::string, std::less<>>& COUTRY_CODES;

// The code for a system language; a language missing from the table counts as "Unknown" ("Null").
std::string ToCountryCode(std::string_view language);

}  // namespace zelvaro
