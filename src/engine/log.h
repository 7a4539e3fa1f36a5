#pragma once
// The engine log: levelled lines to standard error and, once opened, to a file.
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { debug = 0, info = 1, warning = 2, error = 3, none = 4 };

class Log {
public:
    /// Writes one line "LEVEL [category] message".
    static void Write(LogLevel level, std::string_view category, std::string_view message);
    /// Also appends every line to this file from now on (the data folder's log).
    static bool OpenFile(const std::string& path);
    static void CloseFile();
    /// Lines below this level are dropped (stderr and file).
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    /// Tests that provoke expected errors silence stderr while keeping the count.
    static void SetQuiet(bool quiet);
    /// Number of warning and error lines written so far (tests check "a clear log line").
    static int WarningCount();
    static std::string LastLine();

    template <class... Args>
    static void Info(std::string_view category, const Args&... args) { Emit(LogLevel::info, category, args...); }
    template <class... Args>
    static void Warn(std::string_view category, const Args&... args) { Emit(LogLevel::warning, category, args...); }
    template <class... Args>
    static void Error(std::string_view category, const Args&... args) { Emit(LogLevel::error, category, args...); }
    template <class... Args>
    static void Debug(std::string_view category, const Args&... args) { Emit(LogLevel::debug, category, args...); }

private:
    template <class... Args>
    static void Emit(LogLevel level, std::string_view category, const Args&... args) {
        if (level < Level()) return;
        std::ostringstream out;
        (out << ... << args);
        Write(level, category, out.str());
    }
};

/// Silences stderr for the lifetime of the object (expected errors in tests).
class QuietLog {
public:
    QuietLog() { Log::SetQuiet(true); }
    ~QuietLog() { Log::SetQuiet(false); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

}  // namespace engine
