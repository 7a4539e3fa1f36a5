/*
 * Answers health and metrics requests inside the caller's poll loop without blocking it. The
 * caller collects sockets with AddPollFds, polls, then calls Step, which accepts, reads, answers
 * and closes in one pass. A connection first fills `in`, then empties `out`; an empty `out` marks
 * it as still reading.
 */
#include "race/admin_http.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace race {

namespace {

bool SetNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL, 0);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

std::string Reply(int status, const char* reason, const std::string& type, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Type: " + type +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
           body;
}

}  // namespace

AdminHttp::~AdminHttp() {
    for (Connection& c : connections_) Close(c);
    if (listen_ >= 0) close(listen_);
}

int AdminHttp::Listen(const std::string& host, int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    // Takes a numeric IPv4 address only; a host name fails here.
    if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) return -1;
    listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listen_ < 0) return -1;
    const int yes = 1;
    setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // The listener must not block, because Step accepts until there is nothing left to accept.
    if (bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listen_, 16) != 0 || !SetNonBlocking(listen_)) {
        close(listen_);
        listen_ = -1;
        return -1;
    }
    // Reads the address back, since port 0 lets the system choose the port.
    socklen_t length = sizeof address;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

void AdminHttp::AddPollFds(std::vector<pollfd>& fds) const {
    if (listen_ < 0) return;
    // At the limit the listener is left out, so waiting clients do not wake the poll for
    // connections Step would not accept.
    if (connections_.size() < kMaxConnections) fds.push_back({listen_, POLLIN, 0});
    for (const Connection& c : connections_) {
        fds.push_back({c.fd, static_cast<short>(c.out.empty() ? POLLIN : POLLOUT), 0});
    }
}

// Tries every socket without looking at the poll results, so it must also be called when nothing
// is ready, or deadlines would not be kept.
void AdminHttp::Step(Clock::time_point now) {
    if (listen_ < 0) return;
    while (connections_.size() < kMaxConnections) {
        const int fd = accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) break;
        connections_.push_back({fd, {}, {}, 0, now + kTimeLimit});
    }
    for (Connection& c : connections_) {
        // The deadline is set at accept and never extended: a client that sends a byte at a time
        // still gets two seconds in all.
        if (now > c.deadline) {
            Close(c);
            continue;
        }
        if (c.out.empty()) {
            char buffer[1024];
            for (;;) {
                const ssize_t got = recv(c.fd, buffer, sizeof buffer, 0);
                if (got > 0) {
                    c.in.append(buffer, static_cast<std::size_t>(got));
                    // Stops reading soon after the limit: at most 4096 bytes are held before a
                    // read of up to 1024, so `in` ends at 5120 at most.
                    if (c.in.size() > kMaxRequest) break;
                    continue;
                }
                if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                    // A client may close its sending side after a complete head and still get its
                    // answer.
                    if (c.in.find("\r\n\r\n") == std::string::npos) Close(c);
                }
                break;
            }
            if (c.fd < 0) continue;
            if (c.in.size() > kMaxRequest) {
                c.out = Reply(431, "Request Header Fields Too Large", "text/plain", "too large\n");
            } else if (c.in.find("\r\n\r\n") != std::string::npos) {
                Answer(c);
            }
        }
        while (c.fd >= 0 && c.sent < c.out.size()) {
            // MSG_NOSIGNAL makes a write to a closed connection return an error instead of raising
            // SIGPIPE, which would end the process by default.
            const ssize_t put = send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
            if (put > 0) {
                c.sent += static_cast<std::size_t>(put);
            } else {
                if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) Close(c);
                break;
            }
        }
        if (c.fd >= 0 && !c.out.empty() && c.sent == c.out.size()) Close(c);
    }
    // Close only sets fd to -1; erasing waits until here so that the loop above keeps valid
    // references.
    std::erase_if(connections_, [](const Connection& c) { return c.fd < 0; });
}

// Needs a complete head in `in`, so the first line end is there to be found.
void AdminHttp::Answer(Connection& c) {
    const std::size_t lineEnd = c.in.find("\r\n");
    const std::string line = c.in.substr(0, lineEnd);
    const std::size_t space = line.find(' ');
    const std::size_t space2 = line.find(' ', space + 1);
    const std::string method = line.substr(0, space);
    // For "GET /metrics HTTP/1.1" the spaces are at 3 and 12, so this takes 8 characters from 4.
    // Without a second space the count is huge and substr stops at the end of the line. A query
    // stays in the path, so "/metrics?x" gets 404.
    const std::string path = space == std::string::npos ? "" : line.substr(space + 1, space2 - space - 1);
    if (method != "GET" && method != "HEAD") {
        c.out = Reply(405, "Method Not Allowed", "text/plain", "only GET\n");
    } else if (path == "/healthz") {
        c.out = Reply(200, "OK", "text/plain", "ok\n");
    } else if (path == "/metrics") {
        c.out = Reply(200, "OK", "text/plain; version=0.0.4", metrics_());
    } else {
        c.out = Reply(404, "Not Found", "text/plain", "not found\n");
    }
}

void AdminHttp::Close(Connection& c) {
    if (c.fd >= 0) close(c.fd);
    c.fd = -1;
}

}  // namespace race
