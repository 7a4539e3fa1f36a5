#pragma once
// A cpp-httplib server on a free loopback port, running on its own thread for one test.
#include <httplib.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace zelvaro::testing {

class LoopbackServer {
public:
    /// Register routes on `server` first, then call Start.
    httplib::Server server;

    ~LoopbackServer() { Stop(); }

    void Start() {
        // One request per connection: a kept-alive connection would hold up Stop for seconds.
        server.set_keep_alive_max_count(1);
        port_ = server.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("no free loopback port");
        thread_ = std::thread([this] { server.listen_after_bind(); });
        for (int i = 0; i < 500 && !server.is_running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    void Stop() {
        if (!thread_.joinable()) return;
        server.stop();
        thread_.join();
    }
    int port() const { return port_; }
    /// Address of `path` (starting with "/") on this server.
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    int port_ = 0;
    std::thread thread_;
};

}  // namespace zelvaro::testing
