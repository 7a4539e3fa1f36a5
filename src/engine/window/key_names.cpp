/*
 * Converts between key names and key codes. FromName tries a single printable character first,
 * then the name table, then f1 to f12; Name goes through the same three groups the other way. Both
 * share one table, so a key added there works in both directions.
 */
#include "engine/window/key_names.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace engine {

namespace {

// Names must be lower case without spaces, '_' or '-', since they are compared with a simplified
// name. Where a key has several names, Name returns the first, so "escape" comes before "esc".
const std::pair<const char*, Key> kNamed[] = {
    {"left", Key::left},       {"right", Key::right},       {"up", Key::up},           {"down", Key::down},
    {"space", Key::space},     {"escape", Key::escape},     {"esc", Key::escape},      {"back", Key::back},
    {"enter", Key::enter},     {"return", Key::enter},      {"backspace", Key::backspace},
    {"tab", Key::tab},         {"delete", Key::del},        {"shift", Key::shift},     {"leftshift", Key::shift},
    {"rightshift", Key::shift}, {"control", Key::control},  {"ctrl", Key::control},    {"alt", Key::alt},
    {"home", Key::home},       {"end", Key::end},           {"pageup", Key::pageUp},   {"pagedown", Key::pageDown},
};

std::string Simplified(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c != ' ' && c != '_' && c != '-') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

}  // namespace

Key KeyNames::FromName(std::string_view name) {
    if (name.size() == 1) {
        const auto c = static_cast<unsigned char>(name[0]);
        // "A" and "a" both give the code of 'a'. A lone space is left out and matches nothing
        // later; the key is written "space".
        if (c > 32 && c < 127) return static_cast<Key>(std::tolower(c));  // printable keys are their ASCII code
    }
    // "Page_Up" and "page up" both become "pageup".
    const std::string s = Simplified(name);
    for (const auto& [n, key] : kNamed) {
        if (s == n) return key;
    }
    if (s.size() >= 2 && s[0] == 'f' && std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
        const int n = std::stoi(s.substr(1));
        // Counts on f1 to f12 having consecutive codes: "F5" gives f1 + 4, while "f13" falls
        // through to unknown.
        if (n >= 1 && n <= 12) return static_cast<Key>(static_cast<int>(Key::f1) + n - 1);
    }
    return Key::unknown;
}

std::string KeyNames::Name(Key key) {
    const int code = static_cast<int>(key);
    if (code > 32 && code < 127) return std::string(1, static_cast<char>(code));
    for (const auto& [n, k] : kNamed) {
        if (k == key) return n;
    }
    if (code >= static_cast<int>(Key::f1) && code <= static_cast<int>(Key::f12)) {
        std::string name = "f";
        name += std::to_string(code - static_cast<int>(Key::f1) + 1);
        return name;
    }
    return "";
}

}  // namespace engine
