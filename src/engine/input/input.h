#pragma once
// Per-frame input state: pointers (mouse and touches), keys, committed text, the wheel and the
// screen size. Raw events are queued by the window layer (or a test) with Push and take effect
// together at the start of the next frame, so "went down" and "went up" are each true for exactly
// one frame. A press and a release of the same pointer or key arriving within one frame are split
// over two frames, so a quick tap is never lost and the frame of the press still sees it held.
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/input/key.h"
#include "engine/input/pointer_state.h"
#include "engine/math.h"
#include "engine/time.h"

namespace engine {

class Input {
public:
    // ---- feeding ------------------------------------------------------------------------------
    void Push(InputEvent event) { queue_.push_back(std::move(event)); }
    /// Applies the queued events as one frame. `now` is the unscaled clock (press times).
    void BeginFrame(double now = 0.0);
    /// BeginFrame once per world frame: several systems may ask, the first one does the work.
    bool Update(const Time& time);
    std::size_t queuedCount() const { return queue_.size(); }

    // ---- the primary pointer (the first finger down while none was, or the mouse) -------------
    bool GetPointerDown() const { return primaryDown_; }
    /// Held now: true from the frame it went down to the frame before it went up.
    bool GetPointer() const;
    bool GetPointerUp() const { return primaryUp_; }
    /// The primary pointer's position, or the last known pointer position when none is down.
    Vec2 pointerPosition() const;
    Vec2 pointerDelta() const;
    /// Id of the primary pointer this frame, or -1.
    int primaryPointer() const { return primary_; }

    // ---- every pointer ------------------------------------------------------------------------
    /// Pointers held this frame and those released this frame (in the order they went down).
    const std::vector<PointerState>& pointers() const { return pointers_; }
    const PointerState* FindPointer(int id) const;
    /// Pointers held now.
    int heldCount() const;
    /// Wheel notches this frame (y up).
    Vec2 wheelDelta() const { return wheel_; }

    // ---- keys ---------------------------------------------------------------------------------
    bool GetKeyDown(Key key) const { return keysDown_.count(key) > 0; }
    bool GetKey(Key key) const { return keysHeld_.count(key) > 0; }
    bool GetKeyUp(Key key) const { return keysUp_.count(key) > 0; }
    bool anyKeyDown() const { return !keysDown_.empty(); }
    /// The back action this frame: Escape or the phone's back button went down.
    bool BackPressed() const { return GetKeyDown(Key::escape) || GetKeyDown(Key::back); }
    /// Text committed this frame (UTF-8), in order.
    const std::string& text() const { return text_; }
    /// Every event applied this frame, in order (text editing wants key repeats and text
    /// interleaved as typed).
    const std::vector<InputEvent>& events() const { return events_; }

    // ---- screen -------------------------------------------------------------------------------
    /// Drawable size in pixels; pointer positions are in these pixels.
    Vec2 screenSize() const { return screenSize_; }
    /// Window size in window coordinates (the window layer's event positions).
    Vec2 windowSize() const { return windowSize_; }
    /// Sets both sizes at once (start-up); a resize event does the same at the next frame.
    void SetScreenSize(Vec2 screen, Vec2 window);
    void SetScreenSize(Vec2 screen) { SetScreenSize(screen, screen); }
    /// Window coordinates (origin upper-left, y down) to screen pixels (origin lower-left, y up).
    Vec2 WindowToScreen(Vec2 windowPoint) const;
    Vec2 ScreenToWindow(Vec2 screenPoint) const;

    /// Frames applied so far.
    std::int64_t frame() const { return frame_; }

private:
    PointerState* Find(int id);
    void Apply(const InputEvent& e, double now, std::vector<InputEvent>& carry,
               std::unordered_set<int>& blockedPointers, std::unordered_set<int>& blockedKeys);
    void Release(PointerState& p);

    std::deque<InputEvent> queue_;
    std::deque<InputEvent> pending_;  // the frame's events while they are applied; kept, not made anew
    std::vector<InputEvent> events_;
    std::vector<PointerState> pointers_;
    int primary_ = -1;
    bool primaryDown_ = false;
    bool primaryUp_ = false;
    Vec2 lastPosition_{0.0f};
    Vec2 lastPositionAtFrameStart_{0.0f};
    Vec2 wheel_{0.0f};
    std::unordered_set<Key> keysDown_, keysHeld_, keysUp_;
    std::string text_;
    Vec2 screenSize_{480.0f, 800.0f};
    Vec2 windowSize_{480.0f, 800.0f};
    std::int64_t frame_ = 0;
    std::int64_t worldFrame_ = -1;
};

}  // namespace engine
