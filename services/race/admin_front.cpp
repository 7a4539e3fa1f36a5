/*
 * Serves /healthz and /metrics from an HTTP server on its own thread. Publish swaps in a new text
 * under the mutex and the metrics handler copies it under the same mutex, so the two threads share
 * nothing else.
 */
#include "race/admin_front.h"

namespace race {

http_front::Options AdminFront::FrontOptions() {
    http_front::Options options;
    http_front::Limits& l = options.limits;
    l.maxRequestLine = 1024;
    l.maxHeaderCount = 32;
    l.maxHeaderBytes = 4096;
    // No body is accepted: a Content-Length of 1 is already refused.
    l.maxBody = 0;
    l.maxWireBody = 1024;
    l.headTimeout = std::chrono::milliseconds(2000);
    l.bodyTimeout = std::chrono::milliseconds(2000);
    l.idleTimeout = std::chrono::milliseconds(2000);
    l.writeTimeout = std::chrono::milliseconds(2000);
    l.maxConnections = 32;
    l.maxConnectionsPerAddress = 16;
    l.stopTimeout = std::chrono::milliseconds(1000);
    options.ioThreads = 1;
    options.workers = 1;
    return options;
}

AdminFront::AdminFront() : server_(FrontOptions()) {
    http_front::Route health;
    health.quick = [](const http_front::Request&) -> std::optional<http_front::Response> {
        return http_front::Response{200, "ok\n", "text/plain; charset=utf-8"};
    };
    server_.Handle("GET", "/healthz", std::move(health));
    http_front::Route metrics;
    metrics.quick = [this](const http_front::Request&) -> std::optional<http_front::Response> {
        std::lock_guard lock(mutex_);
        return http_front::Response{200, metrics_, "text/plain; version=0.0.4"};
    };
    server_.Handle("GET", "/metrics", std::move(metrics));
}

// The thread is joinable only after a successful Listen. It must end before the members go, since
// the metrics handler uses mutex_ and metrics_.
AdminFront::~AdminFront() {
    if (thread_.joinable()) {
        server_.Stop();
        thread_.join();
    }
}

int AdminFront::Listen(const std::string& host, int port) {
    const int bound = server_.Bind(host, port);
    if (bound < 0) return -1;
    // The port is bound before the thread starts, so a failure still reaches the caller as -1.
    thread_ = std::thread([this] { server_.Serve(); });
    return bound;
}

void AdminFront::Publish(std::string metrics) {
    std::lock_guard lock(mutex_);
    metrics_ = std::move(metrics);
}

}  // namespace race
