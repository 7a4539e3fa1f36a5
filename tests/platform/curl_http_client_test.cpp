/*
 * Checks the curl HTTP client against a server on the loopback address: form encoding, redirects,
 * failures, disposal and time-outs. A test starts a request, polls the client until the request is
 * done, then reads its error, status and body. The server's handlers run on threads of their own
 * and share the fixture's members with the test, so the recorded form is guarded by a mutex. A
 * reply that can be held back gives the tests a request that stays open for as long as they need
 * it.
 */
#include "platform/curl_http_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>

#include "engine/log.h"
#include "support/loopback_server.h"

namespace platform {
namespace {

using zelvaro::testing::LoopbackServer;

// The game polls once per frame; the tests poll in a loop with a short sleep, bounded so that a
// broken client fails instead of hanging.
bool Await(HttpClient& client, const HttpRequest& request, int maxPolls = 5000) {
    // With 1 ms of sleep a round, 5000 rounds come to at least five seconds. The second check of
    // isDone spares a finished request the last sleep, and a request that never finishes makes the
    // function return false.
    for (int i = 0; i < maxPolls && !request.isDone(); ++i) {
        client.Poll();
        if (!request.isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return request.isDone();
}

// A reply the test holds back until it releases it (or a few seconds pass).
class HeldReply {
public:
    // Once released, the future stays ready, so later waits return at once.
    void Wait() { released_.wait_for(std::chrono::seconds(5)); }
    void Release() {
        // Setting a promise twice throws. Tests release by hand, and TearDown and the destructor
        // do so again, so call_once turns the repeats into no-ops.
        std::call_once(once_, [this] { promise_.set_value(); });
    }
    ~HeldReply() { Release(); }

private:
    std::promise<void> promise_;
    // Initialised from promise_, so it must stay declared after it.
    std::shared_future<void> released_ = promise_.get_future().share();
    std::once_flag once_;
};

class CurlHttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.server.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
            // This runs on a server thread. The test takes the same lock before it reads the
            // recorded request.
            std::lock_guard lock(mutex);
            rawBody = req.body;
            contentType = req.get_header_value("Content-Type");
            // Only the latest request is kept, so a test with several posts sees the fields of
            // just one.
            params.clear();
            for (const auto& [name, value] : req.params) params.emplace_back(name, value);
            res.set_content("Done", "text/plain");
        });
        server.server.Get("/bytes", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(binary.begin(), binary.end()), "application/octet-stream");
        });
        server.server.Get("/held", [this](const httplib::Request&, httplib::Response& res) {
            held.Wait();
            res.set_content("late", "text/plain");
        });
        server.server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(4096, 'x'), "text/plain");
        });
        server.server.Get("/moved", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(server.Url("/bytes"));
        });
        // Sends the client from http to a file address, a redirect it must refuse to follow.
        server.server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        // 600 bytes run through all 256 values twice and then from 0 to 87, so zero bytes and line
        // ends have to survive the transfer too.
        for (int i = 0; i < 600; ++i) binary.push_back(static_cast<char>(i % 256));
        // Starting comes last: from here on server threads may use the routes and read binary,
        // which is not guarded by the mutex.
        server.Start();
    }
    void TearDown() override {
        // The release goes before Stop, because a handler still waiting in /held could otherwise
        // keep the server busy until its five seconds are over.
        held.Release();
        server.Stop();
    }

    LoopbackServer server;
    std::mutex mutex;
    std::string rawBody, contentType;
    std::vector<std::pair<std::string, std::string>> params;
    std::vector<char> binary;
    HeldReply held;
};

TEST_F(CurlHttpClientTest, PostSendsTheFieldsInOrderUrlEncoded) {
    CurlHttpClient client;
    // The values hold what needs escaping: UTF-8 bytes, a space, separators, a plus sign and a
    // whole address. The empty value must still be sent, as a name with its equals sign.
    const FormFields fields{{"table", "useZelvaro"},
                            {"name", "Zo\xC3\xAB & Co; 1+1=2"},
                            {"avatar", "http://pics.example/a?b=c&d=e"},
                            {"score", "123"},
                            {"empty", ""}};
    auto request = client.PostForm(server.Url("/form"), fields);
    ASSERT_TRUE(Await(client, *request));
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->status(), 200);
    EXPECT_EQ(request->text(), "Done");

    std::lock_guard lock(mutex);
    // A space has to become %20 and a real plus %2B, so "1+1=2" travels as 1%2B1%3D2. Comparing
    // the raw body also settles the order of the fields.
    EXPECT_EQ(rawBody,
              "table=useZelvaro&name=Zo%C3%AB%20%26%20Co%3B%201%2B1%3D2"
              "&avatar=http%3A%2F%2Fpics.example%2Fa%3Fb%3Dc%26d%3De&score=123&empty=");
    EXPECT_EQ(contentType, "application/x-www-form-urlencoded");
    ASSERT_EQ(params.size(), fields.size());
    for (const FormField& field : fields) {
        // The order is settled above, so the parsed fields are simply looked up by name and value.
        EXPECT_NE(std::find(params.begin(), params.end(), std::make_pair(field.name, field.value)), params.end())
            << field.name;
    }
}

TEST_F(CurlHttpClientTest, GetReturnsTheBytesUnchanged) {
    CurlHttpClient client;
    // /moved redirects to /bytes, so the client has to follow it and report the final 200, not the
    // status of the redirect.
    for (const char* path : {"/bytes", "/moved"}) {
        auto request = client.Get(server.Url(path));
        ASSERT_TRUE(Await(client, *request)) << path;
        EXPECT_EQ(request->error(), "") << path;
        EXPECT_EQ(request->status(), 200) << path;
        EXPECT_EQ(request->bytes(), std::vector<std::uint8_t>(binary.begin(), binary.end())) << path;
    }
    EXPECT_EQ(client.runningCount(), 0u);
}

TEST_F(CurlHttpClientTest, FailuresEndWithAnError) {
    // A port that was free a moment ago and has nobody listening now.
    int closedPort = 0;
    {
        LoopbackServer gone;
        gone.Start();
        closedPort = gone.port();
    }
    // errorStart is compared as a prefix. An empty one accepts any wording, but the message itself
    // must still not be empty. A status of 0 is expected wherever the failure is not an HTTP error
    // status.
    struct Case {
        std::string url;
        int status;
        std::string errorStart;
    };
    const std::vector<Case> cases{
        {server.Url("/missing"), 404, "HTTP 404"},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/x", 0, ""},
        {"file:///etc/hostname", 0, ""},
        {server.Url("/to-file"), 0, ""},
        {server.Url("/big"), 0, "reply larger than 1000 bytes"},
    };
    HttpSettings settings;
    // The 4096 bytes of /big exceed this limit, so that request fails with status 0 although the
    // server answers it normally.
    settings.maxReplyBytes = 1000;
    CurlHttpClient client(settings);
    for (const Case& c : cases) {
        auto request = client.Get(c.url);
        ASSERT_TRUE(Await(client, *request)) << c.url;
        EXPECT_FALSE(request->error().empty()) << c.url;
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // "starts with" test.
        EXPECT_EQ(request->error().rfind(c.errorStart, 0), 0u) << c.url << ": " << request->error();
        EXPECT_EQ(request->status(), c.status) << c.url;
    }
}

TEST_F(CurlHttpClientTest, AnEmptyAddressFailsAtOnce) {
    CurlHttpClient client;
    auto post = client.PostForm("", {{"table", "useZelvaro"}});
    auto get = client.Get("");
    // Both requests come back already finished: no poll is needed, and no transfer was started for
    // them.
    for (HttpRequest* request : {post.get(), get.get()}) {
        EXPECT_TRUE(request->isDone());
        EXPECT_EQ(request->error(), HttpClient::kNoAddress);
        EXPECT_EQ(request->status(), 0);
    }
    EXPECT_EQ(client.runningCount(), 0u);
}

TEST_F(CurlHttpClientTest, PollingNeverWaitsForTheReply) {
    CurlHttpClient client;
    auto request = client.Get(server.Url("/held"));
    // While the server holds the reply back, every poll returns and the request stays open.
    for (int i = 0; i < 50; ++i) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The loop lasts some 50 ms, far less than the five seconds the server may hold the reply.
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(client.runningCount(), 1u);
    held.Release();
    ASSERT_TRUE(Await(client, *request));
    EXPECT_EQ(request->text(), "late");
}

TEST_F(CurlHttpClientTest, ManyRequestsRunTogether) {
    CurlHttpClient client;
    // The slow request is started first, so a client that worked through its requests one by one
    // would be stuck behind it.
    auto heldRequest = client.Get(server.Url("/held"));
    std::vector<std::unique_ptr<HttpRequest>> quick;
    for (int i = 0; i < 8; ++i) quick.push_back(client.PostForm(server.Url("/form"), {{"i", std::to_string(i)}}));
    for (auto& request : quick) {
        ASSERT_TRUE(Await(client, *request));
        EXPECT_EQ(request->text(), "Done");
    }
    EXPECT_FALSE(heldRequest->isDone());  // the slow one holds up nobody
    held.Release();
    ASSERT_TRUE(Await(client, *heldRequest));
}

TEST_F(CurlHttpClientTest, DisposingARunningRequestReleasesItsTransfer) {
    CurlHttpClient client;
    auto request = client.Get(server.Url("/held"));
    client.Poll();
    ASSERT_EQ(client.runningCount(), 1u);
    request->Dispose();
    // Dispose gives up the transfer by itself, with no further poll needed.
    EXPECT_EQ(client.runningCount(), 0u);
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "released");
    // A second Dispose and a poll after it must both do no harm.
    request->Dispose();
    client.Poll();

    auto dropped = client.Get(server.Url("/held"));
    // Destroying the request has the same effect on its transfer as disposing of it.
    dropped.reset();
    EXPECT_EQ(client.runningCount(), 0u);
    held.Release();
}

TEST_F(CurlHttpClientTest, ClosingTheClientEndsItsRequests) {
    // Declared outside the block so that it outlives its client. The closing client has to finish
    // it and leave it with nothing that leads back to the client, since it is destroyed later.
    std::unique_ptr<HttpRequest> request;
    {
        CurlHttpClient client;
        request = client.Get(server.Url("/held"));
        client.Poll();
    }
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "client closed");
    request.reset();  // nothing left to release
    held.Release();
}

TEST_F(CurlHttpClientTest, TheNetworkTimeOutEndsAStalledRequest) {
    HttpSettings settings;
    // 200 ms is well below the five seconds of the held reply, so the time-out has to be what ends
    // the request.
    settings.totalTimeoutMs = 200;
    CurlHttpClient client(settings);
    auto request = client.Get(server.Url("/held"));
    ASSERT_TRUE(Await(client, *request));
    // The first letter is left out so that "Timed out" and "timed out" both match.
    EXPECT_NE(request->error().find("imed out"), std::string::npos) << request->error();
    held.Release();
}

}  // namespace
}  // namespace platform
