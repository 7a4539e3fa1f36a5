/*
 * Turns the keys pressed this frame into hero moves; the only state kept between calls is the time
 * of a first Space press that waits for its second.
 */
#include "pages/run_key_controls.h"

namespace zelvaro {

using engine::Key;

std::vector<RunMove> RunKeyControls::Poll(const engine::Input& input, double now) {
    std::vector<RunMove> moves;
    auto pressed = [&](std::initializer_list<Key> keys) {
        for (Key k : keys) {
            if (input.GetKeyDown(k)) return true;
        }
        return false;
    };
    if (pressed({Key::left, Key::a})) moves.push_back(RunMove::left);
    if (pressed({Key::right, Key::d})) moves.push_back(RunMove::right);
    const bool space = input.GetKeyDown(Key::space);
    if (space || pressed({Key::up, Key::w})) moves.push_back(RunMove::up);
    if (pressed({Key::down, Key::s})) moves.push_back(RunMove::down);

    bool hoverboard = input.GetKeyDown(Key::shift);
    if (space) {
        // After a first Space at 10.0, one at 10.2 adds the hoverboard behind its own jump, while
        // one at 10.3 only becomes the new first press. A negative time means that no press is
        // pending.
        if (lastSpace_ >= 0.0 && now - lastSpace_ <= kDoubleTapSeconds) {
            hoverboard = true;
            lastSpace_ = -1.0;  // a third press starts a new pair, as a third tap does
        } else {
            lastSpace_ = now;
        }
    }
    if (hoverboard) moves.push_back(RunMove::hoverboard);
    if (pressed({Key::num1, Key::q})) moves.push_back(RunMove::headStart);
    if (pressed({Key::num2, Key::e})) moves.push_back(RunMove::scoreBooster);
    return moves;
}

}  // namespace zelvaro
