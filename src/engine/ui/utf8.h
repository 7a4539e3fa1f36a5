#pragma once
// Small UTF-8 helpers for text layout and editing. Malformed bytes decode as U+FFFD one byte at a
// time, so a broken string never stalls a loop.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::ui::utf8 {

/// The code point starting at `i`; `i` moves past it.
char32_t Next(std::string_view s, std::size_t& i);
void Append(std::string& out, char32_t cp);
std::size_t CountCodePoints(std::string_view s);
/// `s` without its last code point.
void PopBack(std::string& s);
/// Ideographs, kana, Hangul syllables and full-width forms: a line may break around each.
bool IsWide(char32_t cp);

}  // namespace engine::ui::utf8
