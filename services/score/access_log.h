#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace score {

// One line per request: time, method, path, status, reply bytes, latency. Never the query
// or the form body (it carries the player's secret).
//
// Lines for a file are gathered in memory and written by a thread of their own within
// kFlushEvery (and at the end), so that a slow disk never holds the threads that answer
// requests; lines for stderr are written at once.
class AccessLog {
public:
    static constexpr std::chrono::milliseconds kFlushEvery{100};

    // "-" writes to stderr, "off" writes nothing, anything else appends to that file.
    explicit AccessLog(const std::string& target);
    AccessLog(const AccessLog&) = delete;
    AccessLog& operator=(const AccessLog&) = delete;
    ~AccessLog();

    void Write(std::string_view method, std::string_view path, int status, std::size_t bytes,
               std::uint64_t micros);

private:
    void FlushLoop();

    std::mutex mutex_;
    std::FILE* file_ = nullptr;
    bool owned_ = false;
    std::string pending_;  // lines not yet written (files only)
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread flusher_;
};

}  // namespace score
