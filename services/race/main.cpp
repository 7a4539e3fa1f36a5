// zelvaro-race: the room-based relay of the two-player race (ENet over UDP).
#include "race/relay.h"
#include "race/relay_options.h"

#include <enet/enet.h>
#include <signal.h>

#include <csignal>
#include <cstdio>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void OnStopSignal(int) { stopRequested = 1; }

}  // namespace

int main(int argc, char** argv) {
    race::RelayOptions options;
    bool help = false;
    if (const auto fault = race::RelayOptions::Parse(argc, argv, options, help)) {
        std::fprintf(stderr, "zelvaro-race: %s\n%s", fault->c_str(), race::RelayOptions::Usage());
        return 2;
    }
    if (help) {
        std::fputs(race::RelayOptions::Usage(), stdout);
        return 0;
    }
    if (enet_initialize() != 0) {
        std::fprintf(stderr, "zelvaro-race: cannot start ENet\n");
        return 1;
    }
    // No SA_RESTART: the signal also wakes the loop's poll.
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);

    int code = 0;
    {
        race::Relay relay(options.settings);
        std::string error;
        if (!relay.Start(error)) {
            std::fprintf(stderr, "zelvaro-race: %s\n", error.c_str());
            code = 1;
        } else {
            std::printf("listening on %s:%d\n", options.settings.host.c_str(), relay.port());
            if (relay.adminPort() >= 0) {
                std::printf("admin on %s:%d\n", options.settings.adminHost.c_str(), relay.adminPort());
            }
            std::fflush(stdout);
            relay.Run(stopRequested);
        }
    }
    enet_deinitialize();
    return code;
}
