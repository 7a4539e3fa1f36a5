/*
 * Plays scripted touches through an Input and a Gestures recogniser and compares what is detected
 * in each frame with a string of words. Small builders make the frames, Drag, Tap and Idles make
 * runs of them, and Then joins runs end to end. A Player feeds a run in on one injected clock and
 * Names turns each frame's result into a word, so a script of four frames expects four words. The
 * recogniser's state lives as long as its Player: the table test takes a fresh one for each case,
 * while the other tests also play further scripts through one they already used.
 */
#include "engine/input/gestures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// A 960 x 1600 screen, twice the 480 x 800 canvas: swipes need more than 100 pixels, and a
// double tap lands within 20 pixels of the first tap.
const Vec2 kScreen(960.0f, 1600.0f);
constexpr double kFrame = 0.05;  // the injected clock: 20 frames a second, a tap window is 5 frames

// The events are pushed into the Input even when `read` is false, so an unread frame still moves
// the pointer there; only the recogniser misses it. The tests fill the fields by position, so
// their order matters.
struct Frame {
    std::vector<InputEvent> events;
    bool read = true;       // false: the game does not take touches this frame
    bool endTouch = false;  // the game ends the touch before reading
};

Frame Down(float x, float y, int id = 0) { return {{InputEvent::PointerDown(Vec2(x, y), id)}}; }
Frame Move(float x, float y, int id = 0) { return {{InputEvent::PointerMove(Vec2(x, y), id)}}; }
Frame Up(float x, float y, int id = 0) { return {{InputEvent::PointerUp(Vec2(x, y), id)}}; }
Frame Idle() { return {}; }
Frame Unread(Frame f) {
    f.read = false;
    return f;
}

// Joins gestures found in the same frame with "+" in the order of the table, so a tap and a swipe
// left together would read "tap+left". A frame without any gives "-", which keeps the number of
// words equal to the number of frames.
std::string Names(const Gestures& g) {
    const std::pair<Gesture, const char*> names[] = {{Gesture::tap, "tap"},     {Gesture::doubleTap, "doubleTap"},
                                                     {Gesture::swipeLeft, "left"}, {Gesture::swipeRight, "right"},
                                                     {Gesture::swipeUp, "up"},     {Gesture::swipeDown, "down"}};
    std::string out;
    for (const auto& [gesture, name] : names) {
        if (g.IsDetected(gesture)) out += (out.empty() ? "" : "+") + std::string(name);
    }
    return out.empty() ? "-" : out;
}

/// Plays frames through an Input and a recogniser on one clock; one word per frame.
class Player {
public:
    Gestures gestures;

    Player() { input_.SetScreenSize(kScreen); }
    // The order inside the loop matters. Events are pushed before Input::BeginFrame so that they
    // belong to this frame, and the recogniser's BeginFrame runs even when the frame is not read,
    // because that is what lets tap windows run out by the clock. EndTouch comes before Read, so a
    // move in the same frame can no longer become a swipe.
    std::string Play(const std::vector<Frame>& frames) {
        std::string out;
        for (const Frame& f : frames) {
            now_ += kFrame;
            for (const InputEvent& e : f.events) input_.Push(e);
            input_.BeginFrame(now_);
            gestures.BeginFrame(now_);
            if (f.endTouch) gestures.EndTouch();
            if (f.read) gestures.Read(input_);
            out += (out.empty() ? "" : " ") + Names(gestures);
        }
        return out;
    }

private:
    Input input_;
    // Goes on from one Play call to the next, so a second script follows the first in time. The
    // first frame is at 0.05 s, not at 0.
    double now_ = 0.0;
};

// A new Player for every call, so no touch, tap window or clock carries over between cases.
std::string Play(const std::vector<Frame>& frames) { return Player().Play(frames); }

/// A touch at (x, y) that moves by (dx, dy) in `steps` equal frames, then lifts.
std::vector<Frame> Drag(float x, float y, float dx, float dy, int steps = 1) {
    std::vector<Frame> frames = {Down(x, y)};
    // Each point is worked out from the start, not from the point before, so rounding does not add
    // up: 120 pixels in 12 steps gives moves at 10, 20, up to 120.
    for (int i = 1; i <= steps; ++i) frames.push_back(Move(x + dx * i / steps, y + dy * i / steps));
    frames.push_back(Up(x + dx, y + dy));
    return frames;
}

// Takes `a` by value and appends to that copy, so the calls can be nested.
std::vector<Frame> Then(std::vector<Frame> a, const std::vector<Frame>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Takes two frames, and the tap is reported on the press, hence "tap -".
std::vector<Frame> Tap(float x, float y) { return {Down(x, y), Up(x, y)}; }

// `n` must not be negative, as the cast would turn it into a huge count.
std::vector<Frame> Idles(int n) { return std::vector<Frame>(static_cast<std::size_t>(n), Idle()); }

}  // namespace

TEST(Gestures, PointerPathsGiveTheirGestures) {
    struct Case {
        const char* name;
        std::vector<Frame> frames;
        const char* expect;
    };
    // A tap is told on the press, so a drag starts with "tap" as well. In the slow drag each move
    // adds 10 pixels: the tenth reaches exactly 100, which is not enough, and the eleventh, at
    // 110, gives "right". In the press frame case the start is 360, so 300 is only 60 away and
    // 259, at 101, is the first swipe. The close taps are 15 and 10 pixels apart on the axes,
    // about 18 in a line, which is under 20.
    const std::vector<Case> cases = {
        {"a short tap", Tap(100, 100), "tap -"},
        {"a swipe left", Drag(480, 800, -101, 0), "tap left -"},
        {"at the threshold is not yet a swipe", Then({Down(480, 800), Move(580, 800)}, {Move(581, 800), Up(581, 800)}),
         "tap - right -"},
        {"y grows upwards", Drag(480, 800, 0, 120), "tap up -"},
        {"down the screen", Drag(480, 800, 0, -120), "tap down -"},
        {"equal axes count as vertical", Drag(480, 800, 120, 120), "tap up -"},
        {"the larger axis wins", Then(Drag(480, 800, 130, -110), Drag(200, 300, -110, -130)), "tap right - tap down -"},
        {"a slow drag counts once it has gone far enough", Drag(100, 100, 120, 0, 12),
         "tap - - - - - - - - - - right - -"},
        {"a long drag that stays short gives nothing", Drag(100, 100, 80, 0, 8), "tap - - - - - - - - -"},
        {"one touch gives one swipe",
         {Down(480, 800), Move(330, 800), Move(900, 800), Move(900, 1500), Up(900, 1500)},
         "tap left - - -"},
        {"a swipe is measured from where the press frame left the pointer",
         {{{InputEvent::PointerDown(Vec2(480, 800)), InputEvent::PointerMove(Vec2(360, 800))}}, Move(300, 800),
          Move(259, 800)},
         "tap - left"},
        {"a press and release in one frame is a tap",
         {{{InputEvent::PointerDown(Vec2(50, 50)), InputEvent::PointerUp(Vec2(50, 50))}}, Idle()},
         "tap -"},
        {"two taps close together", Then(Tap(400, 600), Tap(415, 610)), "tap - doubleTap -"},
        {"a third tap starts a new pair", Then(Then(Tap(400, 600), Tap(400, 600)), Tap(400, 600)),
         "tap - doubleTap - tap -"},
        {"20 pixels apart is still close", Then(Tap(100, 100), Tap(120, 100)), "tap - doubleTap -"},
        {"21 pixels apart is too far", Then(Tap(100, 100), Tap(121, 100)), "tap - tap -"},
        // The first tap is at 0.05 s; its window ends at 0.30 s, the sixth frame.
        {"a second tap in the frame the window runs out", Then(Then(Tap(100, 100), Idles(3)), {Down(100, 100)}),
         "tap - - - - doubleTap"},
        {"a second tap one frame later", Then(Then(Tap(100, 100), Idles(4)), {Down(100, 100)}), "tap - - - - - tap"},
        {"the second tap starts a swipe too", Then(Tap(480, 800), {Down(480, 800), Move(480, 650)}),
         "tap - doubleTap down"},
        // A tap is remembered for its own window: the tap at 0.20 s still pairs at 0.35 s,
        // after the window of the far one at 0.05 s has run out (0.30 s).
        {"a far press is remembered until its own window ends",
         Then(Then(Tap(100, 100), {Idle()}), Then(Tap(800, 800), {Idle(), Down(800, 800)})), "tap - - tap - - doubleTap"},
        {"a second finger gives nothing",
         {Down(100, 100, 1), Down(500, 500, 2), Move(900, 500, 2), Move(900, 100, 2), Up(900, 100, 2), Up(100, 100, 1)},
         "tap - - - - -"},
        {"a finger left on the screen when the first lifts is not followed",
         {Down(100, 100, 1), Down(500, 500, 2), Up(100, 100, 1), Idle(), Move(900, 500, 2), Up(900, 500, 2)},
         "tap - - - - -"},
        {"the first finger swipes while a second one rests",
         {Down(100, 100, 1), Down(500, 500, 2), Move(100, 300, 1), Up(100, 300, 1), Up(500, 500, 2)},
         "tap - up - -"},
        {"a touch pressed while the game did not read gives no swipe", {Unread(Down(480, 800)), Move(300, 800)}, "- -"},
        {"the clock closes windows in frames not read",
         Then(Then(Tap(100, 100), {Unread(Idle()), Unread(Idle()), Unread(Idle()), Unread(Idle())}), {Down(100, 100)}),
         "tap - - - - - tap"},
        {"an ended touch gives no swipe", {Down(480, 800), Frame{{InputEvent::PointerMove(Vec2(300, 800))}, true, true}},
         "tap -"},
    };
    for (const Case& c : cases) EXPECT_EQ(Play(c.frames), c.expect) << c.name;
}

TEST(Gestures, ThresholdsScaleWithTheScreenAndFollowTheSettings) {
    Player player;
    player.gestures.settings.swipeDistance = Vec2(40.0f, 60.0f);  // 80 pixels across, 120 up and down
    player.gestures.settings.doubleTapDistance = 5.0f;           // 10 pixels
    // Across, 81 pixels passes the 80 needed; upwards, 110 falls short of 120 although it would
    // pass the default 100.
    EXPECT_EQ(player.Play(Then(Drag(480, 800, 81, 0), Drag(100, 100, 0, 110))), "tap right - tap - -");
    // The first tap here is still inside the window of the last press, but far from it, so it
    // starts a new pair. The next one is 11 pixels away, one too many.
    EXPECT_EQ(player.Play(Then(Tap(700, 700), Tap(711, 700))), "tap - tap -");
    Player slow;
    slow.gestures.settings.doubleTapSeconds = 0.5;
    // The first press is at 0.05 s and the last, in the eleventh frame, at 0.55 s: exactly the
    // half second allowed, and the end of the window counts.
    EXPECT_EQ(slow.Play(Then(Then(Tap(100, 100), Idles(8)), {Down(100, 100)})), "tap - - - - - - - - - doubleTap");
}

TEST(Gestures, TellsTheSwipeOfATouchWhoseEarlierSwipeNeverLifted) {
    Player player;
    // Bound to the recogniser inside the player, so it shows the state left by the latest Play
    // call.
    const Gestures& g = player.gestures;
    EXPECT_EQ(player.Play({Down(480, 800)}), "tap");
    EXPECT_EQ(g.tapPosition(), Vec2(480, 800));
    EXPECT_EQ(player.Play({Move(300, 800)}), "left");
    EXPECT_TRUE(g.swipedBeforeLift());
    EXPECT_FALSE(g.swipeBeforeLiftSeen()) << "the first swipe since a lift";
    EXPECT_EQ(g.swipeStart(), Vec2(480, 800));
    EXPECT_EQ(g.swipeEnd(), Vec2(300, 800));
    // The finger lifts while the game does not read: the next touch's swipe follows a swipe
    // whose lift was not seen.
    EXPECT_EQ(player.Play({Unread(Up(300, 800)), Down(100, 100), Move(100, 300)}), "- tap up");
    // Tells about the latest swipe: when it was made, the swipe before it had no lift that the
    // recogniser read.
    EXPECT_TRUE(g.swipeBeforeLiftSeen());
    EXPECT_EQ(player.Play({Up(100, 300), Down(800, 800), Move(800, 1000)}), "- tap up");
    EXPECT_FALSE(g.swipeBeforeLiftSeen()) << "this time the lift was seen";
    player.Play({Up(800, 1000)});
    EXPECT_FALSE(g.swipedBeforeLift());
}
