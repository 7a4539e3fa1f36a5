#pragma once
// A line per game event of a run (piece placed, lane change, jump, speed step …) for the demo
// run and replays. Nothing is formatted unless a sink listens, so a normal run pays one test.
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <string_view>

namespace zelvaro {

class RunEvents {
public:
    /// Receives each line without its newline; the text lives only during the call.
    static inline std::function<void(std::string_view)> sink;

    static bool enabled() { return static_cast<bool>(sink); }

    /// printf-style; lines are cut at 255 bytes.
    [[gnu::format(printf, 1, 2)]] static void Emit(const char* format, ...) {
        if (!sink) return;
        char line[256];
        va_list args;
        va_start(args, format);
        const int n = std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        if (n < 0) return;
        sink(std::string_view(line, static_cast<std::size_t>(n) < sizeof line ? static_cast<std::size_t>(n) : sizeof line - 1));
    }
};

}  // namespace zelvaro
