/*
 * Splits a form body into named fields and decodes them. Parse cuts the raw text at "&" and "="
 * first and calls Decode on the pieces, so an escaped separator stays part of its name or value.
 * On an error the fields read so far remain in the map, so the caller has to look at the returned
 * reason first.
 */
#include "score/form_parser.h"

namespace score {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::string> FormParser::Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // Both digits must exist: "%4" at the end is refused, while "%41" gives 4 * 16 + 1 =
            // 65, the letter A.
            if (i + 2 >= text.size()) return std::nullopt;
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::optional<std::string> FormParser::Parse(std::string_view body, FormFields& fields) {
    fields.clear();
    std::size_t start = 0;
    // The last pair sets start to one past the size, which ends the loop. An empty body gets one
    // pass and yields no fields.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view pair = body.substr(start, end - start);
        start = end + 1;
        // Empty pairs are skipped before the count, so "a=1&&b=2&" holds two fields.
        if (pair.empty()) continue;
        if (fields.size() >= kMaxFields) return "too many form fields";
        // The first "=" divides the pair, so "a=b=c" gives the value "b=c", and a name without "="
        // gets an empty value.
        const std::size_t eq = pair.find('=');
        const auto key = Decode(pair.substr(0, eq));
        const auto value =
            eq == std::string_view::npos ? std::optional<std::string>("") : Decode(pair.substr(eq + 1));
        if (!key || !value) return "malformed form encoding";
        if (key->empty()) return "form field without a name";
        // Names are compared after decoding, so "a" and "%61" count as the same field.
        if (!fields.emplace(*key, *value).second) return "a form field is given twice";
    }
    return std::nullopt;
}

}  // namespace score
