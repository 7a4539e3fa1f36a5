// The transport's own limit for the race relay benchmark: a bare ENet host that pairs peers by
// the number in their first packet and forwards every later packet, unchanged and as reliable
// or unreliable as it came, to the other peer of the pair, in the same loop as the relay's (wait
// on the socket, service, flush). No rooms, no checks: what ENet alone costs.
#include <enet/enet.h>
#include <poll.h>
#include <signal.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace {

volatile sig_atomic_t stop = 0;
void OnSignal(int) { stop = 1; }

}  // namespace

int main(int argc, char** argv) {
    int port = 0;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--port") == 0) port = std::atoi(argv[i + 1]);
    }
    if (enet_initialize() != 0) return 1;
    signal(SIGINT, OnSignal);
    signal(SIGTERM, OnSignal);
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = static_cast<enet_uint16>(port);
    ENetHost* host = enet_host_create(&address, 4095, 2, 0, 0);
    if (!host) return 1;
    ENetAddress bound{};
    enet_socket_get_address(host->socket, &bound);
    std::printf("listening on 127.0.0.1:%d\n", bound.port);
    std::fflush(stdout);
    std::unordered_map<std::uint32_t, ENetPeer*> waiting;
    while (!stop) {
        pollfd fd{static_cast<int>(host->socket), POLLIN, 0};
        poll(&fd, 1, 5);
        ENetEvent event;
        int guard = 0;
        int got = enet_host_service(host, &event, 0);
        while (got > 0) {
            if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                auto* other = static_cast<ENetPeer*>(event.peer->data);
                if (other) {
                    // The same packet object goes on, without a copy. What came unreliable goes
                    // on as unreliable fragments, as the relay sends pictures: without the flag
                    // ENet would send a packet over the MTU as reliable fragments.
                    if (!(event.packet->flags & ENET_PACKET_FLAG_RELIABLE)) {
                        event.packet->flags |= ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT;
                    }
                    enet_peer_send(other, event.channelID, event.packet);
                    if (event.packet->referenceCount == 0) enet_packet_destroy(event.packet);
                } else if (event.channelID == 0 && event.packet->dataLength == 4) {
                    // Only the reliable pairing packet pairs: a picture that overtook it (they
                    // are unreliable) must not be read as a pair number.
                    std::uint32_t pair = 0;
                    std::memcpy(&pair, event.packet->data, 4);
                    const auto it = waiting.find(pair);
                    if (it == waiting.end()) {
                        waiting.emplace(pair, event.peer);
                    } else {
                        it->second->data = event.peer;
                        event.peer->data = it->second;
                        waiting.erase(it);
                    }
                    enet_packet_destroy(event.packet);
                } else {
                    enet_packet_destroy(event.packet);  // not paired yet
                }
            } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                if (auto* other = static_cast<ENetPeer*>(event.peer->data)) other->data = nullptr;
                std::erase_if(waiting, [&](const auto& entry) { return entry.second == event.peer; });
                event.peer->data = nullptr;
            }
            got = enet_host_check_events(host, &event);
            if (got == 0 && ++guard < 64) got = enet_host_service(host, &event, 0);
        }
        enet_host_flush(host);
    }
    enet_host_destroy(host);
    enet_deinitialize();
    return 0;
}
