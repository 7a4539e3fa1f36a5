/*
 * Carries a room session from connecting to leaving, on top of links that a subclass opens and
 * pumps. Connect starts links to the candidate regions, ProbesDone settles on one, and from then
 * on Poll moves messages and runs the ping and state schedules. Requests are checked locally,
 * encoded and sent without waiting; their answers come back through Deliver, which updates the
 * room data before telling the listener. The connection state, the own player number and the two
 * flags for a pending entry and a pending leave decide which requests and messages are accepted,
 * so they are set before a callback runs.
 */
#include "platform/room_client_session.h"

#include <algorithm>
#include <chrono>

#include "engine/key_value_store.h"
#include "engine/log.h"
#include "platform/room_client_wire.h"

namespace platform {

using roomwire::ClientMsg;
using roomwire::Reader;
using roomwire::ServerMsg;
using roomwire::Writer;

namespace {

constexpr const char* kLog = "rooms";
// Regions this close in round trip are as good as each other.
constexpr int kRegionToleranceMs = 10;

// Default clock. The steady clock never jumps with the time of day, so differences between two
// readings are usable for schedules and round trips; a single value means nothing by itself.
std::int64_t SteadyMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Checks each part of a call by itself. Integers need no check, and the size of the whole message
// is tested in Call once it is encoded.
bool FitsCall(const std::string& method, const RoomArgs& args) {
    if (method.empty() || method.size() > roomwire::kMaxMethod || !Reader::IsCleanText(method)) return false;
    if (args.size() > roomwire::kMaxArgs) return false;
    for (const RoomArg& arg : args) {
        if (const auto* text = std::get_if<std::string>(&arg)) {
            if (text->size() > roomwire::kMaxText || !Reader::IsCleanText(*text, true)) return false;
        } else if (const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&arg)) {
            if (bytes->size() > roomwire::kMaxArgBytes) return false;
        }
    }
    return true;
}

}  // namespace

RoomClientSession::RoomClientSession(engine::KeyValueStore* store, Clock clock)
    : store_(store), clock_(clock ? std::move(clock) : Clock(SteadyMicros)) {}

RoomClientSession::~RoomClientSession() = default;

std::int64_t RoomClientSession::NowMicros() const { return clock_(); }

// Works in two passes, because the tolerance is counted from the fastest region and that is known
// only after all have been seen. With round trips of 20, 28 and 31 ms and 0, 2 and 5 waiting
// rooms, the limit is 30 ms: the third drops out despite its rooms and the second is chosen.
int RoomClientSession::ChooseRegion(const std::vector<RegionProbe>& probes) {
    int best = -1;
    int fastest = -1;
    for (std::size_t i = 0; i < probes.size(); ++i) {
        if (probes[i].reached && (fastest < 0 || probes[i].roundTripMs < fastest)) fastest = probes[i].roundTripMs;
    }
    for (std::size_t i = 0; i < probes.size(); ++i) {
        const RegionProbe& p = probes[i];
        if (!p.reached || p.roundTripMs > fastest + kRegionToleranceMs) continue;
        if (best < 0) {
            best = static_cast<int>(i);
            continue;
        }
        const RegionProbe& b = probes[static_cast<std::size_t>(best)];
        // Both comparisons are strict, so a full tie keeps the region listed earlier.
        if (p.waitingRooms > b.waitingRooms || (p.waitingRooms == b.waitingRooms && p.players < b.players)) {
            best = static_cast<int>(i);
        }
    }
    return best;
}

// ---- connection ----------------------------------------------------------------------------

bool RoomClientSession::Connect(const RoomSettings& settings) {
    // Works from idle alone; a session that is connecting or connected must be ended first.
    if (state_ != State::idle || settings.regions.empty() || settings.gameVersion.empty() ||
        settings.gameVersion.size() > roomwire::kMaxGameVersion || !Reader::IsCleanText(settings.gameVersion)) {
        return false;
    }
    // The name is adjusted in this copy, which HelloMessage later reads, so the caller's settings
    // stay as they were.
    settings_ = settings;
    // A typed name longer than the service takes is cut at a character boundary; control
    // characters become spaces.
    std::string& name = settings_.playerName;
    for (char& c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    }
    // name[cut] is the first byte to be dropped. If it is a UTF-8 continuation byte, the cut would
    // split a character, so it moves back to that character's lead byte. A three-byte character
    // starting one byte before the limit is dropped whole, leaving the name one byte short of the
    // limit.
    if (name.size() > roomwire::kMaxPlayerName) {
        std::size_t cut = roomwire::kMaxPlayerName;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);
    }
    if (!Reader::IsCleanText(name)) return false;
    std::vector<std::string> candidates = settings_.regions;
    // A remembered region counts if the settings still list it. It is then the sole candidate, and
    // measuring_ is false so that ProbesDone neither stores it again nor keeps it if it fails to
    // answer.
    const std::string remembered = store_ ? store_->GetString(kBestRegionKey) : std::string();
    measuring_ = true;
    if (!remembered.empty() && std::find(candidates.begin(), candidates.end(), remembered) != candidates.end()) {
        candidates = {remembered};
        measuring_ = false;
    }
    state_ = State::connecting;
    // If the links can't be started the state returns to idle; otherwise the next Connect would be
    // refused.
    if (!OpenLinks(candidates)) {
        state_ = State::idle;
        return false;
    }
    return true;
}

// Ends the session from this side. Unlike LinkLost it calls no listener method, and it does
// nothing when already idle.
void RoomClientSession::Disconnect() {
    if (state_ == State::idle) return;
    CloseLinks();
    state_ = State::idle;
    ClearRoom();
    leaving_ = false;
    pendingRoom_ = false;
    rooms_.clear();
    region_.clear();
}

// The chosen position is passed to KeepLink as a candidate index, so the probes must be in the
// order of the candidates given to OpenLinks.
int RoomClientSession::ProbesDone(const std::vector<RegionProbe>& probes) {
    const int chosen = ChooseRegion(probes);
    if (chosen < 0) {
        // A remembered region that no longer answers is forgotten, so the next try measures.
        if (!measuring_ && store_) store_->DeleteKey(kBestRegionKey);
        engine::Log::Warn(kLog, "no region answered");
        CloseLinks();
        // Idle is set before the listener hears of the failure, so it may call Connect again from
        // inside the callback.
        state_ = State::idle;
        if (listener_) listener_->OnConnectionLost();
        return -1;
    }
    const RegionProbe& p = probes[static_cast<std::size_t>(chosen)];
    KeepLink(static_cast<std::size_t>(chosen));
    region_ = p.address;
    roundTripMs_ = p.roundTripMs;
    if (measuring_ && store_) store_->SetString(kBestRegionKey, region_);
    engine::Log::Info(kLog, "connected to ", region_, " (", p.roundTripMs, " ms", measuring_ ? ", measured" : "", ")");
    // The state changes before OnConnected, since the lobby requests are refused until then and
    // the listener may want to make one at once.
    state_ = State::connected;
    nextPingAt_ = NowMicros() + kPingIntervalMicros;
    nextStateAt_ = NowMicros() + kStateIntervalMicros;
    if (listener_) listener_->OnConnected();
    return chosen;
}

// Shared by a dropped link and a refusal from the service. The idle check keeps a second report of
// the same loss from reaching the listener.
void RoomClientSession::LinkLost() {
    if (state_ == State::idle) return;
    CloseLinks();
    state_ = State::idle;
    ClearRoom();
    leaving_ = false;
    pendingRoom_ = false;
    // Logged before region_ is cleared, as the message names the region.
    engine::Log::Warn(kLog, "connection to ", region_, " lost");
    region_.clear();
    if (listener_) listener_->OnConnectionLost();
}

void RoomClientSession::Poll() {
    if (state_ == State::idle) return;
    PumpLinks();
    // Checked afresh because PumpLinks may have completed the connection or lost it.
    if (state_ == State::connected) RunSchedules();
}

void RoomClientSession::RunSchedules() {
    const std::int64_t now = NowMicros();
    if (now >= nextPingAt_) {
        nextPingAt_ = now + kPingIntervalMicros;
        // The send time is filed under the token, and the matching pong in Deliver turns it into a
        // round trip.
        const std::uint32_t token = nextPing_++;
        pingsOut_[token] = now;
        // Pings never answered (lost with a dropped link) are not kept for ever.
        while (pingsOut_.size() > 8) pingsOut_.erase(pingsOut_.begin());
        SendReliable(PingMessage(token));
    }
    if (now >= nextStateAt_) {
        // Counting from the due time rather than from now keeps the rate even when polls come
        // late. With an interval of 50 and an update due at 100, a poll at 120 sets the next to
        // 150. A poll at 180 finds 150 already past and sets 230, so missed updates are skipped
        // instead of sent in a burst.
        nextStateAt_ += kStateIntervalMicros;
        if (nextStateAt_ <= now) nextStateAt_ = now + kStateIntervalMicros;  // fell far behind
        if (!inRoom()) return;
        std::vector<std::uint8_t> data;
        // A writer runs while own_ is being walked, so it must not remove its object or leave the
        // room from inside the call.
        for (auto& [view, own] : own_) {
            if (!own.writer) continue;
            data.clear();
            // A writer returning false, or giving more than the limit, skips this update without
            // using up a sequence number.
            if (!own.writer(data) || data.size() > roomwire::kMaxState) continue;
            Writer out(ClientMsg::state);
            // The number is raised before sending, so the first update carries 1; the receiving
            // side uses 0 for nothing received yet.
            out.U32(view).U32(++own.sequence).Bytes16(data.data(), data.size());
            SendOnLink(roomwire::kChannelState, out.Take());
        }
    }
}

std::vector<std::uint8_t> RoomClientSession::HelloMessage() const {
    return Writer(ClientMsg::hello).U16(roomwire::kWireVersion).Str8(settings_.gameVersion).Str8(settings_.playerName).Take();
}

std::vector<std::uint8_t> RoomClientSession::PingMessage(std::uint32_t token) {
    return Writer(ClientMsg::ping).U32(token).Take();
}

// Lets a subclass read a pong while connecting, before Deliver accepts messages. The outputs may
// already be overwritten when this returns false for a short or overlong message.
bool RoomClientSession::ReadPong(const std::uint8_t* data, std::size_t size, std::uint32_t& token,
                                 std::uint32_t& waiting, std::uint32_t& players) {
    Reader in(data, size);
    if (in.U8() != static_cast<std::uint8_t>(ServerMsg::pong)) return false;
    token = in.U32();
    waiting = in.U32();
    players = in.U32();
    return in.ok() && in.atEnd();
}

// ---- lobby ---------------------------------------------------------------------------------

bool RoomClientSession::CreateRoom(const std::string& name, int maxPlayers) {
    // The player limit is checked before it is narrowed to one byte below. An empty name is not
    // turned away by a check of its own here, as it is in JoinRoom.
    if (!inLobby() || name.size() > roomwire::kMaxRoomName || !Reader::IsCleanText(name) || maxPlayers < 1 ||
        maxPlayers > static_cast<int>(roomwire::kMaxRoomPlayers)) {
        return false;
    }
    // Takes the client out of the lobby until roomJoined or joinFailed arrives, so a second create
    // or join can't overlap this one.
    pendingRoom_ = true;
    SendReliable(Writer(ClientMsg::createRoom).Str8(name).U8(static_cast<std::uint8_t>(maxPlayers)).Take());
    return true;
}

bool RoomClientSession::JoinRoom(const std::string& name) {
    if (!inLobby() || name.empty() || name.size() > roomwire::kMaxRoomName || !Reader::IsCleanText(name)) return false;
    pendingRoom_ = true;
    SendReliable(Writer(ClientMsg::joinRoom).Str8(name).Take());
    return true;
}

bool RoomClientSession::JoinRandomRoom() {
    if (!inLobby()) return false;
    pendingRoom_ = true;
    SendReliable(Writer(ClientMsg::joinRandom).Take());
    return true;
}

// The room is gone locally at once, but OnRoomLeft comes with the service's reply. Until then
// leaving_ keeps inLobby false and makes Deliver drop messages about the old room.
bool RoomClientSession::LeaveRoom() {
    if (!inRoom()) return false;
    ClearRoom();
    leaving_ = true;
    SendReliable(Writer(ClientMsg::leaveRoom).Take());
    return true;
}

bool RoomClientSession::RefreshRoomList() {
    // Being connected is enough, so the list can be refreshed from inside a room too.
    if (!connected()) return false;
    SendReliable(Writer(ClientMsg::listRooms).Take());
    return true;
}

bool RoomClientSession::SetRoomOpen(bool open) {
    if (!isHost()) return false;
    // open_ is left alone here; it changes when the service's roomOpen message arrives.
    SendReliable(Writer(ClientMsg::setRoomOpen).U8(open ? 1 : 0).Take());
    return true;
}

// ---- the room ------------------------------------------------------------------------------

bool RoomClientSession::Call(RoomTarget target, const std::string& method, const RoomArgs& args) {
    if (!inRoom() || !FitsCall(method, args)) return false;
    Writer out(ClientMsg::call);
    out.U8(static_cast<std::uint8_t>(target)).Str8(method).U8(static_cast<std::uint8_t>(args.size()));
    for (const RoomArg& arg : args) {
        if (const auto* text = std::get_if<std::string>(&arg)) {
            out.U8(static_cast<std::uint8_t>(roomwire::ArgTag::text)).Bytes16(text->data(), text->size());
        } else if (const auto* number = std::get_if<std::int64_t>(&arg)) {
            out.U8(static_cast<std::uint8_t>(roomwire::ArgTag::integer)).I64(*number);
        } else {
            const auto& bytes = std::get<std::vector<std::uint8_t>>(arg);
            out.U8(static_cast<std::uint8_t>(roomwire::ArgTag::bytes)).Bytes32(bytes.data(), bytes.size());
        }
    }
    // Arguments that each fit can still add up to too much, which shows only after encoding.
    // Nothing has been sent or changed at this point.
    if (out.bytes().size() > roomwire::kMaxCall) return false;
    SendReliable(out.Take());
    return true;
}

// Returns the new view, or 0 when refused; 0 can't be a real view because both the player number
// and nextView_ are at least 1 in a room.
std::uint32_t RoomClientSession::CreateObject(const std::string& templateName) {
    if (!inRoom() || templateName.empty() || templateName.size() > roomwire::kMaxTemplate ||
        !Reader::IsCleanText(templateName) || own_.size() >= roomwire::kMaxObjectsPerPlayer) {
        return 0;
    }
    // Each player number has its own block of views, so clients can pick them without asking the
    // service. If a block held 1000 views, player 2 would use 2001 to 2999.
    const std::uint32_t base = static_cast<std::uint32_t>(me_) * roomwire::kViewsPerPlayer;
    std::uint32_t view = 0;
    for (std::uint32_t tries = 0; tries < roomwire::kViewsPerPlayer && view == 0; ++tries) {
        const std::uint32_t candidate = base + nextView_;
        // Steps from 1 up to kViewsPerPlayer - 1 and then back to 1, never reaching 0 or the next
        // player's block. After wrapping, views still in use are passed over by the check below.
        nextView_ = nextView_ % (roomwire::kViewsPerPlayer - 1) + 1;
        if (!own_.count(candidate)) view = candidate;
    }
    if (view == 0) return 0;
    // The object exists locally before the service hears of it, and OnObjectCreated is not called
    // for it here. It gets no entry in remote_, which is for objects whose updates are received.
    own_[view] = Own{};
    objects_.push_back({view, me_, templateName});
    SendReliable(Writer(ClientMsg::createObject).U32(view).Str8(templateName).Take());
    return view;
}

bool RoomClientSession::RemoveObject(std::uint32_t view) {
    // own_ holds this client's objects alone, so a view of another player is refused.
    if (!inRoom() || !own_.count(view)) return false;
    own_.erase(view);
    std::erase_if(objects_, [&](const RoomObject& o) { return o.view == view; });
    SendReliable(Writer(ClientMsg::removeObject).U32(view).Take());
    return true;
}

// An empty writer stops the updates of that object, since RunSchedules passes over it; the
// sequence goes on from where it was if a writer is set again.
bool RoomClientSession::SetStateWriter(std::uint32_t view, StateWriter writer) {
    const auto it = own_.find(view);
    if (it == own_.end()) return false;
    it->second.writer = std::move(writer);
    return true;
}

// Setting me_ to 0 is what makes inRoom false. The pending and leaving flags are not touched, so
// each caller sets them as its case needs.
void RoomClientSession::ClearRoom() {
    roomName_.clear();
    players_.clear();
    objects_.clear();
    remote_.clear();
    own_.clear();
    me_ = host_ = maxPlayers_ = 0;
    open_ = true;
    nextView_ = 1;
}

// The pointer leads into players_ and is good until that list changes; callers that go on to
// change it or call the listener copy the player first.
const RoomPlayer* RoomClientSession::Player(int number) const {
    for (const RoomPlayer& p : players_) {
        if (p.number == number) return &p;
    }
    return nullptr;
}

// ---- what the service says ---------------------------------------------------------------

void RoomClientSession::Deliver(const std::uint8_t* data, std::size_t size) {
    // The size check comes before the type byte is read and keeps size - 1 from wrapping round.
    if (state_ != State::connected || size == 0) return;
    Reader in(data + 1, size - 1);
    const auto type = static_cast<ServerMsg>(data[0]);
    const bool roomMessage = type == ServerMsg::playerJoined || type == ServerMsg::playerLeft ||
                             type == ServerMsg::call || type == ServerMsg::objectCreated ||
                             type == ServerMsg::objectRemoved || type == ServerMsg::state ||
                             type == ServerMsg::roomOpen;
    // Until the service confirms a leave, what it still says about the old room is history.
    if (roomMessage && (leaving_ || !inRoom())) return;
    RoomListener* l = listener_;
    // In this switch, return ends a message that was handled or quietly ignored, while break leads
    // to the warning at the end. A type without a case also ends there.
    switch (type) {
        case ServerMsg::welcome:
            return;  // the subclass saw it while connecting
        case ServerMsg::refused:
            // The relay's last word before it disconnects (stopping, or this client misbehaved).
            engine::Log::Warn(kLog, "refused by ", region_, " (reason ", in.U8(), ")");
            LinkLost();
            return;
        case ServerMsg::pong: {
            const std::uint32_t token = in.U32();
            const auto it = pingsOut_.find(token);
            // A pong whose token is no longer kept is ignored without a warning.
            if (!in.ok() || it == pingsOut_.end()) return;
            // Adding 500 rounds to the nearest millisecond: 4600 microseconds give 5, and 4400
            // give 4.
            roundTripMs_ = static_cast<int>((NowMicros() - it->second + 500) / 1000);
            // Older pings go as well, as the channel is ordered and their answers would have come
            // before this one.
            pingsOut_.erase(pingsOut_.begin(), std::next(it));
            return;
        }
        case ServerMsg::roomJoined: {
            // Everything is read into locals and checked once, so a malformed message leaves the
            // session's data untouched.
            std::string name = in.Str8(roomwire::kMaxRoomName);
            const int me = in.U8(), host = in.U8(), limit = in.U8();
            const bool open = in.U8() == 1, created = in.U8() == 1;
            // The count is one byte, so a bad message can ask for 255 entries at most.
            std::vector<RoomPlayer> players(in.U8());
            for (RoomPlayer& p : players) {
                p.number = in.U8();
                p.name = in.Str8(roomwire::kMaxPlayerName);
            }
            std::vector<RoomObject> objects(in.U8());
            for (RoomObject& o : objects) {
                o.view = in.U32();
                o.owner = in.U8();
                o.templateName = in.Str8(roomwire::kMaxTemplate);
            }
            // Player number 0 means being in no room, so it can't be accepted as a join.
            if (!in.ok() || me == 0) break;
            pendingRoom_ = false;
            roomName_ = std::move(name);
            me_ = me;
            host_ = host;
            maxPlayers_ = limit;
            open_ = open;
            players_ = std::move(players);
            objects_ = std::move(objects);
            // A fresh entry has sequence 0, which lets the first update through whatever its
            // number.
            for (const RoomObject& o : objects_) remote_[o.view] = Remote{};
            if (l && created) l->OnRoomCreated();
            // Asked again before each further callback, because the listener may have left the
            // room or disconnected in the one before.
            if (l && inRoom()) l->OnRoomJoined();
            // Objects made before this player came are announced like new ones.
            const std::vector<RoomObject> known = objects_;
            for (const RoomObject& o : known) {
                if (l && inRoom()) l->OnObjectCreated(o);
            }
            return;
        }
        case ServerMsg::joinFailed: {
            const auto op = static_cast<roomwire::JoinOp>(in.U8());
            const auto why = static_cast<RoomRefusal>(in.U8());
            if (!in.ok()) break;
            // Cleared before the callbacks, so the listener can answer a failed random join by
            // creating a room right there.
            pendingRoom_ = false;
            if (!l) return;
            if (op == roomwire::JoinOp::create) l->OnCreateRoomFailed(why);
            else if (op == roomwire::JoinOp::join) l->OnJoinRoomFailed(why);
            else l->OnRandomJoinFailed();
            return;
        }
        case ServerMsg::leftRoom:
            // Comes first so that the client is back in the lobby when OnRoomLeft runs.
            leaving_ = false;
            if (l) l->OnRoomLeft();
            return;
        case ServerMsg::playerJoined: {
            RoomPlayer p;
            p.number = in.U8();
            p.name = in.Str8(roomwire::kMaxPlayerName);
            if (!in.ok()) break;
            players_.push_back(p);
            if (l) l->OnPlayerJoined(p);
            return;
        }
        case ServerMsg::playerLeft: {
            const int number = in.U8();
            const int host = in.U8();
            if (!in.ok()) break;
            const RoomPlayer* p = Player(number);
            if (!p) return;
            // Copied because the erase below makes the pointer useless and the listener still
            // needs the player.
            const RoomPlayer gone = *p;
            std::erase_if(players_, [&](const RoomPlayer& q) { return q.number == number; });
            // The service names the host after the departure; the client doesn't choose one.
            // Objects of the player who left stay until their own objectRemoved messages.
            host_ = host;
            if (l) l->OnOtherPlayerLeft(gone);
            return;
        }
        case ServerMsg::roomOpen: {
            const std::uint8_t open = in.U8();
            if (!in.ok()) break;
            open_ = open == 1;
            return;
        }
        case ServerMsg::call: {
            const int sender = in.U8();
            // Read just to move on to the method name.
            in.U8();  // the target, as the sender gave it
            const std::string method = in.Str8(roomwire::kMaxMethod);
            RoomArgs args(in.U8());
            // Checked before any argument is decoded.
            if (args.size() > roomwire::kMaxArgs) break;
            for (RoomArg& arg : args) {
                switch (static_cast<roomwire::ArgTag>(in.U8())) {
                    case roomwire::ArgTag::text: arg = std::string(in.Bytes16(roomwire::kMaxText)); break;
                    case roomwire::ArgTag::integer: arg = in.I64(); break;
                    case roomwire::ArgTag::bytes: {
                        const std::string_view bytes = in.Bytes32(roomwire::kMaxArgBytes);
                        arg = std::vector<std::uint8_t>(bytes.begin(), bytes.end());
                        break;
                    }
                    // An unknown tag gives no length to skip by, so the rest can't be read and the
                    // whole call is rejected.
                    default: in.Fail(); break;
                }
            }
            if (!in.ok() || !in.atEnd()) break;
            const RoomPlayer* p = Player(sender);
            // A sender missing from the player list is still passed on, with its number and an
            // empty name.
            const RoomPlayer from = p ? *p : RoomPlayer{sender, {}};
            if (l) l->OnCall(from, method, args);
            return;
        }
        case ServerMsg::objectCreated: {
            RoomObject o;
            o.view = in.U32();
            o.owner = in.U8();
            o.templateName = in.Str8(roomwire::kMaxTemplate);
            if (!in.ok()) break;
            objects_.push_back(o);
            remote_[o.view] = Remote{};
            if (l) l->OnObjectCreated(o);
            return;
        }
        case ServerMsg::objectRemoved: {
            const std::uint32_t view = in.U32();
            if (!in.ok()) break;
            const auto it = std::find_if(objects_.begin(), objects_.end(), [&](const RoomObject& o) { return o.view == view; });
            if (it == objects_.end()) return;
            // The listener gets a copy, as the object has left the list by the time it is called.
            const RoomObject gone = *it;
            objects_.erase(it);
            remote_.erase(view);
            if (l) l->OnObjectRemoved(gone);
            return;
        }
        case ServerMsg::state: {
            const int sender = in.U8();
            const std::uint32_t view = in.U32();
            const std::uint32_t sequence = in.U32();
            const std::string_view payload = in.Bytes16(roomwire::kMaxState);
            if (!in.ok() || !in.atEnd()) break;
            const auto remote = remote_.find(view);
            const auto object = std::find_if(objects_.begin(), objects_.end(), [&](const RoomObject& o) { return o.view == view; });
            // An update counts only for a known object of another player and only from its owner.
            // One that arrives before the object is announced is dropped, and a later update makes
            // up for it.
            if (remote == remote_.end() || object == objects_.end() || object->owner != sender) return;
            // A late update never overtakes a newer one.
            if (remote->second.lastSequence != 0 && !roomwire::IsNewer(sequence, remote->second.lastSequence)) return;
            // Stored before the callback. Once 9 has been taken, a delayed 8 is dropped.
            remote->second.lastSequence = sequence;
            // The iterator would not survive a listener that creates or removes objects, so it
            // gets a copy.
            const RoomObject target = *object;
            if (l) l->OnStateUpdate(target, std::vector<std::uint8_t>(payload.begin(), payload.end()));
            return;
        }
        case ServerMsg::roomList: {
            in.U32();  // open rooms in all
            std::vector<RoomInfo> rooms(in.U8());
            for (RoomInfo& r : rooms) {
                r.name = in.Str8(roomwire::kMaxRoomName);
                r.players = in.U8();
                r.maxPlayers = in.U8();
                r.open = in.U8() == 1;
            }
            if (!in.ok()) break;
            // The new list replaces the old one whole, and a malformed message leaves the old one
            // in place.
            rooms_ = std::move(rooms);
            if (l) l->OnRoomListUpdated();
            return;
        }
    }
    // The message is dropped and the connection goes on.
    engine::Log::Warn(kLog, "ignored a malformed message of type ", static_cast<int>(data[0]), " from ", region_);
}

}  // namespace platform
