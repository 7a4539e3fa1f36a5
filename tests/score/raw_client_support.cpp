/*
 * Talks to a loopback server over a plain socket, so that tests control each byte, piece and pause
 * of a request. The constructor connects, Send and SendUntilAnswered write, and ReadStatus takes
 * one reply at a time, leaving surplus bytes in pending_ for the next call. ClosedWithin throws
 * away what it receives, so replies that matter must be read before it. Two free functions read a
 * process's memory use and raise the descriptor limit.
 */
#include "score/raw_client_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace score_test {

RawClient::RawClient(int port, const char* from) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) return;
    sockaddr_in source{};
    source.sin_family = AF_INET;
    inet_pton(AF_INET, from, &source.sin_addr);
    // The source port is left at 0, so the kernel picks one; only the address is fixed. A test can
    // thus appear as another loopback client, such as 127.0.0.2.
    if (bind(fd_, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0) {
        close(fd_);
        fd_ = -1;
        return;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<unsigned short>(port));
    if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd_);
        fd_ = -1;
        return;
    }
    const int one = 1;
    // Without this, small pieces could be held back and joined, and the server would not see them
    // at the pace of the test.
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

RawClient::RawClient(RawClient&& other) noexcept
    : fd_(other.fd_), pending_(std::move(other.pending_)), lastBody_(std::move(other.lastBody_)) {
    // The moved-from object must give up the descriptor, or its destructor would close the
    // connection under the new owner.
    other.fd_ = -1;
}

RawClient::~RawClient() {
    if (fd_ >= 0) close(fd_);
}

bool RawClient::Send(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error instead of a SIGPIPE that would end the test program.
        const ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

bool RawClient::Readable(int waitMs) const {
    pollfd entry{fd_, POLLIN, 0};
    return poll(&entry, 1, waitMs) > 0;
}

std::size_t RawClient::SendUntilAnswered(const std::string& head, const std::string& piece,
                                         std::size_t total, std::chrono::milliseconds pace) {
    if (!Send(head)) return 0;
    std::size_t sent = 0;
    // The limit is checked between pieces: with a total of 10 and pieces of 4, up to 12 bytes go
    // out. The head is not counted.
    while (sent < total && !Readable(static_cast<int>(pace.count()))) {
        if (!Send(piece)) break;
        sent += piece.size();
    }
    return sent;
}

int RawClient::ReadStatus(std::chrono::seconds within) {
    // One deadline covers head and body together, so a server that trickles bytes cannot stretch
    // the wait.
    const auto deadline = std::chrono::steady_clock::now() + within;
    const auto fill = [&]() -> int {  // 1 read, 0 closed, -1 timed out
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !Readable(static_cast<int>(left.count()))) return -1;
        char buffer[65536];
        const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0) return 0;
        pending_.append(buffer, static_cast<std::size_t>(n));
        return 1;
    };
    std::size_t end;
    while ((end = pending_.find("\r\n\r\n")) == std::string::npos) {
        const int got = fill();
        if (got <= 0) return got;
    }
    const std::string head = pending_.substr(0, end);
    int status = 0;
    // The shortest accepted head is "HTTP/1.1 200", 12 characters, with the status starting at
    // offset 9.
    if (head.rfind("HTTP/1.", 0) != 0 || head.size() < 12) return 0;
    status = std::atoi(head.c_str() + 9);
    std::size_t length = 0;
    const std::size_t field = head.find("Content-Length: ");
    if (field != std::string::npos) length = std::strtoul(head.c_str() + field + 16, nullptr, 10);
    // The 4 is the blank line after the head. If the body is cut short, the status is still
    // returned and lastBody_ holds what came.
    while (pending_.size() < end + 4 + length) {
        if (fill() <= 0) break;
    }
    lastBody_ = pending_.substr(end + 4, length);
    pending_.erase(0, std::min(pending_.size(), end + 4 + length));
    return status;
}

bool RawClient::ClosedWithin(std::chrono::seconds within) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Looks at least once, also when no time is left.
        if (!Readable(static_cast<int>(std::max<long>(0, left.count())))) return false;
        char buffer[65536];
        // Zero is an orderly close and a negative result a reset; both count as closed. Received
        // data only leads to another round.
        const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0) return true;
    }
}

long ResidentKib(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        // atol skips the blanks after the label and stops before the unit. A process that is gone
        // has no such line, which gives -1.
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return -1;
}

void RaiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace score_test
