/*
 * Feeds hand-built SDL events to a translator and checks the engine events that come back, often
 * one and sometimes none. The fixture gives it a window size and a pixel size twice as large, so
 * expected positions show both the scaling and the flip to a lower-left origin. The translator
 * remembers which fingers are down, so the order of Translate calls in the touch test matters.
 */
#include "engine/window/sdl_event_translator.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>

using namespace engine;

namespace {

// SDL events are plain data: these tests build them by hand, without a display.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so the fields written must belong to the member that the type selects.
    // A motion event ignores the button argument.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        e.button.button = button;
    }
    return e;
}

// Finger positions are fractions of the window, from 0 to 1 with y downwards, unlike the mouse's
// window units.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

class Translator : public ::testing::Test {
protected:
    // Mouse coordinates are measured in the first size and results in the second, so both axes
    // double.
    void SetUp() override { t.SetSizes(Vec2(540, 900), Vec2(1080, 1800)); }  // a high-density screen
    SdlEventTranslator t;
};

TEST_F(Translator, MousePositionsBecomeScreenPixelsFromTheLowerLeft) {
    auto down = t.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].type, InputEvent::Type::pointerDown);
    EXPECT_EQ(down[0].pointer, InputEvent::mousePointer);
    // Window point (10, 20) scales to (20, 40), and 1800 - 40 puts it 1760 above the bottom.
    EXPECT_EQ(down[0].position, Vec2(20, 1760));
    auto move = t.Translate(Mouse(SDL_MOUSEMOTION, 540, 900));
    ASSERT_EQ(move.size(), 1u);
    EXPECT_EQ(move[0].position, Vec2(1080, 0));
    EXPECT_EQ(t.Translate(Mouse(SDL_MOUSEBUTTONUP, 5, 5))[0].type, InputEvent::Type::pointerUp);
    EXPECT_TRUE(t.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, 0, SDL_BUTTON_RIGHT)).empty()) << "only the left button";
}

TEST_F(Translator, TouchesGetPointerIdsAndTheirMadeUpMouseEventsAreDropped) {
    // SDL marks the mouse events it makes from touches with this id. Passing them on would report
    // one touch twice.
    EXPECT_TRUE(t.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_TOUCH_MOUSEID)).empty());
    EXPECT_TRUE(t.Translate(Mouse(SDL_MOUSEMOTION, 10, 20, SDL_TOUCH_MOUSEID)).empty());
    auto a = t.Translate(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f));
    auto b = t.Translate(Finger(SDL_FINGERDOWN, 12, 0.5f, 0.0f));
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    // Pointer ids count up from 1 in the order of touching, whatever ids SDL uses.
    EXPECT_EQ(a[0].pointer, 1);
    EXPECT_EQ(b[0].pointer, 2);
    // 0.25 * 1080 is 270, and half of 1800 is 900 from either edge.
    EXPECT_EQ(a[0].position, Vec2(270, 900));
    EXPECT_EQ(b[0].position, Vec2(540, 1800));
    auto moved = t.Translate(Finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f));
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].pointer, 1);
    EXPECT_EQ(t.Translate(Finger(SDL_FINGERUP, 77, 0.5f, 0.5f))[0].type, InputEvent::Type::pointerUp);
    EXPECT_TRUE(t.Translate(Finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f)).empty()) << "a lifted finger is forgotten";
    // Focus loss ends every touch; the next touch starts from id 1 again.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_EQ(t.Translate(focus)[0].type, InputEvent::Type::focusLost);
    // Finger 12 never sent an up event, so its touch ended with the focus loss.
    EXPECT_EQ(t.Translate(Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f))[0].pointer, 1);
}

TEST_F(Translator, KeysArriveWithEngineCodes) {
    const std::pair<SDL_Keycode, Key> cases[] = {
        {SDLK_LEFT, Key::left},     {SDLK_RIGHT, Key::right}, {SDLK_a, Key::a},      {SDLK_d, Key::d},
        {SDLK_w, Key::w},           {SDLK_UP, Key::up},       {SDLK_SPACE, Key::space}, {SDLK_s, Key::s},
        {SDLK_DOWN, Key::down},     {SDLK_LSHIFT, Key::shift}, {SDLK_RSHIFT, Key::shift}, {SDLK_ESCAPE, Key::escape},
        {SDLK_AC_BACK, Key::back},  {SDLK_RETURN, Key::enter}, {SDLK_F3, Key::f3},   {SDLK_5, Key::num5},
    };
    for (const auto& [sdl, key] : cases) {
        auto down = t.Translate(KeyEvent(SDL_KEYDOWN, sdl));
        ASSERT_EQ(down.size(), 1u) << SDL_GetKeyName(sdl);
        EXPECT_EQ(down[0].type, InputEvent::Type::keyDown);
        EXPECT_EQ(down[0].key, key) << SDL_GetKeyName(sdl);
        EXPECT_EQ(t.Translate(KeyEvent(SDL_KEYUP, sdl))[0].key, key);
    }
    // A key without an engine code gives no event at all, not one carrying Key::unknown.
    EXPECT_TRUE(t.Translate(KeyEvent(SDL_KEYDOWN, SDLK_VOLUMEUP)).empty());
    EXPECT_TRUE(t.Translate(KeyEvent(SDL_KEYDOWN, SDLK_SPACE, 1))[0].repeat);
}

TEST_F(Translator, TypedTextAndTheWheelPassThrough) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The text is a fixed array inside the event, so a literal copied here must fit with its
    // terminator.
    std::strcpy(text.text.text, "Việt");
    auto typed = t.Translate(text);
    ASSERT_EQ(typed.size(), 1u);
    EXPECT_EQ(typed[0].text, "Việt");
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    auto w = t.Translate(wheel);
    ASSERT_EQ(w.size(), 1u);
    // FLIPPED means SDL reports the opposite sign, so -2 is turned back into 2.
    EXPECT_EQ(w[0].delta, Vec2(0, 2));
}

TEST_F(Translator, TheWheelTurnsWhereTheMouseIs) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    wheel.wheel.mouseX = 10;
    wheel.wheel.mouseY = 20;
    auto w = t.Translate(wheel);
    ASSERT_EQ(w.size(), 1u);
    // The wheel's mouse point takes the same scaling and flip as a button press at (10, 20).
    EXPECT_EQ(w[0].position, Vec2(20, 1760)) << "not the lower-left corner";
}

}  // namespace
