#pragma once

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace score {

// One line per request: time, method, path, status, reply bytes, latency. Never the query
// or the form body (it carries the player's secret).
class AccessLog {
public:
    // "-" writes to stderr, "off" writes nothing, anything else appends to that file.
    explicit AccessLog(const std::string& target);
    AccessLog(const AccessLog&) = delete;
    AccessLog& operator=(const AccessLog&) = delete;
    ~AccessLog();

    void Write(std::string_view method, std::string_view path, int status, std::size_t bytes,
               std::uint64_t micros);

private:
    std::mutex mutex_;
    std::FILE* file_ = nullptr;
    bool owned_ = false;
};

}  // namespace score
