#pragma once
// What both room clients share: the client side of the relay's wire format (rooms, players,
// objects, sequences, pings), the region choice and its memory in the key-value store. A
// subclass only moves messages: it opens links to the candidate regions, reports what it
// measured, and then carries the chosen link's messages both ways.
#include <map>
#include <memory>

#include "platform/room_client.h"

namespace platform {

/// What a subclass measured of one region while connecting.
struct RegionProbe {
    std::string address;
    bool reached = false;
    int roundTripMs = 0;
    std::uint32_t waitingRooms = 0;  // rooms of this game version waiting for a player
    std::uint32_t players = 0;
};

class RoomClientSession : public RoomClient {
public:
    using Clock = std::function<std::int64_t()>;  // microseconds

    /// `store` may be null (nothing remembered); `clock` null: the steady clock.
    explicit RoomClientSession(engine::KeyValueStore* store, Clock clock = nullptr);
    ~RoomClientSession() override;

    /// Picks the region to keep: the lowest round trip, where regions within a few
    /// milliseconds of it count as equal and among those the one with the most players
    /// waiting wins (so that two players searching at once meet), then the emptier, then the
    /// first listed. -1 when none was reached.
    static int ChooseRegion(const std::vector<RegionProbe>& probes);

    void SetListener(RoomListener* listener) override { listener_ = listener; }
    bool Connect(const RoomSettings& settings) override;
    void Disconnect() override;
    void Poll() override;

    bool connected() const override { return state_ == State::connected; }
    bool connecting() const override { return state_ == State::connecting; }
    bool inLobby() const override { return connected() && !inRoom() && !pendingRoom_ && !leaving_; }
    bool inRoom() const override { return connected() && me_ != 0; }
    const std::string& region() const override { return region_; }
    int roundTripMs() const override { return roundTripMs_; }

    bool CreateRoom(const std::string& name, int maxPlayers) override;
    bool JoinRoom(const std::string& name) override;
    bool JoinRandomRoom() override;
    bool LeaveRoom() override;
    bool RefreshRoomList() override;
    const std::vector<RoomInfo>& rooms() const override { return rooms_; }

    const std::string& roomName() const override { return roomName_; }
    const std::vector<RoomPlayer>& players() const override { return players_; }
    int maxPlayers() const override { return maxPlayers_; }
    int myNumber() const override { return me_; }
    int hostNumber() const override { return host_; }
    bool roomOpen() const override { return open_; }
    bool SetRoomOpen(bool open) override;

    bool Call(RoomTarget target, const std::string& method, const RoomArgs& args = {}) override;
    std::uint32_t CreateObject(const std::string& templateName) override;
    bool RemoveObject(std::uint32_t view) override;
    const std::vector<RoomObject>& objects() const override { return objects_; }
    bool SetStateWriter(std::uint32_t view, StateWriter writer) override;

    std::int64_t NowMicros() const;

protected:
    // ---- the subclass's side ---------------------------------------------------------------
    /// Starts links to these regions; each should say hello (HelloMessage) and ping once.
    virtual bool OpenLinks(const std::vector<std::string>& candidates) = 0;
    /// Keeps the link to candidate `index` for the session and closes the others.
    virtual void KeepLink(std::size_t index) = 0;
    /// Closes every link without telling the session.
    virtual void CloseLinks() = 0;
    /// Moves messages: calls Deliver/LinkLost/ProbesDone as things happen.
    virtual void PumpLinks() = 0;
    /// Sends on the kept link: channel 0 reliable and ordered, 1 unreliable and sequenced.
    virtual void SendOnLink(std::uint8_t channel, std::vector<std::uint8_t> bytes) = 0;

    const RoomSettings& settings() const { return settings_; }
    std::vector<std::uint8_t> HelloMessage() const;
    static std::vector<std::uint8_t> PingMessage(std::uint32_t token);
    /// Reads a pong; false when `bytes` is not one.
    static bool ReadPong(const std::uint8_t* data, std::size_t size, std::uint32_t& token,
                         std::uint32_t& waiting, std::uint32_t& players);
    /// The subclass measured every candidate (or gave up on some): the session chooses.
    /// Returns the chosen index (the subclass must have called nothing else), -1 when none.
    int ProbesDone(const std::vector<RegionProbe>& probes);
    /// A message from the kept link.
    void Deliver(const std::uint8_t* data, std::size_t size);
    /// The kept link dropped.
    void LinkLost();

private:
    enum class State { idle, connecting, connected };
    struct Remote {
        std::uint32_t lastSequence = 0;
    };
    struct Own {
        std::uint32_t sequence = 0;
        StateWriter writer;
    };

    void ClearRoom();
    void SendReliable(std::vector<std::uint8_t> bytes) { SendOnLink(0, std::move(bytes)); }
    const RoomPlayer* Player(int number) const;
    void RunSchedules();

    engine::KeyValueStore* store_;
    Clock clock_;
    RoomListener* listener_ = nullptr;
    RoomSettings settings_;
    State state_ = State::idle;
    bool measuring_ = false;
    std::string region_;
    int roundTripMs_ = -1;
    std::uint32_t nextPing_ = 1;
    std::map<std::uint32_t, std::int64_t> pingsOut_;
    std::int64_t nextPingAt_ = 0, nextStateAt_ = 0;

    std::vector<RoomInfo> rooms_;
    bool pendingRoom_ = false;  // a create or join is on its way
    bool leaving_ = false;      // a leave is on its way; room messages before its reply are old
    std::string roomName_;
    std::vector<RoomPlayer> players_;
    int maxPlayers_ = 0, me_ = 0, host_ = 0;
    bool open_ = true;
    std::vector<RoomObject> objects_;
    std::map<std::uint32_t, Remote> remote_;
    std::map<std::uint32_t, Own> own_;
    std::uint32_t nextView_ = 1;
};

}  // namespace platform
