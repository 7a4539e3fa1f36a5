/*
 * Pushes pointer events between world frames and checks in which frames a component sees them.
 * Events wait in the Input object until a frame applies them, and a press or release then shows
 * for that one frame only.
 */
#include "engine/input/input_system.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/world.h"

using namespace engine;

namespace {

// Records, every Update, what the pointer looks like.
struct PointerWatcher : Component {
    // Frame numbers, so a test can tell both how often and when each state was seen.
    std::vector<int> downs, ups, helds;
    void Update() override {
        const Input& in = world().FindSystem<InputSystem>()->input();
        const int frame = static_cast<int>(world().time().frameCount);
        if (in.GetPointerDown()) downs.push_back(frame);
        if (in.GetPointerUp()) ups.push_back(frame);
        if (in.GetPointer()) helds.push_back(frame);
    }
};

}  // namespace

TEST(InputSystem, UpdateSeesEventsPushedBeforeTheFrameExactlyOnce) {
    World world;
    InputSystem input(world);
    auto* w = world.CreateObject("Watcher")->AddComponent<PointerWatcher>();
    world.Frame(0.016f);                                      // frame 1
    input.input().Push(InputEvent::PointerDown(Vec2(5, 5)));
    world.Frame(0.016f);                                      // frame 2
    world.Frame(0.016f);                                      // frame 3
    input.input().Push(InputEvent::PointerUp(Vec2(5, 5)));
    world.Frame(0.016f);                                      // frame 4
    world.Frame(0.016f);                                      // frame 5
    EXPECT_EQ(w->downs, (std::vector<int>{2}));
    // Held covers the frame of the press but not that of the release.
    EXPECT_EQ(w->helds, (std::vector<int>{2, 3}));
    EXPECT_EQ(w->ups, (std::vector<int>{4}));
}

TEST(InputSystem, AppliesEventsOncePerFrameWhoeverAsksFirst) {
    World world;
    InputSystem input(world);
    input.input().Push(InputEvent::PointerDown(Vec2(5, 5)));
    world.Frame(0.016f);
    // The world's frame has already applied the events, so a second Update with the same time does
    // nothing and leaves the press visible.
    EXPECT_FALSE(input.input().Update(world.time())) << "already applied this frame";
    EXPECT_TRUE(input.input().GetPointerDown());
}
