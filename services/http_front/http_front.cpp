/*
 * Serves HTTP/1.x on Boost.Asio with one or more single-threaded event loops and a worker pool for
 * blocking handlers. The first loop accepts sockets and deals them out in turn; a connection then
 * stays on its loop, where it reads into a parser, looks up the route, gets its answer from the
 * quick handler or through the pool, and writes it. Connection counts under one mutex and an idle
 * list per loop let the acceptor evict an idle connection at a limit. Handle, SetObserver and Bind
 * come before Serve, which blocks until a stop has ended the connections.
 */
#include "http_front/http_front.h"

#include "http_front/request_parser.h"
#include "http_front/worker_pool.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/status.hpp>

#include <array>
#include <atomic>
#include <list>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

namespace http_front {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using Address = std::array<unsigned char, 16>;

namespace {

// What a connection may still read after a refusal, so that the client sees the reply
// instead of a reset caused by unread bytes.
constexpr std::size_t kLingerBytes = 1 << 20;
// Bounds the wait together with kLingerBytes: the deadline is set once, so a client that keeps
// sending is cut after one second or past 1 MiB, whichever comes first.
constexpr std::chrono::milliseconds kLingerTime{1000};
constexpr std::size_t kReadChunk = 4096;

std::uint64_t MicrosSince(Clock::time_point start) {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count());
}

// IPv4 is mapped into IPv6 form (ten zero bytes, two 0xff, then the four octets), so both families
// share one key type and an IPv4 client counts the same when it arrives through a dual-stack
// socket.
Address AddressOf(const asio::ip::address& address) {
    const asio::ip::address_v6 v6 =
        address.is_v4() ? asio::ip::make_address_v6(asio::ip::v4_mapped, address.to_v4())
                        : address.to_v6();
    return v6.to_bytes();
}

}  // namespace

class Connection;

// One I/O thread: its event loop and its connections.
struct IoThread {
    // The hint of 1 tells Asio that a single thread runs this context. Handlers of one connection
    // therefore never overlap and need no strand.
    asio::io_context context{1};
    asio::executor_work_guard<asio::io_context::executor_type> work{context.get_executor()};
    std::thread thread;
    std::unordered_set<Connection*> all;  // touched on this thread only
    std::mutex idleMutex;                 // the idle list is also read by the acceptor
    std::list<Connection*> idle;          // longest idle first
};

// State shared by the loops. Accepting runs on the first loop, while Find and Observe are called
// from whichever loop handles a request, so routes_ and observer_, which have no lock, must stay
// unchanged once serving starts. registryMutex_ guards open_ and perAddress_.
class ServerImpl {
public:
    explicit ServerImpl(Options options);

    // No route and an empty allow means the path is unknown (404); no route with a filled allow,
    // such as "GET, POST", means only the method is wrong (405).
    struct Found {
        const Route* route = nullptr;
        std::string allow;  // the methods of the path when the method has no route
    };
    Found Find(std::string_view method, std::string_view path) const;

    // Runs on the I/O thread that answers, so with several loops the observer can be called
    // concurrently.
    void Observe(const Request& request, const Response& response, std::uint64_t micros) {
        if (observer_) observer_(request, response, micros);
    }
    bool stopping() const { return stopping_.load(std::memory_order_relaxed); }

    // A connection closed: forget it, and end the stop once the last one is gone.
    void Forget(const Address& address);

    void Accept();
    void OnAccepted(IoThread& home, tcp::socket socket);
    // Takes the connection idle longest (of `address` when given) out of its idle list.
    std::shared_ptr<Connection> TakeOldestIdle(const Address* address);
    void BeginStop();
    void Finish();

    const Options options_;
    // Path, then method; looked up without making strings.
    std::map<std::string, std::map<std::string, Route, std::less<>>, std::less<>> routes_;
    Server::Observer observer_;
    // Declared before the acceptor, the pool and the timers, so those are destroyed while the
    // contexts they use still exist.
    std::vector<std::unique_ptr<IoThread>> threads_;
    std::optional<tcp::acceptor> acceptor_;
    std::size_t nextThread_ = 0;
    WorkerPool pool_;

    std::mutex registryMutex_;
    std::size_t open_ = 0;
    std::map<Address, std::size_t> perAddress_;

    std::atomic<bool> stopping_{false};
    std::atomic<bool> finished_{false};
    std::atomic<bool> forced_{false};
    bool abandoned_ = false;  // a worker outlived the stop: keep everything it may touch
    std::optional<asio::steady_timer> stopTimer_;
    std::optional<asio::steady_timer> acceptPause_;

    std::atomic<std::uint64_t> accepted_{0}, evicted_{0}, refused_{0}, timedOut_{0};
};

// One client connection; lives on one I/O thread. Kept alive by its pending operation.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    // A request goes through idle, head, body (even without a body), busy and writing, then back
    // to idle, or straight to head when the next one is already buffered. A refusal jumps from
    // head or body to writing; a last reply leads to lingering and closed. The state picks the
    // deadline in Read and tells late handlers that the connection is gone.
    enum class State { idle, head, body, busy, writing, lingering, closed };

    Connection(ServerImpl& server, IoThread& home, tcp::socket socket, Address address,
               std::string peer)
        : server_(server),
          home_(home),
          limits_(server.options_.limits),
          stream_(std::move(socket)),
          buffer_(limits_.maxHeaderBytes + kReadChunk),
          address_(address),
          peer_(std::move(peer)) {}

    const Address& address() const { return address_; }
    Clock::time_point idleSince() const { return idleSince_; }
    IoThread& home() { return home_; }

    void Start() {
        // Registered before the stop check, because OnAccepted has already counted this connection
        // and Close has to take it out of both places.
        home_.all.insert(this);
        if (server_.stopping()) return Close();
        beast::error_code ignored;
        stream_.socket().set_option(tcp::no_delay(true), ignored);
        parser_.emplace(limits_);
        GoIdle();
        Read();
    }

    // The server stops: drop what is not in a request; the rest ends after its reply.
    void OnStop() {
        if (state_ == State::idle || state_ == State::head || state_ == State::body) Close();
    }

    // The body runs once per connection; a second pass would lower open_ twice. Closing the stream
    // only cancels the pending operation: its handler still runs later, keeps the object alive
    // until then, and returns on seeing closed.
    void Close() {
        if (state_ == State::closed) return;
        LeaveIdle();
        state_ = State::closed;
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.close();  // the socket and the deadline timer
        home_.all.erase(this);
        server_.Forget(address_);
    }

    // Set by the acceptor, under the idle lock, when it takes this connection out.
    bool inIdleList = false;
    std::list<Connection*>::iterator idleEntry;

private:
    void GoIdle() {
        state_ = State::idle;
        idleSince_ = Clock::now();
        std::lock_guard<std::mutex> lock(home_.idleMutex);
        idleEntry = home_.idle.insert(home_.idle.end(), this);
        inIdleList = true;
    }

    void LeaveIdle() {
        std::lock_guard<std::mutex> lock(home_.idleMutex);
        if (inIdleList) {
            home_.idle.erase(idleEntry);
            inIdleList = false;
        }
    }

    // Starts the head clock when bytes arrive, not at the connect, so the wait between requests is
    // charged to idleTimeout.
    void StartRequest() {
        state_ = State::head;
        requestStart_ = Clock::now();
        wireBody_ = 0;
    }

    // Deadlines count from the start of a phase, not from the last byte: with a headTimeout of 10
    // s, a client sending one byte per second is still cut off 10 s after its first byte.
    void Read() {
        Clock::time_point deadline;
        switch (state_) {
            case State::idle: deadline = idleSince_ + limits_.idleTimeout; break;
            case State::head: deadline = requestStart_ + limits_.headTimeout; break;
            default: deadline = bodyStart_ + limits_.bodyTimeout; break;
        }
        const std::size_t room = buffer_.max_size() - buffer_.size();
        if (room == 0) {
            // A head or a chunk header larger than the buffer.
            if (state_ == State::head) return Refuse({431, "Request header fields too large"});
            return Refuse({413, "Request body too large"});
        }
        stream_.expires_at(deadline);
        stream_.async_read_some(buffer_.prepare(std::min(room, kReadChunk)),
                                [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                    self->OnRead(ec, n);
                                });
    }

    void OnRead(beast::error_code ec, std::size_t n) {
        if (state_ == State::closed) return;
        if (ec) {
            if (ec == beast::error::timeout) {
                server_.timedOut_.fetch_add(1, std::memory_order_relaxed);
            }
            return Close();
        }
        buffer_.commit(n);
        if (state_ == State::idle) {
            LeaveIdle();
            StartRequest();
        }
        Parse();
    }

    void Parse() {
        // Feeds the parser until the message is complete or it asks for more. Bytes behind a
        // finished message stay in buffer_ for OnWritten, which is how pipelined requests are
        // kept.
        while (buffer_.size() > 0 && !parser_->is_done()) {
            beast::error_code ec;
            const std::size_t used = parser_->put(buffer_.data(), ec);
            buffer_.consume(used);
            // Counts bytes as sent, chunk framing included, which the decoded body size would
            // miss. The step that completes the head still runs in state head and is not counted.
            if (state_ == State::body) wireBody_ += used;
            if (ec == beast::http::error::need_more) break;
            if (ec) return Refuse(parser_->RefusalFor(ec));
            if (state_ == State::head && parser_->is_header_done()) {
                state_ = State::body;
                bodyStart_ = Clock::now();
                // Only when no body bytes are here yet: a client that has already started sending
                // does not need the go-ahead. Reading resumes once the interim reply is written.
                if (parser_->expectsContinue() && !parser_->is_done() && buffer_.size() == 0) {
                    return SendContinue();
                }
            }
            if (wireBody_ > limits_.maxWireBody) return Refuse({413, "Request body too large"});
        }
        if (parser_->is_done()) return Dispatch();
        Read();
    }

    // The head is accepted: let a client that waits for it send the body.
    void SendContinue() {
        static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
        stream_.expires_at(bodyStart_ + limits_.bodyTimeout);
        asio::async_write(stream_, asio::buffer(kContinue.data(), kContinue.size()),
                          [self = shared_from_this()](beast::error_code ec, std::size_t) {
                              if (self->state_ == State::closed) return;
                              if (ec) return self->Close();
                              self->Read();
                          });
    }

    void Dispatch() {
        state_ = State::busy;
        stream_.expires_never();
        request_.method = parser_->method();
        request_.target = parser_->target();
        // Without a query find returns npos, and substr then keeps the whole target: "/a?x=1"
        // gives "/a", and "/a" stays "/a".
        request_.path = request_.target.substr(0, request_.target.find('?'));
        request_.contentType = parser_->contentType();
        request_.body = parser_->body();
        request_.peer = peer_;

        const ServerImpl::Found found = server_.Find(request_.method, request_.path);
        if (!found.route) {
            if (!found.allow.empty()) {
                allow_ = found.allow;
                return Respond({405, "Method not allowed"});
            }
            return Respond({404, "Not found"});
        }
        const Route* route = found.route;
        // The quick handler runs on the I/O thread and holds up the other connections of this loop
        // while it works. An empty optional hands the request on to the blocking handler.
        if (route->quick) {
            std::optional<Response> answer;
            try {
                answer = route->quick(request_);
            } catch (...) {
                answer = Response{500, "Internal error"};
            }
            if (answer) return Respond(std::move(*answer));
        }
        if (!route->blocking) return Respond({500, "Internal error"});
        // No read is pending while busy, so the I/O thread leaves request_ alone while the worker
        // uses it. self keeps the connection alive, and route points into routes_, whose entries
        // stay in place.
        server_.pool_.Submit([self = shared_from_this(), route] {
            Response answer;
            try {
                answer = route->blocking(self->request_);
            } catch (...) {
                answer = Response{500, "Internal error"};
            }
            // state_, the stream and its timer belong to the home loop, so the reply goes back
            // there; if the connection closed meanwhile, Respond drops it.
            asio::post(self->home_.context, [self, answer = std::move(answer)]() mutable {
                self->Respond(std::move(answer));
            });
        });
    }

    void Refuse(Refusal refusal) {
        if (parser_->is_header_done() || !parser_->method().empty()) {
            request_.method = parser_->method();
            request_.target = parser_->target();
            request_.path = request_.target.substr(0, request_.target.find('?'));
        }
        request_.peer = peer_;
        Respond({refusal.status, refusal.reason}, true);
    }

    void Respond(Response response, bool close = false) {
        if (state_ == State::closed) return;
        // Decided before the headers are built, as it selects the Connection header. An unfinished
        // request rules out reuse, since the rest of its bytes would be read as the next request.
        keepAlive_ = !close && parser_->is_done() && parser_->keep_alive() && !server_.stopping();
        server_.Observe(request_, response, MicrosSince(requestStart_));

        const auto status = static_cast<beast::http::status>(response.status);
        const beast::string_view reason = beast::http::obsolete_reason(status);
        wire_.clear();
        wire_.reserve(128 + response.body.size());
        wire_ += "HTTP/1.1 ";
        wire_ += std::to_string(response.status);
        wire_ += ' ';
        wire_.append(reason.data(), reason.size());
        wire_ += "\r\nContent-Type: ";
        wire_ += response.contentType;
        wire_ += "\r\nContent-Length: ";
        wire_ += std::to_string(response.body.size());
        if (!allow_.empty()) {
            wire_ += "\r\nAllow: ";
            wire_ += allow_;
            allow_.clear();
        }
        if (!keepAlive_) {
            wire_ += "\r\nConnection: close";
        } else if (parser_->version() < 11) {
            // HTTP/1.0 closes by default, so a kept connection has to be announced; 1.1 stays open
            // without a header.
            wire_ += "\r\nConnection: keep-alive";
        }
        wire_ += "\r\n\r\n";
        wire_ += response.body;

        state_ = State::writing;
        stream_.expires_after(limits_.writeTimeout);
        // wire_ is a member because async_write only refers to its bytes, which must stay
        // unchanged until OnWritten.
        asio::async_write(stream_, asio::buffer(wire_),
                          [self = shared_from_this()](beast::error_code ec, std::size_t) {
                              self->OnWritten(ec);
                          });
    }

    void OnWritten(beast::error_code ec) {
        if (state_ == State::closed) return;
        if (ec) return Close();
        // The stop is checked again because it may have begun after Respond chose to keep the
        // connection.
        if (!keepAlive_ || server_.stopping()) return Linger();
        parser_.emplace(limits_);
        request_ = {};
        // clear() would keep the capacity; swapping with an empty string gives a large reply's
        // memory back before the connection sits idle.
        if (wire_.capacity() > kReadChunk) std::string().swap(wire_);
        if (buffer_.size() > 0) {
            // The next request came in the same segment.
            StartRequest();
            return Parse();
        }
        if (buffer_.capacity() > kReadChunk) buffer_.shrink_to_fit();
        GoIdle();
        Read();
    }

    // Half-closes after a last reply and reads what the client still sends for a moment.
    void Linger() {
        state_ = State::lingering;
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        // After clear() one chunk fits again, as the buffer's limit is maxHeaderBytes plus
        // kReadChunk. LingerRead never commits, so each read reuses the same space.
        buffer_.clear();
        lingered_ = 0;
        stream_.expires_after(kLingerTime);
        LingerRead();
    }

    void LingerRead() {
        stream_.async_read_some(buffer_.prepare(kReadChunk),
                                [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                    if (self->state_ == State::closed) return;
                                    self->lingered_ += n;
                                    if (ec || self->lingered_ > kLingerBytes) return self->Close();
                                    self->LingerRead();
                                });
    }

    ServerImpl& server_;
    IoThread& home_;
    const Limits& limits_;
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<RequestParser> parser_;
    Request request_;
    std::string wire_;
    std::string allow_;
    const Address address_;
    const std::string peer_;
    State state_ = State::idle;
    bool keepAlive_ = false;
    Clock::time_point idleSince_;
    Clock::time_point requestStart_ = Clock::now();
    Clock::time_point bodyStart_;
    std::size_t wireBody_ = 0;
    std::size_t lingered_ = 0;
};

// ---------------------------------------------------------------------------------------

ServerImpl::ServerImpl(Options options)
    : options_(std::move(options)), pool_(options_.workers) {
    // At least one loop, even for 0 or less: threads_.front() is used for accepting, timers and
    // stopping.
    const int count = std::max(1, options_.ioThreads);
    for (int i = 0; i < count; ++i) threads_.push_back(std::make_unique<IoThread>());
}

// The result points at the stored Route, so entries must not be removed while requests run. The
// allowed methods come out in the map's sorted order.
ServerImpl::Found ServerImpl::Find(std::string_view method, std::string_view path) const {
    Found found;
    const auto byPath = routes_.find(path);
    if (byPath == routes_.end()) return found;
    const auto exact = byPath->second.find(method);
    if (exact != byPath->second.end()) {
        found.route = &exact->second;
        return found;
    }
    for (const auto& [name, route] : byPath->second) {
        if (!found.allow.empty()) found.allow += ", ";
        found.allow += name;
    }
    return found;
}

void ServerImpl::Accept() {
    // The socket is created on the chosen loop, while the handler runs on the first one, where the
    // acceptor lives. With three loops the order is 0, 1, 2, 0.
    IoThread& home = *threads_[nextThread_];
    nextThread_ = (nextThread_ + 1) % threads_.size();
    acceptor_->async_accept(home.context, [this, &home](beast::error_code ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted || stopping()) return;
        if (!ec) {
            OnAccepted(home, std::move(socket));
            return Accept();
        }
        // Out of descriptors, most likely: wait a moment rather than spin.
        acceptPause_.emplace(threads_.front()->context);
        acceptPause_->expires_after(std::chrono::milliseconds(50));
        acceptPause_->async_wait([this](beast::error_code waitError) {
            if (!waitError && !stopping() && acceptor_->is_open()) Accept();
        });
    });
}

void ServerImpl::OnAccepted(IoThread& home, tcp::socket socket) {
    beast::error_code ec;
    const tcp::endpoint remote = socket.remote_endpoint(ec);
    if (ec) return;
    const Address address = AddressOf(remote.address());
    accepted_.fetch_add(1, std::memory_order_relaxed);

    std::shared_ptr<Connection> victim;
    bool refuse = false;
    {
        std::lock_guard<std::mutex> lock(registryMutex_);
        // operator[] creates a zero entry for a new address; the refusing branch below removes it
        // again, so refused clients leave nothing in the map.
        const bool addressFull = perAddress_[address] >= options_.limits.maxConnectionsPerAddress;
        const bool totalFull = open_ >= options_.limits.maxConnections;
        if (addressFull || totalFull) {
            // A full address makes room among its own connections only.
            victim = TakeOldestIdle(addressFull ? &address : nullptr);
            refuse = !victim;
        }
        if (refuse) {
            if (perAddress_[address] == 0) perAddress_.erase(address);
        } else {
            // A victim stays counted until its Close reaches Forget: with maxConnections at 100,
            // the newcomer makes open_ 101 for that moment.
            ++open_;
            ++perAddress_[address];
        }
    }
    if (victim) {
        evicted_.fetch_add(1, std::memory_order_relaxed);
        asio::post(victim->home().context, [victim] { victim->Close(); });
    }
    if (refuse) {
        // The body text is 20 characters long (3+1+4+1+11), so Content-Length has to change with
        // it.
        refused_.fetch_add(1, std::memory_order_relaxed);
        // Best effort and without waiting: the socket's send buffer is empty.
        static constexpr std::string_view kBusy =
            "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain; charset=utf-8\r\n"
            "Content-Length: 20\r\nConnection: close\r\n\r\nToo many connections";
        socket.non_blocking(true, ec);
        socket.write_some(asio::buffer(kBusy.data(), kBusy.size()), ec);
        socket.shutdown(tcp::socket::shutdown_both, ec);
        socket.close(ec);
        return;
    }
    const std::string peer = remote.address().to_string(ec);
    // Start is posted instead of called in the constructor: shared_from_this works only once a
    // shared_ptr owns the object, and Start must run on the home loop.
    auto connection = std::make_shared<Connection>(*this, home, std::move(socket), address, peer);
    asio::post(home.context, [connection] { connection->Start(); });
}

std::shared_ptr<Connection> ServerImpl::TakeOldestIdle(const Address* address) {
    Connection* best = nullptr;
    IoThread* bestHome = nullptr;
    for (const auto& thread : threads_) {
        std::lock_guard<std::mutex> lock(thread->idleMutex);
        for (Connection* candidate : thread->idle) {
            if (address && candidate->address() != *address) continue;
            // Lists are in idle order: the first match is this thread's oldest.
            if (!best || candidate->idleSince() < best->idleSince()) {
                best = candidate;
                bestHome = thread.get();
            }
            break;
        }
    }
    if (!best) return nullptr;
    std::lock_guard<std::mutex> lock(bestHome->idleMutex);
    if (!best->inIdleList) return nullptr;  // it woke up meanwhile
    bestHome->idle.erase(best->idleEntry);
    best->inIdleList = false;
    return best->weak_from_this().lock();
}

void ServerImpl::Forget(const Address& address) {
    bool last = false;
    {
        std::lock_guard<std::mutex> lock(registryMutex_);
        --open_;
        const auto found = perAddress_.find(address);
        if (found != perAddress_.end() && --found->second == 0) perAddress_.erase(found);
        last = open_ == 0;
    }
    // Before a stop, zero open connections is just a quiet moment; only during a stop does it end
    // the loops.
    if (last && stopping()) Finish();
}

void ServerImpl::BeginStop() {
    // On the first I/O thread.
    beast::error_code ignored;
    if (acceptor_) acceptor_->close(ignored);
    for (const auto& thread : threads_) {
        // The set belongs to its loop, so each loop closes its own connections. The copy is needed
        // because Close erases from the set, which would break the iteration.
        asio::post(thread->context, [home = thread.get()] {
            const std::vector<Connection*> all(home->all.begin(), home->all.end());
            for (Connection* connection : all) connection->OnStop();
        });
    }
    stopTimer_.emplace(threads_.front()->context);
    stopTimer_->expires_after(options_.limits.stopTimeout);
    stopTimer_->async_wait([this](beast::error_code ec) {
        if (ec) return;
        forced_ = true;
        for (const auto& thread : threads_) {
            asio::post(thread->context, [home = thread.get()] {
                const std::vector<Connection*> all(home->all.begin(), home->all.end());
                for (Connection* connection : all) connection->Close();
            });
        }
        // Connections closed by the posts above end the stop; none open ends it now.
        std::lock_guard<std::mutex> lock(registryMutex_);
        if (open_ == 0) asio::post(threads_.front()->context, [this] { Finish(); });
    });
    std::lock_guard<std::mutex> lock(registryMutex_);
    // With nothing open, no Forget will come to end the stop, so it is ended here. A connection
    // whose Start is still queued is already in open_ and holds this back.
    if (open_ == 0) asio::post(threads_.front()->context, [this] { Finish(); });
}

void ServerImpl::Finish() {
    // Both the last Forget and the posted checks may get here; the first one wins.
    if (finished_.exchange(true)) return;
    for (const auto& thread : threads_) {
        // stop() makes run() return even with handlers still queued, such as replies posted after
        // a forced stop; those are not run.
        thread->work.reset();
        thread->context.stop();
    }
}

// ---------------------------------------------------------------------------------------

Server::Server(Options options) : impl_(std::make_unique<ServerImpl>(std::move(options))) {}

Server::~Server() {
    for (const auto& thread : impl_->threads_) {
        if (thread->thread.joinable()) thread->thread.join();
    }
    if (impl_->abandoned_) {
        // A handler cut off by the stop still runs and will post its reply into our
        // contexts: leave them to it rather than free them under it.
        static_cast<void>(impl_.release());
        return;
    }
    // Given no practical deadline, so that workers are done before the contexts they post to are
    // freed.
    impl_->pool_.Stop(Clock::time_point::max());
}

// Call before Serve, since the I/O threads read routes_ without a lock. When the same method and
// path are given twice, the later route replaces the earlier one.
void Server::Handle(std::string method, std::string path, Route route) {
    impl_->routes_[std::move(path)][std::move(method)] = std::move(route);
}

void Server::SetObserver(Observer observer) { impl_->observer_ = std::move(observer); }

// Returns the bound port, or -1 on failure. The host must be a numeric address, since make_address
// does no name lookup. With port 0 the system picks a port and local_endpoint reports it. The
// acceptor is stored only after every step has succeeded, so after a failed first Bind Serve finds
// none.
int Server::Bind(const std::string& host, int port) {
    beast::error_code ec;
    const asio::ip::address address = asio::ip::make_address(host, ec);
    if (ec) return -1;
    tcp::acceptor acceptor(impl_->threads_.front()->context);
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    acceptor.open(endpoint.protocol(), ec);
    if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) return -1;
    const int bound = acceptor.local_endpoint(ec).port();
    if (ec) return -1;
    impl_->acceptor_.emplace(std::move(acceptor));
    return bound;
}

// Blocks the caller, whose thread becomes the first I/O thread; that is why threads_[0] gets no
// std::thread of its own. Returns true only if the workers drained and the stop was not forced;
// without an acceptor it returns false at once.
bool Server::Serve() {
    ServerImpl& impl = *impl_;
    if (!impl.acceptor_) return false;
    if (!impl.stopping()) {
        asio::post(impl.threads_.front()->context, [&impl] {
            if (!impl.stopping()) impl.Accept();
        });
        for (std::size_t i = 1; i < impl.threads_.size(); ++i) {
            IoThread& thread = *impl.threads_[i];
            thread.thread = std::thread([&thread] { thread.context.run(); });
        }
        impl.threads_.front()->context.run();
        for (std::size_t i = 1; i < impl.threads_.size(); ++i) {
            if (impl.threads_[i]->thread.joinable()) impl.threads_[i]->thread.join();
        }
    }
    // Requests handed to the pool before the end still run; their replies are dropped
    // when the stop was forced.
    const bool drained = impl.pool_.Stop(Clock::now() + std::chrono::milliseconds(100));
    impl.abandoned_ = !drained;
    return drained && !impl.forced_;
}

// Can be called from another thread while Serve blocks: it only sets the flag and posts the work.
// Later calls do nothing. A stop made before Serve lets Serve skip the loops.
void Server::Stop() {
    ServerImpl& impl = *impl_;
    if (impl.stopping_.exchange(true)) return;
    asio::post(impl.threads_.front()->context, [&impl] { impl.BeginStop(); });
}

// The figures are read one after another under different locks, so they may not match: a
// connection can turn idle or close between two counts.
Stats Server::stats() const {
    Stats stats;
    {
        std::lock_guard<std::mutex> lock(impl_->registryMutex_);
        stats.open = impl_->open_;
    }
    for (const auto& thread : impl_->threads_) {
        std::lock_guard<std::mutex> lock(thread->idleMutex);
        stats.idle += thread->idle.size();
    }
    stats.accepted = impl_->accepted_.load();
    stats.evicted = impl_->evicted_.load();
    stats.refused = impl_->refused_.load();
    stats.timedOut = impl_->timedOut_.load();
    return stats;
}

}  // namespace http_front
