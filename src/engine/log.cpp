/*
 * Builds each log line once and sends it to standard error and, while one is open, to a file. All
 * of it rests on one process-wide state object, whose mutex Write holds from the level test to the
 * flush, so lines from different threads neither mix nor get out of step with the warning count
 * and the last line.
 */
#include "engine/log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;  // services log from worker threads; the game only from its main thread
    std::FILE* file = nullptr;
    LogLevel level = LogLevel::info;
    bool quiet = false;
    int warnings = 0;
    std::string last;
};

// Built on the first call, which C++ makes thread-safe, so logging works even from the
// constructors of other static objects.
LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::debug: return "DEBUG";
        case LogLevel::info: return "INFO";
        case LogLevel::warning: return "WARN";
        case LogLevel::error: return "ERROR";
        default: return "";
    }
}

}  // namespace

void Log::Write(LogLevel level, std::string_view category, std::string_view message) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Tested here as well as in Emit because Write can be called directly. A dropped line changes
    // neither the count nor the last line.
    if (level < s.level) return;
    std::string line = std::string(LevelName(level)) + " [" + std::string(category) + "] " + std::string(message);
    // Counted and remembered before the quiet test, so silencing stderr leaves WarningCount,
    // LastLine and the file unaffected.
    if (level >= LogLevel::warning) ++s.warnings;
    s.last = line;
    if (!s.quiet) std::fprintf(stderr, "%s\n", line.c_str());
    if (s.file) {
        const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        std::tm tm{};
        localtime_r(&now, &tm);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
        std::fprintf(s.file, "%s %s\n", stamp, line.c_str());
        // Handed to the system line by line, so what was logged survives a crash of the process.
        std::fflush(s.file);
    }
}

bool Log::OpenFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    // Append mode keeps the file's earlier contents. On failure the previous file is already
    // closed and logging goes on without one.
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

void Log::CloseFile() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

void Log::SetLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().level = level;
}

LogLevel Log::Level() { return State().level; }

void Log::SetQuiet(bool quiet) {
    std::lock_guard lock(State().mutex);
    State().quiet = quiet;
}

int Log::WarningCount() {
    std::lock_guard lock(State().mutex);
    return State().warnings;
}

std::string Log::LastLine() {
    std::lock_guard lock(State().mutex);
    return State().last;
}

}  // namespace engine
