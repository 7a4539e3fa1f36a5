/*
 * Maps each SDL event to at most one engine event, which the caller gets back in a vector. Mouse
 * points go through a window-to-drawable scale, finger fractions are multiplied by the drawable
 * size alone, and both flip y. Two things persist between calls: the sizes, which must be set
 * again after a resize or positions come out wrong, and the table of fingers now touching, which
 * gives each finger the same pointer id from press to lift.
 */
#include "engine/window/sdl_event_translator.h"

#include <SDL2/SDL.h>

namespace engine {

void SdlEventTranslator::SetSizes(Vec2 window, Vec2 screen) {
    // At least 1 on each axis, so a window reporting size 0 cannot make the scale divide by zero.
    window_ = glm::max(window, Vec2(1.0f));
    screen_ = glm::max(screen, Vec2(1.0f));
}

// With a 480x800 window and a 960x1600 drawable the scale is 2, so (120, 200) becomes (240, 1200):
// y is flipped in window units first, then scaled.
Vec2 SdlEventTranslator::WindowToScreen(Vec2 p) const {
    const Vec2 scale = screen_ / window_;
    return Vec2(p.x * scale.x, (window_.y - p.y) * scale.y);
}

Key SdlEventTranslator::KeyFromSdl(std::int32_t k) {
    if (k >= 'a' && k <= 'z') return static_cast<Key>(k);
    // Space (32) and Delete (127) fall just outside this range and are named in the switch.
    if (k >= 33 && k < 127) return static_cast<Key>(k);  // digits, punctuation: their ASCII code
    // Needs f1 to f12 to be consecutive in Key, as they are in SDL: F3 becomes f1 + 2.
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::f1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE: return Key::space;
        case SDLK_ESCAPE: return Key::escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::enter;
        case SDLK_BACKSPACE: return Key::backspace;
        case SDLK_TAB: return Key::tab;
        case SDLK_DELETE: return Key::del;
        case SDLK_LEFT: return Key::left;
        case SDLK_RIGHT: return Key::right;
        case SDLK_UP: return Key::up;
        case SDLK_DOWN: return Key::down;
        case SDLK_HOME: return Key::home;
        case SDLK_END: return Key::end;
        case SDLK_PAGEUP: return Key::pageUp;
        case SDLK_PAGEDOWN: return Key::pageDown;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return Key::shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return Key::control;
        case SDLK_LALT:
        case SDLK_RALT: return Key::alt;
        case SDLK_AC_BACK: return Key::back;
        default: return Key::unknown;
    }
}

std::vector<InputEvent> SdlEventTranslator::Translate(const SDL_Event& e) {
    std::vector<InputEvent> out;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            {
                const Vec2 p = WindowToScreen(Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                out.push_back(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::PointerDown(p) : InputEvent::PointerUp(p));
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            out.push_back(InputEvent::PointerMove(WindowToScreen(Vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)))));
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            {
                Vec2 notches(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y));
                // SDL negates both axes under flipped scrolling; negating again gives the wheel's
                // physical direction.
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
                // The wheel turns where the mouse is; the input takes this as the hover position.
#if SDL_VERSION_ATLEAST(2, 26, 0)
                const Vec2 at(static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY));
#else
                // Before SDL 2.26 the wheel event carries no position, so the mouse's current one
                // is used.
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                const Vec2 at(static_cast<float>(mx), static_cast<float>(my));
#endif
                out.push_back(InputEvent::Wheel(WindowToScreen(at), notches));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window, y down.
            const Vec2 p(e.tfinger.x * screen_.x, (1.0f - e.tfinger.y) * screen_.y);
            const std::int64_t id = static_cast<std::int64_t>(e.tfinger.fingerId);
            auto it = fingers_.find(id);
            if (e.type == SDL_FINGERDOWN) {
                // A repeated down for a known finger keeps its id.
                if (it == fingers_.end()) it = fingers_.emplace(id, nextFinger_++).first;
                out.push_back(InputEvent::PointerDown(p, it->second));
            } else if (it != fingers_.end()) {
                // A finger missing from the table, as after focus loss, sends no move or up.
                if (e.type == SDL_FINGERMOTION) {
                    out.push_back(InputEvent::PointerMove(p, it->second));
                } else {
                    out.push_back(InputEvent::PointerUp(p, it->second));
                    fingers_.erase(it);
                    // Restarts only once no finger is left. With fingers 1 and 2 down and 1
                    // lifted, an early restart would soon hand out 2 twice.
                    if (fingers_.empty()) nextFinger_ = 1;
                }
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const Key key = KeyFromSdl(e.key.keysym.sym);
            if (key == Key::unknown) break;
            out.push_back(e.type == SDL_KEYDOWN ? InputEvent::KeyDown(key, e.key.repeat != 0) : InputEvent::KeyUp(key));
            break;
        }
        case SDL_TEXTINPUT:
            // Text arrives apart from key events, so one keystroke can yield both.
            out.push_back(InputEvent::Text(e.text.text));
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                out.push_back(InputEvent::FocusLost());  // releases every pointer and key
                // Fingers still touching are forgotten too, so their later lift sends no second
                // release.
                fingers_.clear();
                nextFinger_ = 1;
            }
            break;
        default:
            break;
    }
    return out;
}

}  // namespace engine
