#pragma once

#include "http_front/http_front.h"

#include <mutex>
#include <string>
#include <thread>

namespace race {

// The health and metrics endpoint on the services' HTTP front, on a thread of its own: the
// relay's loop publishes a snapshot of its metrics and the front answers from it, so a slow
// or hostile HTTP client can never hold the rooms' loop. Small limits: it is an operator's
// endpoint, not a public one.
class AdminFront {
public:
    AdminFront();
    ~AdminFront();
    AdminFront(const AdminFront&) = delete;
    AdminFront& operator=(const AdminFront&) = delete;

    // Binds and starts serving; returns the bound port, or -1.
    int Listen(const std::string& host, int port);
    // The text /metrics answers from now on.
    void Publish(std::string metrics);

private:
    static http_front::Options FrontOptions();

    std::mutex mutex_;
    std::string metrics_;
    http_front::Server server_;
    std::thread thread_;
};

}  // namespace race
