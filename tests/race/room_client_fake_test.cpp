// The client's own guards, reached through the fake by writing straight into a client's
// incoming messages: late state updates, updates from a non-owner, malformed messages.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/world.h"
#include "platform/room_client_fake.h"
#include "platform/room_client_system.h"
#include "platform/room_client_wire.h"

namespace {

using roomwire::ServerMsg;
using roomwire::Writer;

class States : public platform::RoomListener {
public:
    std::vector<std::uint8_t> marks;
    int calls = 0;
    void OnStateUpdate(const platform::RoomObject&, const std::vector<std::uint8_t>& data) override { marks.push_back(data.at(0)); }
    void OnCall(const platform::RoomPlayer&, const std::string&, const platform::RoomArgs&) override { ++calls; }
};

TEST(FakeRoomClient, TheClientDropsLateForgedAndMalformedMessagesItself) {
    engine::QuietLog quiet;
    platform::FakeRoomNetwork network;
    network.Add("here:1", 0);
    engine::World world;
    platform::FakeRoomClient host(network, nullptr), guest(network, nullptr);
    // Both are polled by the world's frame, as in the game.
    platform::RoomClientSystem hostSystem(world, host);
    States events;
    guest.SetListener(&events);
    const auto frame = [&] {
        world.Frame(0.016f);
        guest.Poll();
    };
    ASSERT_TRUE(host.Connect({{"here:1"}, "v1.0", "Ann"}));
    ASSERT_TRUE(guest.Connect({{"here:1"}, "v1.0", "Bob"}));
    frame();
    frame();
    ASSERT_EQ(platform::RoomClientSystem::Of(world), &host);
    ASSERT_TRUE(host.CreateRoom("r", 2));
    frame();
    ASSERT_TRUE(guest.JoinRoom("r"));
    frame();
    const std::uint32_t view = host.CreateObject("PreSyncServer");
    frame();
    ASSERT_EQ(guest.objects().size(), 1u);

    auto& inbox = guest.connection()->inbox;
    const auto state = [&](int sender, std::uint32_t sequence) {
        const std::uint8_t mark = static_cast<std::uint8_t>(sequence);
        inbox.emplace_back(1, Writer(ServerMsg::state).U8(static_cast<std::uint8_t>(sender)).U32(view).U32(sequence).Bytes16(&mark, 1).Take());
    };
    const int owner = host.myNumber();
    state(owner, 7);
    state(owner, 6);           // late
    state(guest.myNumber(), 9);  // not from the owner
    state(owner, 8);
    state(owner, 0x7FFFFFF0u);
    state(owner, 0xFFFFFF00u);
    state(owner, 2);  // newer again: sequences wrap
    inbox.emplace_back(0, std::vector<std::uint8_t>{static_cast<std::uint8_t>(ServerMsg::call), 1, 0, 200});  // truncated
    inbox.emplace_back(0, std::vector<std::uint8_t>{0x99});                                                    // unknown
    frame();
    EXPECT_EQ(events.marks, (std::vector<std::uint8_t>{7, 8, 0xF0, 0x00, 2}));
    EXPECT_EQ(events.calls, 0);
    EXPECT_TRUE(guest.inRoom());  // bad messages from the service are ignored, not fatal
}

}  // namespace
