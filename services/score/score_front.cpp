/*
 * Wires the score service to the HTTP server: one POST route for each game script under the base
 * path, and GET routes for health and metrics. A script request first goes to its quick handler,
 * which refuses a wrong body type or answers from memory; when that yields nothing, the blocking
 * handler runs the full request. After a reply is made, the observer turns the path back into an
 * endpoint, then updates the metrics and the access log.
 */
#include "score/score_front.h"

#include <cctype>

namespace score {

namespace {

struct Script {
    const char* name;
    Endpoint endpoint;
};

// Both the constructor and EndpointOf walk this table, so a new row gets its route and its metrics
// endpoint together.
constexpr Script kScripts[] = {
    {"PostScoreZV.php", Endpoint::post},
    {"GetScoreZV.php", Endpoint::world},
    {"GetScoreCountryZV.php", Endpoint::country},
    {"GetDataMultiplayerZV.php", Endpoint::multiplayer},
    {"GetMissions.php", Endpoint::missions},
    {"GetChallenge.php", Endpoint::challenge},
};

// Returns a view into the caller's text, so that text must outlive the result.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Only form bodies are read as forms; parameters such as "; charset=utf-8" are allowed.
bool IsForm(std::string_view contentType) {
    // Without a ';', find gives npos and substr keeps the whole value.
    // "Application/X-WWW-Form-Urlencoded ; charset=utf-8" is cut to its first part, trimmed, and
    // then matches whatever its letter case.
    const std::string_view type = Trim(contentType.substr(0, contentType.find(';')));
    constexpr std::string_view kForm = "application/x-www-form-urlencoded";
    if (type.size() != kForm.size()) return false;
    for (std::size_t i = 0; i < type.size(); ++i) {
        // The cast matters because tolower is undefined for negative char values, which bytes
        // above 127 can be.
        if (std::tolower(static_cast<unsigned char>(type[i])) != kForm[i]) return false;
    }
    return true;
}

http_front::Response ToResponse(Reply reply) { return {reply.status, std::move(reply.body)}; }

std::string ConnectionMetrics(const http_front::Stats& stats) {
    std::string out;
    const auto line = [&](const char* name, const char* type, const char* help, std::uint64_t value) {
        // Each call adds three lines; with 3 open connections the last is
        // "zelvaro_score_open_connections 3".
        out += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " " + type + "\n" +
               name + " " + std::to_string(value) + "\n";
    };
    line("zelvaro_score_open_connections", "gauge", "Connections open now.", stats.open);
    line("zelvaro_score_idle_connections", "gauge", "Open connections waiting for a request.",
         stats.idle);
    line("zelvaro_score_connections_evicted_total", "counter",
         "Idle connections closed to make room for new ones.", stats.evicted);
    line("zelvaro_score_connections_refused_total", "counter",
         "Connections refused at the connection limits.", stats.refused);
    line("zelvaro_score_connections_timed_out_total", "counter",
         "Connections closed at a head, body or idle deadline.", stats.timedOut);
    return out;
}

}  // namespace

// The handlers keep `this` and the references, so this object must stay at its address, and the
// service, metrics and log must outlive the serving.
ScoreFront::ScoreFront(ScoreService& service, ServiceMetrics& metrics, AccessLog& log,
                       const std::string& basePath, http_front::Options options)
    : service_(service),
      metrics_(metrics),
      log_(log),
      basePath_(basePath),
      server_(std::move(options)) {
    for (const Script& script : kScripts) {
        const Endpoint endpoint = script.endpoint;
        http_front::Route route;
        route.quick = [this, endpoint](const http_front::Request& request)
            -> std::optional<http_front::Response> {
            // An empty body skips the type check and is left for the service to judge.
            if (!request.body.empty() && !IsForm(request.contentType)) {
                return http_front::Response{
                    415, "Unsupported media type: send application/x-www-form-urlencoded"};
            }
            if (auto reply = service_.HandleFromMemory(endpoint, request.body)) {
                return ToResponse(std::move(*reply));
            }
            return std::nullopt;
        };
        // Starts again from the raw body, since the quick handler passes on nothing it parsed.
        route.blocking = [this, endpoint](const http_front::Request& request) {
            return ToResponse(service_.Handle(endpoint, request.body));
        };
        server_.Handle("POST", basePath_ + script.name, std::move(route));
    }
    http_front::Route health;
    health.quick = [](const http_front::Request&) -> std::optional<http_front::Response> {
        return http_front::Response{200, "ok"};
    };
    server_.Handle("GET", "/healthz", std::move(health));
    http_front::Route metricsRoute;
    metricsRoute.quick = [this](const http_front::Request&) -> std::optional<http_front::Response> {
        return http_front::Response{200, metrics_.Render() + ConnectionMetrics(server_.stats()),
                                    "text/plain; version=0.0.4; charset=utf-8"};
    };
    server_.Handle("GET", "/metrics", std::move(metricsRoute));

    server_.SetObserver([this](const http_front::Request& request,
                               const http_front::Response& response, std::uint64_t micros) {
        metrics_.Record(EndpointOf(request.path), response.status, micros);
        log_.Write(request.method, request.path, response.status, response.body.size(), micros);
    });
}

// With base path "/game/", "/game/GetMissions.php" leaves "GetMissions.php" and gives
// Endpoint::missions. The match is exact and case-sensitive; unmatched paths share
// Endpoint::other, so stray requests add no new endpoints to the metrics.
Endpoint ScoreFront::EndpointOf(std::string_view path) const {
    if (path == "/healthz") return Endpoint::healthz;
    if (path == "/metrics") return Endpoint::metrics;
    if (path.size() > basePath_.size() && path.compare(0, basePath_.size(), basePath_) == 0) {
        const std::string_view script = path.substr(basePath_.size());
        for (const Script& entry : kScripts) {
            if (script == entry.name) return entry.endpoint;
        }
    }
    return Endpoint::other;
}

}  // namespace score
