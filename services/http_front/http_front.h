#pragma once
// An event-driven HTTP/1.1 front for the services (Boost.Beast's parser on Asio).
//
// An open connection costs a socket, a small object and its read buffer: no thread. A few
// I/O threads read, parse and write; handlers that may block (database work) run on a
// bounded worker pool, while handlers that never block may answer on the I/O thread.
// Every request is bounded in size and time, and so are the connections:
//
// - the request head (request line and fields) must arrive within `headTimeout` of its first
//   byte, the body within `bodyTimeout` of the end of the head; a keep-alive connection may
//   wait `idleTimeout` for its next request; a reply must be taken within `writeTimeout`;
// - a request line over `maxRequestLine`, more than `maxHeaderCount` fields or a head over
//   `maxHeaderBytes` is refused with 431; a body over `maxBody` bytes (after de-chunking) or
//   over `maxWireBody` bytes as sent (chunk framing included) with 413;
// - the front never decodes a body: a Content-Encoding other than identity, or a transfer
//   coding other than chunked, is refused with 415;
// - two different Content-Length fields, or Content-Length together with Transfer-Encoding,
//   is refused with 400;
// - every refusal of the front closes the connection after its reply;
// - pipelined requests are answered one at a time, in order;
// - at most `maxConnections` connections are open, at most `maxConnectionsPerAddress` from
//   one address; a new connection beyond either limit closes the connection of that scope
//   that has been idle longest, or is refused with 503 when none is idle.
//
// Stop() stops accepting, closes the connections that are not in a request and lets those
// in a request finish; after `stopTimeout` the rest are closed.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace http_front {

struct Limits {
    std::size_t maxRequestLine = 4096;
    std::size_t maxHeaderCount = 64;
    std::size_t maxHeaderBytes = 16 * 1024;
    std::size_t maxBody = 16 * 1024;
    std::size_t maxWireBody = 64 * 1024;
    std::chrono::milliseconds headTimeout{10'000};
    std::chrono::milliseconds bodyTimeout{10'000};
    std::chrono::milliseconds idleTimeout{5'000};
    std::chrono::milliseconds writeTimeout{10'000};
    std::size_t maxConnections = 10'000;
    std::size_t maxConnectionsPerAddress = 1'024;
    std::chrono::milliseconds stopTimeout{5'000};
};

struct Options {
    Limits limits;
    int ioThreads = 1;  // threads that read, parse and write
    int workers = 4;    // threads of the pool that runs blocking handlers
};

// A request as the handlers see it. The views stay valid until the handler returns.
struct Request {
    std::string_view method;
    std::string_view target;       // as sent: path and query
    std::string_view path;         // the target without its query
    std::string_view contentType;  // empty when absent
    std::string_view body;         // de-chunked
    std::string_view peer;         // the client's address
};

struct Response {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
};

// The handlers of one method and path.
struct Route {
    // Runs on the I/O thread and must never block; nullopt hands the request to `blocking`.
    std::function<std::optional<Response>(const Request&)> quick;
    // Runs on the worker pool.
    std::function<Response(const Request&)> blocking;
};

// Counts for tests and metrics.
struct Stats {
    std::size_t open = 0;       // connections open now
    std::size_t idle = 0;       // of which waiting for a request
    std::uint64_t accepted = 0;
    std::uint64_t evicted = 0;  // idle connections closed to make room
    std::uint64_t refused = 0;  // connections refused at the limits
    std::uint64_t timedOut = 0; // connections closed at a deadline
};

class ServerImpl;

class Server {
public:
    // Called once per reply, before the reply is sent: replies the front makes itself
    // (refusals, 404, 405) come through here too. `micros` runs from the request's first byte.
    using Observer = std::function<void(const Request&, const Response&, std::uint64_t micros)>;

    explicit Server(Options options);
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;
    ~Server();

    // Before Bind(). A path without a route gets 404; a path routed for another method 405.
    void Handle(std::string method, std::string path, Route route);
    void SetObserver(Observer observer);

    // Binds the listening socket; returns the bound port (port 0 picks one), or -1.
    int Bind(const std::string& host, int port);
    // Serves until Stop(). Returns true when every request in flight was answered within
    // the stop timeout, false when some were cut off. A blocking handler may still be
    // running then: the server leaves its own parts to it, but the caller should exit
    // rather than destroy what the handlers use.
    bool Serve();
    // Safe from any thread, also before Serve() (which then returns at once).
    void Stop();

    Stats stats() const;

private:
    std::unique_ptr<ServerImpl> impl_;
};

}  // namespace http_front
