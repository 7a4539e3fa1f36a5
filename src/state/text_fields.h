#pragma once
// Saved values and service replies are texts of fields joined by a separator (";", "\n", ",").
#include <string>
#include <vector>

namespace zelvaro {

/// Splits at every separator, keeping empty fields: "a;;b" gives {"a", "", "b"}, "" gives {""}.
std::vector<std::string> SplitText(const std::string& text, char separator);
/// The inverse of SplitText.
std::string JoinText(const std::vector<std::string>& parts, char separator);

}  // namespace zelvaro
