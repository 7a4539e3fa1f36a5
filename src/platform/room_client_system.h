#pragma once
// Polls a RoomClient once per frame on the main thread, so that its events reach the game
// between frames. Installs itself in the world for its lifetime; game code finds the client
// with Of(world).
#include "engine/world.h"
#include "platform/room_client.h"

namespace platform {

class RoomClientSystem : public engine::WorldSystem {
public:
    RoomClientSystem(engine::World& world, RoomClient& client) : world_(world), client_(client) {
        world_.AddSystem(this, engine::SystemPlace::network);
    }
    ~RoomClientSystem() override { world_.RemoveSystem(this); }
    RoomClientSystem(const RoomClientSystem&) = delete;
    RoomClientSystem& operator=(const RoomClientSystem&) = delete;

    RoomClient& client() const { return client_; }
    void FrameUpdate(const engine::Time&) override { client_.Poll(); }

    /// The client of the world's room system, or null when the world has none.
    static RoomClient* Of(const engine::World& world) {
        RoomClientSystem* system = world.FindSystem<RoomClientSystem>();
        return system ? &system->client() : nullptr;
    }

private:
    engine::World& world_;
    RoomClient& client_;
};

}  // namespace platform
