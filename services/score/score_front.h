#pragma once

#include "http_front/http_front.h"
#include "score/access_log.h"
#include "score/score_service.h"
#include "score/service_metrics.h"

#include <string>

namespace score {

// The service on the HTTP front: the game's scripts under the base path (POST), /healthz and
// /metrics at the root (GET). Answers that need no database (refusals, cached lists and
// offers, health, metrics) are made on the I/O threads; the rest on the worker pool.
// Every reply is counted and logged before it is sent.
class ScoreFront {
public:
    ScoreFront(ScoreService& service, ServiceMetrics& metrics, AccessLog& log,
               const std::string& basePath, http_front::Options options);

    // Binds the listening socket; returns the bound port, or -1.
    int Bind(const std::string& host, int port) { return server_.Bind(host, port); }
    // Serves until Stop(); false when the stop had to cut requests off (see http_front).
    bool Serve() { return server_.Serve(); }
    // Safe from any thread.
    void Stop() { server_.Stop(); }

private:
    Endpoint EndpointOf(std::string_view path) const;

    ScoreService& service_;
    ServiceMetrics& metrics_;
    AccessLog& log_;
    std::string basePath_;
    http_front::Server server_;
};

}  // namespace score
