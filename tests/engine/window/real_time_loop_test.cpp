#include "engine/window/real_time_loop.h"

#include <gtest/gtest.h>

using namespace engine;
using Kind = ScriptedInput::Kind;

namespace {

// Script points are on the 480 x 800 reference canvas from the top left; input wants screen
// pixels from the lower left.
TEST(RealTimeLoop, ScriptedInputBecomesScreenPixelEvents) {
    const Vec2 screen(540, 900);
    const InputEvent centre = RealTimeLoop::ToInputEvent({Kind::pointerDown, {240, 400}, {}, 0}, screen);
    EXPECT_EQ(centre.type, InputEvent::Type::pointerDown);
    EXPECT_EQ(centre.position, Vec2(270, 450));
    EXPECT_EQ(RealTimeLoop::ToInputEvent({Kind::pointerMove, {0, 0}, {}, 0}, screen).position, Vec2(0, 900));
    EXPECT_EQ(RealTimeLoop::ToInputEvent({Kind::pointerUp, {480, 800}, {}, 0}, screen).position, Vec2(540, 0));
    const InputEvent key = RealTimeLoop::ToInputEvent({Kind::keyDown, {}, "Left", 0}, screen);
    EXPECT_EQ(key.type, InputEvent::Type::keyDown);
    EXPECT_EQ(key.key, Key::left);
    EXPECT_EQ(RealTimeLoop::ToInputEvent({Kind::keyUp, {}, "space", 0}, screen).key, Key::space);
}

}  // namespace
