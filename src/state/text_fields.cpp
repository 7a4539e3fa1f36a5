/*
 * Converts between one delimited text and its list of fields. Nothing is escaped, so a field that
 * itself contains the separator comes back as two.
 */
#include "state/text_fields.h"

namespace zelvaro {

std::vector<std::string> SplitText(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const auto at = text.find(separator, start);
        if (at == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string JoinText(const std::vector<std::string>& parts, char separator) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Testing the index keeps a leading empty field: {"", "a"} gives ";a".
        if (i) text += separator;
        text += parts[i];
    }
    return text;
}

}  // namespace zelvaro
