/*
 * Checks that a coroutine in a game component can wait for an HTTP request while the world keeps
 * running frames. The system ties a client to a world: components find the client through the
 * world, and the world's frames drive the polling, so the test never polls by itself. The system
 * must also leave the world when it is destroyed.
 */
#include "platform/http_system.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/world.h"
#include "platform/curl_http_client.h"
#include "support/loopback_server.h"

namespace platform {
namespace {

using zelvaro::testing::LoopbackServer;

// A component that fetches one address in a task, as game code does.
class Fetcher : public engine::Component {
public:
    std::string url;
    std::string reply = "(none)";
    int framesWaited = 0;

    void Begin() { StartCoroutine(Fetch()); }

private:
    engine::Task Fetch() {
        HttpClient* client = HttpSystem::Of(world());
        auto request = client->Get(url);
        // The lambda refers to request and to this, so both must last until the wait is over.
        // request does, because locals of a suspended coroutine live on in its frame.
        co_await engine::WaitUntil([&] {
            ++framesWaited;
            return request->isDone();
        });
        reply = request->error().empty() ? request->text() : "error: " + request->error();
    }
};

TEST(HttpSystemTest, ATaskWaitsForItsRequestWhileFramesGoOn) {
    LoopbackServer server;
    server.server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("hello there", "text/plain");
    });
    server.Start();

    engine::World world;
    CurlHttpClient client;
    HttpSystem system(world, client);
    ASSERT_EQ(HttpSystem::Of(world), &client);

    auto* ok = world.CreateObject("ok")->AddComponent<Fetcher>();
    ok->url = server.Url("/hello");
    auto* missing = world.CreateObject("missing")->AddComponent<Fetcher>();
    missing->url = server.Url("/nothing-here");
    world.Frame(0.016f);
    ok->Begin();
    missing->Begin();
    EXPECT_EQ(ok->reply, "(none)") << "starting a request never waits for its reply";
    // The limit is in real time, because the server needs real time to answer, however much game
    // time the frames add up to.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((ok->reply == "(none)" || missing->reply == "(none)") && std::chrono::steady_clock::now() < deadline) {
        world.Frame(0.016f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(ok->reply, "hello there");
    EXPECT_EQ(missing->reply, "error: HTTP 404");
    // Shows that the task really went through its wait condition.
    EXPECT_GE(ok->framesWaited, 1);
}

TEST(HttpSystemTest, TheSystemLeavesTheWorldWithItsOwner) {
    engine::World world;
    CurlHttpClient client;
    {
        // The inner block ends the system before its world. Afterwards the lookup has to give null
        // and not a pointer to the destroyed system or its client.
        HttpSystem system(world, client);
        EXPECT_NE(world.FindSystem<HttpSystem>(), nullptr);
    }
    EXPECT_EQ(world.FindSystem<HttpSystem>(), nullptr);
    EXPECT_EQ(HttpSystem::Of(world), nullptr);
}

}  // namespace
}  // namespace platform
