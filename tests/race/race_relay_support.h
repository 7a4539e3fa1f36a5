#pragma once
// Helpers of the race relay tests: the real zelvaro-race on a free loopback port, a raw ENet
// peer that speaks (or breaks) the wire format by hand, and waiting with a deadline.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/child_process.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace race_test {

std::string RelayBinary();

// Polls `step` until `done` holds or the deadline passes; returns whether it held.
bool WaitUntil(const std::function<bool()>& done, const std::function<void()>& step,
               std::chrono::milliseconds deadline = std::chrono::seconds(10));

// A zelvaro-race process on free loopback ports (UDP and admin HTTP), stopped with SIGTERM.
class RelayProcess {
public:
    explicit RelayProcess(std::vector<std::string> args = {}, std::string region = "test");
    RelayProcess(const RelayProcess&) = delete;
    RelayProcess& operator=(const RelayProcess&) = delete;
    ~RelayProcess();

    bool started() const { return port_ > 0; }
    int port() const { return port_; }
    int adminPort() const { return adminPort_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    bool running() const;
    int Stop(int signal = 15);  // exit code, negative: killed by that signal
    std::string Log() const;
    // GET of the admin endpoint: status (0 when no answer) and body.
    std::pair<int, std::string> Get(const std::string& path) const;
    // The value of one metric line ("name" or "name{labels}") of /metrics, -1 when missing.
    double Metric(const std::string& name) const;

private:
    test_support::ChildProcess process_;
    int port_ = 0;
    int adminPort_ = 0;
    std::string logPath_;
};

// One ENet connection driven by hand.
class RawPeer {
public:
    struct Message {
        std::uint8_t channel;
        std::vector<std::uint8_t> bytes;
    };

    RawPeer();
    ~RawPeer();
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    // Connects and waits for the connection; false when it does not come.
    bool Connect(int port);
    // Sends on a channel: 0 reliable, 1 unreliable (fragments unreliable too).
    void Send(std::uint8_t channel, const std::vector<std::uint8_t>& bytes);
    // Services the host for up to `ms` milliseconds (0: what is there).
    void Pump(int ms = 0);
    // Pumps until a message of `type` arrived (kept in received); false at the deadline.
    bool WaitFor(std::uint8_t type, std::chrono::milliseconds deadline = std::chrono::seconds(5));
    const Message* Last(std::uint8_t type) const;
    std::size_t Count(std::uint8_t type) const;
    bool disconnected() const { return disconnected_; }
    // Goes silent without a goodbye, as a killed process does.
    void Vanish();
    // Sends a plain UDP datagram from this peer's socket (not ENet at all).
    void SendDatagram(int port, const std::vector<std::uint8_t>& bytes);

    // Hello, then the welcome. False when no welcome came.
    bool Hello(const std::string& version, const std::string& name);

    std::vector<Message> received;

private:
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    bool disconnected_ = false;
};

}  // namespace race_test
