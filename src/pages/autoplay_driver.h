#pragma once
// zelvaro --autoplay: a built-in player that plays through the same input as a person. Each frame
// of a run it reads the track ahead, lets its judgement (AutoplayBrain) pick a move and performs
// it as a gesture pushed into the game's Input: a swipe is a pointer going down, moving and
// coming up over three frames, the hoverboard a double tap. The page then reads those events
// exactly as it reads a finger's.
#include <cstdint>
#include <deque>
#include <functional>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/input/input_event.h"
#include "runner/autoplay_brain.h"
#include "runner/track_reader.h"

namespace zelvaro {

class TerrainController;

class AutoplayDriver : public engine::Component {
public:
    AutoplayBrain brain;
    TrackReader reader;
    engine::Handle<TerrainController> terrain;
    /// Length of a swipe on the 480 x 800 reference canvas (the page wants more than 50).
    float swipeLength = 90.0f;
    /// No moves in the run while set (taps on the screens still go).
    bool holdMoves = false;

    /// Seeds the judgement's own generator (errors and nothing else).
    void Seed(std::uint32_t seed) { brain.Seed(seed); }
    /// Queues a tap at a point of the reference canvas (menus, message boxes).
    void Tap(engine::Vec2 canvasPoint);
    /// Queues a tap at a point in screen pixels (origin lower-left, y up).
    void TapScreen(engine::Vec2 screenPoint);
    /// Moves performed so far (every gesture counts once).
    int moves() const { return moves_; }
    /// Nothing of a gesture is left to push.
    bool idle() const { return gesture_.empty(); }

protected:
    void Update() override;

private:
    /// One frame's events of a gesture; pushed together at the start of that frame's work.
    using Step = std::vector<engine::InputEvent>;
    void Perform(AutoMove move);
    engine::Vec2 ToScreen(engine::Vec2 canvasPoint) const;

    std::deque<Step> gesture_;
    int moves_ = 0;
    double nextGuideMove_ = 0.0;
    int lastWrong_ = 0;
    int lastLate_ = 0;
    /// Swipes start from two points in turn, so that two quick swipes never read as a double tap.
    bool alternate_ = false;
};

}  // namespace zelvaro
