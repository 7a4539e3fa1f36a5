#pragma once

#include "score/access_log.h"
#include "score/score_service.h"
#include "score/service_metrics.h"

#include <httplib.h>

#include <string>

namespace score {

// The HTTP/1.1 side: routes the game's script names under the base path to the service,
// answers /healthz and /metrics, logs and counts every request.
class HttpFront {
public:
    static constexpr std::size_t kMaxBody = 16 * 1024;

    HttpFront(ScoreService& service, ServiceMetrics& metrics, AccessLog& log,
              const std::string& basePath, int threads);

    // Binds the listening socket; returns the bound port, or -1.
    int Bind(const std::string& host, int port);
    // Serves until Stop(); returns once the requests in flight are answered.
    bool Serve();
    // Safe from any thread, also before Serve() has started (then it does nothing).
    void Stop();
    bool running() const { return server_.is_running(); }

private:
    Endpoint EndpointOf(const std::string& path) const;

    ScoreService& service_;
    ServiceMetrics& metrics_;
    AccessLog& log_;
    std::string basePath_;
    httplib::Server server_;
};

}  // namespace score
