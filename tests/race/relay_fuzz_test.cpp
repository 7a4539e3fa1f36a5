// Random and hostile traffic at a running zelvaro-race while a well-behaved room streams its
// pictures beside it: the relay never falls over, throws the bad clients out (or only their
// bad messages), and the good room keeps every update of its 20 a second, in order.
#include <gtest/gtest.h>

#include <random>

#include "engine/log.h"
#include "platform/room_client_enet.h"
#include "platform/room_client_wire.h"
#include "race/race_relay_support.h"

namespace {

using roomwire::ClientMsg;
using roomwire::ServerMsg;
using roomwire::Writer;
using Bytes = std::vector<std::uint8_t>;

// Keeps the number at the front of every update it is given, in order of arrival, so the test can
// later look for gaps, repeats and reordering. The host has one too, used only to count lost
// connections.
class Stream : public platform::RoomListener {
public:
    std::vector<std::uint32_t> marks;
    int lost = 0;
    void OnStateUpdate(const platform::RoomObject&, const Bytes& data) override {
        std::uint32_t mark = 0;
        // Reads the first four bytes with the lowest first, matching the state writer in SetUp:
        // bytes 2, 1, 0, 0 give 2 + 256 = 258. An update must hold at least four bytes.
        for (int i = 0; i < 4; ++i) mark |= static_cast<std::uint32_t>(data[static_cast<std::size_t>(i)]) << (8 * i);
        marks.push_back(mark);
    }
    void OnConnectionLost() override { ++lost; }
};

Bytes Hello(std::uint16_t wire, const std::string& version, const std::string& name) {
    return Writer(ClientMsg::hello).U16(wire).Str8(version).Str8(name).Take();
}

// Holds one relay, a good host and guest sharing a room, and the raw peers a test adds. Everything
// runs on the test's thread, so the clients make progress only through PollAll or GoodTick.
class RelayFuzzTest : public ::testing::Test {
protected:
    // Each step waits for the previous one to take effect: both clients connect, the host's room
    // exists before the guest joins it, and the guest sees the object before updates for it begin.
    void SetUp() override {
        engine::Log::SetQuiet(true);
        // The short timeouts keep silent or vanished peers from slowing the test. The message rate
        // is set explicitly because the flood further down is sized against it.
        relay_ = std::make_unique<race_test::RelayProcess>(std::vector<std::string>{
            "--rate-messages", "300", "--hello-timeout-ms", "800", "--peer-timeout-ms", "300:1500"});
        ASSERT_TRUE(relay_->started());
        // The host takes its time from micros_, so its state ticks come when the test moves that
        // clock, however slow the machine is. The guest is given no such clock.
        host_ = std::make_unique<platform::EnetRoomClient>(nullptr, [this] { return micros_; });
        guest_ = std::make_unique<platform::EnetRoomClient>(nullptr);
        host_->SetListener(&hostEvents_);
        guest_->SetListener(&stream_);
        ASSERT_TRUE(host_->Connect({{relay_->address()}, "v1.0", "Good host"}));
        ASSERT_TRUE(guest_->Connect({{relay_->address()}, "v1.0", "Good guest"}));
        ASSERT_TRUE(Until([&] { return host_->connected() && guest_->connected(); }));
        ASSERT_TRUE(host_->CreateRoom("good", 2));
        ASSERT_TRUE(Until([&] { return host_->inRoom(); }));
        ASSERT_TRUE(guest_->JoinRoom("good"));
        ASSERT_TRUE(Until([&] { return guest_->inRoom(); }));
        view_ = host_->CreateObject("PreSyncServer");
        ASSERT_TRUE(Until([&] { return guest_->objects().size() == 1; }));
        // Every call produces a new number, so a repeated or missing update shows up at the guest.
        // The 3000 bytes do not fit in one ordinary Ethernet frame, so the good room's updates
        // depend on fragments arriving too.
        host_->SetStateWriter(view_, [this](Bytes& data) {
            ++sent_;
            data.assign(3000, 0x5A);
            for (int i = 0; i < 4; ++i) data[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(sent_ >> (8 * i));
            return true;
        });
    }
    // The clients hold pointers to listeners that are declared after them and would be destroyed
    // before them, so they are released here while those listeners still exist. The relay goes
    // last, once nobody is connected to it.
    void TearDown() override {
        host_.reset();
        guest_.reset();
        peers_.clear();
        relay_.reset();
        engine::Log::SetQuiet(false);
    }

    // Peers from earlier cases are pumped as well, since a raw peer learns of its disconnect only
    // by servicing its ENet host.
    void PollAll() {
        host_->Poll();
        guest_->Poll();
        for (auto& p : peers_) p->Pump();
    }
    bool Until(const std::function<bool()>& done, std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
        return race_test::WaitUntil(done, [&] { PollAll(); }, deadline);
    }
    // One state tick of the good room (50 ms of the host's clock), waiting for its update.
    void GoodTick() {
        // Moves the clock by one interval, which should make the host write one update. If sent_
        // goes from 41 to 42, the guest is polled until its newest mark is 42. After two seconds
        // without it the tick simply ends, so a lost datagram counts only in the total at the end.
        micros_ += platform::RoomClient::kStateIntervalMicros;
        const std::uint32_t before = sent_;
        host_->Poll();
        // No update was written, so there is nothing to wait for.
        if (sent_ == before) return;
        Until([&] { return !stream_.marks.empty() && stream_.marks.back() == sent_; }, std::chrono::seconds(2));
    }
    // The peers are held by pointer, so the returned reference stays valid when the vector grows.
    // They live until TearDown.
    race_test::RawPeer& Peer() {
        peers_.push_back(std::make_unique<race_test::RawPeer>());
        EXPECT_TRUE(peers_.back()->Connect(relay_->port()));
        return *peers_.back();
    }

    std::unique_ptr<race_test::RelayProcess> relay_;
    std::unique_ptr<platform::EnetRoomClient> host_, guest_;
    Stream stream_, hostEvents_;
    std::int64_t micros_ = 1000000;
    std::uint32_t view_ = 0;
    std::uint32_t sent_ = 0;
    std::vector<std::unique_ptr<race_test::RawPeer>> peers_;
};

// Runs in three stages against one relay: single bad messages with a known outcome, a crowd
// sending random bytes, then a flood. The good room ticks through all of them and is judged at the
// end.
TEST_F(RelayFuzzTest, HostileAndRandomTrafficNeverHurtsTheRoomBesideIt) {
    // For dropped the relay must disconnect the sender, for kept it must ignore the message and go
    // on serving the sender. With either, only the good room and the relay itself are checked.
    enum class Outcome { dropped, kept, either };
    struct Case {
        const char* name;
        bool hello;            // say a proper hello first
        const char* ownRoom;   // create this room first (null: stay in the lobby)
        std::uint8_t channel;
        Bytes message;
        Outcome outcome;
    };
    // The real id of the good room's object, so the stray updates aim at something that exists and
    // have to be refused for who sends them.
    const std::uint32_t goodView = view_;
    // 200 still fits the one-byte length in front of a string, so the message is well-formed and
    // only the name's size is wrong.
    const auto bigName = std::string(200, 'n');
    // Most entries break one rule each, so a failure points at that rule. The truncated call, for
    // example, announces a string of 5 bytes and carries one. In the kept entries the message
    // itself can be read but its sender has no right to it.
    const std::vector<Case> cases = {
        {"unknown message type", true, nullptr, 0, {0xEE, 1, 2, 3}, Outcome::dropped},
        {"empty message", true, nullptr, 0, {}, Outcome::dropped},
        {"a call before hello", false, nullptr, 0, Writer(ClientMsg::call).U8(0).Str8("Hi").U8(0).Take(), Outcome::dropped},
        {"a truncated hello", false, nullptr, 0, {1, 1}, Outcome::dropped},
        {"another wire version", false, nullptr, 0, Hello(99, "v1.0", "x"), Outcome::dropped},
        {"an oversized player name", false, nullptr, 0, Hello(1, "v1.0", bigName), Outcome::dropped},
        {"a name with control characters", false, nullptr, 0, Hello(1, "v1.0", "a\x01b"), Outcome::dropped},
        {"a second hello", true, nullptr, 0, Hello(1, "v1.0", "again"), Outcome::dropped},
        {"a truncated call", true, "t1", 0, {8, 0, 5, 'a'}, Outcome::dropped},
        {"an argument longer than the message", true, "t2", 0,
         Writer(ClientMsg::call).U8(0).Str8("M").U8(1).U8(3).U32(100000).Raw("abc", 3).Take(), Outcome::dropped},
        {"too many arguments", true, "t3", 0, Writer(ClientMsg::call).U8(0).Str8("M").U8(17).Take(), Outcome::dropped},
        {"an unknown call target", true, "t4", 0, Writer(ClientMsg::call).U8(9).Str8("M").U8(0).Take(), Outcome::dropped},
        {"a state update on the reliable channel", true, "t5", 0, Writer(ClientMsg::state).U32(goodView).U32(1).Bytes16("x", 1).Take(), Outcome::dropped},
        {"a call on the state channel", true, "t6", 1, Writer(ClientMsg::call).U8(0).Str8("M").U8(0).Take(), Outcome::dropped},
        {"trailing bytes after a ping", true, nullptr, 0, Writer(ClientMsg::ping).U32(1).U8(0).Take(), Outcome::dropped},
        {"an oversized state payload", true, "t7", 1, [] {
             Writer w(ClientMsg::state);
             w.U32(1001).U32(1);
             // One byte more than the largest state allowed, so this tests the exact limit.
             const Bytes payload(roomwire::kMaxState + 1, 1);
             w.Bytes16(payload.data(), payload.size());
             return w.Take();
         }(), Outcome::dropped},
        {"a relay message posing as another player's call", true, "t8", 0,
         Writer(ServerMsg::call).U8(1).U8(0).Str8("SendStartGame").U8(0).Take(), Outcome::dropped},
        {"a packet over ENet's size limit", true, nullptr, 0, Bytes(roomwire::kMaxPacket + 4096, 7), Outcome::either},
        // Well-formed but addressed where the sender does not belong: only the message goes.
        {"a state update for the good room's view from the lobby", true, nullptr, 1,
         Writer(ClientMsg::state).U32(goodView).U32(99999).Bytes16("x", 1).Take(), Outcome::kept},
        {"a state update for the good room's view from another room", true, "t9", 1,
         Writer(ClientMsg::state).U32(goodView).U32(99999).Bytes16("x", 1).Take(), Outcome::kept},
        {"an object in another player's view range", true, "t10", 0,
         Writer(ClientMsg::createObject).U32(2 * roomwire::kViewsPerPlayer + 1).Str8("PreSyncServer").Take(), Outcome::kept},
        {"a call from no room", true, nullptr, 0, Writer(ClientMsg::call).U8(2).Str8("SendStartGame").U8(0).Take(), Outcome::kept},
        {"closing a room it does not host", true, nullptr, 0, Writer(ClientMsg::setRoomOpen).U8(0).Take(), Outcome::kept},
        {"joining the full good room", true, nullptr, 0, Writer(ClientMsg::joinRoom).Str8("good").Take(), Outcome::kept},
    };
    // Every case gets a fresh connection, because a dropped one cannot be used again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        race_test::RawPeer& peer = Peer();
        if (c.hello) {
            ASSERT_TRUE(peer.Hello("v1.0", "hostile"));
        }
        // Some messages are meant to be judged from inside a room. Waiting for the join makes sure
        // the relay has put the peer there before the bad message arrives.
        if (c.ownRoom) {
            peer.Send(0, Writer(ClientMsg::createRoom).Str8(c.ownRoom).U8(2).Take());
            ASSERT_TRUE(peer.WaitFor(static_cast<std::uint8_t>(ServerMsg::roomJoined)));
        }
        peer.Send(c.channel, c.message);
        // Four ticks are 200 ms of the host's clock. They check the good room right after the bad
        // message and give the relay time to act on it.
        for (int i = 0; i < 4; ++i) GoodTick();
        if (c.outcome == Outcome::dropped) {
            EXPECT_TRUE(Until([&] { return peer.disconnected(); }));
        } else if (c.outcome == Outcome::kept) {
            // Still served: a ping is answered.
            peer.received.clear();
            // WaitFor searches everything in received, so with the list just cleared only a fresh
            // pong can satisfy it.
            peer.Send(0, Writer(ClientMsg::ping).U32(7).Take());
            EXPECT_TRUE(peer.WaitFor(static_cast<std::uint8_t>(ServerMsg::pong)));
            EXPECT_FALSE(peer.disconnected());
        }
    }

    // Random messages of every type from a crowd, some before hello, on both channels.
    std::mt19937 random(1234);
    std::vector<race_test::RawPeer*> crowd;
    for (int i = 0; i < 12; ++i) {
        race_test::RawPeer& p = Peer();
        // Of the twelve peers, 0, 3, 6 and 9 never say hello, 1, 4, 7 and 10 stay in the lobby,
        // and 2, 5, 8 and 11 also ask for a room. The results are not checked, since this crowd
        // only has to make trouble.
        if (i % 3 != 0) p.Hello("v1.0", "crowd" + std::to_string(i));
        if (i % 3 == 2) p.Send(0, Writer(ClientMsg::createRoom).Str8("").U8(2).Take());
        crowd.push_back(&p);
    }
    // 40 rounds of 12 peers with 5 messages each make up to 2400 random messages. The generator
    // has a fixed seed, so the bytes are the same on every run.
    for (int round = 0; round < 40; ++round) {
        for (race_test::RawPeer* p : crowd) {
            for (int k = 0; k < 5; ++k) {
                // The length is 1 to 48 bytes, never 0, so writing the type into the first byte
                // below is valid.
                Bytes message(1 + random() % 48);
                for (auto& b : message) b = static_cast<std::uint8_t>(random());
                // Set after the random fill, so that many messages get past the check of the type
                // and reach the code that reads their fields.
                message[0] = static_cast<std::uint8_t>(1 + random() % 14);
                p->Send(static_cast<std::uint8_t>(random() % 2), message);
            }
        }
        // Datagrams that are not ENet at all.
        Bytes junk(1 + random() % 200);
        for (auto& b : junk) b = static_cast<std::uint8_t>(random());
        // The datagram leaves through the peer's own socket, which stays open even after the relay
        // has disconnected that peer.
        crowd.front()->SendDatagram(relay_->port(), junk);
        GoodTick();
    }

    // A flood: far over the message rate, the client is thrown out; the good room goes on.
    race_test::RawPeer& flood = Peer();
    ASSERT_TRUE(flood.Hello("v1.0", "flood"));
    // One burst of 200 is below the limit of 300, so several are sent close together. The loop
    // ends once GoodTick's polling has seen the disconnect.
    for (int burst = 0; burst < 20 && !flood.disconnected(); ++burst) {
        for (int k = 0; k < 200; ++k) flood.Send(0, Writer(ClientMsg::ping).U32(static_cast<std::uint32_t>(k)).Take());
        GoodTick();
    }
    EXPECT_TRUE(Until([&] { return flood.disconnected(); }));
    // One more second of the host's clock, to show that updates still flow after the flood.
    for (int i = 0; i < 20; ++i) GoodTick();

    ASSERT_TRUE(relay_->running());
    EXPECT_TRUE(host_->inRoom());
    EXPECT_TRUE(guest_->inRoom());
    EXPECT_EQ(stream_.lost, 0);
    EXPECT_EQ(hostEvents_.lost, 0);
    // Unreliable datagrams on a busy loopback may rarely be lost; late ones are never shown.
    EXPECT_GE(stream_.marks.size() * 100, static_cast<std::size_t>(sent_) * 98) << stream_.marks.size() << " of " << sent_;
    // Sorted alone would allow equal neighbours. Together with the next check it means the marks
    // strictly rise: no update arrived late and none came twice.
    EXPECT_TRUE(std::is_sorted(stream_.marks.begin(), stream_.marks.end()));
    EXPECT_EQ(std::adjacent_find(stream_.marks.begin(), stream_.marks.end()), stream_.marks.end());

    // The endpoint answers from a copy the relay refreshes every 100 ms.
    EXPECT_TRUE(Until([&] { return relay_->Metric("zelvaro_race_drops_total{cause=\"flood\"}") > 0; }));
    // The cases behind these causes ran before the flood, so a copy that counts the flood client
    // counts them too. A missing metric reads as -1 and fails as well.
    EXPECT_GT(relay_->Metric("zelvaro_race_drops_total{cause=\"malformed\"}"), 0);
    EXPECT_GT(relay_->Metric("zelvaro_race_drops_total{cause=\"before_hello\"}"), 0);
    EXPECT_GT(relay_->Metric("zelvaro_race_drops_total{cause=\"wire_version\"}"), 0);
    EXPECT_GT(relay_->Metric("zelvaro_race_drops_total{cause=\"wrong_channel\"}"), 0);
    EXPECT_GT(relay_->Metric("zelvaro_race_drops_total{cause=\"not_owner\"}"), 0);
    EXPECT_GT(relay_->Metric("zelvaro_race_drops_total{cause=\"not_in_room\"}"), 0);
    EXPECT_GT(relay_->Metric("zelvaro_race_drops_total{cause=\"bad_view\"}"), 0);
    EXPECT_GT(relay_->Metric("zelvaro_race_drops_total{cause=\"flood\"}"), 0);
    EXPECT_NE(relay_->Log().find("dropped client"), std::string::npos);
}

}  // namespace
