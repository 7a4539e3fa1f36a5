#pragma once
// What a UI handler learns about a pointer.
#include "engine/math.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {

class Canvas;

struct PointerEvent {
    int pointer = 0;
    Vec2 position{0.0f};       ///< screen pixels, origin lower-left
    Vec2 pressPosition{0.0f};  ///< where the pointer went down
    Vec2 delta{0.0f};          ///< movement since the previous frame, screen pixels
    Vec2 scrollDelta{0.0f};    ///< wheel notches (y up)
    Canvas* canvas = nullptr;  ///< the canvas of the widget that was hit
    SceneObject* hit = nullptr;  ///< the graphic's object the pointer went down on
};

}  // namespace engine::ui
