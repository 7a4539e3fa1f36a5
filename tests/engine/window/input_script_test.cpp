/*
 * Checks that a text script of timed taps, keys and drags becomes a stream of input events. Parse
 * either returns a script or fails with a message, and Advance takes the time since the start and
 * hands out what has fallen due since the previous call. The tests therefore call it with rising
 * times.
 */
#include "engine/window/input_script.h"

#include <gtest/gtest.h>

using namespace engine;
using Kind = ScriptedInput::Kind;

namespace {

struct BadScript {
    const char* text;
    // Just a part of the expected message, so the rest of its wording is free to change.
    const char* mentions;
};

class BadScripts : public ::testing::TestWithParam<BadScript> {};

TEST_P(BadScripts, NameTheLineAndTheProblem) {
    std::string error;
    EXPECT_FALSE(InputScript::Parse(GetParam().text, &error));
    EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadScripts,
                         ::testing::Values(BadScript{"tap 1 2", "line 1: expected a time"},
                                           BadScript{"0.5 tap 1", "tap needs x y"},
                                           BadScript{"# ok\n\n1 tap 1 2\n2 jump", "line 4: unknown event 'jump'"},
                                           BadScript{"1 drag 0 0 5 5", "drag needs"},
                                           BadScript{"1 drag 0 0 5 5 -1", "drag needs"},
                                           BadScript{"-1 key Left", "non-negative"},
                                           BadScript{"1 key", "key needs"},
                                           BadScript{"1 tap 1 2 3", "unexpected '3'"},
                                           BadScript{"nan tap 1 2", "line 1"}));

TEST(InputScript, TapsAndKeysPressAndReleaseInTimeOrder) {
    std::string error;
    // The lines are out of time order on purpose: the tap at 0.5 has to come before the key at
    // 2.0.
    auto script = InputScript::Parse("2.0 key Escape  # back\n0.5 tap 240 400\n", &error);
    ASSERT_TRUE(script) << error;
    EXPECT_TRUE(script->Advance(0.4).empty());
    // An event is due at exactly its own time, not just after it.
    auto due = script->Advance(0.5);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0], (ScriptedInput{Kind::pointerDown, {240, 400}, {}, 0.5}));
    due = script->Advance(0.6);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].kind, Kind::pointerUp);
    due = script->Advance(10.0);  // a long frame delivers everything due, in order
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].kind, Kind::keyDown);
    EXPECT_EQ(due[0].key, "Escape");
    EXPECT_EQ(due[1].kind, Kind::keyUp);
    EXPECT_TRUE(script->finished());
    EXPECT_TRUE(script->Advance(11.0).empty());
}

TEST(InputScript, DragsMoveAlongTheirLineUntilTheyLetGo) {
    // Parse also accepts a null error pointer.
    auto script = InputScript::Parse("1.0 drag 100 600 100 200 0.4", nullptr);
    ASSERT_TRUE(script);
    auto due = script->Advance(1.0);
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].kind, Kind::pointerDown);
    // The drag begins with a move at its starting point, stamped with the same time as the press.
    EXPECT_EQ(due[1], (ScriptedInput{Kind::pointerMove, {100, 600}, {}, 1.0}));
    due = script->Advance(1.1);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].kind, Kind::pointerMove);
    // After 0.1 of 0.4 seconds a quarter of the way is done: 600 - 400 / 4 = 500.
    EXPECT_NEAR(due[0].position.y, 500.0f, 1e-3f);
    due = script->Advance(2.0);
    ASSERT_EQ(due.size(), 2u);
    // Skipped time yields a single move to the end point, stamped 1.4 when the drag ended, not 2.0
    // when it was asked for. It has to precede the release so that the pointer lets go at the
    // right place.
    EXPECT_EQ(due[0], (ScriptedInput{Kind::pointerMove, {100, 200}, {}, 1.4}));
    EXPECT_EQ(due[1].kind, Kind::pointerUp);
    EXPECT_TRUE(script->Advance(3.0).empty()) << "no moves after the release";
}

}  // namespace
