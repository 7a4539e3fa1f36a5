// zelvaro-race as an operator runs it: its command line, the health and metrics endpoint,
// the timeouts of half-open and idle connections, and a graceful stop.
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/log.h"
#include "platform/room_client_enet.h"
#include "platform/room_client_wire.h"
#include "race/race_relay_support.h"
#include "race/relay_options.h"
#include "support/score_process.h"

namespace {

using roomwire::ClientMsg;
using roomwire::Writer;

// Runs the real binary once for each command line and judges it from outside, by exit code and
// text alone: help prints its options and ends with 0, a refused command line ends with 2 and
// names its complaint on the error output.
TEST(RelayCommandLine, HelpAndBadOptions) {
    const auto help = score_test::RunCommand({race_test::RelayBinary(), "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--listen HOST:PORT"), std::string::npos);
    EXPECT_NE(help.out.find("--admin HOST:PORT"), std::string::npos);

    struct Case {
        std::vector<std::string> args;
        const char* complaint;
    };
    // An option's name is judged before its value: a lone --frobnicate is reported as unknown,
    // while a lone --listen, a known name, is reported as lacking its value. 900:100 is refused
    // because the lower bound exceeds the upper one.
    for (const Case& c : {Case{{"--listen", "nowhere"}, "bad value for --listen"},
                          Case{{"--max-peers", "5000"}, "bad value for --max-peers"},
                          Case{{"--peer-timeout-ms", "900:100"}, "bad value for --peer-timeout-ms"},
                          Case{{"--frobnicate", "1"}, "unknown option --frobnicate"},
                          Case{{"--frobnicate"}, "unknown option --frobnicate"},
                          Case{{"--listen", "127.0.0.1:0", "--verbose"}, "unknown option --verbose"},
                          Case{{"--listen"}, "missing value after --listen"}}) {
        std::vector<std::string> argv = {race_test::RelayBinary()};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const auto run = score_test::RunCommand(argv);
        EXPECT_EQ(run.exitCode, 2) << c.complaint;
        EXPECT_NE(run.err.find(c.complaint), std::string::npos) << run.err;
    }
}

TEST(RelayCommandLine, ParsesEverySetting) {
    // The count passed to Parse must match this list, the program's name plus five options with
    // their values, 1 + 10 = 11. No null pointer ends the array, so a longer or shorter list needs
    // a new count.
    const char* argv[] = {"zelvaro-race", "--listen", "0.0.0.0:9000", "--admin", "127.0.0.1:9100",
                          "--region", "eu", "--rate-messages", "50", "--peer-timeout-ms", "100:200"};
    race::RelayOptions options;
    // Starts as true so that the check below proves Parse itself clears it.
    bool help = true;
    // Parse returns an optional complaint, so an empty result means that every option was
    // accepted.
    ASSERT_FALSE(race::RelayOptions::Parse(11, const_cast<char**>(argv), options, help).has_value());
    EXPECT_FALSE(help);
    EXPECT_EQ(options.settings.host, "0.0.0.0");
    EXPECT_EQ(options.settings.port, 9000);
    EXPECT_EQ(options.settings.adminPort, 9100);
    EXPECT_EQ(options.settings.region, "eu");
    EXPECT_EQ(options.settings.messagesPerSecond, 50);
    EXPECT_EQ(options.settings.peerTimeoutMinMs, 100);
    EXPECT_EQ(options.settings.peerTimeoutMaxMs, 200);
}

TEST(RelayAdmin, HealthAndMetricsCountRoomsPlayersAndTraffic) {
    engine::QuietLog quiet;
    race_test::RelayProcess relay;
    ASSERT_TRUE(relay.started());
    EXPECT_EQ(relay.Get("/healthz"), (std::pair<int, std::string>{200, "ok\n"}));
    EXPECT_EQ(relay.Get("/nothing").first, 404);
    EXPECT_EQ(relay.Metric("zelvaro_race_rooms"), 0);

    race_test::RawPeer a, b;
    ASSERT_TRUE(a.Connect(relay.port()) && b.Connect(relay.port()));
    ASSERT_TRUE(a.Hello("v1.0", "A") && b.Hello("v1.0", "B"));
    a.Send(0, Writer(ClientMsg::createRoom).Str8("r").U8(2).Take());
    ASSERT_TRUE(a.WaitFor(static_cast<std::uint8_t>(roomwire::ServerMsg::roomJoined)));
    // The endpoint answers from a copy the relay refreshes every 100 ms.
    ASSERT_TRUE(race_test::WaitUntil([&] { return relay.Metric("zelvaro_race_rooms") == 1; }, [&] { a.Pump(10); }));
    // Both peers are counted as players although only one of them entered a room, so the count
    // covers those in the lobby too.
    EXPECT_EQ(relay.Metric("zelvaro_race_players"), 2);
    EXPECT_EQ(relay.Metric("zelvaro_race_peers"), 2);
    // Three is the least there can be: two hellos and one createRoom.
    EXPECT_GE(relay.Metric("zelvaro_race_messages_in_total"), 3);
    EXPECT_GE(relay.Metric("zelvaro_race_bytes_out_total"), 1);
    // The per-second rates roll over once a second.
    ASSERT_TRUE(race_test::WaitUntil([&] { return relay.Metric("zelvaro_race_messages_in_per_second") > 0; },
                                     [&] { a.Pump(10); }));
    EXPECT_EQ(relay.Metric("zelvaro_race_drops_total{cause=\"malformed\"}"), 0);

}

// Sends `request` on a fresh TCP connection to the admin port and reads the reply to its end.
std::string RawHttp(int port, const std::string& request) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    std::string reply;
    // With no connection the reply stays empty, which the caller sees just as it sees a connection
    // closed without an answer.
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        // The relay may close its end while an oversized request is still being sent. MSG_NOSIGNAL
        // turns that into an error from send, where a SIGPIPE would end the whole test process.
        send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        // Bounds each recv to ten seconds, so a relay that neither answers nor closes can't hang
        // the test.
        timeval timeout{10, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        char buffer[4096];
        // A close gives 0 and an error or timeout gives -1. Either ends the loop and keeps what
        // has arrived so far.
        ssize_t got = 0;
        while ((got = recv(fd, buffer, sizeof buffer, 0)) > 0) reply.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    return reply;
}

TEST(RelayAdmin, BoundsEveryRequest) {
    engine::QuietLog quiet;
    race_test::RelayProcess relay;
    ASSERT_TRUE(relay.started());
    struct Case {
        std::string request;
        const char* status;
    };
    // The request with 5000 b's has no closing blank line, so its 431 must come from the size
    // alone, before the header is complete.
    const std::vector<Case> cases = {
        {"GET /healthz HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", "HTTP/1.1 200"},
        {"POST /metrics HTTP/1.1\r\nContent-Length: 0\r\n\r\n", "HTTP/1.1 405"},
        {"GET /" + std::string(6000, 'a') + " HTTP/1.1\r\n\r\n", "HTTP/1.1 431"},
        {"GET /metrics HTTP/1.1\r\nX: " + std::string(5000, 'b'), "HTTP/1.1 431"},
        {"GET /healthz HTTP/1.1\r\n", ""},  // never finished: closed after its time, unanswered
    };
    for (const Case& c : cases) {
        const std::string reply = RawHttp(relay.adminPort(), c.request);
        // Only the start of the reply is compared. An empty status would match any reply this way,
        // which is why the unfinished request gets its own check below. The request is cut to 40
        // characters to keep a failure readable.
        EXPECT_EQ(reply.substr(0, std::string(c.status).size()), c.status) << c.request.substr(0, 40);
        if (std::string(c.status).empty()) {
            EXPECT_TRUE(reply.empty());
        }
    }
    // The endpoint must still serve an ordinary request after the refused and the unfinished ones.
    EXPECT_EQ(relay.Get("/healthz").first, 200);
}

TEST(RelayTimeouts, HalfOpenAndIdleConnectionsAreDropped) {
    engine::QuietLog quiet;
    // The first limit catches the peer that never says hello, the second the one that says hello
    // and then sends nothing more. 1500 ms leaves a client that pings every 1000 ms half a second
    // to spare.
    race_test::RelayProcess relay({"--hello-timeout-ms", "200", "--idle-timeout-ms", "1500"});
    ASSERT_TRUE(relay.started());
    race_test::RawPeer silent, quiet2;
    ASSERT_TRUE(silent.Connect(relay.port()));
    ASSERT_TRUE(quiet2.Connect(relay.port()));
    ASSERT_TRUE(quiet2.Hello("v1.0", "Quiet"));
    // A real client pings every second and is kept.
    platform::EnetRoomClient live(nullptr);
    ASSERT_TRUE(live.Connect({{relay.address()}, "v1.0", "Live"}));
    // All three are driven from this one loop. Without live.Poll() the real client would send no
    // pings either and would look idle, while pumping the two raw peers doesn't save them.
    ASSERT_TRUE(race_test::WaitUntil([&] { return silent.disconnected() && quiet2.disconnected(); },
                                     [&] { silent.Pump(); quiet2.Pump(); live.Poll(); }));
    EXPECT_TRUE(live.connected());
    // The drop reaches the metrics only with the next refreshed copy, hence the wait. The
    // half-open drop came more than a second earlier and can be read straight after.
    ASSERT_TRUE(race_test::WaitUntil([&] { return relay.Metric("zelvaro_race_drops_total{cause=\"idle\"}") == 1; },
                                     [&] { live.Poll(); }));
    EXPECT_EQ(relay.Metric("zelvaro_race_drops_total{cause=\"half_open\"}"), 1);
    EXPECT_EQ(relay.Metric("zelvaro_race_drops_total{cause=\"idle\"}"), 1);
    EXPECT_NE(relay.Log().find("half_open"), std::string::npos);
}

TEST(RelayStop, ATermSignalSaysGoodbyeToEveryClientAndExitsCleanly) {
    engine::QuietLog quiet;
    race_test::RelayProcess relay;
    ASSERT_TRUE(relay.started());
    // The listener is declared before the client, so it is destroyed after it and the client's
    // pointer stays valid throughout.
    class Lost : public platform::RoomListener {
    public:
        bool lost = false;
        void OnConnectionLost() override { lost = true; }
    } events;
    platform::EnetRoomClient client(nullptr);
    client.SetListener(&events);
    ASSERT_TRUE(client.Connect({{relay.address()}, "v1.0", "Ann"}));
    // Connect and CreateRoom only start their work. The state changes while the client is polled,
    // so each step is waited for before the next.
    ASSERT_TRUE(race_test::WaitUntil([&] { return client.connected(); }, [&] { client.Poll(); }));
    ASSERT_TRUE(client.CreateRoom("", 2));
    ASSERT_TRUE(race_test::WaitUntil([&] { return client.inRoom(); }, [&] { client.Poll(); }));

    // The log is read after the process has ended, so its last lines are in it. The client isn't
    // polled meanwhile, so the relay has to finish without waiting for its answer.
    const std::string log = [&] {
        const int code = relay.Stop(SIGTERM);
        EXPECT_EQ(code, 0);
        return relay.Log();
    }();
    EXPECT_NE(log.find("stopping: saying goodbye to 1 clients"), std::string::npos) << log;
    EXPECT_NE(log.find("stopped after 1 connections"), std::string::npos) << log;
    // Only now does the client process what reached it during the stop and report the loss to its
    // listener.
    ASSERT_TRUE(race_test::WaitUntil([&] { return events.lost; }, [&] { client.Poll(); }));
    EXPECT_FALSE(client.connected());
}

TEST(RelayRooms, AnUnnamedRoomNeverTakesATypedName) {
    engine::QuietLog quiet;
    race_test::RelayProcess relay({}, "r");
    ASSERT_TRUE(relay.started());
    race_test::RawPeer typed, unnamed;
    ASSERT_TRUE(typed.Connect(relay.port()) && unnamed.Connect(relay.port()));
    ASSERT_TRUE(typed.Hello("v1.0", "T") && unnamed.Hello("v1.0", "U"));
    // The next serial is 2: a player typed exactly the name the relay would give.
    typed.Send(0, Writer(ClientMsg::createRoom).Str8("r-2").U8(2).Take());
    // The typed room must exist before the unnamed one is asked for, as messages from two peers
    // have no fixed order between them.
    ASSERT_TRUE(typed.WaitFor(static_cast<std::uint8_t>(roomwire::ServerMsg::roomJoined)));
    unnamed.Send(0, Writer(ClientMsg::createRoom).Str8("").U8(2).Take());
    ASSERT_TRUE(unnamed.WaitFor(static_cast<std::uint8_t>(roomwire::ServerMsg::roomJoined)));
    const auto& joined = unnamed.Last(static_cast<std::uint8_t>(roomwire::ServerMsg::roomJoined))->bytes;
    // Byte 1 holds the name's length and the name starts at byte 2: for r-3 the length is 3 and
    // bytes 2 to 4 are taken. The number 3 shows that the relay skipped the taken r-2.
    EXPECT_EQ(std::string(joined.begin() + 2, joined.begin() + 2 + joined[1]), "r-3");
}

TEST(RelayDeadClient, AKilledPlayerProcessLeavesTheRoomForTheOther) {
    engine::QuietLog quiet;
    // ENet notices the dead link within the peer timeout's window.
    race_test::RelayProcess relay({"--peer-timeout-ms", "300:1500"});
    ASSERT_TRUE(relay.started());
    class Left : public platform::RoomListener {
    public:
        std::string left;
        // Keeps a copy of the name, which the test reads after the callback has returned.
        void OnOtherPlayerLeft(const platform::RoomPlayer& p) override { left = p.name; }
    } events;
    platform::EnetRoomClient host(nullptr);
    host.SetListener(&events);
    ASSERT_TRUE(host.Connect({{relay.address()}, "v1.0", "Host"}));
    ASSERT_TRUE(race_test::WaitUntil([&] { return host.connected(); }, [&] { host.Poll(); }));
    ASSERT_TRUE(host.CreateRoom("doomed", 2));
    ASSERT_TRUE(race_test::WaitUntil([&] { return host.inRoom(); }, [&] { host.Poll(); }));

    // The child uses this pipe to tell the parent that it is in the room, since the two processes
    // share no memory after the fork.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        // The guest's own process: joins, says so, then plays on until it is killed.
        close(ready[0]);
        platform::EnetRoomClient guest(nullptr);
        guest.Connect({{relay.address()}, "v1.0", "Guest"});
        bool told = false;
        // At a millisecond or more a turn this lasts at least a minute, well past the parent's
        // waits, yet it still ends if nobody kills the child.
        for (int i = 0; i < 60000; ++i) {
            guest.Poll();
            if (guest.inLobby()) guest.JoinRoom("doomed");
            if (guest.inRoom() && !told) {
                // The flag is set only when the byte was written, so a failed write is tried again
                // on the next turn.
                told = write(ready[1], "j", 1) == 1;
            }
            usleep(1000);
        }
        // Leaves without running destructors or exit handlers: the child holds copies of the
        // parent's relay and host objects, and cleaning those up here could disturb the real ones.
        _exit(0);
    }
    // With the parent's write end closed, a child that dies early ends the pipe. The read then
    // returns 0 and joined is false without the full 20 seconds passing.
    close(ready[1]);
    char byte = 0;
    pollfd fd{ready[0], POLLIN, 0};
    const bool joined = poll(&fd, 1, 20000) == 1 && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    if (joined) {
        // The host must know of the guest before the kill, or there would be no player whose
        // leaving it could report.
        ASSERT_TRUE(race_test::WaitUntil([&] { return host.players().size() == 2; }, [&] { host.Poll(); }));
    }
    // SIGKILL can't be handled, so the guest sends no goodbye. The child is killed and reaped
    // before joined is asserted, because a failed ASSERT returns from the test at once.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(joined);
    ASSERT_TRUE(race_test::WaitUntil([&] { return !events.left.empty(); }, [&] { host.Poll(); }));
    EXPECT_EQ(events.left, "Guest");
    EXPECT_TRUE(host.isHost());
    EXPECT_EQ(host.players().size(), 1u);
}

}  // namespace
