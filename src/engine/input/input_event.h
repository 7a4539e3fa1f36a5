#pragma once
// One raw input event as the window layer (or a test) hands it over. Positions are screen
// pixels with the origin at the lower-left corner and y up, the way the game measures swipes.
#include <string>

#include "engine/input/key.h"
#include "engine/math.h"

namespace engine {

struct InputEvent {
    enum class Type {
        pointerDown,    ///< a finger touches / the left mouse button goes down
        pointerMove,    ///< a pointer moves (the mouse also moves with no button held)
        pointerUp,      ///< a finger lifts / the left button goes up
        pointerCancel,  ///< the system took the touch away; ends it like pointerUp
        wheel,          ///< mouse wheel; delta in notches, y up
        keyDown,        ///< also sent again for auto-repeat, with `repeat` set
        keyUp,
        text,           ///< committed UTF-8 text from the keyboard or an input method
        resize,         ///< new window and screen (drawable) sizes
        focusLost,      ///< the window lost focus: every held pointer and key is released
    };

    /// The mouse is pointer 0; touches use ids from 1 (the window layer maps finger ids).
    static constexpr int mousePointer = 0;

    Type type = Type::pointerMove;
    int pointer = mousePointer;
    Vec2 position{0.0f};
    Vec2 delta{0.0f};
    Key key = Key::unknown;
    bool repeat = false;
    std::string text;
    Vec2 windowSize{0.0f};
    Vec2 screenSize{0.0f};

    static InputEvent PointerDown(Vec2 position, int pointer = mousePointer) {
        return Pointer(Type::pointerDown, position, pointer);
    }
    static InputEvent PointerMove(Vec2 position, int pointer = mousePointer) {
        return Pointer(Type::pointerMove, position, pointer);
    }
    static InputEvent PointerUp(Vec2 position, int pointer = mousePointer) {
        return Pointer(Type::pointerUp, position, pointer);
    }
    static InputEvent PointerCancel(int pointer) { return Pointer(Type::pointerCancel, Vec2(0.0f), pointer); }
    static InputEvent Wheel(Vec2 position, Vec2 notches) {
        InputEvent e = Pointer(Type::wheel, position, mousePointer);
        e.delta = notches;
        return e;
    }
    static InputEvent KeyDown(Key key, bool repeat = false) {
        InputEvent e;
        e.type = Type::keyDown;
        e.key = key;
        e.repeat = repeat;
        return e;
    }
    static InputEvent KeyUp(Key key) {
        InputEvent e;
        e.type = Type::keyUp;
        e.key = key;
        return e;
    }
    static InputEvent Text(std::string utf8) {
        InputEvent e;
        e.type = Type::text;
        e.text = std::move(utf8);
        return e;
    }
    /// `screenSize` is in drawable pixels, `windowSize` in window coordinates (they differ on
    /// high-density displays).
    static InputEvent Resize(Vec2 screenSize, Vec2 windowSize) {
        InputEvent e;
        e.type = Type::resize;
        e.screenSize = screenSize;
        e.windowSize = windowSize;
        return e;
    }
    static InputEvent Resize(Vec2 screenSize) { return Resize(screenSize, screenSize); }
    static InputEvent FocusLost() {
        InputEvent e;
        e.type = Type::focusLost;
        return e;
    }

private:
    static InputEvent Pointer(Type type, Vec2 position, int pointer) {
        InputEvent e;
        e.type = type;
        e.position = position;
        e.pointer = pointer;
        return e;
    }
};

}  // namespace engine
