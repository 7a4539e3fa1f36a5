/*
 * Checks and cleans text and numbers taken from posted fields. The text functions walk the input
 * one UTF-8 sequence at a time: SequenceLength validates the bytes and gives the step, and Decode
 * gives the code point to judge. IsValidUtf8 stops at the first malformed byte, while CleanText
 * and HasControl step over it, so validation belongs before them.
 */
#include "score/field_rules.h"

namespace score {

namespace {

// Length of the UTF-8 sequence starting at text[i], 0 when it is malformed.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    std::uint32_t code = 0;
    // C0 and C1 are left out because they could only start overlong forms of ASCII. Two-byte
    // sequences therefore need no further range check below.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // Has to come before the loop, which reads the continuation bytes without looking at the end
    // of the text.
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // E0 80 80 decodes to 0, which fits in one byte, so it is refused as overlong; the second
    // range holds the UTF-16 surrogates.
    if (length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) return 0;
    // F4 90 80 80 decodes to 0x110000, one past the last Unicode code point, and is refused.
    if (length == 4 && (code < 0x10000 || code > 0x10FFFF)) return 0;
    return length;
}

// Code point of a well-formed sequence.
std::uint32_t Decode(std::string_view text, std::size_t i, std::size_t length) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    if (length == 1) return byte(i);
    static constexpr unsigned char kLeadMask[] = {0, 0, 0x1F, 0x0F, 0x07};
    std::uint32_t code = byte(i) & kLeadMask[length];
    for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (byte(i + k) & 0x3F);
    return code;
}

// Takes code points, not bytes: 0x80 to 0x9F also occur as continuation bytes inside ordinary
// characters.
bool IsControl(std::uint32_t code) {
    return code < 0x20 || code == 0x7F || (code >= 0x80 && code <= 0x9F);
}

}  // namespace

bool FieldRules::IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = SequenceLength(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string FieldRules::CleanText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = SequenceLength(text, i);
        if (length == 0) {  // not expected after validation: drop the stray byte
            ++i;
            continue;
        }
        const std::uint32_t code = Decode(text, i, length);
        const bool drop = code == ';' || IsControl(code) || code == 0x2028 || code == 0x2029;
        // The original bytes are copied rather than encoded again, so "a;b" followed by a newline
        // becomes "ab" and other characters stay unchanged.
        if (!drop) out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

bool FieldRules::HasControl(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = SequenceLength(text, i);
        if (length == 0) {
            ++i;
            continue;
        }
        if (IsControl(Decode(text, i, length))) return true;
        i += length;
    }
    return false;
}

std::optional<std::int64_t> FieldRules::ParseInteger(std::string_view text, std::int64_t min,
                                                     std::int64_t max) {
    // The limit counts characters, so leading zeros can make a small number too long.
    if (text.empty() || text.size() > 18) return std::nullopt;  // 18 digits cannot overflow
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < min || value > max) return std::nullopt;
    return value;
}

}  // namespace score
