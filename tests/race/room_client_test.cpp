// What the game relies on from its room service, checked twice: against the real zelvaro-race
// on loopback (EnetRoomClient) and against the in-process fake (FakeRoomClient), so the fake
// the game's tests use cannot drift from the relay.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>

#include "engine/key_value_store.h"
#include "engine/log.h"
#include "platform/room_client_enet.h"
#include "platform/room_client_fake.h"
#include "platform/room_client_wire.h"
#include "race/race_relay_support.h"

namespace {

using platform::RoomArgs;
using platform::RoomClient;
using platform::RoomClientSession;
using platform::RoomTarget;
using roomwire::ClientMsg;
using roomwire::ServerMsg;
using roomwire::Writer;

// Writes down every event as a line, in order.
class Recorder : public platform::RoomListener {
public:
    // Every callback adds its line here except OnStateUpdate, so a test can compare the whole list
    // with an expected one without state traffic getting in between.
    std::vector<std::string> events;
    std::vector<std::pair<int, std::vector<std::uint8_t>>> states;  // view owner, payload
    // Holds the same calls, in the same order, as the "call ..." lines in events, but with sender
    // and arguments kept for comparing.
    std::vector<std::pair<int, RoomArgs>> calls;                    // sender, args

    bool Has(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }
    std::size_t CountOf(const std::string& prefix) const {
        // rfind with position 0 can match only at the very start, so this is a prefix test: "join
        // failed" counts "join failed 2" but not "random failed".
        return static_cast<std::size_t>(std::count_if(events.begin(), events.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
    }

    void OnConnected() override { events.push_back("connected"); }
    void OnConnectionLost() override { events.push_back("lost"); }
    void OnRoomCreated() override { events.push_back("created"); }
    void OnRoomJoined() override { events.push_back("joined"); }
    void OnRoomLeft() override { events.push_back("left"); }
    // The reason is written as its number, so a test looking for one exact refusal has to build
    // the same text from the enum value.
    void OnCreateRoomFailed(platform::RoomRefusal why) override { events.push_back("create failed " + std::to_string(static_cast<int>(why))); }
    void OnJoinRoomFailed(platform::RoomRefusal why) override { events.push_back("join failed " + std::to_string(static_cast<int>(why))); }
    void OnRandomJoinFailed() override { events.push_back("random failed"); }
    void OnPlayerJoined(const platform::RoomPlayer& p) override { events.push_back("player joined " + p.name); }
    void OnOtherPlayerLeft(const platform::RoomPlayer& p) override { events.push_back("other left " + p.name); }
    void OnRoomListUpdated() override { events.push_back("list"); }
    void OnCall(const platform::RoomPlayer& sender, const std::string& method, const RoomArgs& args) override {
        events.push_back("call " + method);
        calls.emplace_back(sender.number, args);
    }
    void OnObjectCreated(const platform::RoomObject& o) override { events.push_back("object " + o.templateName); }
    void OnObjectRemoved(const platform::RoomObject& o) override { events.push_back("object gone " + o.templateName); }
    void OnStateUpdate(const platform::RoomObject& o, const std::vector<std::uint8_t>& data) override {
        states.emplace_back(o.owner, data);
    }
};

// A client driven by hand on the wire (stands for a misbehaving or killed player).
class RawClient {
public:
    virtual ~RawClient() = default;
    virtual void Send(std::uint8_t channel, const std::vector<std::uint8_t>& bytes) = 0;
    virtual void Pump() = 0;
    virtual void Vanish() = 0;
    // Returns everything received since the client was made, not just what is new, so the searches
    // below find old messages too.
    virtual std::vector<std::vector<std::uint8_t>> Received() const = 0;
    bool Has(ServerMsg type) const {
        for (const auto& m : Received()) {
            if (!m.empty() && m[0] == static_cast<std::uint8_t>(type)) return true;
        }
        return false;
    }
    // The player number given by the room joined message, 0 before one.
    int Number() const {
        for (const auto& m : Received()) {
            // The byte after the message type is the length of a text, and the player number
            // follows that text. For a room called "late" the length is 4, so the number is read
            // at index 6. The first such message wins: a client that joined a second room would
            // still report its first number.
            if (!m.empty() && m[0] == static_cast<std::uint8_t>(ServerMsg::roomJoined)) return m[2 + m[1]];
        }
        return 0;
    }
};

// The service under test and how clients reach it.
class RoomWorld {
public:
    virtual ~RoomWorld() = default;
    virtual std::string Region() = 0;
    virtual std::unique_ptr<RoomClientSession> MakeClient(engine::KeyValueStore* store, RoomClientSession::Clock clock) = 0;
    virtual std::unique_ptr<RawClient> MakeRaw(const std::string& version, const std::string& name) = 0;
};

// Calls the in-process service directly: Send is handed over within the call, while answers wait
// in the connection's inbox until Pump moves them to got_.
class FakeRaw : public RawClient {
public:
    FakeRaw(platform::FakeRoomService& service) : service_(service), c_(service.Connect()) {}
    void Send(std::uint8_t channel, const std::vector<std::uint8_t>& bytes) override { service_.Receive(c_, channel, bytes); }
    void Pump() override {
        while (!c_->inbox.empty()) {
            // Only the bytes are kept; the other half of the pair, the channel, is dropped.
            got_.push_back(c_->inbox.front().second);
            c_->inbox.pop_front();
        }
    }
    void Vanish() override { service_.Drop(c_); }
    std::vector<std::vector<std::uint8_t>> Received() const override { return got_; }

private:
    platform::FakeRoomService& service_;
    std::shared_ptr<platform::FakeRoomService::Connection> c_;
    std::vector<std::vector<std::uint8_t>> got_;
};

// Holds the network and its one service in the test's own process. Clients are given the network
// and find the service through Region(), while raw clients are tied to the service itself.
class FakeWorld : public RoomWorld {
public:
    // service_ refers to what network_ hands back, so network_ has to stay declared first: members
    // are built in the order of their declaration.
    FakeWorld() : service_(network_.Add("fake-eu:1", 0)) {}
    std::string Region() override { return "fake-eu:1"; }
    std::unique_ptr<RoomClientSession> MakeClient(engine::KeyValueStore* store, RoomClientSession::Clock clock) override {
        return std::make_unique<platform::FakeRoomClient>(network_, store, std::move(clock));
    }
    std::unique_ptr<RawClient> MakeRaw(const std::string& version, const std::string& name) override {
        auto raw = std::make_unique<FakeRaw>(service_);
        // Connecting a FakeRaw does not introduce it, so the hello is sent here and callers of
        // MakeRaw can go straight on to room messages, as they can with the relay, where Hello
        // does this.
        raw->Send(0, Writer(ClientMsg::hello).U16(roomwire::kWireVersion).Str8(version).Str8(name).Take());
        return raw;
    }

private:
    platform::FakeRoomNetwork network_;
    platform::FakeRoomService& service_;
};

class RelayRaw : public RawClient {
public:
    // A failed connection is recorded as a test failure but does not stop the constructor, so
    // later steps still run on the unconnected peer.
    explicit RelayRaw(int port) { EXPECT_TRUE(peer_.Connect(port)); }
    void Send(std::uint8_t channel, const std::vector<std::uint8_t>& bytes) override { peer_.Send(channel, bytes); }
    void Pump() override { peer_.Pump(); }
    void Vanish() override { peer_.Vanish(); }
    std::vector<std::vector<std::uint8_t>> Received() const override {
        std::vector<std::vector<std::uint8_t>> out;
        for (const auto& m : peer_.received) out.push_back(m.bytes);
        return out;
    }
    race_test::RawPeer peer_;
};

// Runs the relay as long as this object lives. Both kinds of client reach it over the network, by
// the address and port that the process reports.
class RelayWorld : public RoomWorld {
public:
    // Short dead-link detection, so that a vanished player is noticed within the test.
    RelayWorld() : relay_({"--peer-timeout-ms", "300:1000", "--idle-timeout-ms", "1500"}) {}
    std::string Region() override { return relay_.address(); }
    std::unique_ptr<RoomClientSession> MakeClient(engine::KeyValueStore* store, RoomClientSession::Clock clock) override {
        return std::make_unique<platform::EnetRoomClient>(store, std::move(clock));
    }
    std::unique_ptr<RawClient> MakeRaw(const std::string& version, const std::string& name) override {
        auto raw = std::make_unique<RelayRaw>(relay_.port());
        EXPECT_TRUE(raw->peer_.Hello(version, name));
        return raw;
    }

private:
    race_test::RelayProcess relay_;
};

// A clock the test moves by hand.
struct ManualClock {
    // Shared rather than a plain number, because clients keep the function from Fn() longer than
    // the test keeps its clock: a local ManualClock is gone when the test body ends, but the
    // clients are destroyed only in TearDown.
    std::shared_ptr<std::int64_t> micros = std::make_shared<std::int64_t>(1000000);
    RoomClientSession::Clock Fn() const {
        // Copies the pointer so that the lambda holds the counter itself and not this object.
        auto m = micros;
        return [m] { return *m; };
    }
    void Advance(std::int64_t us) { *micros += us; }
};

// The client is given pointers to the store and the recorder, so it is declared last: members are
// destroyed in reverse order, and the client goes while both still exist.
struct Player {
    engine::KeyValueStore store;
    Recorder events;
    std::unique_ptr<RoomClientSession> client;
};

// Runs each test once per parameter, with a fresh world each time. Connect and Raw add clients to
// the lists that PollAll goes through, and Until keeps polling them all while it waits, so a test
// never has to drive one side by hand to let the other get its answer.
class RoomClientTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        if (GetParam() == "fake") world_ = std::make_unique<FakeWorld>();
        else world_ = std::make_unique<RelayWorld>();
    }
    void TearDown() override {
        // The clients must go before the world: a FakeRoomClient was built on the network that
        // FakeWorld owns.
        players_.clear();
        world_.reset();
        engine::Log::SetQuiet(false);
    }

    // A connected client of `version` named `name`.
    Player& Connect(const std::string& name, const std::string& version = "v1.0", RoomClientSession::Clock clock = nullptr) {
        // Held by pointer so that the reference returned here stays valid when players_ grows;
        // tests keep several of them at once.
        auto p = std::make_unique<Player>();
        p->client = world_->MakeClient(&p->store, std::move(clock));
        // Set before connecting, so that the "connected" event is not missed.
        p->client->SetListener(&p->events);
        EXPECT_TRUE(p->client->Connect({{world_->Region()}, version, name}));
        Player& player = *p;
        // Has to come before the wait below, since PollAll reaches only the clients in this list
        // and a client that is not polled would not finish connecting.
        players_.push_back(std::move(p));
        EXPECT_TRUE(Until([&] { return player.client->connected(); })) << name << " did not connect";
        return player;
    }
    void PollAll() {
        for (auto& p : players_) p->client->Poll();
        for (RawClient* r : raws_) r->Pump();
    }
    bool Until(const std::function<bool()>& done) {
        // The condition is checked between rounds of polling, so it sees the state after whole
        // polls and not from inside a callback.
        return race_test::WaitUntil(done, [&] { PollAll(); });
    }
    // Host creates, guest joins at random: the pair every race starts from.
    std::pair<Player*, Player*> Pair(const std::string& a = "Ann", const std::string& b = "Bob",
                                     RoomClientSession::Clock clockA = nullptr) {
        // Only the host gets the given clock; the guest always runs on the default one.
        Player& host = Connect(a, "v1.0", std::move(clockA));
        Player& guest = Connect(b);
        EXPECT_TRUE(host.client->CreateRoom("", 2));
        EXPECT_TRUE(Until([&] { return host.client->inRoom(); }));
        // Sent only after the host is known to be in its room, otherwise the random join could be
        // handled first and find nothing.
        EXPECT_TRUE(guest.client->JoinRandomRoom());
        // Two conditions, because the guest's own join and the host's news of it reach two
        // separate clients and either may come first.
        EXPECT_TRUE(Until([&] { return guest.client->inRoom() && host.client->players().size() == 2; }));
        return {&host, &guest};
    }
    RawClient& Raw(const std::string& name, const std::string& version = "v1.0") {
        // Owned by pointer for the same reason as the players: the returned reference must survive
        // later calls. raws_ holds the same clients for pumping.
        rawOwned_.push_back(world_->MakeRaw(version, name));
        raws_.push_back(rawOwned_.back().get());
        return *rawOwned_.back();
    }

    std::unique_ptr<RoomWorld> world_;
    std::vector<std::unique_ptr<Player>> players_;
    std::vector<std::unique_ptr<RawClient>> rawOwned_;
    std::vector<RawClient*> raws_;
};

TEST_P(RoomClientTest, RandomJoinPairsTwoSearchersAndRefusesAThird) {
    Player& ann = Connect("Ann");
    Player& bob = Connect("Bob");
    Player& cid = Connect("Cid");

    // The search: a random join first; when it fails, an unnamed room of two.
    ASSERT_TRUE(ann.client->JoinRandomRoom());
    ASSERT_TRUE(Until([&] { return ann.events.Has("random failed"); }));
    ASSERT_TRUE(ann.client->CreateRoom("", 2));
    ASSERT_TRUE(Until([&] { return ann.client->inRoom(); }));
    // An exact comparison: creating a room must give "created" and then "joined", once each, with
    // nothing in between.
    EXPECT_EQ(ann.events.events, (std::vector<std::string>{"connected", "random failed", "created", "joined"}));
    EXPECT_FALSE(ann.client->roomName().empty());
    EXPECT_TRUE(ann.client->isHost());

    ASSERT_TRUE(bob.client->JoinRandomRoom());
    // Waits for Ann's side as well, although the checks below are mostly on Bob's, because her
    // player count is read at the end.
    ASSERT_TRUE(Until([&] { return bob.client->inRoom() && ann.events.Has("player joined Bob"); }));
    EXPECT_EQ(bob.client->roomName(), ann.client->roomName());
    EXPECT_FALSE(bob.events.Has("created"));
    EXPECT_FALSE(bob.client->isHost());
    EXPECT_EQ(bob.client->hostNumber(), ann.client->myNumber());
    ASSERT_EQ(bob.client->players().size(), 2u);
    EXPECT_EQ(bob.client->players()[0].name, "Ann");
    EXPECT_EQ(bob.client->players()[1].name, "Bob");

    // A full room: the third player's random join fails and joining it by name is refused.
    ASSERT_TRUE(cid.client->JoinRandomRoom());
    ASSERT_TRUE(Until([&] { return cid.events.Has("random failed"); }));
    ASSERT_TRUE(cid.client->JoinRoom(ann.client->roomName()));
    // Waits for a refusal of any kind and leaves the reason to the next check, so a wrong reason
    // shows up there and not as a wait that runs out.
    ASSERT_TRUE(Until([&] { return cid.events.CountOf("join failed") == 1; }));
    EXPECT_TRUE(cid.events.Has("join failed " + std::to_string(static_cast<int>(platform::RoomRefusal::full))));
    EXPECT_FALSE(cid.client->inRoom());
    EXPECT_EQ(ann.client->players().size(), 2u);
}

TEST_P(RoomClientTest, CallsArriveInOneOrderStampedWithTheirSender) {
    auto [host, guest] = Pair();
    // The names handshake of the race: the guest asks the host, the host tells everyone.
    ASSERT_TRUE(guest->client->Call(RoomTarget::host, "AskJoinRoom", {std::string("Bob")}));
    ASSERT_TRUE(Until([&] { return host->events.Has("call AskJoinRoom"); }));
    // The sender's number does not come from the arguments: the guest passed only a name, so the
    // number has to be added on the way.
    EXPECT_EQ(host->events.calls.back().first, guest->client->myNumber());
    ASSERT_TRUE(host->client->Call(RoomTarget::others, "SendJoinRoom", {std::string("Ann;Bob")}));
    ASSERT_TRUE(Until([&] { return guest->events.Has("call SendJoinRoom"); }));
    EXPECT_EQ(guest->events.calls.back().first, host->client->myNumber());
    EXPECT_EQ(std::get<std::string>(guest->events.calls.back().second.at(0)), "Ann;Bob");
    EXPECT_FALSE(host->events.Has("call SendJoinRoom"));  // "others" leaves the sender out

    // Calls to everybody from both sides, interleaved: every player sees one and the same order.
    host->events.calls.clear();
    // Both lists start again from nothing, so that the wait for 40 calls and the comparison cover
    // only the steps below.
    guest->events.calls.clear();
    for (int i = 0; i < 40; ++i) {
        // The guest sends steps 0, 3, 6 up to 39, which makes 14, and the host sends the other 26.
        Player* from = i % 3 == 0 ? guest : host;
        ASSERT_TRUE(from->client->Call(RoomTarget::all, "Step", {std::int64_t{i}, std::vector<std::uint8_t>(100, static_cast<std::uint8_t>(i)), std::string("x")}));
        // Polling only at every fifth step lets calls from both sides pile up and cross, which is
        // where two players could come to see different orders.
        if (i % 5 == 0) PollAll();
    }
    ASSERT_TRUE(Until([&] { return host->events.calls.size() == 40 && guest->events.calls.size() == 40; }));
    // Compares senders and arguments together, position by position.
    EXPECT_EQ(host->events.calls, guest->events.calls);
    for (int i = 0; i < 40; ++i) {
        const auto& [sender, args] = host->events.calls[static_cast<std::size_t>(i)];
        // Which side's call comes first is left open, so the step is read from the call itself and
        // not taken from its position. Step 9 must come from the guest, as 9 % 3 is 0, and step 10
        // from the host.
        const int step = static_cast<int>(std::get<std::int64_t>(args.at(0)));
        const int expected = step % 3 == 0 ? guest->client->myNumber() : host->client->myNumber();
        EXPECT_EQ(sender, expected) << "step " << step;
        EXPECT_EQ(std::get<std::vector<std::uint8_t>>(args.at(1)), std::vector<std::uint8_t>(100, static_cast<std::uint8_t>(step)));
    }
    // Each sender's own calls keep their order.
    std::vector<int> hostSteps;
    for (const auto& [sender, args] : guest->events.calls) {
        if (sender == host->client->myNumber()) hostSteps.push_back(static_cast<int>(std::get<std::int64_t>(args[0])));
    }
    EXPECT_TRUE(std::is_sorted(hostSteps.begin(), hostSteps.end()));

    // Too large or not in a room: the request cannot be made.
    EXPECT_FALSE(host->client->Call(RoomTarget::all, "Big", {std::vector<std::uint8_t>(roomwire::kMaxArgBytes + 1)}));
    EXPECT_FALSE(host->client->Call(RoomTarget::all, std::string(roomwire::kMaxMethod + 1, 'm')));
}

TEST_P(RoomClientTest, AnObjectMadeBeforeAJoinIsKnownToTheJoinerAndLeavesWithItsOwner) {
    Player& ann = Connect("Ann");
    ASSERT_TRUE(ann.client->CreateRoom("track", 2));
    ASSERT_TRUE(Until([&] { return ann.client->inRoom(); }));
    const std::uint32_t view = ann.client->CreateObject("PreSyncServer");
    ASSERT_NE(view, 0u);
    PollAll();

    Player& bob = Connect("Bob");
    ASSERT_TRUE(bob.client->JoinRoom("track"));
    ASSERT_TRUE(Until([&] { return bob.client->inRoom(); }));
    // There is no wait between the join and this check: objects already in the room must be known
    // by the time the joiner counts as being in it.
    ASSERT_EQ(bob.client->objects().size(), 1u);
    EXPECT_EQ(bob.client->objects()[0].view, view);
    EXPECT_EQ(bob.client->objects()[0].owner, ann.client->myNumber());
    EXPECT_EQ(bob.client->objects()[0].templateName, "PreSyncServer");
    EXPECT_TRUE(bob.events.Has("object PreSyncServer"));

    // Made after the join: announced to the one already there.
    const std::uint32_t bobs = bob.client->CreateObject("PreSyncClient");
    ASSERT_TRUE(Until([&] { return ann.events.Has("object PreSyncClient"); }));
    // Both clients number their own objects, so this checks that two players' numbers do not
    // collide.
    EXPECT_NE(bobs, view);

    ASSERT_TRUE(bob.client->LeaveRoom());
    ASSERT_TRUE(Until([&] { return bob.events.Has("left") && ann.events.Has("object gone PreSyncClient"); }));
    // Only the leaver's object goes; Ann's own one stays.
    EXPECT_EQ(ann.client->objects().size(), 1u);
    EXPECT_TRUE(bob.client->inLobby());
}

TEST_P(RoomClientTest, StateUpdatesGoTwentyTimesASecondAndLateOnesNeverOvertake) {
    ManualClock clock;
    auto [host, guest] = Pair("Ann", "Bob", clock.Fn());
    const std::uint32_t view = host->client->CreateObject("PreSyncServer");
    ASSERT_TRUE(Until([&] { return guest->client->objects().size() == 1; }));
    int written = 0;
    // Called from the host's Poll when an update is due. It counts its runs and puts the count
    // into the data, so the receiver can tell the updates apart. It refers to a local variable,
    // and is replaced further down by a writer that uses none.
    ASSERT_TRUE(host->client->SetStateWriter(view, [&](std::vector<std::uint8_t>& data) {
        ++written;
        data.assign(3000, static_cast<std::uint8_t>(written));  // a picture of 3 KB
        data[0] = static_cast<std::uint8_t>(written);
        return true;
    }));
    // One second of the sender's clock, frame by frame: each update is waited for in turn.
    for (int frame = 0; frame < 60; ++frame) {
        // 1000000 / 60 is 16666 in whole numbers, and the extra one makes three frames 50001
        // microseconds, just past a twentieth of a second. Without it three frames would be 49998,
        // and an update would have to wait for a fourth.
        clock.Advance(1000000 / 60 + 1);
        // Comparing the count before and after the poll tells whether this frame sent an update.
        // The clock stands still during the wait below, so polling there makes no further update
        // due.
        const int before = written;
        host->client->Poll();
        if (written > before) {
            ASSERT_TRUE(Until([&] { return guest->events.states.size() == static_cast<std::size_t>(written); })) << "update " << written;
        }
    }
    // Sixty frames with an update every third one.
    EXPECT_EQ(written, 20);
    ASSERT_EQ(guest->events.states.size(), 20u);
    for (std::size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(guest->events.states[i].first, host->client->myNumber());
        EXPECT_EQ(guest->events.states[i].second.size(), 3000u);
        // The first byte is the writer's count, from 1 to 20, so this also shows that no update
        // was lost, repeated or swapped.
        EXPECT_EQ(guest->events.states[i].second[0], i + 1);
    }
    // A writer that has nothing new sends nothing.
    ASSERT_TRUE(host->client->SetStateWriter(view, [](std::vector<std::uint8_t>&) { return false; }));
    clock.Advance(500000);
    host->client->Poll();

    // A late update from an owner that sends out of order is dropped.
    RawClient& raw = Raw("Raw");
    Player& watcher = Connect("Watch");
    ASSERT_TRUE(watcher.client->CreateRoom("late", 2));
    ASSERT_TRUE(Until([&] { return watcher.client->inRoom(); }));
    raw.Send(0, Writer(ClientMsg::joinRoom).Str8("late").Take());
    ASSERT_TRUE(Until([&] { return raw.Number() != 0; }));
    // A client picks the numbers of its own objects from a range set by its player number: number
    // times kViewsPerPlayer, plus an index starting here at 1.
    const std::uint32_t rawView = static_cast<std::uint32_t>(raw.Number()) * roomwire::kViewsPerPlayer + 1;
    raw.Send(0, Writer(ClientMsg::createObject).U32(rawView).Str8("PreSyncClient").Take());
    ASSERT_TRUE(Until([&] { return watcher.client->objects().size() == 1; }));
    // 5 becomes the newest seen, 3 and 4 are behind it and must be dropped, and 6 is newer and
    // must pass. The payload repeats the sequence number, so the checks can name the ones that got
    // through.
    for (std::uint32_t sequence : {5u, 3u, 4u, 6u}) {
        const std::uint8_t mark = static_cast<std::uint8_t>(sequence);
        raw.Send(1, Writer(ClientMsg::state).U32(rawView).U32(sequence).Bytes16(&mark, 1).Take());
        // In order of sending, so that only the sequence numbers are out of order.
        ASSERT_TRUE(Until([&] { PollAll(); return true; }));
        PollAll();
    }
    // At least two, not exactly two, so that a late update wrongly let through fails the count
    // below and does not make this wait run out.
    ASSERT_TRUE(Until([&] { return watcher.events.states.size() >= 2; }));
    // Gives updates 3 and 4 more chances to turn up before the count is taken.
    for (int i = 0; i < 20; ++i) PollAll();
    ASSERT_EQ(watcher.events.states.size(), 2u);
    EXPECT_EQ(watcher.events.states[0].second, std::vector<std::uint8_t>{5});
    EXPECT_EQ(watcher.events.states[1].second, std::vector<std::uint8_t>{6});
}

TEST_P(RoomClientTest, LeavingOrVanishingTellsTheOtherAndHandsOverTheHost) {
    struct Case {
        const char* name;
        bool vanish;
    };
    // Both cases run in one fixture, so the clients of the first round are still connected during
    // the second. That is why room and player names carry the case's name.
    for (const Case c : {Case{"leaves", false}, Case{"vanishes", true}}) {
        SCOPED_TRACE(c.name);
        const std::string room = std::string("room-") + c.name;
        RawClient& host = Raw("Host");
        host.Send(0, Writer(ClientMsg::createRoom).Str8(room).U8(2).Take());
        // The number is needed to build the object's view on the next line: player 1 would use
        // view 1001.
        ASSERT_TRUE(Until([&] { return host.Number() != 0; }));
        host.Send(0, Writer(ClientMsg::createObject).U32(static_cast<std::uint32_t>(host.Number()) * 1000 + 1).Str8("PreSyncServer").Take());
        Player& guest = Connect(std::string("Guest-") + c.name);
        ASSERT_TRUE(guest.client->JoinRoom(room));
        ASSERT_TRUE(Until([&] { return guest.client->inRoom() && guest.client->objects().size() == 1; }));
        EXPECT_FALSE(guest.client->isHost());
        // Vanishing sends no leave message, so the service has to find out by itself that the
        // player is gone; the relay is started with short timeouts for this.
        if (c.vanish) host.Vanish();
        else host.Send(0, Writer(ClientMsg::leaveRoom).Take());
        ASSERT_TRUE(Until([&] { return guest.events.Has("other left Host"); }));
        // No further wait here: once the departure has been reported, the new host and the emptied
        // object list must already be in place.
        EXPECT_TRUE(guest.client->isHost());
        EXPECT_TRUE(guest.client->objects().empty());
        EXPECT_TRUE(guest.events.Has("object gone PreSyncServer"));
        EXPECT_EQ(guest.client->players().size(), 1u);
        // The room stays, now open to a new guest under its new host.
        Player& next = Connect(std::string("Next-") + c.name);
        ASSERT_TRUE(next.client->JoinRandomRoom());
        ASSERT_TRUE(Until([&] { return next.client->inRoom(); }));
        EXPECT_EQ(next.client->roomName(), room);
        EXPECT_EQ(next.client->hostNumber(), guest.client->myNumber());
        // Both leave so that no room with a free place is left over; the random join of the next
        // round could otherwise land in it and fail the check on the room's name.
        ASSERT_TRUE(guest.client->LeaveRoom());
        ASSERT_TRUE(next.client->LeaveRoom());
        ASSERT_TRUE(Until([&] { return guest.client->inLobby() && next.client->inLobby(); }));
    }
}

TEST_P(RoomClientTest, PlayersOfDifferentVersionsNeverMeet) {
    Player& old = Connect("Old", "v0.9");
    ASSERT_TRUE(old.client->CreateRoom("shared", 2));
    ASSERT_TRUE(Until([&] { return old.client->inRoom(); }));

    Player& now = Connect("Now", "v1.0");
    ASSERT_TRUE(now.client->JoinRandomRoom());
    ASSERT_TRUE(Until([&] { return now.events.Has("random failed"); }));
    ASSERT_TRUE(now.client->JoinRoom("shared"));
    ASSERT_TRUE(Until([&] { return now.events.CountOf("join failed") == 1; }));
    // The refusal is the one for a room that does not exist, so a player learns nothing of rooms
    // made under another version.
    EXPECT_TRUE(now.events.Has("join failed " + std::to_string(static_cast<int>(platform::RoomRefusal::notFound))));
    ASSERT_TRUE(now.client->RefreshRoomList());
    ASSERT_TRUE(Until([&] { return now.events.Has("list"); }));
    EXPECT_TRUE(now.client->rooms().empty());
    // The same name is free in the other version's lobby.
    ASSERT_TRUE(now.client->CreateRoom("shared", 2));
    ASSERT_TRUE(Until([&] { return now.client->inRoom(); }));
    // One player, so this is a new room and not the one Old is still sitting in.
    EXPECT_EQ(now.client->players().size(), 1u);
}

TEST_P(RoomClientTest, NamedRoomsTheListAndAClosedRoomRefusingJoins) {
    Player& ann = Connect("Ann");
    Player& bob = Connect("Bob");
    Player& cid = Connect("Cid");
    ASSERT_TRUE(ann.client->CreateRoom("Room1", 2));
    ASSERT_TRUE(Until([&] { return ann.client->inRoom(); }));
    ASSERT_TRUE(bob.client->CreateRoom("Room1", 2));
    ASSERT_TRUE(Until([&] { return bob.events.CountOf("create failed") == 1; }));
    EXPECT_TRUE(bob.events.Has("create failed " + std::to_string(static_cast<int>(platform::RoomRefusal::nameTaken))));
    EXPECT_TRUE(bob.client->inLobby());

    ASSERT_TRUE(bob.client->RefreshRoomList());
    ASSERT_TRUE(Until([&] { return bob.events.Has("list"); }));
    // Still one room: the refused creation left no second entry.
    ASSERT_EQ(bob.client->rooms().size(), 1u);
    EXPECT_EQ(bob.client->rooms()[0].name, "Room1");
    EXPECT_EQ(bob.client->rooms()[0].players, 1);
    EXPECT_EQ(bob.client->rooms()[0].maxPlayers, 2);
    EXPECT_TRUE(bob.client->rooms()[0].open);

    // The race starts: the host closes the room; nobody else gets in.
    EXPECT_FALSE(bob.client->SetRoomOpen(false));  // not in the room, not its host
    ASSERT_TRUE(ann.client->SetRoomOpen(false));
    PollAll();
    ASSERT_TRUE(bob.client->JoinRoom("Room1"));
    ASSERT_TRUE(Until([&] { return bob.events.CountOf("join failed") == 1; }));
    EXPECT_TRUE(bob.events.Has("join failed " + std::to_string(static_cast<int>(platform::RoomRefusal::closed))));
    // The room has a free place, so only its being closed can make the random join fail.
    ASSERT_TRUE(cid.client->JoinRandomRoom());
    ASSERT_TRUE(Until([&] { return cid.events.Has("random failed"); }));
    EXPECT_FALSE(ann.client->roomOpen());
    // The earlier "list" event would satisfy the wait below at once, and the checks would then
    // read the old list, in which the room is still open.
    bob.events.events.clear();
    ASSERT_TRUE(bob.client->RefreshRoomList());
    ASSERT_TRUE(Until([&] { return bob.events.Has("list"); }));
    ASSERT_EQ(bob.client->rooms().size(), 1u);
    // A closed room stays in the list and is only marked as closed.
    EXPECT_FALSE(bob.client->rooms()[0].open);
    // Requests that cannot be made say so at once.
    EXPECT_FALSE(ann.client->CreateRoom("Other", 2));  // already in a room
    EXPECT_FALSE(bob.client->LeaveRoom());             // in none
    EXPECT_FALSE(bob.client->CreateRoom("x", 9));      // more players than a room holds
}

TEST_P(RoomClientTest, TheRoundTripIsMeasured) {
    ManualClock clock;
    Player& ann = Connect("Ann", "v1.0", clock.Fn());
    // The value must not be negative even before a ping has been made due by moving this clock.
    EXPECT_GE(ann.client->roundTripMs(), 0);
    // Exactly one interval, so that the next poll is due to send a ping.
    clock.Advance(RoomClient::kPingIntervalMicros);
    ann.client->Poll();
    // The pong is answered while the clock stands still: a round trip of no time at all.
    ASSERT_TRUE(Until([&] { return ann.client->roundTripMs() == 0; }));
}

TEST_P(RoomClientTest, ATypedNameLongerThanTheServiceTakesIsCutBetweenCharacters) {
    // 15 two-byte letters and a three-byte one: 33 bytes, one too many.
    std::string name;
    for (int i = 0; i < 15; ++i) name += "\xC3\xA9";
    // The first 32 bytes would end after two of this character's three, so the whole character has
    // to go: 15 times 2 leaves 30 bytes.
    name += "\xE2\x82\xAC";
    Player& long_ = Connect(name);
    ASSERT_TRUE(long_.client->CreateRoom("names", 2));
    ASSERT_TRUE(Until([&] { return long_.client->inRoom(); }));
    Player& other = Connect("Tab\there");
    ASSERT_TRUE(other.client->JoinRoom("names"));
    ASSERT_TRUE(Until([&] { return other.client->inRoom(); }));
    ASSERT_EQ(other.client->players().size(), 2u);
    // Read from the other client, so this is the name as it went through the service.
    EXPECT_EQ(other.client->players()[0].name, name.substr(0, 30));
    // A tab inside a name arrives as a space.
    EXPECT_EQ(other.client->players()[1].name, "Tab here");
}

// The values do double duty: SetUp picks the world by them, and the lambda puts them into the test
// names, as in TheRoundTripIsMeasured/fake. SetUp takes anything other than "fake" to mean the
// relay, so a new value here needs a branch there.
INSTANTIATE_TEST_SUITE_P(Services, RoomClientTest, ::testing::Values("fake", "relay"),
                         [](const auto& info) { return info.param; });

}  // namespace
