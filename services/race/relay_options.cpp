/*
 * Turns the command line of zelvaro-race into RelaySettings. Parse walks the arguments once, looks
 * a name up in kValueOptions, takes the argument after it as the value and has it checked by
 * ParseNumber or SplitHostPort, or in place. The first fault ends the walk and comes back as a
 * one-line reason. Settings are written during the walk, so after a fault the options hold a mix
 * of old and new values and are not meant to be run with.
 */
#include "race/relay_options.h"

#include <charconv>
#include <cstring>

namespace race {

namespace {

// The whole text has to be one number: from_chars skips no leading spaces and takes no plus sign,
// and ptr != end refuses leftovers, so "50x" fails although 50 was read. An empty text fails
// through ec. On failure `out` keeps its old value.
template <class T>
bool ParseNumber(const char* text, T& out, T low, T high) {
    T value{};
    const char* end = text + std::strlen(text);
    const auto [ptr, ec] = std::from_chars(text, end, value);
    if (ec != std::errc() || ptr != end || value < low || value > high) return false;
    out = value;
    return true;
}

// The options that take a value; anything else is not an option of this program.
constexpr const char* kValueOptions[] = {
    "--listen", "--admin", "--region", "--max-peers", "--peers-per-address", "--max-rooms",
    "--hello-timeout-ms", "--idle-timeout-ms", "--peer-timeout-ms", "--rate-messages", "--rate-bytes",
};

bool KnownOption(const std::string& arg) {
    for (const char* option : kValueOptions) {
        if (arg == option) return true;
    }
    return false;
}

}  // namespace

bool SplitHostPort(const std::string& text, std::string& host, int& port) {
    // The last colon splits, so "::1:7350" gives host "::1" and port 7350. An empty host is
    // refused here, an empty port by ParseNumber.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    int value = 0;
    if (!ParseNumber(text.c_str() + colon + 1, value, 0, 65535)) return false;
    // Written only after the port has passed, so a refused text changes neither output.
    host = text.substr(0, colon);
    port = value;
    return true;
}

// The defaults are typed by hand and have to follow the initialisers of RelaySettings; 262144 is
// its 256 * 1024.
const char* RelayOptions::Usage() {
    return "usage: zelvaro-race [options]\n"
           "  --listen HOST:PORT       UDP address of the relay (default 127.0.0.1:7350; port 0: any)\n"
           "  --admin HOST:PORT        HTTP address of /healthz and /metrics (default: none; port 0: any)\n"
           "  --region NAME            name of this relay's region, in logs and replies (default local)\n"
           "  --max-peers N            connections held at once, at most 4095 (default 4000)\n"
           "  --peers-per-address N    connections from one address (default 256)\n"
           "  --max-rooms N            rooms held at once (default 20000)\n"
           "  --hello-timeout-ms N     a connection that does not say hello is dropped (default 5000)\n"
           "  --idle-timeout-ms N      a client that sends nothing is dropped (default 60000)\n"
           "  --peer-timeout-ms MIN:MAX  dead-link detection window (default 5000:15000)\n"
           "  --rate-messages N        messages per second per client, burst twice that (default 200)\n"
           "  --rate-bytes N           bytes per second per client, burst twice that (default 262144)\n"
           "  --help                   this text\n"
           "Prints \"listening on HOST:PORT\" (and \"admin on HOST:PORT\") on standard output once ready;\n"
           "logs go to standard error. SIGTERM or SIGINT stop it gracefully.\n";
}

std::optional<std::string> RelayOptions::Parse(int argc, char** argv, RelayOptions& options,
                                               bool& help) {
    RelaySettings& s = options.settings;
    help = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            help = true;
            return std::nullopt;
        }
        // Tested before the missing value, so an unknown name in last place is reported as
        // unknown.
        if (!KnownOption(arg)) return "unknown option " + arg;
        if (i + 1 >= argc) return "missing value after " + arg;
        // Taken whatever it looks like: "--region --help" names the region "--help".
        const char* value = argv[++i];
        bool ok = true;
        if (arg == "--listen") {
            ok = SplitHostPort(value, s.host, s.port);
        } else if (arg == "--admin") {
            ok = SplitHostPort(value, s.adminHost, s.adminPort);
        } else if (arg == "--region") {
            s.region = value;
            ok = !s.region.empty() && s.region.size() <= 32;
        } else if (arg == "--max-peers") {
            // T is spelled out because the int bounds and the size_t target would otherwise deduce
            // two different types.
            ok = ParseNumber<std::size_t>(value, s.maxPeers, 1, 4095);
        } else if (arg == "--peers-per-address") {
            ok = ParseNumber<std::size_t>(value, s.peersPerAddress, 1, 4095);
        } else if (arg == "--max-rooms") {
            ok = ParseNumber<std::size_t>(value, s.maxRooms, 1, 1000000);
        } else if (arg == "--hello-timeout-ms") {
            ok = ParseNumber(value, s.helloTimeoutMs, 10, 600000);
        } else if (arg == "--idle-timeout-ms") {
            ok = ParseNumber(value, s.idleTimeoutMs, 10, 3600000);
        } else if (arg == "--peer-timeout-ms") {
            const std::string text = value;
            const std::size_t colon = text.find(':');
            // "5000:15000" sets 5000 and 15000, and equal ends pass. "1000:2000:3000" fails,
            // because the second part is then "2000:3000", which is not one number.
            ok = colon != std::string::npos &&
                 ParseNumber(text.substr(0, colon).c_str(), s.peerTimeoutMinMs, 10, 600000) &&
                 ParseNumber(text.substr(colon + 1).c_str(), s.peerTimeoutMaxMs, 10, 600000) &&
                 s.peerTimeoutMinMs <= s.peerTimeoutMaxMs;
        } else if (arg == "--rate-messages") {
            ok = ParseNumber(value, s.messagesPerSecond, 1.0, 1e6);
        } else if (arg == "--rate-bytes") {
            ok = ParseNumber(value, s.bytesPerSecond, 1024.0, 1e9);
        } else {
            return "unknown option " + arg;
        }
        if (!ok) return "bad value for " + arg + ": " + value;
    }
    return std::nullopt;
}

}  // namespace race
