#pragma once
// Key codes. Printable keys use their ASCII code (letters lower-case), so the window layer can
// pass most keyboard codes straight through; the rest have codes of their own above 255.
#include <cstdint>

namespace engine {

enum class Key : std::int32_t {
    unknown = 0,
    backspace = 8,
    tab = 9,
    enter = 13,
    escape = 27,
    space = 32,
    num0 = '0', num1, num2, num3, num4, num5, num6, num7, num8, num9,
    a = 'a', b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z,
    del = 127,
    left = 1000,
    right,
    up,
    down,
    home,
    end,
    pageUp,
    pageDown,
    shift,
    control,
    alt,
    f1 = 1100, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
    /// The phone's back button; Escape plays the same part on a keyboard.
    back = 1200,
};

}  // namespace engine
