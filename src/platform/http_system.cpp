/*
 * Ties an HttpClient to the world's frame loop while this object lives.
 */
#include "platform/http_system.h"

namespace platform {

// Both are held by reference, so world and client must outlive this system.
HttpSystem::HttpSystem(engine::World& world, HttpClient& client) : world_(world), client_(client) {
    world_.AddSystem(this, engine::SystemPlace::network);
}

HttpSystem::~HttpSystem() { world_.RemoveSystem(this); }

void HttpSystem::FrameUpdate(const engine::Time&) { client_.Poll(); }

HttpClient* HttpSystem::Of(const engine::World& world) {
    HttpSystem* system = world.FindSystem<HttpSystem>();
    return system ? &system->client() : nullptr;
}

}  // namespace platform
