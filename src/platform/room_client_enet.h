#pragma once
// The room client of zelvaro-race over ENet (UDP). Connecting measures every listed region at
// once (hello and one ping on each), keeps the best link open and closes the others; the
// choice is remembered in the key-value store until that key is deleted.
#include "platform/room_client_session.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace platform {

class EnetRoomClient : public RoomClientSession {
public:
    /// How long connecting waits for the regions' answers.
    static constexpr std::int64_t kConnectTimeoutMicros = 3000000;

    explicit EnetRoomClient(engine::KeyValueStore* store, Clock clock = nullptr);
    ~EnetRoomClient() override;

    void Poll() override;

protected:
    bool OpenLinks(const std::vector<std::string>& candidates) override;
    void KeepLink(std::size_t index) override;
    void CloseLinks() override;
    void PumpLinks() override;
    void SendOnLink(std::uint8_t channel, std::vector<std::uint8_t> bytes) override;

private:
    struct Probe {
        ENetPeer* peer = nullptr;
        RegionProbe result;
        std::int64_t pingSentAt = 0;
        bool welcomed = false;
        bool done = false;
    };
    void FinishProbes();

    ENetHost* host_ = nullptr;
    ENetPeer* link_ = nullptr;
    std::vector<Probe> probes_;
    std::int64_t probeDeadline_ = 0;
};

}  // namespace platform
