/*
 * Puts the score service behind an HTTP server: the constructor sets limits and routes, and the
 * caller then runs Bind, Serve and, from another thread, Stop. A script request passes the
 * pre-routing handler, which notes the start time, then its route, which gives the body to the
 * service and copies the reply. The error handler fills in missing reasons for failed requests.
 * The logger comes last, and works out the latency and passes it to both the metrics and the
 * access log.
 */
#include "score/http_front.h"

#include <chrono>

namespace score {

namespace {

constexpr const char* kTextPlain = "text/plain; charset=utf-8";

struct Script {
    const char* name;
    Endpoint endpoint;
};

// Used for registering the routes and for naming the endpoint in the metrics, so an entry added
// here takes effect in both.
constexpr Script kScripts[] = {
    {"PostScoreZV.php", Endpoint::post},
    {"GetScoreZV.php", Endpoint::world},
    {"GetScoreCountryZV.php", Endpoint::country},
    {"GetDataMultiplayerZV.php", Endpoint::multiplayer},
    {"GetMissions.php", Endpoint::missions},
    {"GetChallenge.php", Endpoint::challenge},
};

// httplib reads a route as a regular expression, where the dot of ".php" would match any
// character. Escaping makes the path match literally.
std::string RegexEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

// Start of the request being handled on this worker thread (set before routing).
thread_local std::chrono::steady_clock::time_point requestStart;
// Cleared by the logger, so a request refused before routing is logged with 0 microseconds rather
// than timed from the previous request on this thread.
thread_local bool requestStarted = false;

}  // namespace

// The handlers capture this, so the object must stay in place while the server runs. No slash is
// added between basePath and a script name. The thread count must be positive, since a negative
// one would turn into a huge size.
HttpFront::HttpFront(ScoreService& service, ServiceMetrics& metrics, AccessLog& log,
                     const std::string& basePath, int threads)
    : service_(service), metrics_(metrics), log_(log), basePath_(basePath) {
    const auto workers = static_cast<std::size_t>(threads);
    // The server takes ownership of the pool and deletes it when listening ends.
    server_.new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
    server_.set_payload_max_length(kMaxBody);
    server_.set_tcp_nodelay(true);
    server_.set_keep_alive_max_count(100000);
    // An open connection occupies a worker thread even between requests, so this limit in seconds
    // decides how soon an idle client gives its thread back.
    server_.set_keep_alive_timeout(5);
    server_.set_read_timeout(5);
    server_.set_write_timeout(5);

    for (const Script& script : kScripts) {
        const Endpoint endpoint = script.endpoint;
        server_.Post(RegexEscape(basePath_ + script.name),
                     [this, endpoint](const httplib::Request& request, httplib::Response& response) {
                         const Reply reply = service_.Handle(endpoint, request.body);
                         response.status = reply.status;
                         response.set_content(reply.body, kTextPlain);
                     });
    }
    server_.Get("/healthz", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("ok", kTextPlain);
    });
    server_.Get("/metrics", [this](const httplib::Request&, httplib::Response& response) {
        response.set_content(metrics_.Render(), "text/plain; version=0.0.4; charset=utf-8");
    });

    server_.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        requestStart = std::chrono::steady_clock::now();
        requestStarted = true;
        // Unhandled lets the request go on to its route; Handled would end it here.
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Replies the library makes itself get a one-line reason too; the body limit answers
    // 400 like any other refused request.
    server_.set_error_handler(httplib::Server::HandlerWithResponse(
        [](const httplib::Request&, httplib::Response& response) {
        if (response.status == 413) {
            response.status = 400;
            response.set_content("Request body too large", kTextPlain);
        } else if (response.body.empty()) {
            // Reached when the body is still empty, so a reason written by the service is kept. A
            // 404 becomes "Not found", and a 403 would become "Refused".
            const char* reason = response.status == 404 ? "Not found"
                                 : response.status == 400 ? "Bad request"
                                 : response.status >= 500 ? "Internal error"
                                                          : "Refused";
            response.set_content(reason, kTextPlain);
        }
        return httplib::Server::HandlerResponse::Handled;
    }));
    server_.set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
            // The exception's own text is not passed on, so the client learns nothing beyond the
            // general reason.
            response.status = 500;
            response.set_content("Internal error", kTextPlain);
        });
    server_.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        std::uint64_t micros = 0;
        if (requestStarted) {
            micros = static_cast<std::uint64_t>(
                std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::steady_clock::now() - requestStart)
                    .count());
            requestStarted = false;
        }
        // The path is reduced to an Endpoint value, so made-up paths cannot add new entries to the
        // metrics. httplib keeps the query out of request.path, which keeps it out of the log line
        // too.
        metrics_.Record(EndpointOf(request.path), response.status, micros);
        log_.Write(request.method, request.path, response.status, response.body.size(), micros);
    });
}

Endpoint HttpFront::EndpointOf(const std::string& path) const {
    if (path == "/healthz") return Endpoint::healthz;
    if (path == "/metrics") return Endpoint::metrics;
    // The path must be longer than the base, so the base path alone counts as other. With the base
    // "/a/", "/a/GetMissions.php" leaves "GetMissions.php" and gives missions. The method is not
    // considered, so a GET of a script is counted under that script although only POST is routed.
    if (path.size() > basePath_.size() && path.compare(0, basePath_.size(), basePath_) == 0) {
        const std::string_view script = std::string_view(path).substr(basePath_.size());
        for (const Script& entry : kScripts) {
            if (script == entry.name) return entry.endpoint;
        }
    }
    return Endpoint::other;
}

// Returns the port really bound, which matters for port 0 where the system picks one, or -1 on
// failure.
int HttpFront::Bind(const std::string& host, int port) {
    if (port == 0) return server_.bind_to_any_port(host);
    return server_.bind_to_port(host, port) ? port : -1;
}

// Needs a successful Bind first, and blocks the calling thread until the server stops.
bool HttpFront::Serve() { return server_.listen_after_bind(); }

// Makes the blocked Serve call return, so it has to come from a different thread.
void HttpFront::Stop() { server_.stop(); }

}  // namespace score
