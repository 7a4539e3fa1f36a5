#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace score {

// Fields of one application/x-www-form-urlencoded body.
using FormFields = std::map<std::string, std::string, std::less<>>;

// Decodes a form body. Refuses (with a one-line reason) what a well-behaved client never
// sends: a broken percent escape, a repeated field, too many fields.
class FormParser {
public:
    static constexpr std::size_t kMaxFields = 64;

    // Fills `fields`; returns the reason when the body is malformed.
    static std::optional<std::string> Parse(std::string_view body, FormFields& fields);

    // Percent-decoding with "+" as a space; nullopt on a malformed escape.
    static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace score
