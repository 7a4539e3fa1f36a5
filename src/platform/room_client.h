#pragma once
// The room-based realtime service client of the two-player race: connect with a game version
// and a player name to the best of a list of regions, rooms in one lobby (create, join by name,
// join a random one, leave, close, the list), remote calls by method name, objects created over
// the network with periodic sequenced state updates, and the events of all that.
//
// Nothing blocks: Poll() runs once per frame on the main thread (RoomClientSystem does it) and
// every listener call happens inside it. Implementations: EnetRoomClient (zelvaro-race over
// ENet) and FakeRoomClient (an in-process service of the same behaviour, for tests).
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace engine {
class KeyValueStore;
}

namespace platform {

/// One argument of a remote call: a text, an integer or a byte array.
using RoomArg = std::variant<std::string, std::int64_t, std::vector<std::uint8_t>>;
using RoomArgs = std::vector<RoomArg>;

/// Who receives a remote call. `all` includes the sender, in the same order as everyone else.
enum class RoomTarget { others = 0, host = 1, all = 2 };

/// Why the service refused a create or a join.
enum class RoomRefusal { nameTaken = 1, notFound, full, closed, alreadyInRoom, noOpenRoom, badRequest };

struct RoomPlayer {
    int number = 0;  // unique in the room; the service writes it on every message
    std::string name;
};

struct RoomObject {
    std::uint32_t view = 0;  // unique in the room
    int owner = 0;           // the player number of its creator
    std::string templateName;
};

/// One row of the lobby's room list.
struct RoomInfo {
    std::string name;
    int players = 0;
    int maxPlayers = 0;
    bool open = true;
};

struct RoomSettings {
    std::vector<std::string> regions;  // "HOST:PORT" of each region's relay
    std::string gameVersion;           // players of different versions never meet
    std::string playerName;
};

/// Receives the client's events, always from inside RoomClient::Poll.
class RoomListener {
public:
    virtual ~RoomListener() = default;
    virtual void OnConnected() {}
    /// The connection dropped or could not be made; the client is disconnected.
    virtual void OnConnectionLost() {}
    /// This player made the room (followed by OnRoomJoined).
    virtual void OnRoomCreated() {}
    virtual void OnRoomJoined() {}
    /// This player left the room (its own LeaveRoom); the client is back in the lobby.
    virtual void OnRoomLeft() {}
    virtual void OnCreateRoomFailed(RoomRefusal /*why*/) {}
    virtual void OnJoinRoomFailed(RoomRefusal /*why*/) {}
    virtual void OnRandomJoinFailed() {}
    virtual void OnPlayerJoined(const RoomPlayer& /*player*/) {}
    virtual void OnOtherPlayerLeft(const RoomPlayer& /*player*/) {}
    virtual void OnRoomListUpdated() {}
    virtual void OnCall(const RoomPlayer& /*sender*/, const std::string& /*method*/, const RoomArgs& /*args*/) {}
    virtual void OnObjectCreated(const RoomObject& /*object*/) {}
    virtual void OnObjectRemoved(const RoomObject& /*object*/) {}
    /// A state update of another player's object; older ones than the last seen never arrive.
    virtual void OnStateUpdate(const RoomObject& /*object*/, const std::vector<std::uint8_t>& /*data*/) {}
};

class RoomClient {
public:
    /// The key-value store key under which the best region is remembered; deleting it makes
    /// the next Connect measure the regions again.
    static constexpr const char* kBestRegionKey = "RoomClientBestRegion";
    /// State updates of own objects are asked of their writers this often.
    static constexpr std::int64_t kStateIntervalMicros = 50000;
    /// Round-trip pings go this often.
    static constexpr std::int64_t kPingIntervalMicros = 1000000;

    virtual ~RoomClient() = default;

    virtual void SetListener(RoomListener* listener) = 0;
    /// Starts connecting (measuring the regions first unless one is remembered). False when
    /// already connected or connecting, or when the settings name no region.
    virtual bool Connect(const RoomSettings& settings) = 0;
    /// Closes the connection without an OnConnectionLost.
    virtual void Disconnect() = 0;
    /// Sends and receives, runs the state-update and ping schedules and calls the listener.
    virtual void Poll() = 0;

    virtual bool connected() const = 0;
    virtual bool connecting() const = 0;
    /// Connected and not in a room (nor on the way into or out of one).
    virtual bool inLobby() const = 0;
    virtual bool inRoom() const = 0;
    /// The region connected to, as given in the settings.
    virtual const std::string& region() const = 0;
    /// The last measured round trip to the service in milliseconds, -1 before the first.
    virtual int roundTripMs() const = 0;

    // ---- lobby: each returns whether the request could be made --------------------------------
    /// An empty name lets the service choose a unique one.
    virtual bool CreateRoom(const std::string& name, int maxPlayers) = 0;
    virtual bool JoinRoom(const std::string& name) = 0;
    virtual bool JoinRandomRoom() = 0;
    virtual bool LeaveRoom() = 0;
    /// Asks for the room list; OnRoomListUpdated follows and rooms() holds it.
    virtual bool RefreshRoomList() = 0;
    virtual const std::vector<RoomInfo>& rooms() const = 0;

    // ---- the room ----------------------------------------------------------------------------
    virtual const std::string& roomName() const = 0;
    /// Players in the room, in the order they joined; the host is hostNumber().
    virtual const std::vector<RoomPlayer>& players() const = 0;
    virtual int maxPlayers() const = 0;
    virtual int myNumber() const = 0;
    virtual int hostNumber() const = 0;
    bool isHost() const { return inRoom() && myNumber() == hostNumber(); }
    virtual bool roomOpen() const = 0;
    /// The host closes the room to further joins (or opens it again).
    virtual bool SetRoomOpen(bool open) = 0;

    /// A reliable remote call, in one order for every receiver. False when not in a room or
    /// when the call is larger than the service takes.
    virtual bool Call(RoomTarget target, const std::string& method, const RoomArgs& args = {}) = 0;

    /// Creates an object over the network; returns its view number, 0 when it cannot.
    virtual std::uint32_t CreateObject(const std::string& templateName) = 0;
    virtual bool RemoveObject(std::uint32_t view) = 0;
    virtual const std::vector<RoomObject>& objects() const = 0;
    /// Asked every kStateIntervalMicros for the next update of an own object: fill `data`
    /// and return true to send it (at most 8 KiB), false to send nothing this time.
    using StateWriter = std::function<bool(std::vector<std::uint8_t>& data)>;
    virtual bool SetStateWriter(std::uint32_t view, StateWriter writer) = 0;
};

}  // namespace platform
