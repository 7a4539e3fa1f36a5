/*
 * Feeds key events through a real engine input and checks which run moves come out, with the time
 * passed in by hand so that no clock or scene is needed. Every check pushes its events, begins an
 * input frame and then polls, in that order. The expected lists are compared whole, so the order
 * of the moves counts too.
 */
#include "pages/run_key_controls.h"

#include <gtest/gtest.h>

using engine::InputEvent;
using engine::Key;
using zelvaro::RunKeyControls;
using zelvaro::RunMove;

namespace {

// Presses and releases `keys` in one frame at time `now` and returns the moves of that frame.
std::vector<RunMove> Press(RunKeyControls& controls, engine::Input& input, std::initializer_list<Key> keys,
                           double now) {
    for (Key k : keys) input.Push(InputEvent::KeyDown(k));
    input.BeginFrame();
    std::vector<RunMove> moves = controls.Poll(input, now);
    // The release gets an input frame of its own, at the same `now`, so the next call's KeyDown is
    // a fresh press and not a held key.
    for (Key k : keys) input.Push(InputEvent::KeyUp(k));
    input.BeginFrame();
    EXPECT_TRUE(controls.Poll(input, now).empty()) << "a release asks for nothing";
    return moves;
}

}  // namespace

TEST(RunKeyControls, KeysGiveTheSwipeMoves) {
    struct Case {
        Key key;
        std::vector<RunMove> moves;
    };
    const Case cases[] = {
        {Key::left, {RunMove::left}},   {Key::a, {RunMove::left}},   {Key::right, {RunMove::right}},
        {Key::d, {RunMove::right}},     {Key::up, {RunMove::up}},    {Key::w, {RunMove::up}},
        {Key::space, {RunMove::up}},    {Key::down, {RunMove::down}}, {Key::s, {RunMove::down}},
        {Key::shift, {RunMove::hoverboard}}, {Key::num1, {RunMove::headStart}}, {Key::q, {RunMove::headStart}},
        {Key::num2, {RunMove::scoreBooster}}, {Key::e, {RunMove::scoreBooster}}, {Key::z, {}},
    };
    double now = 0.0;
    for (const Case& c : cases) {
        // New controls and input for each case keep one key's press from pairing with the next;
        // Key::z must give an empty list.
        RunKeyControls controls;
        engine::Input input;
        now += 1.0;
        EXPECT_EQ(Press(controls, input, {c.key}, now), c.moves) << static_cast<int>(c.key);
    }
}

TEST(RunKeyControls, DoubleSpaceCallsTheHoverboardOnlyWithinTheDoubleTapTime) {
    RunKeyControls controls;
    engine::Input input;
    EXPECT_EQ(Press(controls, input, {Key::space}, 10.0), std::vector<RunMove>{RunMove::up});
    // 0.2 s after the first press makes a pair: the jump still comes, and the hoverboard follows
    // it in the list.
    EXPECT_EQ(Press(controls, input, {Key::space}, 10.2), (std::vector<RunMove>{RunMove::up, RunMove::hoverboard}));
    // The third press opens a new pair; one too late is a plain jump again.
    EXPECT_EQ(Press(controls, input, {Key::space}, 10.3), std::vector<RunMove>{RunMove::up});
    EXPECT_EQ(Press(controls, input, {Key::space}, 10.7), std::vector<RunMove>{RunMove::up});
    // Without the reset, 10.8 would be only 0.1 s after the unpaired press at 10.7 and would make
    // a pair.
    controls.Reset();
    EXPECT_EQ(Press(controls, input, {Key::space}, 10.8), std::vector<RunMove>{RunMove::up});
}

TEST(RunKeyControls, HoldingAKeyIsOneMove) {
    RunKeyControls controls;
    engine::Input input;
    input.Push(InputEvent::KeyDown(Key::left));
    input.BeginFrame();
    EXPECT_EQ(controls.Poll(input, 0.0), std::vector<RunMove>{RunMove::left});
    input.Push(InputEvent::KeyDown(Key::left, true));  // auto-repeat
    input.BeginFrame();
    EXPECT_TRUE(controls.Poll(input, 0.1).empty());
}
