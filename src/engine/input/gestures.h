#pragma once
// Gestures of the primary pointer, recognised frame by frame from Input, so a game asks
// "was there a swipe to the left?" instead of following pointers itself:
// - every press is a tap, or a double tap when it lands close to the tap remembered last;
// - a touch gives at most one swipe: the first frame, while held, that it has travelled further
//   than the threshold from where it was in the frame it went down, along its larger axis (equal
//   axes count as vertical; y grows upwards, as Input measures it).
// The game owns the thresholds (on a reference canvas, scaled to the screen) and the clock tap
// windows run on; the recogniser knows nothing of what a gesture does. Only the primary pointer
// counts: a second finger on the screen gives nothing.
//
// Each frame: BeginFrame(clock) always, then Read(input) when the game takes touches that frame.
// Frames without Read leave a touch as it was (its press and release unseen); the clock still
// closes tap windows.
#include <cstdint>
#include <vector>

#include "engine/input/input.h"
#include "engine/math.h"

namespace engine {

/// One kind of gesture (bits, as a frame may hold several).
enum class Gesture : std::uint8_t {
    none = 0,
    tap = 1 << 0,
    doubleTap = 1 << 1,
    swipeLeft = 1 << 2,
    swipeRight = 1 << 3,
    swipeUp = 1 << 4,
    swipeDown = 1 << 5,
};

struct GestureSettings {
    /// The reference canvas the distances are measured on: x distances scale with the screen's
    /// width, y distances with its height.
    Vec2 canvas{480.0f, 800.0f};
    /// A swipe must travel further than this along its axis.
    Vec2 swipeDistance{50.0f, 50.0f};
    /// A press at most this far from the remembered tap is a double tap (scaled by the screen's
    /// width both ways, so the circle stays round).
    float doubleTapDistance = 10.0f;
    /// A tap is remembered this long on the game's clock. Every press that is not a double tap
    /// starts a window of its own, and whichever window ends first forgets the remembered tap.
    double doubleTapSeconds = 0.25;
};

class Gestures {
public:
    GestureSettings settings;

    /// Starts a frame at `now` (the game's clock): clears the last frame's gestures and closes the
    /// tap windows that ran out by the previous frame (a press in the frame a window runs out
    /// still counts).
    void BeginFrame(double now);
    /// Reads this frame's primary pointer from `input` (screen pixels and screen size).
    void Read(const Input& input);
    /// Ends the touch in progress: it gives no more swipes (the game stopped taking touches
    /// while it was held, as a pause does).
    void EndTouch();

    // ---- this frame's gestures ----------------------------------------------------------------
    bool IsDetected(Gesture g) const { return (detected_ & static_cast<std::uint8_t>(g)) != 0; }
    /// Where this frame's tap or double tap pressed.
    Vec2 tapPosition() const { return tapPosition_; }
    /// Where this frame's swipe started and where the pointer was when it was recognised.
    Vec2 swipeStart() const { return start_; }
    Vec2 swipeEnd() const { return swipeEnd_; }
    /// This frame's swipe came while the touch of an earlier swipe had not been seen to lift (it
    /// lifted in a frame without Read).
    bool swipeBeforeLiftSeen() const { return swipeBeforeLiftSeen_; }

    // ---- the touch in progress ------------------------------------------------------------------
    /// The touch being held may still give a swipe.
    bool swipeArmed() const { return armed_; }
    /// A swipe was given and its touch has not been seen to lift.
    bool swipedBeforeLift() const { return swiped_; }

private:
    void Press(Vec2 at, Vec2 screen);
    void Hold(Vec2 at, Vec2 screen);

    double now_ = 0.0;
    double previousFrame_ = 0.0;
    bool begun_ = false;
    std::uint8_t detected_ = 0;
    Vec2 tapPosition_{0.0f};
    Vec2 swipeEnd_{0.0f};
    bool swipeBeforeLiftSeen_ = false;

    Vec2 start_{0.0f};
    bool armed_ = false;
    bool swiped_ = false;
    bool hasTap_ = false;
    Vec2 lastTap_{0.0f};
    std::vector<double> tapWindowEnds_;  // in the order they end (the clock only runs forward)
};

}  // namespace engine
