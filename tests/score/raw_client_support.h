#pragma once
// A bare TCP client for the hostile-client tests: sends exactly the bytes given, reads
// replies and notices when the server closes.
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>

namespace score_test {

class RawClient {
public:
    // Connects to 127.0.0.1:port from the loopback address `from`; check connected().
    explicit RawClient(int port, const char* from = "127.0.0.1");
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;
    RawClient(RawClient&& other) noexcept;
    ~RawClient();

    bool connected() const { return fd_ >= 0; }
    // False once the peer is gone (reset, or closed for writing).
    bool Send(const std::string& bytes);
    // Sends `bytes` in pieces of `piece` bytes until a reply can be read or the server
    // closes, for at most `total` bytes; returns how many were sent.
    // `pace` waits between pieces (a slow client).
    std::size_t SendUntilAnswered(const std::string& head, const std::string& piece,
                                  std::size_t total,
                                  std::chrono::milliseconds pace = std::chrono::milliseconds(0));

    // The status of the next reply, reading its head and its Content-Length body; 0 when
    // the connection closed without a reply, -1 when nothing came before the deadline.
    int ReadStatus(std::chrono::seconds within = std::chrono::seconds(30));
    const std::string& lastBody() const { return lastBody_; }
    // True when the server closes the connection (after any reply) within the time.
    bool ClosedWithin(std::chrono::seconds within);
    // True when bytes or a close are waiting.
    bool Readable(int waitMs = 0) const;

private:
    int fd_ = -1;
    std::string pending_;  // read but not yet taken
    std::string lastBody_;
};

// Resident memory of a process in KiB.
long ResidentKib(pid_t pid);

// Raises this process's descriptor limit to its hard limit.
void RaiseDescriptorLimit();

}  // namespace score_test
