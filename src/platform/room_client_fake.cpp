/*
 * Plays both ends of the room protocol inside one process, with a service that parses client
 * messages and a client that reads its answers after a simulated delay. SendOnLink calls the
 * service's Receive directly, which changes the rooms and appends answers to the inboxes of the
 * connections concerned. PumpLinks later moves an inbox to inFlight_ with a due time and delivers
 * what is due, so listeners are not called from within a send. Rooms are keyed by game version, a
 * newline and the room name, which keeps versions apart. Clients hold plain pointers into the
 * network, so it has to outlive them.
 */
#include "platform/room_client_fake.h"

#include <algorithm>
#include <cstdio>

#include "platform/room_client_wire.h"

namespace platform {

using roomwire::ClientMsg;
using roomwire::JoinFailure;
using roomwire::JoinOp;
using roomwire::Reader;
using roomwire::ServerMsg;
using roomwire::Writer;

namespace {

// Create, join and random join share one failure message; the operation byte tells the client
// which request was refused.
std::vector<std::uint8_t> Failed(JoinOp op, JoinFailure why) {
    return Writer(ServerMsg::joinFailed).U8(static_cast<std::uint8_t>(op)).U8(static_cast<std::uint8_t>(why)).Take();
}

}  // namespace

// ---- the service -----------------------------------------------------------------------------

void FakeRoomService::SetReachable(bool reachable) {
    reachable_ = reachable;
    if (reachable) return;
    // Drop changes rooms and the connection itself but not connections_, so the loop stays valid.
    // The clients notice the closed connection at their next PumpLinks.
    for (const auto& weak : connections_) {
        if (auto c = weak.lock()) Drop(c);
    }
}

// The caller's pointer, and a room while the connection is in one, keep it alive. connections_
// holds weak references, and the expired ones are cleared out here on the next connect.
std::shared_ptr<FakeRoomService::Connection> FakeRoomService::Connect() {
    if (!reachable_) return nullptr;
    auto c = std::make_shared<Connection>();
    std::erase_if(connections_, [](const auto& weak) { return weak.expired(); });
    connections_.push_back(c);
    return c;
}

std::size_t FakeRoomService::connectionCount() const {
    return static_cast<std::size_t>(std::count_if(connections_.begin(), connections_.end(), [](const auto& weak) {
        const auto c = weak.lock();
        // A dropped connection that its client still holds does not count.
        return c && c->open;
    }));
}

void FakeRoomService::Drop(const std::shared_ptr<Connection>& connection) {
    // Dropping twice does nothing, so a client may close a link that the service has already
    // ended.
    if (!connection || !connection->open) return;
    Leave(*connection, false);
    connection->open = false;
}

void FakeRoomService::Send(Connection& to, std::vector<std::uint8_t> bytes, std::uint8_t channel) {
    // A closed connection takes nothing more, but what is already in its inbox stays readable.
    if (to.open) to.inbox.emplace_back(channel, std::move(bytes));
}

void FakeRoomService::SendToRoom(Room& room, const std::vector<std::uint8_t>& bytes, const Connection* except) {
    for (const auto& m : room.members) {
        if (m.get() != except) Send(*m, bytes);
    }
}

FakeRoomService::Room* FakeRoomService::RoomOf(const Connection& c) {
    if (c.room.empty()) return nullptr;
    const auto it = rooms_.find(c.room);
    return it == rooms_.end() ? nullptr : &it->second;
}

FakeRoomService::Room* FakeRoomService::FirstJoinable(const std::string& version) {
    Room* best = nullptr;
    for (auto& [key, room] : rooms_) {
        // The lowest serial wins, which is the room created first; the order of the map says
        // nothing about age.
        if (room.version == version && room.joinable() && (!best || room.serial < best->serial)) best = &room;
    }
    return best;
}

void FakeRoomService::Enter(const std::shared_ptr<Connection>& c, Room& room, bool created) {
    c->room = room.version + '\n' + room.name;
    // Numbers are not reused while the room lasts: whoever leaves and comes back gets a new one,
    // so old messages and view numbers cannot be taken for the new player's.
    c->number = room.nextNumber++;
    // The first to enter becomes host, which for a new room is its creator.
    if (room.members.empty()) room.host = c->number;
    // Sent before the newcomer is added, so it goes to the others alone. The newcomer is added
    // before its own roomJoined is written, so the player list there includes it.
    SendToRoom(room, Writer(ServerMsg::playerJoined).U8(static_cast<std::uint8_t>(c->number)).Str8(c->name).Take(), nullptr);
    room.members.push_back(c);
    Writer out(ServerMsg::roomJoined);
    out.Str8(room.name).U8(static_cast<std::uint8_t>(c->number)).U8(static_cast<std::uint8_t>(room.host));
    out.U8(static_cast<std::uint8_t>(room.limit)).U8(room.open ? 1 : 0).U8(created ? 1 : 0);
    out.U8(static_cast<std::uint8_t>(room.members.size()));
    for (const auto& m : room.members) out.U8(static_cast<std::uint8_t>(m->number)).Str8(m->name);
    // Objects created earlier are listed here, since the newcomer missed their objectCreated
    // messages.
    out.U8(static_cast<std::uint8_t>(room.objects.size()));
    for (const Object& o : room.objects) out.U32(o.view).U8(static_cast<std::uint8_t>(o.owner)).Str8(o.templateName);
    Send(*c, out.Take());
}

void FakeRoomService::Leave(Connection& c, bool tell) {
    Room* room = RoomOf(c);
    // Number and key are copied because the connection's own fields are cleared before the room is
    // updated with them.
    const int number = c.number;
    const std::string key = c.room;
    c.room.clear();
    c.number = 0;
    if (tell) Send(c, Writer(ServerMsg::leftRoom).Take());
    if (!room) return;
    // The member list may hold one of the last references to the connection; Drop and the
    // leaveRoom case hold another, so c outlives this line.
    std::erase_if(room->members, [&](const auto& m) { return m.get() == &c; });
    // The last player out removes the room and frees its name. The room pointer is dead after the
    // erase.
    if (room->members.empty()) {
        rooms_.erase(key);
        return;
    }
    for (const Object& o : room->objects) {
        if (o.owner == number) SendToRoom(*room, Writer(ServerMsg::objectRemoved).U32(o.view).Take(), nullptr);
    }
    std::erase_if(room->objects, [&](const Object& o) { return o.owner == number; });
    // Members stand in the order they joined, so the longest present takes over. With players 1, 2
    // and 3 and host 1 leaving, 2 becomes host and playerLeft carries 1 and 2. The host is chosen
    // before that message because it names the new one.
    if (room->host == number) room->host = room->members.front()->number;
    SendToRoom(*room, Writer(ServerMsg::playerLeft).U8(static_cast<std::uint8_t>(number)).U8(static_cast<std::uint8_t>(room->host)).Take(), nullptr);
}

// Each case reads its whole message and checks the format before it acts. A format error drops the
// connection, while a well-formed request that the room's state does not allow gets a failure
// answer or is ignored.
void FakeRoomService::Receive(const std::shared_ptr<Connection>& from, std::uint8_t channel,
                              const std::vector<std::uint8_t>& bytes) {
    Connection& c = *from;
    if (!c.open || bytes.empty()) return;
    Reader in(bytes.data() + 1, bytes.size() - 1);
    const auto type = static_cast<ClientMsg>(bytes[0]);
    // Like the relay: a message out of the format ends the connection.
    const auto broken = [&] { Drop(from); };
    // True when exactly one side holds: a state message on another channel, or another message on
    // the state channel.
    if ((type == ClientMsg::state) != (channel == roomwire::kChannelState)) return broken();
    if (!c.hello && type != ClientMsg::hello) return broken();
    Room* room = RoomOf(c);
    switch (type) {
        case ClientMsg::hello: {
            const std::uint16_t wire = in.U16();
            c.version = in.Str8(roomwire::kMaxGameVersion);
            c.name = in.Str8(roomwire::kMaxPlayerName);
            // A second hello is an error too. The version may not be empty, as it forms the first
            // part of each room key.
            if (!in.ok() || !in.atEnd() || wire != roomwire::kWireVersion || c.hello || c.version.empty()) return broken();
            c.hello = true;
            return Send(c, Writer(ServerMsg::welcome).U16(roomwire::kWireVersion).Str8("fake").Take());
        }
        case ClientMsg::createRoom: {
            std::string name = in.Str8(roomwire::kMaxRoomName);
            const int limit = in.U8();
            if (!in.ok() || !in.atEnd()) return broken();
            if (room) return Send(c, Failed(JoinOp::create, JoinFailure::alreadyInRoom));
            if (limit < 1 || limit > static_cast<int>(roomwire::kMaxRoomPlayers)) {
                return Send(c, Failed(JoinOp::create, JoinFailure::badRequest));
            }
            std::uint64_t serial = nextSerial_++;
            const bool named = !name.empty();
            // Only an unnamed room enters the loop. With serial 7 the name is "fake-7"; if a
            // player already took that name, the next serial is drawn and "fake-8" is tried, until
            // one is free. The serial of the final name also becomes the room's.
            while (!named && (name.empty() || rooms_.count(c.version + '\n' + name))) {
                name = "fake-" + std::to_string(serial);
                if (rooms_.count(c.version + '\n' + name)) serial = nextSerial_++;
            }
            const std::string key = c.version + '\n' + name;
            // Only a name given by the player can still be taken here, and only by a room of the
            // same version.
            if (rooms_.count(key)) return Send(c, Failed(JoinOp::create, JoinFailure::nameTaken));
            Room& r = rooms_[key];
            // Filled in before Enter, which builds the connection's room key from version and name
            // and sends the limit.
            r.version = c.version;
            r.name = name;
            r.serial = serial;
            r.limit = limit;
            return Enter(from, r, true);
        }
        case ClientMsg::joinRoom: {
            const std::string name = in.Str8(roomwire::kMaxRoomName);
            if (!in.ok() || !in.atEnd()) return broken();
            if (room) return Send(c, Failed(JoinOp::join, JoinFailure::alreadyInRoom));
            // The key holds the caller's version, so a room of another version is reported as not
            // found.
            const auto it = rooms_.find(c.version + '\n' + name);
            if (it == rooms_.end()) return Send(c, Failed(JoinOp::join, JoinFailure::notFound));
            // Tested before the capacity, so a room both closed and full is refused as closed.
            if (!it->second.open) return Send(c, Failed(JoinOp::join, JoinFailure::closed));
            if (!it->second.joinable()) return Send(c, Failed(JoinOp::join, JoinFailure::full));
            return Enter(from, it->second, false);
        }
        case ClientMsg::joinRandom: {
            if (!in.atEnd()) return broken();
            if (room) return Send(c, Failed(JoinOp::random, JoinFailure::alreadyInRoom));
            Room* open = FirstJoinable(c.version);
            if (!open) return Send(c, Failed(JoinOp::random, JoinFailure::noOpenRoom));
            return Enter(from, *open, false);
        }
        case ClientMsg::leaveRoom:
            if (!in.atEnd()) return broken();
            // Without a room there is nothing to leave, and no answer is sent.
            if (room) Leave(c, true);
            return;
        case ClientMsg::setRoomOpen: {
            const std::uint8_t open = in.U8();
            if (!in.ok() || !in.atEnd() || open > 1) return broken();
            // A request from anyone but the host is ignored without an answer. The host itself
            // receives the roomOpen message below like everyone else.
            if (!room || room->host != c.number) return;
            room->open = open == 1;
            return SendToRoom(*room, Writer(ServerMsg::roomOpen).U8(open).Take(), nullptr);
        }
        case ClientMsg::listRooms: {
            if (!in.atEnd()) return broken();
            std::vector<const Room*> picked;
            std::size_t open = 0;
            for (const auto& [key, r] : rooms_) {
                if (r.version != c.version) continue;
                // Counts joinable rooms beyond the list's limit as well, so the number sent can
                // exceed the rows that follow.
                if (r.joinable()) ++open;
                if (picked.size() < roomwire::kMaxListedRooms) picked.push_back(&r);
            }
            // Joinable rooms come first, older before newer within each group: serials 3 (full), 5
            // and 9 (joinable) are listed as 5, 9, 3.
            std::stable_sort(picked.begin(), picked.end(), [](const Room* a, const Room* b) {
                if (a->joinable() != b->joinable()) return a->joinable();
                return a->serial < b->serial;
            });
            Writer out(ServerMsg::roomList);
            out.U32(static_cast<std::uint32_t>(open)).U8(static_cast<std::uint8_t>(picked.size()));
            for (const Room* r : picked) {
                out.Str8(r->name).U8(static_cast<std::uint8_t>(r->members.size())).U8(static_cast<std::uint8_t>(r->limit)).U8(r->open ? 1 : 0);
            }
            return Send(c, out.Take());
        }
        case ClientMsg::call: {
            const std::uint8_t target = in.U8();
            const std::string method = in.Str8(roomwire::kMaxMethod);
            // The arguments are only checked for their format; they are forwarded below byte for
            // byte.
            roomwire::SkipArgs(in);
            if (!in.ok() || !in.atEnd() || method.empty() || target > 2 || bytes.size() > roomwire::kMaxCall) return broken();
            if (!room) return;
            std::vector<std::uint8_t> out;
            out.push_back(static_cast<std::uint8_t>(ServerMsg::call));
            // The sender's number comes from the connection, not from the message. A call from
            // player 3 with target 2 arrives as type, 3, 2, method and arguments.
            out.push_back(static_cast<std::uint8_t>(c.number));
            out.insert(out.end(), bytes.begin() + 1, bytes.end());
            const auto t = static_cast<roomwire::CallTarget>(target);
            for (const auto& m : room->members) {
                // The sender's own copy passes through its inbox too, and a call is queued for its
                // receivers before the next is handled, so they see calls in the same order. A
                // host that calls the host reaches itself.
                if (t == roomwire::CallTarget::all || (t == roomwire::CallTarget::others && m.get() != &c) ||
                    (t == roomwire::CallTarget::host && m->number == room->host)) {
                    Send(*m, out);
                }
            }
            return;
        }
        case ClientMsg::createObject: {
            const std::uint32_t view = in.U32();
            const std::string templateName = in.Str8(roomwire::kMaxTemplate);
            if (!in.ok() || !in.atEnd() || templateName.empty()) return broken();
            if (!room) return;
            // Each player number owns a separate range of views, with the base itself excluded. If
            // the range were 1000 wide, player 2 could use 2001 to 2999. View 0 is therefore
            // refused for everyone.
            const std::uint32_t base = static_cast<std::uint32_t>(c.number) * roomwire::kViewsPerPlayer;
            const auto own = std::count_if(room->objects.begin(), room->objects.end(), [&](const Object& o) { return o.owner == c.number; });
            const bool taken = std::any_of(room->objects.begin(), room->objects.end(), [&](const Object& o) { return o.view == view; });
            if (view <= base || view >= base + roomwire::kViewsPerPlayer || taken ||
                static_cast<std::size_t>(own) >= roomwire::kMaxObjectsPerPlayer) {
                // The creator gets no answer to a refused view.
                return;
            }
            room->objects.push_back({view, c.number, templateName, 0});
            // The creator is left out, as it chose the view itself and needs no announcement.
            return SendToRoom(*room, Writer(ServerMsg::objectCreated).U32(view).U8(static_cast<std::uint8_t>(c.number)).Str8(templateName).Take(), &c);
        }
        case ClientMsg::removeObject: {
            const std::uint32_t view = in.U32();
            if (!in.ok() || !in.atEnd()) return broken();
            if (!room) return;
            const auto it = std::find_if(room->objects.begin(), room->objects.end(), [&](const Object& o) { return o.view == view; });
            // Only the owner may remove an object; an unknown view is ignored, as it may already
            // have been removed.
            if (it == room->objects.end() || it->owner != c.number) return;
            room->objects.erase(it);
            return SendToRoom(*room, Writer(ServerMsg::objectRemoved).U32(view).Take(), &c);
        }
        case ClientMsg::state: {
            const std::uint32_t view = in.U32();
            const std::uint32_t sequence = in.U32();
            in.Bytes16(roomwire::kMaxState);
            if (!in.ok() || !in.atEnd()) return broken();
            if (!room) return;
            const auto it = std::find_if(room->objects.begin(), room->objects.end(), [&](const Object& o) { return o.view == view; });
            if (it == room->objects.end() || it->owner != c.number) return;
            // A last sequence of 0 means nothing has been passed on yet, so the first update gets
            // through. After update 12 a late 11 is dropped, which keeps old states from
            // overwriting newer ones.
            if (it->lastSequence != 0 && !roomwire::IsNewer(sequence, it->lastSequence)) return;
            it->lastSequence = sequence;
            std::vector<std::uint8_t> out;
            out.push_back(static_cast<std::uint8_t>(ServerMsg::state));
            out.push_back(static_cast<std::uint8_t>(c.number));
            out.insert(out.end(), bytes.begin() + 1, bytes.end());
            for (const auto& m : room->members) {
                if (m.get() != &c) Send(*m, out, roomwire::kChannelState);
            }
            return;
        }
        case ClientMsg::ping: {
            const std::uint32_t token = in.U32();
            if (!in.ok() || !in.atEnd()) return broken();
            std::uint32_t waiting = 0;
            // Counts rooms of the caller's version, which is known only after its hello; that is
            // why a probe says hello before it pings.
            for (const auto& [key, r] : rooms_) waiting += r.version == c.version && r.joinable() ? 1 : 0;
            // The connection count spans all versions and includes the asking connection, so a
            // lone probe reads 1.
            return Send(c, Writer(ServerMsg::pong).U32(token).U32(waiting).U32(static_cast<std::uint32_t>(connectionCount())).Take());
        }
    }
    // Each case above returns, so this is reached only by a type byte that matches none of them.
    broken();
}

// ---- the network -----------------------------------------------------------------------------

FakeRoomService& FakeRoomNetwork::Add(const std::string& address, int roundTripMs) {
    auto& service = services_[address];
    // Adding an address again destroys the service that stood there, and references or client
    // links to it dangle.
    service = std::make_unique<FakeRoomService>(roundTripMs);
    return *service;
}

// Null for an unknown address, which PumpLinks treats like an unreachable service.
FakeRoomService* FakeRoomNetwork::Find(const std::string& address) {
    const auto it = services_.find(address);
    return it == services_.end() ? nullptr : it->second.get();
}

// ---- the client ------------------------------------------------------------------------------

FakeRoomClient::FakeRoomClient(FakeRoomNetwork& network, engine::KeyValueStore* store, Clock clock)
    : RoomClientSession(store, std::move(clock)), network_(network) {}

FakeRoomClient::~FakeRoomClient() { CloseLinks(); }

bool FakeRoomClient::OpenLinks(const std::vector<std::string>& candidates) {
    candidates_ = candidates;
    probing_ = true;  // measured at the next poll, as a real network answers later
    return true;
}

void FakeRoomClient::KeepLink(std::size_t index) {
    // The index refers to candidates_, whose order the probe results share. The probes'
    // connections were dropped after measuring, so the chosen service gets a new one and a new
    // hello.
    service_ = network_.Find(candidates_[index]);
    link_ = service_ ? service_->Connect() : nullptr;
    if (link_) service_->Receive(link_, 0, HelloMessage());
    // Without this the next PumpLinks would measure all over again.
    probing_ = false;
}

void FakeRoomClient::CloseLinks() {
    if (service_ && link_) service_->Drop(link_);
    service_ = nullptr;
    link_.reset();
    inFlight_.clear();
    probing_ = false;
}

void FakeRoomClient::PumpLinks() {
    if (probing_) {
        std::vector<RegionProbe> probes;
        for (const std::string& address : candidates_) {
            RegionProbe p;
            p.address = address;
            FakeRoomService* service = network_.Find(address);
            if (service && service->reachable()) {
                // A probe says hello and pings, like the real client's.
                auto probe = service->Connect();
                service->Receive(probe, 0, HelloMessage());
                service->Receive(probe, 0, PingMessage(1));
                std::uint32_t token = 0;
                // The inbox holds the welcome and the pong; ReadPong accepts the pong, which alone
                // marks the region as reached.
                for (const auto& [channel, bytes] : probe->inbox) {
                    if (ReadPong(bytes.data(), bytes.size(), token, p.waitingRooms, p.players)) p.reached = true;
                }
                // Taken from the service's setting rather than timed, so the choice of region does
                // not depend on the clock.
                p.roundTripMs = service->roundTripMs();
                // Dropped at once so that it does not count as a connected player in later pings.
                service->Drop(probe);
            }
            probes.push_back(p);
        }
        ProbesDone(probes);
        return;
    }
    if (!link_) return;
    const std::int64_t now = NowMicros();
    // Requests arrive without delay, so the whole round trip is put on the answer. With 80 ms, a
    // message taken from the inbox at 1000000 is due at 1080000.
    const std::int64_t travel = static_cast<std::int64_t>(service_->roundTripMs()) * 1000;
    while (!link_->inbox.empty()) {
        inFlight_.emplace_back(now + travel, std::move(link_->inbox.front().second));
        link_->inbox.pop_front();
    }
    // Messages are delivered in the order they were queued, so one that is not due yet holds back
    // those behind it. link_ is tested again because a handler may close the link.
    while (link_ && !inFlight_.empty() && inFlight_.front().first <= now) {
        // Moved out and popped before Deliver, because a CloseLinks during it clears inFlight_ and
        // would free the bytes being read.
        std::vector<std::uint8_t> bytes = std::move(inFlight_.front().second);
        inFlight_.pop_front();
        Deliver(bytes.data(), bytes.size());
    }
    // Checked after the delivery, so messages already due still arrive before the loss is
    // reported.
    if (link_ && (!link_->open || !service_->reachable())) {
        link_.reset();
        LinkLost();
    }
}

void FakeRoomClient::SendOnLink(std::uint8_t channel, std::vector<std::uint8_t> bytes) {
    // The service handles the message before this returns, but its answers only enter inboxes and
    // wait for the next poll. Without a link the bytes are dropped.
    if (service_ && link_) service_->Receive(link_, channel, bytes);
}

}  // namespace platform
