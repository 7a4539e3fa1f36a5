#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace race {

// Everything an operator can set on zelvaro-race, with the defaults it runs with.
struct RelaySettings {
    std::string host = "127.0.0.1";
    int port = 7350;
    std::string adminHost = "127.0.0.1";
    int adminPort = -1;  // -1: no health and metrics endpoint; 0: any free port
    std::string region = "local";
    std::size_t maxPeers = 4000;          // ENet holds at most 4,095 per host
    std::size_t peersPerAddress = 256;    // carrier NATs put many phones behind one address
    std::size_t maxRooms = 20000;
    int helloTimeoutMs = 5000;            // connected without saying who it is
    int idleTimeoutMs = 60000;            // nothing at all received (clients ping every second)
    int peerTimeoutMinMs = 5000;          // ENet's dead-link detection
    int peerTimeoutMaxMs = 15000;
    double messagesPerSecond = 200;       // per client, with twice that as burst
    double bytesPerSecond = 256 * 1024;
    int stopGraceMs = 1000;               // how long a stop waits for goodbyes to go out
};

struct RelayOptions {
    RelaySettings settings;

    // Parses argv; returns the reason on a bad command line. `help` is set by --help.
    static std::optional<std::string> Parse(int argc, char** argv, RelayOptions& options,
                                            bool& help);
    static const char* Usage();
};

// "HOST:PORT" into its parts; false when it is not one.
bool SplitHostPort(const std::string& text, std::string& host, int& port);

}  // namespace race
