#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace score {

// Cleaning and bounds of the text and number fields the game posts. Replies are
// ";"-separated lines with no escaping, so anything that could split a field or a line
// is removed before a text is stored.
class FieldRules {
public:
    // True when `text` is well-formed UTF-8 (no overlong forms, no surrogates).
    static bool IsValidUtf8(std::string_view text);

    // Drops ";", every C0 and C1 control character (CR and LF included), DEL and the
    // Unicode line and paragraph separators. Expects valid UTF-8.
    static std::string CleanText(std::string_view text);

    // True when `text` holds a C0/C1 control character or DEL.
    static bool HasControl(std::string_view text);

    // A plain decimal integer (digits only, no sign, no spaces) within [min, max].
    static std::optional<std::int64_t> ParseInteger(std::string_view text, std::int64_t min,
                                                    std::int64_t max);
};

}  // namespace score
