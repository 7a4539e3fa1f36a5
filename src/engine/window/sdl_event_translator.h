#pragma once
// Turns SDL's window events into the engine's input events: the mouse is pointer 0, each finger
// on a touch screen gets a pointer id from 1 for as long as it touches, keys become engine key
// codes (letters and digits as their ASCII codes, arrows, Shift, Escape, the phone's back key),
// typed text, wheel notches, resizes and focus loss. Positions become screen pixels with the
// origin at the lower left, y up. Mouse events SDL makes up from touches are dropped, so a tap
// is one press, not two.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/math.h"

union SDL_Event;

namespace engine {

class SdlEventTranslator {
public:
    /// `window` in window coordinates (what SDL reports mouse positions in), `screen` the GL
    /// drawable in pixels.
    void SetSizes(Vec2 window, Vec2 screen);
    /// The engine events for one SDL event (none for events of no interest).
    std::vector<InputEvent> Translate(const SDL_Event& event);
    /// SDL key code to engine key (Key::unknown for keys the engine does not name).
    static Key KeyFromSdl(std::int32_t keycode);
    Vec2 WindowToScreen(Vec2 windowPoint) const;

private:
    Vec2 window_{480.0f, 800.0f};
    Vec2 screen_{480.0f, 800.0f};
    std::map<std::int64_t, int> fingers_;  // SDL finger id -> pointer id
    int nextFinger_ = 1;
};

}  // namespace engine
