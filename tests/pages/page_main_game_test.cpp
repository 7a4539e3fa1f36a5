/*
 * Drives the main game page with pushed touches and keys and checks which hero move, hoverboard
 * call or tutorial step comes out. Each event is pushed into the input system and a frame is run,
 * in which the page reads it and calls the hero. The first fixture holds the page, the hero and a
 * counter for hoverboard calls, and its tests cover thresholds, double taps, queued moves, pausing
 * and keys. The second builds on it to chain several moves, and waits for the hero to be free
 * between them.
 */
#include "pages/page_main_game.h"

#include <gtest/gtest.h>

#include "engine/input/input_event.h"
#include "pages/page_hooks.h"
#include "support/run_fixture.h"

namespace zelvaro {
namespace {

using engine::InputEvent;
using engine::Vec2;

// Touches go through the input system and the page's per-frame reading, on a 960 x 1600 screen
// (twice the reference size, so thresholds are 100 pixels each way).
class PageSwipeTest : public testing::RunTest {
protected:
    void SetUp() override {
        input.input().SetScreenSize(Vec2(960.0f, 1600.0f));
        MakeHero();
        page = world.CreateObject("PageMainGame")->AddComponent<PageMainGame>();
        // One frame runs before the first touch, so the page is already up when input arrives.
        Frames(1);
        // Replaces the hoverboard call with a counter, so tests see how often it was asked for
        // without needing a board.
        hero->onUseSkis = [this] { ++boards; };
    }
    void Push(const InputEvent& e) { input.input().Push(e); }
    /// A touch from `from` moved by `by` in one frame, then lifted.
    void Swipe(Vec2 from, Vec2 by) {
        // Down, move and up each get their own frame, so the page meets them as separate steps of
        // one touch.
        Push(InputEvent::PointerDown(from));
        Frames(1);
        Push(InputEvent::PointerMove(from + by));
        Frames(1);
        Push(InputEvent::PointerUp(from + by));
        Frames(1);
    }
    void Tap(Vec2 at) {
        Push(InputEvent::PointerDown(at));
        Frames(1);
        Push(InputEvent::PointerUp(at));
        Frames(1);
    }
    /// What the swipe did: "left", "right", "up", "down" or "".
    std::string Did() const {
        // Valid only while the move is under way: the new lane is then the target and the old one
        // the start. Going left from lane 0 gives -1 < 0. Once the hero arrives the flag is no
        // longer a sign of the swipe.
        if (hero->mesStartMove) return hero->numberLaneNew < hero->numberLaneOld ? "left" : "right";
        if (hero->mesStartJump) return "up";
        if (hero->isDown) return "down";
        return "";
    }
    PageMainGame* page = nullptr;
    int boards = 0;
};

TEST_F(PageSwipeTest, SwipesCountByTheirLargerAxisAndOnlyPastTheThreshold) {
    struct Case {
        Vec2 by;
        const char* did;
    };
    const Case cases[] = {
        {{90.0f, 0.0f}, ""},         // below the 100-pixel threshold
        {{0.0f, -100.0f}, ""},       // at the threshold is still below it
        {{120.0f, 0.0f}, "right"},   {{-120.0f, 0.0f}, "left"},
        {{0.0f, 120.0f}, "up"},      // y grows upwards on the screen
        {{0.0f, -120.0f}, "down"},
        {{130.0f, 110.0f}, "right"}, // diagonal: the larger axis wins
        {{110.0f, -130.0f}, "down"},
        {{120.0f, 120.0f}, "up"},    // equal axes count as vertical
        {{-120.0f, 90.0f}, "left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.by.x) + "," + std::to_string(c.by.y));
        // Without the restart and the 40 frames, the move from the previous case could still be
        // running and Did() would report it for this one.
        hero->ReStart();
        Frames(40);
        Swipe(Vec2(480.0f, 800.0f), c.by);
        EXPECT_EQ(Did(), c.did);
    }
}

TEST_F(PageSwipeTest, OneTouchGivesAtMostOneSwipe) {
    Push(InputEvent::PointerDown(Vec2(480.0f, 800.0f)));
    Frames(1);
    // 180 pixels to the left, well past the threshold of 100, so this uses up the touch's one
    // swipe.
    Push(InputEvent::PointerMove(Vec2(300.0f, 800.0f)));
    Frames(1);
    EXPECT_EQ(hero->numberLaneNew, -1);
    // 600 pixels back to the right and then 700 up would each be a swipe of their own if the touch
    // were still armed.
    Push(InputEvent::PointerMove(Vec2(900.0f, 800.0f)));
    Frames(1);
    Push(InputEvent::PointerMove(Vec2(900.0f, 1500.0f)));
    Frames(1);
    // A swipe made during a lane change would be queued in this field, so 0 shows that the longer
    // drag was not read as a second one.
    EXPECT_EQ(hero->addMoreMove, 0) << "the drag goes on but asks for nothing more";
    EXPECT_FALSE(hero->mesStartJump);
    Push(InputEvent::PointerUp(Vec2(900.0f, 1500.0f)));
    Frames(1);
    EXPECT_FALSE(page->gestures().swipeArmed());
    EXPECT_FALSE(page->gestures().swipedBeforeLift());
}

TEST_F(PageSwipeTest, ADoubleTapCallsTheHoverboard) {
    Tap(Vec2(400.0f, 600.0f));
    // The offset of 15 and 10 pixels is about 18 in a straight line, just inside the limit.
    Tap(Vec2(415.0f, 610.0f));  // within 20 pixels (10 reference pixels) and 0.25 s
    EXPECT_EQ(boards, 1);
    EXPECT_FALSE(page->gestures().swipeArmed());
    // Same place and soon enough to pair with the tap before it, but that tap was already used up
    // by the first pair.
    Tap(Vec2(415.0f, 610.0f));
    EXPECT_EQ(boards, 1) << "a third tap starts a new pair";
    Tap(Vec2(415.0f, 610.0f));
    EXPECT_EQ(boards, 2);
    Tap(Vec2(100.0f, 100.0f));
    Tap(Vec2(150.0f, 100.0f));
    EXPECT_EQ(boards, 2) << "too far apart";
    // 50 pixels from the last tap, so it cannot pair with that one and becomes the first of a new
    // pair.
    Tap(Vec2(100.0f, 100.0f));
    Frames(20);  // 0.33 s: the first tap is forgotten
    Tap(Vec2(100.0f, 100.0f));
    EXPECT_EQ(boards, 2) << "too slow";
}

TEST_F(PageSwipeTest, ASecondTapStartsASwipeToo) {
    Tap(Vec2(480.0f, 800.0f));
    Push(InputEvent::PointerDown(Vec2(480.0f, 800.0f)));
    Frames(1);
    // The board is called on the second press, before the finger lifts, and the same touch can
    // still become a swipe.
    EXPECT_EQ(boards, 1);
    Push(InputEvent::PointerMove(Vec2(480.0f, 600.0f)));
    Frames(1);
    EXPECT_TRUE(hero->isDown);
}

TEST_F(PageSwipeTest, ASwipeDuringALaneChangeIsQueuedAndRunsAtItsEnd) {
    Swipe(Vec2(480.0f, 800.0f), Vec2(-200.0f, 0.0f));
    ASSERT_TRUE(hero->mesStartMove);
    Swipe(Vec2(480.0f, 800.0f), Vec2(200.0f, 0.0f));
    // 2 stands for a queued right move; the running move keeps its target.
    EXPECT_EQ(hero->addMoreMove, 2);
    EXPECT_EQ(hero->numberLaneNew, -1) << "still heading left";
    // The old lane becomes -1 only when the hero arrives there, and by then the queued move must
    // already have set the new target, 0.
    ASSERT_TRUE(FramesUntil([&] { return hero->numberLaneOld == -1; }));
    EXPECT_EQ(hero->numberLaneNew, 0) << "the queued right move started at once";
    ASSERT_TRUE(FramesUntil([&] { return hero->doneMoveLeftRight; }));
    EXPECT_FLOAT_EQ(X(), 0.0f);
}

TEST_F(PageSwipeTest, ThePausedGameEndsATouch) {
    Push(InputEvent::PointerDown(Vec2(480.0f, 800.0f)));
    Frames(1);
    ASSERT_TRUE(page->gestures().swipeArmed());
    world.time().timeScale = 0.0f;
    // 380 pixels to the left would be a clear swipe if the clock were running.
    Push(InputEvent::PointerMove(Vec2(100.0f, 800.0f)));
    Frames(1);
    EXPECT_FALSE(page->gestures().swipeArmed());
    world.time().timeScale = 1.0f;
    // The finger is still down here, so this frame shows that the touch does not come back to life
    // with the clock.
    Frames(1);
    EXPECT_FALSE(hero->mesStartMove) << "the touch that began before the pause asks for nothing";
}

TEST_F(PageSwipeTest, TheSensitivitySettingShiftsTheThresholds) {
    // The sensitivity update goes through Modules, and the hooks carry it to the page.
    InstallPageHooks(Modules);
    Profile.settings.sensitivity = 100;  // offset -10: 40 reference units, 80 pixels
    Modules.UpdateValueSensitivity();
    EXPECT_FLOAT_EQ(page->minSwipeDistX, 40.0f);
    // 90 pixels did nothing at the default threshold of 100, but pass the new one of 80.
    Swipe(Vec2(480.0f, 800.0f), Vec2(90.0f, 0.0f));
    EXPECT_EQ(Did(), "right");
}

TEST_F(PageSwipeTest, RunKeysCallTheSameMoves) {
    Push(InputEvent::KeyDown(engine::Key::a));
    Frames(1);
    Push(InputEvent::KeyUp(engine::Key::a));
    EXPECT_EQ(Did(), "left");
    ASSERT_TRUE(FramesUntil([&] { return hero->doneMoveLeftRight; }));
    Push(InputEvent::KeyDown(engine::Key::shift));
    Frames(1);
    EXPECT_EQ(boards, 1);
}

}  // namespace
}  // namespace zelvaro

#include "engine/physics/rigid_body.h"
#include "engine/ui/label.h"
#include "state/all_languages.h"
#include "state/profile.h"

namespace zelvaro {
namespace {

// Adds named swipes and a wait, so a test can make several moves in a row without restarting the
// hero.
class PageMovesTest : public PageSwipeTest {
protected:
    void SwipeTo(const char* direction) {
        const std::string d = direction;
        // 200 pixels is twice the default threshold. Any word other than left, right or up swipes
        // down.
        const Vec2 by = d == "left" ? Vec2(-200, 0) : d == "right" ? Vec2(200, 0) : d == "up" ? Vec2(0, 200) : Vec2(0, -200);
        Swipe(Vec2(480.0f, 800.0f), by);
    }
    // Waits until no lane change, jump, bounce-back, fall or roll is left; a swipe made earlier
    // could be queued instead of starting at once. A failed wait ends only this helper, not the
    // calling test.
    void WaitFree() {
        ASSERT_TRUE(FramesUntil([&] {
            return hero->doneMoveLeftRight && hero->doneJumpHero && hero->doneBackHero && !hero->checkFalling && !hero->isDown;
        }));
    }
};

TEST_F(PageMovesTest, SwipesKeepToTheOuterLaneRule) {
    SwipeTo("left");
    WaitFree();
    ASSERT_EQ(hero->numberLaneOld, -1);
    // The hero stands in lane -1, so another left would take him to -2, which the bonus road
    // forbids.
    Modules.useBonus = true;
    SwipeTo("left");
    EXPECT_FALSE(hero->mesStartMove) << "no leaving the street on the bonus road";
    Modules.useBonus = false;
    SwipeTo("left");
    EXPECT_EQ(hero->numberLaneNew, -2) << "otherwise the hero heads out";
}

TEST_F(PageMovesTest, ASwipeDownInTheAirPushesTheHeroDown) {
    SwipeTo("up");
    ASSERT_TRUE(hero->mesStartJump);
    // Three frames of rising give a height that the later fall can be compared with.
    Frames(3);
    const float height = Y();
    SwipeTo("down");
    EXPECT_FALSE(hero->mesStartJump) << "the rise is over";
    EXPECT_TRUE(hero->isDown);
    EXPECT_LT(hero->body()->velocity().y, -10.0f);
    Frames(2);
    EXPECT_LT(Y(), height);
}

TEST_F(PageMovesTest, TheTutorialAdvancesOnlyOnTheMatchingSwipe) {
    engine::SceneObject* panel = world.CreateObject("PanelGameGuide");
    auto* text = world.CreateObject("TextGuide", panel)->AddComponent<engine::ui::Label>();
    world.CreateObject("ArrowGuide", panel);
    Modules.panelGameGuide = panel->handle();
    Profile.progress.guide = "YES";
    Modules.stepGuide = 0;
    Profile.wallet.hoverboards = 2;
    struct Step {
        const char* swipe;
        int after;
    };
    // The tutorial asks for left, right, up and down in that order. Each wrong swipe in between
    // must leave the step as it was, such as up and right at step 0.
    for (const Step& s : {Step{"up", 0}, Step{"right", 0}, Step{"left", 1}, Step{"left", 1}, Step{"right", 2}, Step{"down", 2},
                          Step{"up", 3}, Step{"right", 3}, Step{"down", 4}}) {
        SCOPED_TRACE(s.swipe);
        // The previous swipe may still be moving the hero, and the next must start from rest to be
        // read on its own.
        WaitFree();
        SwipeTo(s.swipe);
        EXPECT_EQ(Modules.stepGuide, s.after);
    }
    EXPECT_EQ(text->text, AllLanguages::playUseHoverboard[0]);
    WaitFree();
    Tap(Vec2(300.0f, 300.0f));
    Tap(Vec2(300.0f, 300.0f));
    EXPECT_EQ(Modules.stepGuide, 5) << "the double tap with a hoverboard in stock";
    EXPECT_EQ(boards, 1);
}

}  // namespace
}  // namespace zelvaro
