#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

struct pollfd;

namespace race {

// The health and metrics endpoint, served inside the relay's own event loop: non-blocking
// sockets, one GET per connection, every request bounded in size (4 KiB), time (2 s) and
// number (16 at once), so that no one can hold the relay with it.
class AdminHttp {
public:
    using Clock = std::chrono::steady_clock;
    // Returns the body of /metrics.
    using MetricsText = std::function<std::string()>;

    explicit AdminHttp(MetricsText metrics) : metrics_(std::move(metrics)) {}
    ~AdminHttp();
    AdminHttp(const AdminHttp&) = delete;
    AdminHttp& operator=(const AdminHttp&) = delete;

    // Binds and listens; returns the bound port, or -1.
    int Listen(const std::string& host, int port);
    // Appends the sockets to wait on.
    void AddPollFds(std::vector<pollfd>& fds) const;
    // Accepts, reads and answers whatever is ready; drops connections past their time.
    void Step(Clock::time_point now);

private:
    struct Connection {
        int fd = -1;
        std::string in;
        std::string out;
        std::size_t sent = 0;
        Clock::time_point deadline;
    };
    static constexpr std::size_t kMaxRequest = 4096;
    static constexpr std::size_t kMaxConnections = 16;
    static constexpr auto kTimeLimit = std::chrono::seconds(2);

    void Answer(Connection& c);
    static void Close(Connection& c);

    MetricsText metrics_;
    int listen_ = -1;
    std::vector<Connection> connections_;
};

}  // namespace race
