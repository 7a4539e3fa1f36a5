/*
 * Carries the room client's traffic over one ENet host, first to several candidate regions at once
 * and then to the one that is kept. OpenLinks starts a connection per candidate, PumpLinks greets
 * and times them, and FinishProbes hands the measurements to the session. KeepLink turns one probe
 * into link_, after which PumpLinks passes its packets to Deliver and SendOnLink has somewhere to
 * send. While link_ is null, PumpLinks takes events for probe answers; CloseLinks drops host, link
 * and probes together.
 */
#include "platform/room_client_enet.h"

#include <enet/enet.h>

#include <charconv>

#include "engine/log.h"
#include "platform/room_client_wire.h"

namespace platform {

namespace {

constexpr std::uint32_t kProbeToken = 0x7072;  // the first ping of each probe

// The last colon splits host and port, so "relay:4000" gives "relay" and 4000. Text after the
// digits, as in "relay:40x", and a port outside 1 to 65535 are refused before the host name is
// looked up.
bool ParseAddress(const std::string& text, ENetAddress& address) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    int port = 0;
    const char* begin = text.data() + colon + 1;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(begin, end, port);
    if (ec != std::errc() || ptr != end || port <= 0 || port > 65535) return false;
    if (enet_address_set_host(&address, text.substr(0, colon).c_str()) != 0) return false;
    address.port = static_cast<enet_uint16>(port);
    return true;
}

void SendBytes(ENetPeer* peer, std::uint8_t channel, const std::vector<std::uint8_t>& bytes) {
    const enet_uint32 flags =
        channel == roomwire::kChannelReliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
    // ENet takes over the packet when the send succeeds; after a failed send it still belongs to
    // the caller and would leak.
    if (enet_peer_send(peer, channel, packet) != 0) enet_packet_destroy(packet);
}

}  // namespace

EnetRoomClient::EnetRoomClient(engine::KeyValueStore* store, Clock clock)
    : RoomClientSession(store, std::move(clock)) {
    // The static runs enet_initialize once for the process, and later clients reuse its result.
    static const bool initialised = enet_initialize() == 0;
    if (!initialised) engine::Log::Error("rooms", "ENet did not start");
}

// Called here because a base class destructor could no longer reach this override.
EnetRoomClient::~EnetRoomClient() { CloseLinks(); }

bool EnetRoomClient::OpenLinks(const std::vector<std::string>& candidates) {
    CloseLinks();
    host_ = enet_host_create(nullptr, candidates.size(), roomwire::kChannels, 0, 0);
    if (!host_) return false;
    host_->maximumPacketSize = roomwire::kMaxPacket;
    for (const std::string& address : candidates) {
        Probe probe;
        probe.result.address = address;
        ENetAddress to{};
        if (ParseAddress(address, to)) probe.peer = enet_host_connect(host_, &to, roomwire::kChannels, 0);
        if (!probe.peer) {
            engine::Log::Warn("rooms", "cannot reach region ", address);
            // A candidate that cannot be tried still gets an entry, already done, so that indexes
            // in probes_ match those of candidates and nothing waits for it.
            probe.done = true;
        }
        probes_.push_back(probe);
    }
    probeDeadline_ = NowMicros() + kConnectTimeoutMicros;
    return true;
}

void EnetRoomClient::KeepLink(std::size_t index) {
    link_ = probes_[index].peer;
    // A relay that vanished is noticed within ten seconds (the pings keep the link busy).
    enet_peer_timeout(link_, 0, 3000, 10000);
    for (std::size_t i = 0; i < probes_.size(); ++i) {
        // The immediate form notifies the other side and resets the peer without a disconnect
        // event to handle later.
        if (i != index && probes_[i].peer) enet_peer_disconnect_now(probes_[i].peer, 0);
    }
    probes_.clear();
}

void EnetRoomClient::CloseLinks() {
    if (!host_) return;
    if (link_) enet_peer_disconnect_now(link_, 0);
    for (Probe& p : probes_) {
        if (p.peer) enet_peer_disconnect_now(p.peer, 0);
    }
    enet_host_flush(host_);
    enet_host_destroy(host_);
    host_ = nullptr;
    link_ = nullptr;
    probes_.clear();
}

void EnetRoomClient::FinishProbes() {
    std::vector<RegionProbe> results;
    for (const Probe& p : probes_) results.push_back(p.result);
    ProbesDone(results);
}

void EnetRoomClient::PumpLinks() {
    if (!host_) return;
    ENetEvent event;
    // A timeout of 0 makes this a pure poll. host_ is tested again on each turn because
    // CloseLinks, should a handler reach it, destroys the host.
    while (host_ && enet_host_service(host_, &event, 0) > 0) {
        if (link_) {
            // Whatever does not come from the kept link is ignored, but a received packet belongs
            // to this code and has to be destroyed.
            if (event.peer != link_) {
                if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
                continue;
            }
            if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                Deliver(event.packet->data, event.packet->dataLength);
                enet_packet_destroy(event.packet);
            } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                // Cleared first, so that a CloseLinks during LinkLost does not disconnect a peer
                // that is already gone.
                link_ = nullptr;
                LinkLost();
            }
            continue;
        }
        // Still measuring the regions.
        Probe* probe = nullptr;
        for (Probe& p : probes_) {
            if (p.peer == event.peer) probe = &p;
        }
        if (!probe) {
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
            continue;
        }
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                // The reliable channel keeps the order, so the hello arrives before the ping. A
                // pong counts below only once the welcome has come.
                SendBytes(probe->peer, roomwire::kChannelReliable, HelloMessage());
                SendBytes(probe->peer, roomwire::kChannelReliable, PingMessage(kProbeToken));
                probe->pingSentAt = NowMicros();
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                const std::uint8_t* data = event.packet->data;
                const std::size_t size = event.packet->dataLength;
                std::uint32_t token = 0, waiting = 0, players = 0;
                if (size > 0 && data[0] == static_cast<std::uint8_t>(roomwire::ServerMsg::welcome)) {
                    probe->welcomed = true;
                } else if (size > 0 && data[0] == static_cast<std::uint8_t>(roomwire::ServerMsg::refused)) {
                    engine::Log::Warn("rooms", "region ", probe->result.address, " refused the connection");
                    probe->done = true;
                } else if (ReadPong(data, size, token, waiting, players) && token == kProbeToken && probe->welcomed) {
                    probe->result.reached = true;
                    // Adding 500 rounds to the nearest millisecond: 23600 microseconds become 24,
                    // 23400 become 23.
                    probe->result.roundTripMs = static_cast<int>((NowMicros() - probe->pingSentAt + 500) / 1000);
                    probe->result.waitingRooms = waiting;
                    probe->result.players = players;
                    probe->done = true;
                }
                enet_packet_destroy(event.packet);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT:
                probe->peer = nullptr;
                probe->done = true;
                break;
            case ENET_EVENT_TYPE_NONE: break;
        }
    }
    if (!host_ || link_ || probes_.empty()) return;
    bool allDone = true;
    for (const Probe& p : probes_) allDone = allDone && p.done;
    // A silent region holds up the choice no longer than the deadline; it is then reported without
    // a measurement.
    if (allDone || NowMicros() >= probeDeadline_) FinishProbes();
}

void EnetRoomClient::Poll() {
    RoomClientSession::Poll();
    // What this frame queued goes out now rather than a frame later.
    if (host_) enet_host_flush(host_);
}

void EnetRoomClient::SendOnLink(std::uint8_t channel, std::vector<std::uint8_t> bytes) {
    if (link_) SendBytes(link_, channel, bytes);
}

}  // namespace platform
