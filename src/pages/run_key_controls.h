#pragma once
// The desktop player's run controls: keys become the same hero moves as swipes and the double
// tap. Arrows and A/D change lane, W/Up/Space jump, S/Down roll; Shift, or Space pressed twice
// within the double-tap time, calls the hoverboard. The in-run item buttons have keys of their
// own: 1 or Q presses the head start's, 2 or E the score booster's.
#include <vector>

#include "engine/input/input.h"

namespace zelvaro {

/// One move of the hero, as a swipe or a tap would ask for it; the last two are presses of the
/// in-run item buttons.
enum class RunMove { left, right, up, down, hoverboard, headStart, scoreBooster };

class RunKeyControls {
public:
    /// Two Space presses closer than this are a double tap (the touch double tap's window).
    static constexpr double kDoubleTapSeconds = 0.25;

    /// The moves asked for this frame, in a fixed order. `now` is the unscaled clock, so a paused
    /// game does not turn a late second press into a double tap.
    std::vector<RunMove> Poll(const engine::Input& input, double now);
    /// Forgets a pending first Space (a new run, or the page lost the keyboard).
    void Reset() { lastSpace_ = -1.0; }

private:
    double lastSpace_ = -1.0;
};

}  // namespace zelvaro
