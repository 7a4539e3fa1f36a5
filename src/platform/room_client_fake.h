#pragma once
// An in-process stand-in for zelvaro-race, for tests of the game's race without a network:
// FakeRoomService keeps rooms exactly as the relay does (one lobby per game version, player
// limits, host hand-over, calls stamped with the sender, objects known to later joiners and
// removed with their owner, sequenced state updates), speaking the same wire format to
// FakeRoomClient, the RoomClient that talks to it. A network of named services stands for the
// regions; each can be given a round trip and taken off the network.
#include <deque>
#include <map>
#include <memory>
#include <set>

#include "platform/room_client_session.h"

namespace platform {

class FakeRoomService {
public:
    /// One client's connection, as the service sees it.
    struct Connection {
        std::deque<std::pair<std::uint8_t, std::vector<std::uint8_t>>> inbox;  // channel, bytes
        bool open = true;
        bool hello = false;
        std::string version, name;
        std::string room;  // key of its room, empty in the lobby
        int number = 0;
    };

    explicit FakeRoomService(int roundTripMs = 5) : roundTripMs_(roundTripMs) {}

    int roundTripMs() const { return roundTripMs_; }
    void SetRoundTripMs(int ms) { roundTripMs_ = ms; }
    bool reachable() const { return reachable_; }
    /// Off the network: new connections fail and open ones are lost at the next poll.
    void SetReachable(bool reachable);

    std::shared_ptr<Connection> Connect();
    /// A client message; the answers land in the connections' inboxes.
    void Receive(const std::shared_ptr<Connection>& from, std::uint8_t channel, const std::vector<std::uint8_t>& bytes);
    /// The connection ends as if the client vanished (its room sees the player leave).
    void Drop(const std::shared_ptr<Connection>& connection);

    std::size_t roomCount() const { return rooms_.size(); }
    std::size_t connectionCount() const;

private:
    struct Object {
        std::uint32_t view;
        int owner;
        std::string templateName;
        std::uint32_t lastSequence = 0;
    };
    struct Room {
        std::string version, name;
        std::uint64_t serial = 0;
        int limit = 2, host = 0, nextNumber = 1;
        bool open = true;
        std::vector<std::shared_ptr<Connection>> members;
        std::vector<Object> objects;
        bool joinable() const { return open && static_cast<int>(members.size()) < limit && nextNumber <= 255; }
    };

    static void Send(Connection& to, std::vector<std::uint8_t> bytes, std::uint8_t channel = 0);
    void SendToRoom(Room& room, const std::vector<std::uint8_t>& bytes, const Connection* except);
    void Enter(const std::shared_ptr<Connection>& c, Room& room, bool created);
    void Leave(Connection& c, bool tell);
    Room* RoomOf(const Connection& c);
    Room* FirstJoinable(const std::string& version);

    int roundTripMs_;
    bool reachable_ = true;
    std::uint64_t nextSerial_ = 1;
    std::map<std::string, Room> rooms_;
    std::vector<std::weak_ptr<Connection>> connections_;
};

/// The regions of a fake network by address.
class FakeRoomNetwork {
public:
    FakeRoomService& Add(const std::string& address, int roundTripMs = 5);
    FakeRoomService* Find(const std::string& address);

private:
    std::map<std::string, std::unique_ptr<FakeRoomService>> services_;
};

class FakeRoomClient : public RoomClientSession {
public:
    FakeRoomClient(FakeRoomNetwork& network, engine::KeyValueStore* store, Clock clock = nullptr);
    ~FakeRoomClient() override;

    /// The connection the service holds for this client (tests drop it to "kill" the client).
    const std::shared_ptr<FakeRoomService::Connection>& connection() const { return link_; }
    FakeRoomService* service() const { return service_; }

protected:
    bool OpenLinks(const std::vector<std::string>& candidates) override;
    void KeepLink(std::size_t index) override;
    void CloseLinks() override;
    void PumpLinks() override;
    void SendOnLink(std::uint8_t channel, std::vector<std::uint8_t> bytes) override;

private:
    FakeRoomNetwork& network_;
    std::vector<std::string> candidates_;
    bool probing_ = false;
    FakeRoomService* service_ = nullptr;
    std::shared_ptr<FakeRoomService::Connection> link_;
    // Answers travel for the service's round trip before they arrive.
    std::deque<std::pair<std::int64_t, std::vector<std::uint8_t>>> inFlight_;
};

}  // namespace platform
