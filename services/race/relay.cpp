/*
 * Relays messages between players in rooms over ENet, on the thread that calls Run. Run polls the
 * socket, Serve turns ENet's events into OnConnect, OnReceive and OnDisconnect, and Sweep deals
 * with time. clients_ owns each Client, which ENet's peer points back to; rooms_ owns each Room,
 * and joinable_ holds plain pointers to those that can be joined, by game version. OnReceive
 * meters and checks a message before its handler runs: a malformed one costs the connection, one
 * that is merely late or out of place only the message. EnterRoom and LeaveRoom keep client,
 * members and joinable_ in step.
 */
#include "race/relay.h"

#include "platform/room_client_wire.h"

#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace race {

using roomwire::ClientMsg;
using roomwire::JoinFailure;
using roomwire::JoinOp;
using roomwire::Reader;
using roomwire::ServerMsg;
using roomwire::Writer;

namespace {

Reader ReaderOf(std::string_view body) {
    return Reader(reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
}

std::string AddressText(const ENetAddress& address) {
    char ip[64] = "?";
    enet_address_get_host_ip(&address, ip, sizeof ip);
    return std::string(ip) + ":" + std::to_string(address.port);
}

// Create, join and random join share this reply, so the operation is sent along with the cause.
std::vector<std::uint8_t> JoinFailed(JoinOp op, JoinFailure why) {
    return Writer(ServerMsg::joinFailed).U8(static_cast<std::uint8_t>(op)).U8(static_cast<std::uint8_t>(why)).Take();
}

}  // namespace

Relay::Relay(RelaySettings settings) : settings_(std::move(settings)) {}

Relay::~Relay() {
    if (host_) enet_host_destroy(host_);
}

// A failure at the admin port returns false with host_ still open; the destructor closes it.
bool Relay::Start(std::string& error) {
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, settings_.host.c_str()) != 0) {
        error = "not an IPv4 address: " + settings_.host;
        return false;
    }
    address.port = static_cast<enet_uint16>(settings_.port);
    // The two zeros leave ENet's bandwidth unlimited in both directions; TakeRate meters what
    // clients send.
    host_ = enet_host_create(&address, settings_.maxPeers, roomwire::kChannels, 0, 0);
    if (!host_) {
        error = "cannot listen on " + settings_.host + ":" + std::to_string(settings_.port);
        return false;
    }
    // ENet itself refuses larger packets and caps what one peer may leave waiting.
    host_->maximumPacketSize = roomwire::kMaxPacket;
    host_->maximumWaitingData = 256 * 1024;
    host_->duplicatePeers = settings_.peersPerAddress;
    // Asks the socket for its port, because a configured port of 0 lets the system pick one.
    ENetAddress bound{};
    enet_socket_get_address(host_->socket, &bound);
    port_ = bound.port;
    if (settings_.adminPort >= 0) {
        admin_ = std::make_unique<AdminFront>();
        // Published before listening, so the first /metrics request already finds a text.
        admin_->Publish(metrics_.Render(0, 0, 0));
        adminPort_ = admin_->Listen(settings_.adminHost, settings_.adminPort);
        if (adminPort_ < 0) {
            error = "cannot listen on " + settings_.adminHost + ":" + std::to_string(settings_.adminPort);
            return false;
        }
    }
    // Without a common start the first Sweep would work out its rates over the whole age of the
    // clock.
    lastSweep_ = lastTick_ = lastStatus_ = Clock::now();
    return true;
}

void Relay::Log(std::string_view line) const {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
    // The precision is needed because a string_view need not end in a null character.
    std::fprintf(stderr, "%s zelvaro-race[%s]: %.*s\n", stamp, settings_.region.c_str(),
                 static_cast<int>(line.size()), line.data());
}

// ---- the loop ----------------------------------------------------------------------------

void Relay::Run(const volatile std::sig_atomic_t& stop) {
    Log("serving on " + settings_.host + ":" + std::to_string(port_));
    // The poll below waits 5 ms at most, so a change of the flag is noticed soon even when no
    // traffic comes.
    while (!stop) {
        pollfd fd{static_cast<int>(host_->socket), POLLIN, 0};
        // ENet's own timers (resends, pings) need a turn every few milliseconds.
        poll(&fd, 1, 5);
        const Clock::time_point now = Clock::now();
        Serve(now);
        // Sweep walks all clients and renders the metrics, so it runs about ten times a second and
        // not on every turn.
        if (now - lastSweep_ >= std::chrono::milliseconds(100)) Sweep(now);
    }

    Log("stopping: saying goodbye to " + std::to_string(clients_.size()) + " clients");
    for (auto& [id, client] : clients_) {
        // Clients already dropped have had their goodbye.
        if (client->peer && !client->dropped) {
            Send(*client, Writer(ServerMsg::refused).U8(static_cast<std::uint8_t>(roomwire::Refusal::stopping)).Take());
            // Disconnecting later lets the queued refusal go out first. The client stays in
            // clients_ until its disconnect event, so this loop does not change the map it walks.
            enet_peer_disconnect_later(client->peer, 0);
        }
    }
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(settings_.stopGraceMs);
    // Ends when the last client has confirmed or the grace time is over. Messages that still
    // arrive are thrown away, and new peers are reset before they get a Client.
    while (!clients_.empty() && Clock::now() < deadline) {
        ENetEvent event;
        if (enet_host_service(host_, &event, 10) > 0) {
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) OnDisconnect(event.peer);
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
            if (event.type == ENET_EVENT_TYPE_CONNECT) enet_peer_reset(event.peer);
        }
    }
    enet_host_flush(host_);
    Log("stopped after " + std::to_string(metrics_.connections) + " connections, " +
        std::to_string(metrics_.messagesIn) + " messages in, " + std::to_string(metrics_.clientsDropped) +
        " clients dropped");
}

// enet_host_service works the socket and returns one event; enet_host_check_events then hands out
// those already queued. When these run out the socket is tried again, at most 63 times after the
// first call, so a steady stream cannot keep Run from its sweep.
void Relay::Serve(Clock::time_point now) {
    ENetEvent event;
    int guard = 0;
    int got = enet_host_service(host_, &event, 0);
    while (got > 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: OnConnect(event.peer, now); break;
            case ENET_EVENT_TYPE_DISCONNECT: OnDisconnect(event.peer); break;
            case ENET_EVENT_TYPE_RECEIVE: {
                auto* client = static_cast<Client*>(event.peer->data);
                // Messages of a dropped client are discarded while its goodbye is still under way.
                if (client && !client->dropped) OnReceive(*client, event.channelID, *event.packet, now);
                // The handlers only get a view into this packet, so whatever they keep must be
                // copied before they return.
                enet_packet_destroy(event.packet);
                break;
            }
            case ENET_EVENT_TYPE_NONE: break;
        }
        got = enet_host_check_events(host_, &event);
        // More datagrams may wait on the socket; take a bounded number of turns at them.
        if (got == 0 && ++guard < 64) got = enet_host_service(host_, &event, 0);
    }
    // Forward what this turn produced now rather than on the next turn.
    enet_host_flush(host_);
}

void Relay::OnConnect(ENetPeer* peer, Clock::time_point now) {
    auto client = std::make_unique<Client>();
    client->peer = peer;
    client->id = nextClientId_++;
    client->address = AddressText(peer->address);
    client->host = peer->address.host;
    client->connectedAt = client->lastHeard = client->refilledAt = client->rateSecond = now;
    // Both allowances start full, at two seconds' worth, so a client may open with a burst.
    client->messageTokens = 2 * settings_.messagesPerSecond;
    client->byteTokens = 2 * settings_.bytesPerSecond;
    // The 0 keeps ENet's default for the retry limit; only the shortest and longest timeouts are
    // set.
    enet_peer_timeout(peer, 0, static_cast<enet_uint32>(settings_.peerTimeoutMinMs),
                      static_cast<enet_uint32>(settings_.peerTimeoutMaxMs));
    // The pointer stays good while clients_ changes, because the map holds a unique_ptr and the
    // Client itself does not move.
    peer->data = client.get();
    ++perAddress_[client->host];
    ++metrics_.connections;
    clients_.emplace(client->id, std::move(client));
}

// Ends a client's life, whether ENet reports the disconnect or Sweep gives up on the peer.
// DropClient has already left the room and lowered players_ for a dropped client, so both are
// skipped here. The address count is lowered only here: a dropped client occupies its address
// until it is gone.
void Relay::OnDisconnect(ENetPeer* peer) {
    auto* client = static_cast<Client*>(peer->data);
    peer->data = nullptr;
    if (!client) return;
    if (!client->dropped) LeaveRoom(*client, false);
    if (client->hello && !client->dropped) --players_;
    if (--perAddress_[client->host] == 0) perAddress_.erase(client->host);
    clients_.erase(client->id);
}

void Relay::Sweep(Clock::time_point now) {
    // Rates are divided by the time that really passed, as a sweep can come late.
    const double seconds = std::chrono::duration<double>(now - lastTick_).count();
    if (seconds >= 1.0) {
        metrics_.Tick(seconds);
        lastTick_ = now;
        // A line a minute says how the relay is doing without anyone asking /metrics.
        if (now - lastStatus_ >= std::chrono::minutes(1)) {
            lastStatus_ = now;
            char line[200];
            std::snprintf(line, sizeof line, "status: %zu rooms, %zu players, %.0f messages/s in, %.0f out, %.0f KB/s in, %.0f out, %llu clients dropped so far",
                          rooms_.size(), players_, metrics_.messagesInPerSecond, metrics_.messagesOutPerSecond,
                          metrics_.bytesInPerSecond / 1024, metrics_.bytesOutPerSecond / 1024,
                          static_cast<unsigned long long>(metrics_.clientsDropped));
            Log(line);
        }
    }
    lastSweep_ = now;
    // The endpoint answers from this copy on its own thread: it never waits for the loop.
    if (admin_) admin_->Publish(metrics_.Render(rooms_.size(), players_, clients_.size()));
    // Collected first because OnDisconnect erases from clients_, which would break the loop over
    // it. DropClient may be called inside the loop, since it only marks the client.
    std::vector<Client*> reset;
    for (auto& [id, client] : clients_) {
        Client& c = *client;
        if (c.dropped) {
            // A peer that does not answer the goodbye is cut off without one.
            if (now - c.droppedAt > std::chrono::seconds(3)) reset.push_back(&c);
        } else if (!c.hello && now - c.connectedAt > std::chrono::milliseconds(settings_.helloTimeoutMs)) {
            DropClient(c, Drop::halfOpen, "no hello", static_cast<std::uint8_t>(roomwire::Refusal::idle));
        } else if (now - c.lastHeard > std::chrono::milliseconds(settings_.idleTimeoutMs)) {
            DropClient(c, Drop::idle, "silent", static_cast<std::uint8_t>(roomwire::Refusal::idle));
        }
    }
    for (Client* c : reset) {
        // The peer is saved first because OnDisconnect frees the Client. It has to be called by
        // hand: enet_peer_reset raises no disconnect event.
        ENetPeer* peer = c->peer;
        OnDisconnect(peer);
        enet_peer_reset(peer);
    }
}

// ---- trust ---------------------------------------------------------------------------------

bool Relay::TakeRate(Client& c, std::size_t bytes, Clock::time_point now) {
    const double dt = std::chrono::duration<double>(now - c.refilledAt).count();
    c.refilledAt = now;
    // Refills by the time passed, up to two seconds' worth. At 50 messages a second, 10 left and
    // half a second gone give 10 + 25 = 35; after a long pause it stops at 100. A message larger
    // than twice bytesPerSecond can therefore never pass.
    c.messageTokens = std::min(2 * settings_.messagesPerSecond, c.messageTokens + dt * settings_.messagesPerSecond);
    c.byteTokens = std::min(2 * settings_.bytesPerSecond, c.byteTokens + dt * settings_.bytesPerSecond);
    // The window starts again with the first message a second or more after the last start, and
    // not on a fixed beat.
    if (now - c.rateSecond >= std::chrono::seconds(1)) {
        c.rateSecond = now;
        c.rateDropsThisSecond = 0;
    }
    if (c.messageTokens < 1 || c.byteTokens < static_cast<double>(bytes)) {
        // Going over now and then costs the message; going over by as much again again the
        // client's whole allowance within a second costs the connection.
        if (++c.rateDropsThisSecond > settings_.messagesPerSecond) {
            DropClient(c, Drop::flood, "far over its rate", static_cast<std::uint8_t>(roomwire::Refusal::flood));
        } else {
            DropMessage(c, Drop::rate, "over its rate");
        }
        return false;
    }
    c.messageTokens -= 1;
    c.byteTokens -= static_cast<double>(bytes);
    return true;
}

// Says goodbye but leaves the Client in clients_ until ENet confirms or Sweep cuts it off, so a
// caller's reference stays valid. A reference to its room may not: LeaveRoom frees a room whose
// last member goes.
void Relay::DropClient(Client& c, Drop cause, std::string_view detail, std::uint8_t refusal) {
    // Keeps the counts right when a client is dropped twice.
    if (c.dropped) return;
    metrics_.Count(cause);
    ++metrics_.clientsDropped;
    Log("dropped client " + std::to_string(c.id) + " " + c.address +
        (c.name.empty() ? "" : " (" + c.name + ")") + ": " + RelayMetrics::DropLabel(cause) + ", " +
        std::string(detail));
    LeaveRoom(c, false);
    // Must come before the disconnect, since SendPacket skips a peer that is no longer in the
    // connected state.
    Send(c, Writer(ServerMsg::refused).U8(refusal).Take());
    if (c.hello) --players_;
    c.dropped = true;
    c.droppedAt = Clock::now();
    enet_peer_disconnect_later(c.peer, 0);
}

void Relay::DropMessage(Client& c, Drop cause, std::string_view detail) {
    metrics_.Count(cause);
    // One bit for each cause, so a client fills the log with at most one line per cause: a cause
    // of value 3 uses bit 8. The values must stay below 32.
    const std::uint32_t bit = 1u << static_cast<unsigned>(cause);
    if (c.loggedCauses & bit) return;
    c.loggedCauses |= bit;
    Log("ignored a message of client " + std::to_string(c.id) + " " + c.address + ": " +
        RelayMetrics::DropLabel(cause) + ", " + std::string(detail) + " (further ones counted only)");
}

void Relay::OnReceive(Client& c, std::uint8_t channel, const ENetPacket& packet, Clock::time_point now) {
    ++metrics_.messagesIn;
    metrics_.bytesIn += packet.dataLength;
    // Set before any check, so a message that is then refused still counts as a sign of life.
    c.lastHeard = now;
    // Has to come first, because the type is read from byte 0 below.
    if (packet.dataLength == 0) {
        DropClient(c, Drop::malformed, "empty message", static_cast<std::uint8_t>(roomwire::Refusal::protocol));
        return;
    }
    // The rate is charged before anything is parsed, so malformed messages use up the allowance
    // too. The client may have been dropped when this returns false.
    if (!TakeRate(c, packet.dataLength, now)) return;
    const auto type = static_cast<ClientMsg>(packet.data[0]);
    const std::string_view body(reinterpret_cast<const char*>(packet.data) + 1, packet.dataLength - 1);
    const bool stateChannel = channel == roomwire::kChannelState;
    // Works both ways: a state update on the reliable channel is refused, and so is anything else
    // on the state channel.
    if ((type == ClientMsg::state) != stateChannel) {
        DropClient(c, Drop::wrongChannel, "message type " + std::to_string(packet.data[0]) + " on channel " + std::to_string(channel),
                   static_cast<std::uint8_t>(roomwire::Refusal::protocol));
        return;
    }
    if (!c.hello && type != ClientMsg::hello) {
        DropClient(c, Drop::beforeHello, "message type " + std::to_string(packet.data[0]),
                   static_cast<std::uint8_t>(roomwire::Refusal::protocol));
        return;
    }
    switch (type) {
        case ClientMsg::hello: OnHello(c, body); break;
        case ClientMsg::createRoom: OnCreate(c, body); break;
        case ClientMsg::joinRoom: OnJoin(c, body); break;
        case ClientMsg::joinRandom:
            if (body.empty()) OnJoinRandom(c);
            else DropClient(c, Drop::malformed, "join random with a body", static_cast<std::uint8_t>(roomwire::Refusal::protocol));
            break;
        case ClientMsg::leaveRoom:
            if (!body.empty()) {
                DropClient(c, Drop::malformed, "leave with a body", static_cast<std::uint8_t>(roomwire::Refusal::protocol));
            } else if (!c.room) {
                // Only ignored, unlike a bad body: the message is well formed and merely comes
                // without a room.
                DropMessage(c, Drop::notInRoom, "leave");
            } else {
                LeaveRoom(c, true);
            }
            break;
        case ClientMsg::setRoomOpen: OnSetOpen(c, body); break;
        case ClientMsg::listRooms:
            if (body.empty()) OnList(c);
            else DropClient(c, Drop::malformed, "list with a body", static_cast<std::uint8_t>(roomwire::Refusal::protocol));
            break;
        case ClientMsg::call: OnCall(c, body); break;
        case ClientMsg::createObject: OnCreateObject(c, body); break;
        case ClientMsg::removeObject: OnRemoveObject(c, body); break;
        case ClientMsg::state: OnState(c, body); break;
        case ClientMsg::ping: OnPing(c, body); break;
        default:
            DropClient(c, Drop::malformed, "unknown message type " + std::to_string(packet.data[0]),
                       static_cast<std::uint8_t>(roomwire::Refusal::protocol));
            break;
    }
}

// ---- messages ------------------------------------------------------------------------------

#define ZV_MALFORMED(what)                                                                     \
    do {                                                                                       \
        DropClient(c, Drop::malformed, what, static_cast<std::uint8_t>(roomwire::Refusal::protocol)); \
        return;                                                                                \
    } while (0)

void Relay::OnHello(Client& c, std::string_view body) {
    // The macro drops `c` and returns from the handler, so the code after it works on well-formed
    // input. It relies on the client parameter being named c.
    if (c.hello) ZV_MALFORMED("second hello");
    Reader in = ReaderOf(body);
    const std::uint16_t wire = in.U16();
    // Checked before the rest is read, so a client with another wire version is told so even if
    // the rest of its hello has a different layout.
    if (in.ok() && wire != roomwire::kWireVersion) {
        DropClient(c, Drop::wireVersion, "wire version " + std::to_string(wire),
                   static_cast<std::uint8_t>(roomwire::Refusal::wireVersion));
        return;
    }
    std::string version = in.Str8(roomwire::kMaxGameVersion);
    std::string name = in.Str8(roomwire::kMaxPlayerName);
    // An empty player name is accepted, but an empty version is not: it selects the rooms a client
    // can see.
    if (!in.ok() || !in.atEnd() || version.empty()) ZV_MALFORMED("bad hello");
    // The client itself is already counted, hence the strict comparison: with a limit of 4 the
    // fifth connection is refused.
    if (perAddress_[c.host] > settings_.peersPerAddress) {
        DropClient(c, Drop::full, "too many connections from its address",
                   static_cast<std::uint8_t>(roomwire::Refusal::serverFull));
        return;
    }
    c.hello = true;
    c.version = std::move(version);
    c.name = std::move(name);
    // Counts clients past their hello; DropClient or OnDisconnect lowers it again, and the dropped
    // flag keeps them from both doing so.
    ++players_;
    Send(c, Writer(ServerMsg::welcome).U16(roomwire::kWireVersion).Str8(settings_.region).Take());
}

void Relay::OnCreate(Client& c, std::string_view body) {
    Reader in = ReaderOf(body);
    std::string name = in.Str8(roomwire::kMaxRoomName);
    const std::uint8_t limit = in.U8();
    if (!in.ok() || !in.atEnd()) ZV_MALFORMED("bad create");
    if (c.room) return Send(c, JoinFailed(JoinOp::create, JoinFailure::alreadyInRoom));
    if (limit < 1 || limit > roomwire::kMaxRoomPlayers || rooms_.size() >= settings_.maxRooms) {
        return Send(c, JoinFailed(JoinOp::create, JoinFailure::badRequest));
    }
    const bool named = !name.empty();
    // Named rooms use up a serial too, because serials order the joinable rooms by age.
    std::uint64_t serial = nextRoomSerial_++;
    // The version is part of the key, so "lobby" of version 1.2 and "lobby" of 1.3 are two rooms.
    std::string key = c.version + '\n' + name;
    // Entered only without a name: region "eu" and serial 26 give "eu-1a", and a taken text moves
    // on to the next serial.
    while (!named) {
        // Serials are never reused; a player may still have typed the same text for a room.
        char text[48];
        std::snprintf(text, sizeof text, "%s-%llx", settings_.region.substr(0, 32).c_str(),
                      static_cast<unsigned long long>(serial));
        name = text;
        key = c.version + '\n' + name;
        if (!rooms_.count(key)) break;
        serial = nextRoomSerial_++;
    }
    // Only a name the player chose can be taken here; the loop above leaves with a free key.
    if (rooms_.count(key)) return Send(c, JoinFailed(JoinOp::create, JoinFailure::nameTaken));
    auto room = std::make_unique<Room>();
    room->key = key;
    room->version = c.version;
    room->name = std::move(name);
    room->serial = serial;
    room->limit = limit;
    // Taken before the pointer moves into the map; the Room stays where it is.
    Room& r = *room;
    rooms_.emplace(std::move(key), std::move(room));
    EnterRoom(c, r, true);
}

void Relay::OnJoin(Client& c, std::string_view body) {
    Reader in = ReaderOf(body);
    const std::string name = in.Str8(roomwire::kMaxRoomName);
    if (!in.ok() || !in.atEnd()) ZV_MALFORMED("bad join");
    if (c.room) return Send(c, JoinFailed(JoinOp::join, JoinFailure::alreadyInRoom));
    const auto it = rooms_.find(c.version + '\n' + name);
    if (it == rooms_.end()) return Send(c, JoinFailed(JoinOp::join, JoinFailure::notFound));
    Room& room = *it->second;
    // Asked before joinable(), so that a closed room is reported as closed and not as full.
    if (!room.open) return Send(c, JoinFailed(JoinOp::join, JoinFailure::closed));
    if (!room.joinable()) return Send(c, JoinFailed(JoinOp::join, JoinFailure::full));
    EnterRoom(c, room, false);
}

void Relay::OnJoinRandom(Client& c) {
    if (c.room) return Send(c, JoinFailed(JoinOp::random, JoinFailure::alreadyInRoom));
    // find does not create an entry for a version without rooms, as operator[] would.
    const auto it = joinable_.find(c.version);
    if (it == joinable_.end() || it->second.empty()) {
        return Send(c, JoinFailed(JoinOp::random, JoinFailure::noOpenRoom));
    }
    // The room waiting longest: players searching at the same time end up together.
    EnterRoom(c, *it->second.begin()->second, false);
}

void Relay::OnSetOpen(Client& c, std::string_view body) {
    Reader in = ReaderOf(body);
    const std::uint8_t open = in.U8();
    if (!in.ok() || !in.atEnd() || open > 1) ZV_MALFORMED("bad open flag");
    if (!c.room) return DropMessage(c, Drop::notInRoom, "open flag");
    Room& room = *c.room;
    // Host and members are compared by their number in the room, not by client id.
    if (room.host != c.number) return DropMessage(c, Drop::notOwner, "open flag from a guest");
    room.open = open == 1;
    UpdateJoinable(room);
    // The host gets the message as well, as confirmation of its change.
    SendToRoom(room, Writer(ServerMsg::roomOpen).U8(open).Take(), nullptr);
}

void Relay::OnList(Client& c) {
    // Rooms a player can join come first (oldest first), then the closed and full ones.
    std::vector<const Room*> picked;
    const auto it = joinable_.find(c.version);
    // The total of joinable rooms, which can be more than the reply lists.
    const std::size_t open = it == joinable_.end() ? 0 : it->second.size();
    if (it != joinable_.end()) {
        for (const auto& [serial, room] : it->second) {
            if (picked.size() >= roomwire::kMaxListedRooms) break;
            picked.push_back(room);
        }
    }
    // The scan is bounded by the room limit and only reached when few rooms are open.
    for (auto r = rooms_.begin(); r != rooms_.end() && picked.size() < roomwire::kMaxListedRooms; ++r) {
        // Joinable rooms are skipped: the loop only runs with space left in the list, so all of
        // them are in it already.
        if (r->second->version == c.version && !r->second->joinable()) picked.push_back(r->second.get());
    }
    Writer out(ServerMsg::roomList);
    out.U32(static_cast<std::uint32_t>(open)).U8(static_cast<std::uint8_t>(picked.size()));
    for (const Room* room : picked) {
        out.Str8(room->name).U8(static_cast<std::uint8_t>(room->members.size())).U8(room->limit).U8(room->open ? 1 : 0);
    }
    Send(c, out.Take());
}

void Relay::OnCall(Client& c, std::string_view body) {
    // The 1 is the type byte that OnReceive has cut off, so the limit applies to the whole
    // message.
    if (body.size() + 1 > roomwire::kMaxCall) ZV_MALFORMED("call too large");
    Reader in = ReaderOf(body);
    const std::uint8_t target = in.U8();
    const std::string method = in.Str8(roomwire::kMaxMethod);
    // The arguments are only checked for their form; the bytes go on unchanged.
    roomwire::SkipArgs(in);
    if (!in.ok() || !in.atEnd() || method.empty() || target > 2) ZV_MALFORMED("bad call");
    if (!c.room) return DropMessage(c, Drop::notInRoom, "call " + method);
    Room& room = *c.room;
    // The relay writes the sender: nobody can speak for another player.
    ENetPacket* packet = enet_packet_create(nullptr, body.size() + 2, ENET_PACKET_FLAG_RELIABLE);
    packet->data[0] = static_cast<std::uint8_t>(ServerMsg::call);
    packet->data[1] = c.number;
    std::copy(body.begin(), body.end(), packet->data + 2);
    for (const Member& m : room.members) {
        const auto t = static_cast<roomwire::CallTarget>(target);
        // The target `all` includes the sender, and a host that calls `host` reaches itself.
        const bool to = t == roomwire::CallTarget::all ||
                        (t == roomwire::CallTarget::others && m.client != &c) ||
                        (t == roomwire::CallTarget::host && m.number == room.host);
        if (to) SendPacket(*m.client, packet, roomwire::kChannelReliable);
    }
    // Nobody took the packet, so ENet will not free it.
    if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

void Relay::OnCreateObject(Client& c, std::string_view body) {
    Reader in = ReaderOf(body);
    const std::uint32_t view = in.U32();
    const std::string templateName = in.Str8(roomwire::kMaxTemplate);
    if (!in.ok() || !in.atEnd() || templateName.empty()) ZV_MALFORMED("bad object");
    if (!c.room) return DropMessage(c, Drop::notInRoom, "object");
    Room& room = *c.room;
    // Each player number has its own range of views, so two players cannot claim the same one. If
    // kViewsPerPlayer were 1000, player 2 could use 2001 to 2999; 2000 itself is refused.
    const std::uint32_t base = static_cast<std::uint32_t>(c.number) * roomwire::kViewsPerPlayer;
    const std::size_t own = static_cast<std::size_t>(std::count_if(
        room.objects.begin(), room.objects.end(), [&](const Object& o) { return o.owner == c.number; }));
    const bool taken = std::any_of(room.objects.begin(), room.objects.end(),
                                   [&](const Object& o) { return o.view == view; });
    if (view <= base || view >= base + roomwire::kViewsPerPlayer || taken ||
        own >= roomwire::kMaxObjectsPerPlayer) {
        return DropMessage(c, Drop::badView, "view " + std::to_string(view));
    }
    room.objects.push_back({view, c.number, templateName, 0});
    // The creator is left out, since it chose the view and already has the object.
    SendToRoom(room, Writer(ServerMsg::objectCreated).U32(view).U8(c.number).Str8(templateName).Take(), &c);
}

void Relay::OnRemoveObject(Client& c, std::string_view body) {
    Reader in = ReaderOf(body);
    const std::uint32_t view = in.U32();
    if (!in.ok() || !in.atEnd()) ZV_MALFORMED("bad object removal");
    if (!c.room) return DropMessage(c, Drop::notInRoom, "object removal");
    Room& room = *c.room;
    const auto it = std::find_if(room.objects.begin(), room.objects.end(),
                                 [&](const Object& o) { return o.view == view; });
    // An unknown view and another player's view get the same treatment: the message is ignored and
    // the object stays.
    if (it == room.objects.end() || it->owner != c.number) {
        return DropMessage(c, Drop::notOwner, "removal of view " + std::to_string(view));
    }
    room.objects.erase(it);
    SendToRoom(room, Writer(ServerMsg::objectRemoved).U32(view).Take(), &c);
}

void Relay::OnState(Client& c, std::string_view body) {
    Reader in = ReaderOf(body);
    const std::uint32_t view = in.U32();
    const std::uint32_t sequence = in.U32();
    // Read only to check its length; the payload is copied with the rest of the body below.
    in.Bytes16(roomwire::kMaxState);
    if (!in.ok() || !in.atEnd()) ZV_MALFORMED("bad state update");
    // A state update may cross a leave on the other channel: dropped, not punished.
    if (!c.room) return DropMessage(c, Drop::notInRoom, "state update");
    Room& room = *c.room;
    const auto it = std::find_if(room.objects.begin(), room.objects.end(),
                                 [&](const Object& o) { return o.view == view; });
    if (it == room.objects.end() || it->owner != c.number) {
        return DropMessage(c, Drop::notOwner, "state of view " + std::to_string(view));
    }
    // A lastSequence of 0 means nothing was accepted yet, so the first update passes with any
    // number. Later ones must be newer, because unreliable packets can arrive late.
    if (it->lastSequence != 0 && !roomwire::IsNewer(sequence, it->lastSequence)) {
        return DropMessage(c, Drop::stale, "state " + std::to_string(sequence) + " after " + std::to_string(it->lastSequence));
    }
    // Recorded even when the player is alone, so that an older update stays stale once someone
    // joins.
    it->lastSequence = sequence;
    if (room.members.size() < 2) return;
    // With this flag ENet also sends an update too big for one datagram in unreliable fragments;
    // without it such a packet would be sent reliably.
    ENetPacket* packet = enet_packet_create(nullptr, body.size() + 2, ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT);
    packet->data[0] = static_cast<std::uint8_t>(ServerMsg::state);
    packet->data[1] = c.number;
    std::copy(body.begin(), body.end(), packet->data + 2);
    for (const Member& m : room.members) {
        if (m.client != &c) SendPacket(*m.client, packet, roomwire::kChannelState);
    }
    if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

void Relay::OnPing(Client& c, std::string_view body) {
    Reader in = ReaderOf(body);
    const std::uint32_t token = in.U32();
    if (!in.ok() || !in.atEnd()) ZV_MALFORMED("bad ping");
    const auto it = joinable_.find(c.version);
    const auto waiting = static_cast<std::uint32_t>(it == joinable_.end() ? 0 : it->second.size());
    // The token goes back unchanged. The waiting rooms are those of the client's version, while
    // the player count covers the whole relay.
    Send(c, Writer(ServerMsg::pong).U32(token).U32(waiting).U32(static_cast<std::uint32_t>(players_)).Take());
}

#undef ZV_MALFORMED

// ---- rooms ---------------------------------------------------------------------------------

void Relay::EnterRoom(Client& c, Room& room, bool created) {
    c.room = &room;
    c.number = static_cast<std::uint8_t>(room.nextNumber++);
    // The first to enter becomes host; LeaveRoom passes the role on.
    if (room.members.empty()) room.host = c.number;
    // Sent before the newcomer joins the members, so that it does not hear of its own arrival.
    SendToRoom(room, Writer(ServerMsg::playerJoined).U8(c.number).Str8(c.name).Take(), nullptr);
    room.members.push_back({&c, c.number});
    UpdateJoinable(room);
    // Written after the newcomer was added, so its own entry is in the member list. It also
    // carries the objects that exist already, whose objectCreated messages the newcomer missed.
    Writer out(ServerMsg::roomJoined);
    out.Str8(room.name).U8(c.number).U8(room.host).U8(room.limit).U8(room.open ? 1 : 0).U8(created ? 1 : 0);
    out.U8(static_cast<std::uint8_t>(room.members.size()));
    for (const Member& m : room.members) out.U8(m.number).Str8(m.client->name);
    out.U8(static_cast<std::uint8_t>(room.objects.size()));
    for (const Object& o : room.objects) out.U32(o.view).U8(o.owner).Str8(o.templateName);
    Send(c, out.Take());
}

void Relay::LeaveRoom(Client& c, bool tellClient) {
    Room* room = c.room;
    // Lets DropClient and OnDisconnect call this without asking whether there is a room.
    if (!room) return;
    c.room = nullptr;
    // Kept because c.number is cleared here, while the objects and the messages below still need
    // it.
    const std::uint8_t number = c.number;
    c.number = 0;
    // Removed first, so that the messages below reach only those who stay.
    std::erase_if(room->members, [&](const Member& m) { return m.client == &c; });
    if (tellClient) Send(c, Writer(ServerMsg::leftRoom).Take());
    if (room->members.empty()) {
        const auto it = joinable_.find(room->version);
        if (it != joinable_.end()) {
            // joinable_ holds a plain pointer to the room, so the entry must go before rooms_
            // frees it.
            it->second.erase({room->serial, room});
            if (it->second.empty()) joinable_.erase(it);
        }
        rooms_.erase(room->key);
        return;
    }
    // Objects leave with their owner.
    for (const Object& o : room->objects) {
        if (o.owner == number) SendToRoom(*room, Writer(ServerMsg::objectRemoved).U32(o.view).Take(), nullptr);
    }
    std::erase_if(room->objects, [&](const Object& o) { return o.owner == number; });
    // Members are kept in the order they entered, so the role passes to the one who has been in
    // the room longest.
    if (room->host == number) room->host = room->members.front().number;
    // Carries the host's number each time, which is how the others learn of a new one.
    SendToRoom(*room, Writer(ServerMsg::playerLeft).U8(number).U8(room->host).Take(), nullptr);
    // The free place can make a full room joinable again.
    UpdateJoinable(*room);
}

// To be called after any change to a room's members or open flag. Repeating it does no harm, and a
// version whose last joinable room goes loses its entry, so no empty sets pile up.
void Relay::UpdateJoinable(Room& room) {
    auto& set = joinable_[room.version];
    if (room.joinable()) {
        set.insert({room.serial, &room});
    } else {
        set.erase({room.serial, &room});
        if (set.empty()) joinable_.erase(room.version);
    }
}

// ---- sending -------------------------------------------------------------------------------

void Relay::Send(Client& c, const std::vector<std::uint8_t>& bytes) {
    // ENet copies the bytes here, so callers can pass a temporary.
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    SendPacket(c, packet, roomwire::kChannelReliable);
    if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

void Relay::SendPacket(Client& c, ENetPacket* packet, std::uint8_t channel) {
    // Skips peers that are on their way out. The packet is then not referenced, which is why each
    // caller checks the count afterwards.
    if (!c.peer || c.peer->state != ENET_PEER_STATE_CONNECTED) return;
    if (enet_peer_send(c.peer, channel, packet) == 0) {
        // Counts what ENet accepted for sending, once for each receiver, and not what has arrived.
        ++metrics_.messagesOut;
        metrics_.bytesOut += packet->dataLength;
    }
}

// Sends one shared packet to the members; `except` leaves one client out, and null leaves out
// nobody.
void Relay::SendToRoom(Room& room, const std::vector<std::uint8_t>& bytes, const Client* except) {
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    for (const Member& m : room.members) {
        if (m.client != except) SendPacket(*m.client, packet, roomwire::kChannelReliable);
    }
    if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

}  // namespace race
