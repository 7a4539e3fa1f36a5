/*
 * Feeds hand-made events into Input and checks what each frame then reports about pointers, keys,
 * text and window coordinates. Push only queues an event; BeginFrame applies what is queued, so a
 * check reads the state left by the latest BeginFrame. A press and release of one pointer or key
 * pushed together are spread over two frames, and several tests pin down what that delay does to
 * order. Each test builds its own Input, so nothing carries over between them.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// The three answers for one frame, compared as a unit so that a wrong combination fails too. In a
// press frame down and held are both true; in a release frame only up is.
struct Flags {
    bool down, held, up;
    bool operator==(const Flags&) const = default;
};

// Gives failure messages readable words, since gtest prints a struct it has no printer for as raw
// bytes.
std::string Show(const Flags& f) {
    return std::string(f.down ? "down " : "") + (f.held ? "held " : "") + (f.up ? "up" : "");
}

Flags PointerFlags(const Input& in) { return {in.GetPointerDown(), in.GetPointer(), in.GetPointerUp()}; }

}  // namespace

// Each row: the events pushed before a frame, and what that frame reports.
TEST(Input, PointerDownHeldAndUpEachTrueForTheRightFrames) {
    struct Step {
        std::vector<InputEvent> events;
        Flags expect;
    };
    const Vec2 a(10, 20), b(30, 60);
    // The rows share one Input and run in order, so each expectation depends on the rows before
    // it. A row with no events still runs a frame, which is what clears down and up.
    const std::vector<Step> steps = {
        {{}, {false, false, false}},
        {{InputEvent::PointerDown(a)}, {true, true, false}},
        {{InputEvent::PointerMove(b)}, {false, true, false}},
        {{}, {false, true, false}},
        {{InputEvent::PointerUp(b)}, {false, false, true}},
        {{}, {false, false, false}},
        // A tap inside one frame still shows the press held, then the release.
        {{InputEvent::PointerDown(a), InputEvent::PointerUp(a)}, {true, true, false}},
        {{}, {false, false, true}},
        {{}, {false, false, false}},
    };
    Input in;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        for (const InputEvent& e : steps[i].events) in.Push(e);
        in.BeginFrame();
        EXPECT_EQ(PointerFlags(in), steps[i].expect) << "frame " << i << ": " << Show(PointerFlags(in));
    }
}

TEST(Input, PointerPositionDeltaAndPressPosition) {
    Input in;
    in.Push(InputEvent::PointerDown(Vec2(100, 100)));
    in.BeginFrame();
    in.Push(InputEvent::PointerMove(Vec2(110, 130)));
    in.Push(InputEvent::PointerMove(Vec2(120, 160)));
    in.BeginFrame();
    EXPECT_EQ(in.pointerPosition(), Vec2(120, 160));
    // The delta covers the whole frame, not the last move: from (100, 100) to (120, 160) is (20,
    // 60), while the last hop alone would be (10, 30).
    EXPECT_EQ(in.pointerDelta(), Vec2(20, 60));
    // A pointer event made without an id belongs to pointer 0. The assertion stops the test before
    // the next line would use a null pointer.
    ASSERT_NE(in.FindPointer(0), nullptr);
    EXPECT_EQ(in.FindPointer(0)->pressPosition, Vec2(100, 100));
    in.Push(InputEvent::PointerUp(Vec2(125, 170)));
    in.BeginFrame();
    EXPECT_EQ(in.pointerPosition(), Vec2(125, 170)) << "the release frame still knows where it ended";
    in.BeginFrame();
    // One frame after the release no pointer is listed any more, yet the last position can still
    // be read.
    EXPECT_TRUE(in.pointers().empty());
    EXPECT_EQ(in.pointerPosition(), Vec2(125, 170));
}

TEST(Input, FirstTouchIsPrimaryAndASecondOneIsNot) {
    Input in;
    in.Push(InputEvent::PointerDown(Vec2(10, 10), 1));
    in.BeginFrame();
    in.Push(InputEvent::PointerDown(Vec2(200, 200), 2));
    in.BeginFrame();
    EXPECT_EQ(in.primaryPointer(), 1);
    EXPECT_FALSE(in.GetPointerDown()) << "a second finger is not a new primary press";
    // heldCount covers both fingers, while GetPointerDown speaks for the primary one alone.
    EXPECT_EQ(in.heldCount(), 2);
    in.Push(InputEvent::PointerUp(Vec2(10, 10), 1));
    in.BeginFrame();
    EXPECT_TRUE(in.GetPointerUp());
    in.BeginFrame();
    // Finger 2 is still down but is not promoted: -1 means no primary pointer, so GetPointer is
    // false although heldCount is 1.
    EXPECT_EQ(in.primaryPointer(), -1);
    EXPECT_FALSE(in.GetPointer());
    EXPECT_EQ(in.heldCount(), 1);
    // Finger 1 lifts and finger 3 lands in the same frame: the new press waits a frame to
    // become the primary one, so it is not lost.
    in.Push(InputEvent::PointerUp(Vec2(200, 200), 2));
    in.BeginFrame();
    in.Push(InputEvent::PointerDown(Vec2(5, 5), 3));
    in.BeginFrame();
    EXPECT_TRUE(in.GetPointerDown());
    EXPECT_EQ(in.primaryPointer(), 3);
}

TEST(Input, NewPressWhileThePrimaryLiftsInTheSameFrameArrivesNextFrame) {
    Input in;
    in.Push(InputEvent::PointerDown(Vec2(10, 10), 1));
    in.BeginFrame();
    in.Push(InputEvent::PointerUp(Vec2(10, 10), 1));
    in.Push(InputEvent::PointerDown(Vec2(50, 50), 2));
    in.BeginFrame();
    EXPECT_TRUE(in.GetPointerUp());
    EXPECT_FALSE(in.GetPointerDown());
    // Nothing is pushed before this frame; the press of finger 2 comes from what the previous
    // BeginFrame held back.
    in.BeginFrame();
    EXPECT_TRUE(in.GetPointerDown());
    EXPECT_EQ(in.pointerPosition(), Vec2(50, 50));
}

TEST(Input, KeysDownHeldUpAndTheBackKey) {
    Input in;
    in.Push(InputEvent::KeyDown(Key::escape));
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyDown(Key::escape));
    EXPECT_TRUE(in.BackPressed());
    in.Push(InputEvent::KeyDown(Key::escape, true));  // auto-repeat
    in.BeginFrame();
    EXPECT_FALSE(in.BackPressed()) << "holding the key is one press";
    EXPECT_TRUE(in.GetKey(Key::escape));
    ASSERT_EQ(in.events().size(), 1u) << "the repeat is still there for text editing";
    in.Push(InputEvent::KeyUp(Key::escape));
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyUp(Key::escape));
    EXPECT_FALSE(in.GetKey(Key::escape));
    // The phone's back button counts too; a press and release in one frame spans two.
    in.Push(InputEvent::KeyDown(Key::back));
    in.Push(InputEvent::KeyUp(Key::back));
    in.BeginFrame();
    EXPECT_TRUE(in.BackPressed());
    EXPECT_FALSE(in.GetKeyUp(Key::back));
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyUp(Key::back));
}

TEST(Input, LosingFocusReleasesEverythingHeld) {
    Input in;
    in.Push(InputEvent::PointerDown(Vec2(1, 1)));
    in.Push(InputEvent::KeyDown(Key::left));
    in.BeginFrame();
    // One event ends the held pointer and the held key together. Both go through a normal up
    // frame, so code that waits for GetPointerUp or GetKeyUp still gets its turn.
    in.Push(InputEvent::FocusLost());
    in.BeginFrame();
    EXPECT_TRUE(in.GetPointerUp());
    EXPECT_TRUE(in.GetKeyUp(Key::left));
    in.BeginFrame();
    EXPECT_FALSE(in.GetPointer());
    EXPECT_FALSE(in.GetKey(Key::left));
}

TEST(Input, TextOfAFrameInOrder) {
    Input in;
    in.Push(InputEvent::Text("Zel"));
    in.Push(InputEvent::Text("varo"));
    in.BeginFrame();
    EXPECT_EQ(in.text(), "Zelvaro");
    // Text belongs to a single frame, so a frame without new text empties it.
    in.BeginFrame();
    EXPECT_EQ(in.text(), "");
}

TEST(Input, TextTypedAfterASplitKeyPressKeepsItsPlace) {
    // Two quick backspaces, then a letter, all within one frame: an editor must see both
    // backspaces before the letter, however the presses are spread over frames.
    Input in;
    for (int i = 0; i < 2; ++i) {
        in.Push(InputEvent::KeyDown(Key::backspace));
        in.Push(InputEvent::KeyUp(Key::backspace));
    }
    in.Push(InputEvent::Text("b"));
    std::string seen;
    // Even at one event per frame the five queued events need only five frames, so six are enough
    // to drain the queue.
    for (int frame = 0; frame < 6; ++frame) {
        in.BeginFrame();
        for (const InputEvent& e : in.events()) {
            // Only the order is recorded, not the frame. A result such as "<b<" would mean the
            // letter overtook a backspace.
            if (e.type == InputEvent::Type::keyDown) seen += "<";
            if (e.type == InputEvent::Type::text) seen += e.text;
        }
    }
    EXPECT_EQ(seen, "<<b");
}

TEST(Input, WindowCoordinatesMapToScreenPixels) {
    Input in;
    // The pixel size comes first and the window size second, here a scale of 2 on both axes.
    in.Push(InputEvent::Resize(Vec2(540, 900), Vec2(270, 450)));  // a high-density window
    in.BeginFrame();
    EXPECT_EQ(in.screenSize(), Vec2(540, 900));
    EXPECT_EQ(in.WindowToScreen(Vec2(0, 0)), Vec2(0, 900)) << "window top-left is screen top-left";
    // The y axis flips as well as scales: x is 135 * 2 = 270 and y is 900 - 225 * 2 = 450.
    EXPECT_EQ(in.WindowToScreen(Vec2(135, 225)), Vec2(270, 450));
    EXPECT_EQ(in.ScreenToWindow(Vec2(540, 0)), Vec2(270, 450));
}

TEST(Input, StrayReleasesAreIgnored) {
    Input in;
    in.Push(InputEvent::PointerUp(Vec2(3, 3)));
    in.Push(InputEvent::KeyUp(Key::a));
    in.BeginFrame();
    EXPECT_FALSE(in.GetPointerUp());
    EXPECT_FALSE(in.GetKeyUp(Key::a));
    // The frame must use the stray events up, not keep them for a later one.
    EXPECT_EQ(in.queuedCount(), 0u);
}
