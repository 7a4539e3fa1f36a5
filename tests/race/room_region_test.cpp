// Regions: the client measures every listed relay, keeps the best, remembers it in the
// key-value store, and measures again once that key is deleted.
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

#include "engine/key_value_store.h"
#include "engine/log.h"
#include "platform/room_client_enet.h"
#include "platform/room_client_fake.h"
#include "race/race_relay_support.h"

namespace {

using platform::RegionProbe;
using platform::RoomClient;
using platform::RoomClientSession;

// One object listens to several clients in turn, so its counts add up over connects. Tests compare
// with a count taken just before the connect they look at.
class Events : public platform::RoomListener {
public:
    int connected = 0, lost = 0;
    void OnConnected() override { ++connected; }
    void OnConnectionLost() override { ++lost; }
};

TEST(RoomRegionChoice, LowestRoundTripThenWaitingPlayersThenTheEmptierThenTheListOrder) {
    const auto probe = [](int ms, std::uint32_t waiting = 0, std::uint32_t players = 0, bool reached = true) {
        RegionProbe p;
        p.reached = reached;
        p.roundTripMs = ms;
        p.waitingRooms = waiting;
        p.players = players;
        return p;
    };
    struct Case {
        const char* name;
        std::vector<RegionProbe> probes;
        // An index into probes, or -1 when no region answered.
        int chosen;
    };
    // The rows fix two points of what counts as close: 6 ms behind the fastest still lets a
    // waiting room decide (20 against 26), 25 ms behind does not (20 against 45). Waiting rooms
    // and player numbers matter only inside that margin.
    const std::vector<Case> cases = {
        {"none reached", {probe(5, 0, 0, false), probe(9, 0, 0, false)}, -1},
        {"fastest", {probe(80), probe(20), probe(140)}, 1},
        {"unreached never chosen though fast", {probe(1, 9, 0, false), probe(60)}, 1},
        {"a close one with a waiting room wins", {probe(20), probe(26, 1)}, 1},
        {"a far one with waiting rooms does not", {probe(20), probe(45, 3)}, 0},
        {"equal: the emptier", {probe(20, 0, 900), probe(21, 0, 100)}, 1},
        {"all equal: the first listed", {probe(20), probe(20), probe(20)}, 0},
        {"most waiting among the close", {probe(30, 1), probe(25, 2), probe(33, 1)}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoomClientSession::ChooseRegion(c.probes), c.chosen) << c.name;
    }
}

// Gives each test its own directory with one store file. The file outlives the single connects,
// which is how a region can be remembered from one to the next, but not the test.
class RoomRegionTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        // A writable array, because mkdtemp replaces the X's in place.
        char dir[] = "/tmp/zv-region-XXXXXX";
        dir_ = mkdtemp(dir);
        path_ = dir_ + "/progress.db";
    }
    void TearDown() override {
        // The file goes first, since rmdir removes only an empty directory.
        std::remove(path_.c_str());
        rmdir(dir_.c_str());
        engine::Log::SetQuiet(false);
    }
    // Connects a fresh client on a store reopened from disk; returns the region it kept.
    std::string ConnectOnce(const std::function<std::unique_ptr<RoomClient>(engine::KeyValueStore*)>& make,
                            const std::vector<std::string>& regions, Events& events) {
        // Declared before the client, so it is destroyed after the client that was given a pointer
        // to it.
        engine::KeyValueStore store;
        EXPECT_TRUE(store.Open(path_));
        auto client = make(&store);
        // Set before Connect, so that no event of the attempt is missed.
        client->SetListener(&events);
        EXPECT_TRUE(client->Connect({regions, "v1.0", "Ann"}));
        // The wait ends on success and on failure alike; connected() then tells which it was.
        race_test::WaitUntil([&] { return !client->connecting(); }, [&] { client->Poll(); });
        const std::string region = client->connected() ? client->region() : "";
        client->Disconnect();
        // Checks both outcomes: after a success the store holds the region in use, after a failure
        // it must read as empty.
        EXPECT_EQ(store.GetString(RoomClient::kBestRegionKey), region);
        return region;
    }
    void Forget() {
        engine::KeyValueStore store;
        ASSERT_TRUE(store.Open(path_));
        store.DeleteKey(RoomClient::kBestRegionKey);
    }
    // Reads through a newly opened store, so the answer comes from the file and not from a
    // client's memory.
    std::string Remembered() {
        engine::KeyValueStore store;
        EXPECT_TRUE(store.Open(path_));
        return store.GetString(RoomClient::kBestRegionKey);
    }

    std::string dir_, path_;
};

TEST_F(RoomRegionTest, TheRelayClientRemembersTheBestRegionUntilTheKeyIsDeleted) {
    auto eu = std::make_unique<race_test::RelayProcess>(std::vector<std::string>{}, "eu");
    auto us = std::make_unique<race_test::RelayProcess>(std::vector<std::string>{}, "us");
    // The last entry belongs to no relay started here, so the measuring has to cope with a region
    // that gives no answer.
    const std::vector<std::string> regions = {eu->address(), us->address(), "127.0.0.1:1"};
    const auto make = [](engine::KeyValueStore* store) { return std::make_unique<platform::EnetRoomClient>(store); };

    Events events;
    const std::string first = ConnectOnce(make, regions, events);
    // Both relays run on this machine and either may be the faster, so both are accepted, but not
    // the third entry.
    ASSERT_TRUE(first == regions[0] || first == regions[1]) << first;
    EXPECT_EQ(Remembered(), first);

    // Remembered: the other region is not even asked, so its going down changes nothing.
    auto& other = first == regions[0] ? us : eu;
    auto& kept = first == regions[0] ? eu : us;
    other->Stop();
    EXPECT_EQ(ConnectOnce(make, regions, events), first);

    // Deleted (as every opponent search does): measured again among those that answer.
    Forget();
    other = std::make_unique<race_test::RelayProcess>(std::vector<std::string>{}, "again");
    const std::vector<std::string> now = {kept->address(), other->address()};
    kept->Stop();
    // Had the old key survived, the client would have tried the stopped relay and returned an
    // empty region. Reaching the new one shows that it measured again.
    EXPECT_EQ(ConnectOnce(make, now, events), now[1]);

    // A remembered region that stopped answering is forgotten and reported as a lost connection.
    other->Stop();
    const int lostBefore = events.lost;
    // The remembered relay is down too, and the client does not look for another within the same
    // connect.
    EXPECT_EQ(ConnectOnce(make, now, events), "");
    EXPECT_EQ(events.lost, lostBefore + 1);
    EXPECT_EQ(Remembered(), "");
}

TEST_F(RoomRegionTest, TheFakeMeasuresItsRegionsTheSameWay) {
    platform::FakeRoomNetwork network;
    network.Add("far:1", 140);
    network.Add("near:1", 20);
    // Keeps the service so that it can be made unreachable later.
    platform::FakeRoomService& close = network.Add("close:1", 24);
    const std::vector<std::string> regions = {"far:1", "near:1", "close:1"};
    const auto make = [&](engine::KeyValueStore* store) { return std::make_unique<platform::FakeRoomClient>(network, store); };

    Events events;
    EXPECT_EQ(ConnectOnce(make, regions, events), "near:1");
    // Someone waits in a room of the nearly-as-close region: the next search goes there.
    engine::KeyValueStore waitingStore;
    platform::FakeRoomClient waiting(network, &waitingStore);
    ASSERT_TRUE(waiting.Connect({{"close:1"}, "v1.0", "Bob"}));
    ASSERT_TRUE(race_test::WaitUntil([&] { return waiting.connected(); }, [&] { waiting.Poll(); }));
    ASSERT_TRUE(waiting.CreateRoom("", 2));
    ASSERT_TRUE(race_test::WaitUntil([&] { return waiting.inRoom(); }, [&] { waiting.Poll(); }));
    EXPECT_EQ(ConnectOnce(make, regions, events), "near:1");  // remembered
    Forget();
    // 24 ms is only 4 behind the fastest, so Bob's waiting room tips the choice.
    EXPECT_EQ(ConnectOnce(make, regions, events), "close:1");

    close.SetReachable(false);
    // Bob's client is polled once to take notice of the loss.
    waiting.Poll();
    EXPECT_FALSE(waiting.connected());
    const int lostBefore = events.lost;
    EXPECT_EQ(ConnectOnce(make, regions, events), "");
    EXPECT_EQ(events.lost, lostBefore + 1);
    // The failed connect cleared the key, so this one measures afresh among the regions that are
    // left.
    EXPECT_EQ(ConnectOnce(make, regions, events), "near:1");
}

}  // namespace
