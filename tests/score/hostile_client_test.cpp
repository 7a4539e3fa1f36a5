// The real zelvaro-score under clients that break the rules of HTTP or hold it on purpose:
// each is refused with the expected status, nothing is stored, memory stays bounded, and
// other clients are still answered.
#include "score/raw_client_support.h"
#include "score/score_backend_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace score_test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kForm = "application/x-www-form-urlencoded";

// One request with the given fields; Content-Length follows the body unless told otherwise.
std::string Request(const std::string& path, const std::string& body,
                    const std::string& fields = std::string("Content-Type: ") + kForm + "\r\n",
                    bool withLength = true) {
    std::string text = "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + fields;
    if (withLength) text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return text + "\r\n" + body;
}

std::string Chunked(const std::string& path, const std::string& fields = "") {
    return std::string("POST ") + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " + kForm +
           "\r\n" + fields + "Transfer-Encoding: chunked\r\n\r\n";
}

std::string Chunk(const std::string& data) {
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", data.size());
    return size + data + "\r\n";
}

struct HostileCase {
    const char* label;
    std::string head;                // sent at once
    std::string piece = "";          // then sent again and again until a reply comes
    std::size_t upTo = 0;            // bytes of pieces at most
    std::chrono::milliseconds pace{0};  // wait between pieces
    std::vector<int> statuses = {};  // the replies, in order
    bool closes = true;              // the server closes the connection after them
    bool cutShort = false;           // closed before every piece was sent
};

class HostileClientTest : public ScoreBackendTest {
protected:
    void SetUp() override {
        ScoreBackendTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        RaiseDescriptorLimit();
    }
};

TEST_P(HostileClientTest, RefusedWithTheRightStatusStoringNothingInBoundedMemory) {
    // Short deadlines, so that slow clients are cut within the test.
    auto service = Start({"--head-timeout-ms", "1000", "--body-timeout-ms", "1000",
                          "--idle-timeout-ms", "1000"});
    ASSERT_TRUE(service->started());
    const HttpReply base = service->PostForm("/PostScoreZV.php", Record("base", "Base", 50, "VN"));
    ASSERT_EQ(base.body, "Done");
    const std::string world = service->PostForm("/GetScoreZV.php", {{"table", "useZelvaro"}}).body;

    const std::string post = FormBody(Record("hostile", "Intruder", 999, "VN", 5, 0, 0));
    const std::string smuggled = Request("/PostScoreZV.php", FormBody(Record("smuggled", "S", 9, "VN")));
    const std::string list = Request("/GetScoreZV.php", "table=useZelvaro");
    const std::string badList = Request("/GetScoreZV.php", "table=nope");
    const std::string manyFields = [] {
        std::string fields;
        for (int i = 0; i < 100; ++i) fields += "X-Field-" + std::to_string(i) + ": y\r\n";
        return fields;
    }();
    // A body announced at 16,000 bytes that comes a byte at a time.
    const std::string slowPost = std::string("POST /PostScoreZV.php HTTP/1.1\r\nHost: x\r\nContent-Type: ") +
                                 kForm + "\r\nContent-Length: 16000\r\n\r\n";

    const std::vector<HostileCase> cases = {
        // Heads: request line, field count, field size, a head that never ends.
        {"request line too long", "POST /" + std::string(8000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n",
         "", 0, 0ms, {431}},
        {"too many header fields", Request("/PostScoreZV.php", post, manyFields), "", 0, 0ms, {431}},
        {"one header field too large",
         Request("/PostScoreZV.php", post, "X-Big: " + std::string(20000, 'b') + "\r\n"), "", 0,
         0ms, {431}},
        {"endless header lines", "POST /PostScoreZV.php HTTP/1.1\r\nHost: x\r\n",
         "X-Again: and again and again\r\n", 64u << 20, 0ms, {431}},
        // Bodies: by length, chunked, chunked in tiny chunks, without a length at all.
        {"body over the limit", Request("/PostScoreZV.php", post + "&pad=" + std::string(20000, 'p')),
         "", 0, 0ms, {413}},
        {"declared length over the limit, body never sent",
         "POST /PostScoreZV.php HTTP/1.1\r\nHost: x\r\nContent-Length: 1073741824\r\n\r\n", "", 0, 0ms,
         {413}},
        {"chunked body without end", Chunked("/PostScoreZV.php") + Chunk(post),
         Chunk(std::string(4096, 'p')), 256u << 20, 0ms, {413}},
        {"chunk declared over the limit", Chunked("/PostScoreZV.php") + "40000000\r\n", "", 0, 0ms,
         {413}},
        {"tiny chunks over the wire limit", Chunked("/PostScoreZV.php"), Chunk("p"), 64u << 20, 0ms,
         {413}},
        // Answered at once as an empty form; what follows is no request and is cut at the
        // head deadline.
        {"POST without Content-Length", Request("/PostScoreZV.php", post, std::string("Content-Type: ") + kForm + "\r\n", false),
         "", 0, 0ms, {400}},
        // Encodings and media types.
        {"gzip body", Request("/PostScoreZV.php", post, "Content-Encoding: gzip\r\n"), "", 0, 0ms, {415}},
        {"brotli body", Request("/PostScoreZV.php", post, "Content-Encoding: br\r\n"), "", 0, 0ms, {415}},
        {"gzip transfer coding", Chunked("/PostScoreZV.php").replace(
             Chunked("/PostScoreZV.php").find("chunked"), 7, "gzip, chunked") + Chunk(post) + "0\r\n\r\n",
         "", 0, 0ms, {415}},
        {"plain text body", Request("/PostScoreZV.php", post, "Content-Type: text/plain\r\n"), "", 0,
         0ms, {415}, false},
        {"JSON body", Request("/PostScoreZV.php", "{\"idUser\":\"hostile\"}", "Content-Type: application/json\r\n"),
         "", 0, 0ms, {415}, false},
        {"multipart body", Request("/PostScoreZV.php", post, "Content-Type: multipart/form-data; boundary=x\r\n"),
         "", 0, 0ms, {415}, false},
        {"form without Content-Type", Request("/PostScoreZV.php", post, ""), "", 0, 0ms, {415}, false},
        // Framing.
        {"two different Content-Lengths (smuggling)",
         Request("/PostScoreZV.php", "a=b" + smuggled,
                 std::string("Content-Type: ") + kForm + "\r\nContent-Length: 3\r\n"),
         "", 0, 0ms, {400}},
        {"Content-Length and chunked",
         Chunked("/PostScoreZV.php", "Content-Length: " + std::to_string(post.size()) + "\r\n") + Chunk(post) +
             "0\r\n\r\n",
         "", 0, 0ms, {400}},
        {"chunked twice", Chunked("/PostScoreZV.php", "Transfer-Encoding: chunked\r\n") + Chunk(post) + "0\r\n\r\n",
         "", 0, 0ms, {400}},
        {"pipelined requests answered in order", list + badList + list + badList, "", 0, 0ms,
         {200, 400, 200, 400}, false},
        // Time: a head and a body that trickle in, a connection that stays idle.
        {"slow head", "POST /PostScoreZV.php HTTP/1.1\r\n", "X", 2000, 20ms, {}, true, true},
        {"slow body", slowPost, "p", 2000, 20ms, {}, true, true},
        {"idle keep-alive connection", list, "", 0, 0ms, {200}, true},
        {"waits for 100 Continue, then sends nothing",
         std::string("POST /PostScoreZV.php HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Type: ") +
             kForm + "\r\nContent-Length: 100\r\n\r\n",
         "", 0, 0ms, {100}, true},
    };

    const long before = ResidentKib(service->pid());
    long peak = before;
    for (const HostileCase& item : cases) {
        RawClient client(service->port());
        ASSERT_TRUE(client.connected()) << item.label;
        const std::size_t sent = client.SendUntilAnswered(item.head, item.piece, item.upTo, item.pace);
        peak = std::max(peak, ResidentKib(service->pid()));
        for (const int status : item.statuses) {
            EXPECT_EQ(client.ReadStatus(), status) << item.label << ": " << client.lastBody();
        }
        if (item.closes) {
            EXPECT_TRUE(client.ClosedWithin(30s)) << item.label << ": the connection stays open";
        } else {
            EXPECT_FALSE(client.ClosedWithin(0s)) << item.label << ": closed after a plain refusal";
        }
        if (item.cutShort) {
            EXPECT_LT(sent, item.upTo) << item.label << ": never cut off";
        }
    }

    // Nothing of it was stored: neither the intruder's post nor the smuggled one.
    EXPECT_EQ(StoredIds(), std::set<std::string>{"base"});
    EXPECT_EQ(service->PostForm("/GetScoreZV.php", {{"table", "useZelvaro"}}).body, world);
    // Hundreds of megabytes were offered; a few were ever held.
    const long after = ResidentKib(service->pid());
    EXPECT_LT(peak - before, 48 * 1024) << "resident KiB before " << before << ", peak " << peak;
    EXPECT_LT(after - before, 48 * 1024) << "resident KiB before " << before << ", after " << after;
    EXPECT_EQ(service->Stop(), 0) << service->Log();
}

TEST_P(HostileClientTest, PipelinedPostsAreAllStoredInOrder) {
    auto service = Start();
    ASSERT_TRUE(service->started());
    RawClient client(service->port());
    ASSERT_TRUE(client.connected());
    // Three posts of one player in one segment: the third's lower score keeps the second's.
    std::string batch;
    for (const int score : {10, 30, 20}) {
        batch += Request("/PostScoreZV.php", FormBody(Record("piped", "P" + std::to_string(score), score, "VN", 1)));
    }
    ASSERT_TRUE(client.Send(batch));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(client.ReadStatus(), 200);
        EXPECT_EQ(client.lastBody(), "Done");
    }
    EXPECT_EQ(service->PostForm("/GetScoreZV.php", {{"table", "useZelvaro"}}).body, "P20;Null;30");
    EXPECT_EQ(service->PostForm("/GetDataMultiplayerZV.php", {{"table", "useZelvaro"}}).body,
              "P20;Null;3");
    EXPECT_EQ(service->Stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, HostileClientTest,
                         ::testing::Values(Backend::sqlite, Backend::postgres), BackendName);

// ---------------------------------------------------------------------------------------
// Connections: held by idle and slow clients, limited, evicted oldest idle first, stopped.

class ConnectionLimitTest : public HostileClientTest {
protected:
    // One request on a fresh connection and its status (0 when closed without reply).
    static int Fresh(const ScoreProcess& service, std::chrono::microseconds* took = nullptr) {
        const auto start = std::chrono::steady_clock::now();
        RawClient client(service.port());
        if (!client.connected()) return 0;
        client.Send(Request("/GetScoreZV.php", "table=useZelvaro"));
        const int status = client.ReadStatus(60s);
        if (took) {
            *took = std::chrono::duration_cast<std::chrono::microseconds>(
                std::chrono::steady_clock::now() - start);
        }
        return status;
    }
    // A gauge of /metrics, asked from the loopback address `from`.
    static std::size_t Gauge(const ScoreProcess& service, const std::string& name,
                             const char* from = "127.0.0.1") {
        RawClient client(service.port(), from);
        if (!client.connected()) return 0;
        client.Send("GET /metrics HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        if (client.ReadStatus(60s) != 200) return 0;
        const std::string& metrics = client.lastBody();
        const std::size_t at = metrics.find("\n" + name + " ");
        return at == std::string::npos ? 0 : std::stoul(metrics.substr(at + name.size() + 2));
    }
};

TEST_P(ConnectionLimitTest, FreshClientIsAnsweredWhileThousandsOfConnectionsAreHeld) {
    constexpr int kIdle = 2000;
    constexpr int kSlow = 500;
    // Deadlines far beyond the test, so that every held connection stays.
    auto service = Start({"--head-timeout-ms", "600000", "--idle-timeout-ms", "600000",
                          "--max-connections-per-address", "10000"});
    ASSERT_TRUE(service->started());
    std::vector<RawClient> held;
    held.reserve(kIdle + kSlow);
    for (int i = 0; i < kIdle; ++i) {
        held.emplace_back(service->port());
        ASSERT_TRUE(held.back().connected()) << "idle connection " << i;
    }
    for (int i = 0; i < kSlow; ++i) {
        held.emplace_back(service->port());
        ASSERT_TRUE(held.back().connected()) << "slow connection " << i;
        ASSERT_TRUE(held.back().Send("POST /GetScoreZV.php HTTP/1.1\r\nX-Slow: "));
    }
    const long resident = ResidentKib(service->pid());
    std::chrono::microseconds slowest{0};
    for (int round = 0; round < 5; ++round) {
        // The slow ones keep trickling.
        for (int i = kIdle; i < kIdle + kSlow; ++i) held[static_cast<std::size_t>(i)].Send("s");
        std::chrono::microseconds took{0};
        EXPECT_EQ(Fresh(*service, &took), 200) << "round " << round;
        slowest = std::max(slowest, took);
    }
    // /metrics counts itself too.
    EXPECT_GE(Gauge(*service, "zelvaro_score_open_connections"),
              static_cast<std::size_t>(kIdle + kSlow));
    std::printf("fresh client answered in at most %.2f ms while %d idle and %d slow "
                "connections were held; service resident %ld KiB\n",
                static_cast<double>(slowest.count()) / 1000.0, kIdle, kSlow, resident);
    // A few kilobytes each, and no thread.
    EXPECT_LT(resident, 256 * 1024);
    EXPECT_EQ(service->Stop(), 0) << service->Log();
}

TEST_P(ConnectionLimitTest, TheOldestIdleConnectionMakesRoomFirst) {
    for (const bool perAddress : {false, true}) {
        SCOPED_TRACE(perAddress ? "per address" : "in total");
        // One I/O thread: a connection goes idle (its reply written) before the client can
        // react to the reply, so the order of idleness is the order the test sees.
        auto service = Start({perAddress ? "--max-connections-per-address" : "--max-connections", "3",
                              "--idle-timeout-ms", "600000", "--head-timeout-ms", "600000",
                              "--io-threads", "1"});
        ASSERT_TRUE(service->started());
        // With a limit per address, another loopback address can watch without counting.
        const auto waitIdle = [&](std::size_t count) {
            if (!perAddress) return;
            const auto deadline = std::chrono::steady_clock::now() + 30s;
            while (Gauge(*service, "zelvaro_score_idle_connections", "127.0.0.2") != count &&
                   std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(5ms);
            }
            ASSERT_EQ(Gauge(*service, "zelvaro_score_idle_connections", "127.0.0.2"), count);
        };
        // Idle in the order a, b, c: each has had a reply, a before b before c.
        std::vector<RawClient> idle;
        for (int i = 0; i < 3; ++i) {
            idle.emplace_back(service->port());
            ASSERT_TRUE(idle.back().Send(Request("/GetScoreZV.php", "table=useZelvaro")));
            ASSERT_EQ(idle.back().ReadStatus(), 200);
        }
        waitIdle(3);
        RawClient fourth(service->port());
        ASSERT_TRUE(fourth.Send(Request("/GetScoreZV.php", "table=useZelvaro")));
        EXPECT_EQ(fourth.ReadStatus(), 200);
        EXPECT_TRUE(idle[0].ClosedWithin(30s)) << "the oldest idle connection was kept";
        for (std::size_t i = 1; i < 3; ++i) {
            ASSERT_TRUE(idle[i].Send(Request("/GetScoreZV.php", "table=useZelvaro")));
            EXPECT_EQ(idle[i].ReadStatus(), 200) << "a newer idle connection was closed";
        }
        // b and c in a request (slow heads), the fourth idle: it goes for the fifth.
        for (std::size_t i = 1; i < 3; ++i) ASSERT_TRUE(idle[i].Send("POST /GetScoreZV.php HTTP/1.1\r\n"));
        waitIdle(1);
        RawClient fifth(service->port());
        ASSERT_TRUE(fifth.Send("POST /GetScoreZV.php HTTP/1.1\r\n"));
        EXPECT_TRUE(fourth.ClosedWithin(30s));
        if (perAddress) {
            // Nothing idle is left: a new client is refused, and the held ones stay.
            waitIdle(0);
            RawClient sixth(service->port());
            EXPECT_EQ(sixth.ReadStatus(), 503);
            EXPECT_FALSE(fifth.ClosedWithin(0s));
        }
        EXPECT_EQ(service->Stop(), 0) << service->Log();
    }
}

TEST_P(ConnectionLimitTest, StopClosesHeldConnectionsAndEnds) {
    auto service = Start({"--head-timeout-ms", "600000", "--idle-timeout-ms", "600000",
                          "--stop-timeout-ms", "2000"});
    ASSERT_TRUE(service->started());
    std::vector<RawClient> held;
    for (int i = 0; i < 100; ++i) {
        held.emplace_back(service->port());
        ASSERT_TRUE(held.back().connected());
        if (i % 2 == 0) {
            ASSERT_TRUE(held.back().Send("POST /GetScoreZV.php HTTP/1.1\r\nX-Slow: "));
        }
    }
    ASSERT_EQ(Fresh(*service), 200);
    // Killed (a negative code) when it does not end by itself within ScoreProcess's 20 s.
    EXPECT_EQ(service->Stop(SIGTERM), 0);
    for (RawClient& client : held) EXPECT_TRUE(client.ClosedWithin(0s));
}

INSTANTIATE_TEST_SUITE_P(Backends, ConnectionLimitTest, ::testing::Values(Backend::sqlite),
                         BackendName);

}  // namespace
}  // namespace score_test
