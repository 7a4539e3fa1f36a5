#pragma once
// Polls an HttpClient once per frame on the main thread, so that a component's task can wait
// for a request with `co_await engine::WaitUntil([&] { return request->isDone(); })`.
// Installs itself in the world for its lifetime; game code finds the client with Of(world).
#include "engine/world.h"
#include "platform/http_client.h"

namespace platform {

class HttpSystem : public engine::WorldSystem {
public:
    HttpSystem(engine::World& world, HttpClient& client);
    ~HttpSystem() override;
    HttpSystem(const HttpSystem&) = delete;
    HttpSystem& operator=(const HttpSystem&) = delete;

    HttpClient& client() const { return client_; }
    void FrameUpdate(const engine::Time& time) override;

    /// The client of the world's HTTP system, or null when the world has none.
    static HttpClient* Of(const engine::World& world);

private:
    engine::World& world_;
    HttpClient& client_;
};

}  // namespace platform
