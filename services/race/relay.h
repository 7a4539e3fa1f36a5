#pragma once

#include "race/admin_front.h"
#include "race/relay_metrics.h"
#include "race/relay_options.h"

#include <enet/enet.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace race {

// The race relay: one ENet host, one thread, rooms of a few players in one lobby per game
// version. Every client message is checked before anything is done with it (sender in the
// room, target allowed, sizes bounded, rate kept); what fails is dropped and counted, and a
// client that breaks the format is disconnected with a log line.
class Relay {
public:
    using Clock = std::chrono::steady_clock;

    explicit Relay(RelaySettings settings);
    ~Relay();
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;

    // Binds the UDP host (and the admin endpoint when asked); false with the reason.
    bool Start(std::string& error);
    int port() const { return port_; }
    int adminPort() const { return adminPort_; }
    // Runs until `stop` becomes non-zero, then says goodbye to every client.
    void Run(const volatile std::sig_atomic_t& stop);

private:
    struct Room;
    struct Client {
        ENetPeer* peer = nullptr;
        std::uint64_t id = 0;
        std::string address;
        std::uint32_t host = 0;
        bool hello = false;
        bool dropped = false;
        std::string version;
        std::string name;
        Room* room = nullptr;
        std::uint8_t number = 0;
        Clock::time_point connectedAt, lastHeard, droppedAt;
        double messageTokens = 0, byteTokens = 0;
        Clock::time_point refilledAt;
        std::uint32_t rateDropsThisSecond = 0;
        Clock::time_point rateSecond;
        std::uint32_t loggedCauses = 0;
    };
    struct Member {
        Client* client;
        std::uint8_t number;
    };
    struct Object {
        std::uint32_t view;
        std::uint8_t owner;
        std::string templateName;
        std::uint32_t lastSequence = 0;
    };
    struct Room {
        std::string key;
        std::string version;
        std::string name;
        std::uint64_t serial = 0;
        std::uint8_t limit = 2;
        bool open = true;
        std::uint8_t host = 0;
        std::uint16_t nextNumber = 1;
        std::vector<Member> members;
        std::vector<Object> objects;
        bool joinable() const { return open && members.size() < limit && nextNumber <= 255; }
    };

    void Serve(Clock::time_point now);
    void OnConnect(ENetPeer* peer, Clock::time_point now);
    void OnDisconnect(ENetPeer* peer);
    void OnReceive(Client& c, std::uint8_t channel, const ENetPacket& packet, Clock::time_point now);
    void Sweep(Clock::time_point now);

    bool TakeRate(Client& c, std::size_t bytes, Clock::time_point now);
    // Refuses the client for good: a log line, a last word, the room left at once.
    void DropClient(Client& c, Drop cause, std::string_view detail, std::uint8_t refusal);
    // Counts a message thrown away; logs the first of each cause per client.
    void DropMessage(Client& c, Drop cause, std::string_view detail);

    void OnHello(Client& c, std::string_view body);
    void OnCreate(Client& c, std::string_view body);
    void OnJoin(Client& c, std::string_view body);
    void OnJoinRandom(Client& c);
    void OnSetOpen(Client& c, std::string_view body);
    void OnList(Client& c);
    void OnCall(Client& c, std::string_view body);
    void OnCreateObject(Client& c, std::string_view body);
    void OnRemoveObject(Client& c, std::string_view body);
    void OnState(Client& c, std::string_view body);
    void OnPing(Client& c, std::string_view body);

    void EnterRoom(Client& c, Room& room, bool created);
    void LeaveRoom(Client& c, bool tellClient);
    void UpdateJoinable(Room& room);

    void Send(Client& c, const std::vector<std::uint8_t>& bytes);
    void SendPacket(Client& c, ENetPacket* packet, std::uint8_t channel);
    void SendToRoom(Room& room, const std::vector<std::uint8_t>& bytes, const Client* except);
    void Log(std::string_view line) const;

    RelaySettings settings_;
    ENetHost* host_ = nullptr;
    int port_ = 0;
    int adminPort_ = -1;
    std::unique_ptr<AdminFront> admin_;
    RelayMetrics metrics_;
    std::uint64_t nextClientId_ = 1;
    std::uint64_t nextRoomSerial_ = 1;
    std::size_t players_ = 0;
    std::unordered_map<std::uint64_t, std::unique_ptr<Client>> clients_;
    std::unordered_map<std::uint32_t, std::size_t> perAddress_;
    std::unordered_map<std::string, std::unique_ptr<Room>> rooms_;
    // Per game version, the rooms a random join may enter, oldest first.
    std::unordered_map<std::string, std::set<std::pair<std::uint64_t, Room*>>> joinable_;
    Clock::time_point lastSweep_, lastTick_, lastStatus_;
};

}  // namespace race
