#pragma once
// One pointer (the mouse button or a finger) as the current frame sees it.
#include "engine/math.h"

namespace engine {

struct PointerState {
    int id = 0;
    Vec2 position{0.0f};       ///< screen pixels, origin lower-left, y up
    Vec2 pressPosition{0.0f};  ///< where it went down
    Vec2 delta{0.0f};          ///< movement since the previous frame
    bool down = false;         ///< went down this frame
    bool held = false;         ///< is down now (true on the frame it went down, false on the frame it went up)
    bool up = false;           ///< went up this frame
    double pressTime = 0.0;    ///< unscaled seconds at the press
};

}  // namespace engine
