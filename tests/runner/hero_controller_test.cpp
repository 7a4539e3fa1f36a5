/*
 * Steps a hero frame by frame through a simulated world and checks the state his moves leave
 * behind. A move call starts or queues a motion and sets its flags at once, while positions and
 * landings need frames, so most tests call a move, check the immediate flags, then run frames
 * until a done flag turns. The hero, the world, and the shared Modules and Profile state come from
 * the run fixture, and tests write to the hero's fields directly to reach a situation without
 * playing up to it. Later fixtures start from bare floors, from a distinct clip for each animation
 * role, or from short balloon clips.
 */
#include "runner/hero_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "engine/animation/clip_player.h"
#include "engine/ui/label.h"
#include "runner/barrier_information.h"
#include "state/all_languages.h"
#include "state/profile.h"
#include "support/run_fixture.h"

namespace zelvaro {
namespace {

using engine::Vec3;

class HeroTest : public testing::RunTest {
protected:
    void SetUp() override { MakeHero(); }
    // Free leaves a roll out, so a rolling hero who is otherwise settled still counts as free.
    // WaitFree adds the isDown check for callers that need him upright as well.
    bool Free() const { return hero->doneMoveLeftRight && hero->doneJumpHero && hero->doneBackHero && !hero->checkFalling; }
    // A fatal assertion ends just the function it stands in, so on a timeout this helper returns
    // and the calling test goes on. The same holds for ChangeLane.
    void WaitFree() { ASSERT_TRUE(FramesUntil([&] { return Free() && !hero->isDown; })); }
    /// A lane change to the end.
    void ChangeLane(bool left) {
        left ? hero->MoveLeft(true) : hero->MoveRight(true);
        ASSERT_TRUE(FramesUntil([&] { return hero->doneMoveLeftRight; }));
    }
    // Size is the full extent, not the half: a box centred at y 0.5 with height 0.5 has its top at
    // 0.75. The object gets no parent, so its local position is also its place in the world.
    engine::SceneObject* AddBox(const Vec3& center, const Vec3& size, int layer) {
        engine::SceneObject* o = world.CreateObject("Box");
        o->SetLayer(layer);
        o->SetLocalPosition(center);
        o->AddComponent<engine::BoxCollider>(size);
        return o;
    }
};

TEST_F(HeroTest, ALaneChangeEndsSnappedOnTheNextLane) {
    hero->MoveLeft(true);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::moveNormalLeft) << "the sideways clip plays";
    EXPECT_TRUE(hero->mesStartMove);
    // Left lanes are negative. The target lane changes at the swipe, while numberLaneOld follows
    // when the hero arrives, so the two differ during the move.
    EXPECT_EQ(hero->numberLaneNew, -1);
    EXPECT_EQ(hero->sightCheckMove, -1);
    Frames(2);
    EXPECT_LT(X(), 0.0f);
    EXPECT_GT(X(), -hero->moveLeftRight) << "a lane change takes several frames";
    ASSERT_TRUE(FramesUntil([&] { return hero->doneMoveLeftRight; }));
    // The exact comparison matters: the move must end on the lane's own x and not merely close to
    // it, or small errors would add up over many changes.
    EXPECT_FLOAT_EQ(X(), -hero->moveLeftRight);
    EXPECT_EQ(hero->numberLaneOld, -1);
    EXPECT_FLOAT_EQ(hero->oldPointBefore.x, -hero->moveLeftRight);
}

TEST_F(HeroTest, TheOuterLaneRuleLetsTheHeroLeaveOnlyWithoutGuideBonusOrFlight) {
    // The set function applies one condition to the shared state, and leaves tells whether an
    // outward swipe from lane -1 may then go on to -2.
    struct Case {
        const char* name;
        std::function<void()> set;
        bool leaves;
    };
    const Case cases[] = {
        {"plain run", [] {}, true},
        {"tutorial", [] { Profile.progress.guide = "YES"; }, false},
        {"bonus road", [] { Modules.useBonus = true; }, false},
        {"trampoline", [] { Modules.powerUps.Set(PowerUp::trampoline, true); }, false},
        {"jetpack", [] { Modules.powerUps.Set(PowerUp::jetpack, true); }, false},
        {"hoverbike", [] { Modules.powerUps.Set(PowerUp::hoverbike, true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hero->ReStart();
        // The shared state outlives each case, so the guide, bonus and power-up values are put
        // back before the next condition is applied.
        Profile.progress.guide = "NO";
        Modules.useBonus = false;
        Modules.powerUps.Clear();
        ChangeLane(true);
        ASSERT_EQ(hero->numberLaneOld, -1);
        // The condition comes after the hero has reached lane -1, so it can affect the outward
        // swipe alone and not the way there.
        c.set();
        hero->MoveLeft(true);
        if (c.leaves) {
            EXPECT_EQ(hero->numberLaneNew, -2);
            EXPECT_TRUE(hero->mesStartMove);
            Frames(3);
            EXPECT_LT(X(), -hero->moveLeftRight) << "heads for x = -2 x moveLeftRight";
        } else {
            EXPECT_EQ(hero->numberLaneNew, -1);
            EXPECT_FALSE(hero->mesStartMove);
        }
    }
}

TEST_F(HeroTest, AMoveBlockedByALaneChangeWaitsInTheQueueAndRunsAtItsEnd) {
    hero->MoveLeft(true);
    hero->MoveLeft(true);
    // addMoreMove holds a single waiting move: 0 for none, 1 left, 2 right, 3 up and 4 down. As
    // there is one slot, a later swipe overwrites an earlier one.
    EXPECT_EQ(hero->addMoreMove, 1);
    hero->MoveRight(true);
    EXPECT_EQ(hero->addMoreMove, 2) << "a second blocked swipe replaces the first";
    hero->MoveLeft(false);
    EXPECT_EQ(hero->addMoreMove, 2) << "a move not from a fresh swipe is not queued";
    // This waits for the lane number and not for doneMoveLeftRight, because the queued move starts
    // as the first one ends. Waiting for the done flag could run on to the end of the second move
    // and miss the handover.
    ASSERT_TRUE(FramesUntil([&] { return hero->numberLaneOld == -1; }));
    EXPECT_TRUE(hero->mesStartMove) << "the queued move started at the end of the first";
    EXPECT_EQ(hero->numberLaneNew, 0);
    EXPECT_EQ(hero->addMoreMove, 0);
    ASSERT_TRUE(FramesUntil([&] { return hero->doneMoveLeftRight; }));
    EXPECT_FLOAT_EQ(X(), 0.0f);
}

// A fresh swipe from lane -1 may head for -2, but a queued one may not. Without that difference,
// two quick swipes from the middle would carry the hero off the road.
TEST_F(HeroTest, AQueuedOutwardMoveAtTheOuterLaneStaysQueued) {
    hero->MoveLeft(true);  // towards -1
    hero->MoveLeft(true);  // blocked, queued
    ASSERT_TRUE(FramesUntil([&] { return hero->doneMoveLeftRight; }));
    EXPECT_EQ(hero->numberLaneOld, -1);
    EXPECT_FALSE(hero->mesStartMove) << "the queue does not run an outward move from lane -1";
    EXPECT_EQ(hero->addMoreMove, 1) << "and keeps it";
}

TEST_F(HeroTest, AJumpRisesToItsApexHangsFallsAndLands) {
    const float ground = Y();
    hero->MoveUp(true);
    EXPECT_EQ(hero->statusHero, StatusHero::jump);
    EXPECT_TRUE(hero->mesStartJump);
    EXPECT_FALSE(hero->doneJumpHero);
    // The apex is an absolute height fixed at take-off, not a distance still to rise: with a jump
    // height of 5, a hero starting at y 0 gets 5.
    EXPECT_FLOAT_EQ(hero->maxHeightJump, ground + hero->jumpNormalHeight);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::jumpNormal);
    // checkFalling stays false during both the rise and the hang, so its first true frame marks
    // the start of the fall, with the hero still at his apex.
    ASSERT_TRUE(FramesUntil([&] { return hero->checkFalling; }));
    EXPECT_NEAR(Y(), ground + hero->jumpNormalHeight, 1e-3f);
    EXPECT_GE(hero->countTimeFallNormal, hero->timeFallNormal) << "the fall waits the apex delay";
    ASSERT_TRUE(FramesUntil([&] { return !hero->checkFalling; }));
    EXPECT_TRUE(hero->doneJumpHero);
    EXPECT_EQ(hero->statusHero, StatusHero::run);
    EXPECT_NEAR(Y(), ground, 0.2f);
}

TEST_F(HeroTest, AJumpAskedForWhileAJumpClipPlaysIsQueued) {
    // The hero stands on the ground here; the jump clip set by hand is by itself enough to turn
    // the jump into a queued one.
    hero->mesAniRunNow = TypeAniRun::jumpMagnet;
    hero->MoveUp(true);
    EXPECT_FALSE(hero->mesStartJump);
    EXPECT_EQ(hero->addMoreMove, 3);
    for (PowerUp flight : {PowerUp::jetpack, PowerUp::trampoline, PowerUp::hoverbike}) {
        // The run clip would allow a jump, so a refusal inside the loop can come from the flight
        // power-up alone. Each flight is switched off again so that it does not hide the next
        // one's result.
        hero->mesAniRunNow = TypeAniRun::runNormal;
        Modules.powerUps.Set(flight, true);
        EXPECT_FALSE(hero->CheckAniAllowJump());
        EXPECT_FALSE(hero->CheckAniAllowDown());
        Modules.powerUps.Set(flight, false);
    }
    EXPECT_TRUE(hero->CheckAniAllowJump());
}

TEST_F(HeroTest, ARollHalvesTheColliderUntilItsClipEnds) {
    engine::SceneObject* box = hero->myCollider.get();
    ASSERT_NE(box, nullptr);
    // Both values are read before the roll, as it changes them. Halving scale and height together
    // shrinks the box towards its parent's origin: a box 2 high centred at 1 becomes 1 high
    // centred at 0.5, and its foot stays at 0.
    const float scale = box->localScale().y, lift = box->localPosition().y;
    hero->MoveDown(true);
    EXPECT_TRUE(hero->isDown);
    EXPECT_FLOAT_EQ(box->localScale().y, scale * 0.5f);
    EXPECT_FLOAT_EQ(box->localPosition().y, lift * 0.5f);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::downNormal);
    hero->MoveDown(true);
    EXPECT_EQ(hero->addMoreMove, 4) << "a second roll waits";
    ASSERT_TRUE(FramesUntil([&] { return !hero->isDown; }));
    EXPECT_FLOAT_EQ(box->localScale().y, scale);
    EXPECT_FLOAT_EQ(box->localPosition().y, lift);
}

TEST_F(HeroTest, RollingInTheAirCancelsTheRiseAndPushesDown) {
    hero->MoveUp(true);
    // Six frames bring the hero into the rise but not to its end, and the next assertion guards
    // that. Once the rise is over, there would be nothing left to cancel.
    Frames(6);
    ASSERT_TRUE(hero->mesStartJump);
    const float height = Y();
    hero->MoveDown(true);
    EXPECT_FALSE(hero->mesStartJump);
    EXPECT_TRUE(hero->doneJumpHero);
    EXPECT_TRUE(hero->isDown);
    // The downward speed grows with the game's speed, so the drop keeps pace with a faster run:
    // with both factors at 1 it is -20, and with speedGame at 2 it is -40. It is read before a
    // frame runs, while the value is still the one the roll set.
    EXPECT_NEAR(hero->body()->velocity().y, -20.0f * Modules.speedGame * hero->numSpeedAct, 1e-3f);
    Frames(1);
    EXPECT_LT(Y(), height) << "the hero goes down at once";
}

TEST_F(HeroTest, PowerShoesJumpHigherUnlessACeilingIsNear) {
    Modules.powerUps.Set(PowerUp::sneakers, true);
    const float ground = Y();
    hero->MoveUp(true);
    EXPECT_FLOAT_EQ(hero->maxHeightJump, ground + hero->jumpPowerHeight);
    ASSERT_TRUE(FramesUntil([&] { return Free(); }, 1200));
    WaitFree();
    // A ceiling lower than y + 7 + 3.6 over the hero: a plain jump, but the power timer restarts.
    AddBox(Vec3(0.0f, ground + 9.0f, 0.0f), Vec3(10.0f, 0.5f, 10.0f), GameLayers::kBarrier);
    // The ceiling's underside is at ground + 9 - 0.25 = ground + 8.75, below the limit of ground +
    // 10.6. The timer gets a value other than zero so that its restart can be seen.
    hero->countTimeFallPower = 5.0f;
    // A jump clip left over from the first jump would queue the second one instead of starting it.
    hero->mesAniRunNow = TypeAniRun::runNormal;
    hero->MoveUp(true);
    EXPECT_NEAR(hero->maxHeightJump, Y() + hero->jumpNormalHeight, 1e-4f);
    EXPECT_FLOAT_EQ(hero->countTimeFallPower, 0.0f);
}

TEST_F(HeroTest, ABounceBackReturnsToThePointBeforeTheMove) {
    hero->MoveRight(true);
    Frames(2);
    ASSERT_GT(X(), 0.0f);
    // The bounce must come while the lane change is under way: it stops the sideways move and
    // turns the target lane back from 1 to 0, the lane the hero came from.
    hero->HandleBackHero(1.0f);
    EXPECT_FALSE(hero->doneBackHero);
    EXPECT_TRUE(hero->stopMoveLeftRight);
    EXPECT_EQ(hero->numberLaneNew, 0);
    hero->MoveLeft(true);
    EXPECT_EQ(hero->addMoreMove, 1) << "moves wait while bouncing back";
    ASSERT_TRUE(FramesUntil([&] { return hero->doneBackHero; }));
    EXPECT_FLOAT_EQ(X(), 0.0f);
}

TEST_F(HeroTest, RunClipsPlayAtTheCappedSpeed) {
    hero->ReStart();
    engine::ClipPlayer* player = hero->player();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runNormal);
    EXPECT_FLOAT_EQ(player->speed(), 1.75f) << "min(3 x 1 + 0, 1.75)";
    EXPECT_TRUE(player->isLooping());
}

TEST_F(HeroTest, TheHeroLeavingTheWorldEndsTheRun) {
    int overs = 0;
    Modules.pageHooks.handleGameOver = [&] { ++overs; };
    // The hero is set beyond the limit directly, without a lane change, so the end of the run
    // follows from his position alone. The hook is in place before the frame that notices it, and
    // the count shows that it is called once.
    heroObject->SetPosition(Vec3(10.5f, Y(), 0.0f));
    Frames(1);
    EXPECT_EQ(Modules.statusGame, StatusGame::over);
    EXPECT_EQ(overs, 1);
}

TEST_F(HeroTest, TheGroundNearSkipsObstaclesThatAreNotWalkable) {
    EXPECT_NEAR(hero->GetGroundNear(), 0.0f, 1e-4f) << "the road";
    engine::SceneObject* box = AddBox(Vec3(0.0f, 0.5f, 0.0f), Vec3(3.0f, 0.5f, 3.0f), GameLayers::kBarrier);
    auto* record = box->AddComponent<BarrierInformation>();
    EXPECT_NEAR(hero->GetGroundNear(), 0.0f, 1e-4f) << "a plain obstacle is not ground";
    // The box stays as it was and just the flag changes, so the new result comes from
    // neverDestroy. The height found is the box's top, 0.5 + 0.25 = 0.75.
    record->neverDestroy = true;
    EXPECT_NEAR(hero->GetGroundNear(), 0.75f, 1e-4f) << "a neverDestroy obstacle is";
}

TEST_F(HeroTest, TheCeilingCheckAllowsTheHoverbikeOnlyUnderOpenSky) {
    // Before each call the flag gets the value opposite to the one a write would leave, or the
    // check could pass without having written anything. With the roof on the Default layer the
    // flag must stay false, which shows that such a roof neither allows nor forbids.
    Modules.allowUseHoverbike = false;
    hero->CheckCeintBlock();
    EXPECT_TRUE(Modules.allowUseHoverbike) << "nothing above";
    engine::SceneObject* roof = AddBox(Vec3(0.0f, 8.0f, 0.0f), Vec3(10.0f, 0.5f, 10.0f), GameLayers::kDefault);
    Modules.allowUseHoverbike = false;
    hero->CheckCeintBlock();
    EXPECT_FALSE(Modules.allowUseHoverbike) << "a roof on the Default layer changes nothing";
    roof->SetLayer(GameLayers::kBarrier);
    Modules.allowUseHoverbike = true;
    hero->CheckCeintBlock();
    EXPECT_FALSE(Modules.allowUseHoverbike);
}

TEST_F(HeroTest, TheTutorialAdvancesOnlyOnTheMatchingMove) {
    engine::SceneObject* panel = world.CreateObject("PanelGameGuide");
    auto* text = world.CreateObject("TextGuide", panel)->AddComponent<engine::ui::Label>();
    engine::SceneObject* arrow = world.CreateObject("ArrowGuide", panel);
    Modules.panelGameGuide = panel->handle();
    Profile.progress.guide = "YES";
    Modules.stepGuide = 0;
    Profile.wallet.hoverboards = 1;
    int boards = 0;
    hero->onUseSkis = [&] { ++boards; };

    struct Step {
        const char* move;
        int stepAfter;
    };
    // The guide wants left, right, up and down in that order. Each wrong move is followed by a row
    // with an unchanged step: at step 1, down keeps 1 and right then gives 2.
    const Step steps[] = {{"right", 0}, {"up", 0}, {"left", 1}, {"down", 1}, {"right", 2},
                          {"down", 2},  {"up", 3}, {"left", 3}, {"down", 4}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.move);
        // The step is checked straight after the move call with no frame between, so the hero must
        // be settled and upright first, or the move would be queued instead of started.
        WaitFree();
        const std::string m = s.move;
        if (m == "left") hero->MoveLeft(true);
        if (m == "right") hero->MoveRight(true);
        if (m == "up") hero->MoveUp(true);
        if (m == "down") hero->MoveDown(true);
        EXPECT_EQ(Modules.stepGuide, s.stepAfter);
        // The row for down also ends at step 1, so the move is compared too; the text and arrow
        // are checked right when the left swipe has advanced the guide.
        if (s.stepAfter == 1 && m == "left") {
            EXPECT_EQ(text->text, AllLanguages::playSwipeRight[0]);
            EXPECT_NEAR(arrow->localEulerAngles().z, 180.0f, 1e-3f);
        }
    }
    EXPECT_EQ(text->text, AllLanguages::playUseHoverboard[0]);
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_EQ(boards, 0) << "the board was not asked for yet";
    // The empty wallet is tried first: a refused board must leave the step at 4 and call nothing,
    // so that the guide can still be finished once there is a board.
    Profile.wallet.hoverboards = 0;
    hero->UseSkis();
    EXPECT_EQ(Modules.stepGuide, 4) << "no hoverboard to use";
    EXPECT_EQ(boards, 0);
    Profile.wallet.hoverboards = 1;
    hero->UseSkis();
    EXPECT_EQ(Modules.stepGuide, 5);
    EXPECT_EQ(Profile.progress.guide, "NO") << "without a head start the guide is done";
    EXPECT_EQ(text->text, AllLanguages::playBeginMove[0]);
    EXPECT_EQ(boards, 1);
    // At 60 frames a second, 70 frames are about 1.17 seconds, just past the panel's one-second
    // delay.
    Frames(70);
    EXPECT_FALSE(panel->activeSelf()) << "the guide panel goes a second later";
}

TEST_F(HeroTest, ReStartPutsTheHeroBackInTheMiddleLaneRunning) {
    // The restart is given as much to undo as possible: the hero is in the right lane, has begun a
    // jump and has a roll waiting.
    ChangeLane(false);
    hero->MoveUp(true);
    hero->addMoreMove = 4;
    hero->ReStart();
    EXPECT_EQ(hero->numberLaneOld, 0);
    EXPECT_EQ(hero->numberLaneNew, 0);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_FALSE(hero->mesStartJump);
    EXPECT_TRUE(hero->doneJumpHero && hero->doneMoveLeftRight && hero->doneBackHero);
    EXPECT_EQ(hero->addMoreMove, 0);
    EXPECT_EQ(hero->statusHero, StatusHero::run);
    // Both checks run on a timer rather than by a call from each frame, so a restart must leave
    // them scheduled or they would stop for the new run.
    EXPECT_TRUE(hero->IsInvoking(&HeroController::CheckCeintBlock));
    EXPECT_TRUE(hero->IsInvoking(&HeroController::UpdateFarEnemy));
}

TEST_F(HeroTest, MenuCopiesIgnoreTheRun) {
    hero->SetupShowMenu(1);
    Frames(1);
    EXPECT_EQ(hero->body(), nullptr) << "a display copy loses its body";
    // The display copy has no body at this point, so restarting and swiping must cope with a null
    // body as well as leave the hero in place.
    hero->ReStart();
    hero->MoveLeft(true);
    Frames(5);
    EXPECT_NEAR(X(), 0.0f, 1e-2f) << "no per-frame update moves it";
    auto clip = std::make_shared<engine::AnimationClip>("wave", 2.0f);
    // The returned time is the clip's length divided by the speed: 2 seconds at 0.5 lasts 4. A
    // null clip gives 0 instead of failing.
    EXPECT_FLOAT_EQ(hero->CallAniMenu(clip, 0.5f, false), 4.0f);
    EXPECT_FLOAT_EQ(hero->CallAniMenu(nullptr, 1.0f, false), 0.0f);
}

TEST_F(HeroTest, MovesOutsidePlayAreIgnored) {
    Modules.statusGame = StatusGame::menu;
    hero->MoveLeft(true);
    hero->MoveUp(true);
    hero->MoveDown(true);
    EXPECT_FALSE(hero->mesStartMove || hero->mesStartJump || hero->isDown);
    // The moves are dropped and not queued; a waiting swipe from the menu would otherwise start by
    // itself once play begins.
    EXPECT_EQ(hero->addMoreMove, 0);
}

}  // namespace
}  // namespace zelvaro

namespace zelvaro {
namespace {

// There is no shared set-up here: each test makes its own hero and then its own floor under him.
class HeroEdgeTest : public testing::RunTest {};

TEST_F(HeroEdgeTest, WalkingOffAHighFloorStartsAFall) {
    HeroController& h = MakeHero();
    // A roof 8 above the road, under the hero.
    engine::SceneObject* roof = world.CreateObject("Roof");
    roof->SetLayer(GameLayers::kBarrier);
    // The roof is 1 high and centred at 7.5, so its top is at 8 and the hero starts 0.05 above it.
    roof->SetLocalPosition(engine::Vec3(0.0f, 7.5f, 0.0f));
    roof->AddComponent<engine::BoxCollider>(engine::Vec3(4.0f, 1.0f, 30.0f));
    heroObject->SetPosition(engine::Vec3(0.0f, 8.05f, 0.0f));
    h.RemoveForceHero(false);
    // The roof must first be recorded as the floor the hero stands on. Sliding it away earlier
    // would not test leaving a floor at all.
    const bool onRoof = FramesUntil([&] { return h.checkEnterExitCol.get() == roof; });
    ASSERT_TRUE(onRoof) << "y " << Y() << " floor " << (h.checkEnterExitCol ? h.checkEnterExitCol->name() : "none");
    EXPECT_FALSE(h.checkFalling);
    roof->SetLocalPosition(engine::Vec3(20.0f, 7.5f, 0.0f));  // the floor slides away under the hero
    ASSERT_TRUE(FramesUntil([&] { return h.checkFalling; }, 30));
    EXPECT_EQ(h.statusHero, StatusHero::fall);
    EXPECT_EQ(h.mesAniRunNow, TypeAniRun::fallNormal);
    ASSERT_TRUE(FramesUntil([&] { return !h.checkFalling; }));
    EXPECT_NEAR(Y(), 0.05f, 0.2f) << "landed on the road";
}

TEST_F(HeroEdgeTest, StepsFromPieceToPieceStartNoFall) {
    HeroController& h = MakeHero();
    // A low step: the next floor is near, so leaving the last one is no fall.
    engine::SceneObject* step = world.CreateObject("Step");
    step->SetLayer(GameLayers::kTerrain);
    // The top of the step is at 1, so the road is just 1 below the hero when it goes, against 8 in
    // the roof test. That distance is what separates a step down from a fall.
    step->SetLocalPosition(engine::Vec3(0.0f, 0.5f, 0.0f));
    step->AddComponent<engine::BoxCollider>(engine::Vec3(4.0f, 1.0f, 4.0f));
    heroObject->SetPosition(engine::Vec3(0.0f, 1.05f, 0.0f));
    ASSERT_TRUE(FramesUntil([&] { return h.checkEnterExitCol.get() == step; }));
    step->SetLocalPosition(engine::Vec3(20.0f, 0.5f, 0.0f));
    Frames(20);
    EXPECT_FALSE(h.statusHero == StatusHero::fall);
}

}  // namespace
}  // namespace zelvaro

namespace zelvaro {
namespace {

using T = TypeAniRun;

// Gives each animation role its own clip name, so a test can tell which role was chosen. Clips of
// 30 seconds keep a clip's end from changing the hero's state in the middle of a check.
class HeroClipTest : public testing::RunTest {
protected:
    void SetUp() override {
        MakeHero();
        // A distinct clip for every role, long enough not to end during a check.
        for (int role = 0; role < kTypeAniRunCount; ++role) {
            hero->SetClip(static_cast<T>(role), std::make_shared<engine::AnimationClip>("role" + std::to_string(role), 30.0f));
        }
        // This replaces the single clip set by the loop with two, making moveCableLeft a role with
        // a choice to draw from.
        hero->clips[static_cast<int>(T::moveCableLeft)] = {std::make_shared<engine::AnimationClip>("cableA", 30.0f),
                                                             std::make_shared<engine::AnimationClip>("cableB", 30.0f)};
    }
    // The style is set after the restart, because ReStart puts the hero back to the normal run.
    // The current clip is then cleared to none, so a move that has no clip for this style leaves
    // none behind.
    void Fresh(T style) {
        hero->ReStart();
        Frames(20);
        hero->typeAniRun = style;
        hero->mesAniRunNow = T::none;
    }
};

TEST_F(HeroClipTest, EachRunStylePlaysItsOwnSidewaysRollFallAndJumpClips) {
    // In a row, none means that the style has no clip for that move and the cleared value must
    // stay as it is.
    struct Row {
        T style, left, right, down, fall, jump, jumpPower;
    };
    const Row rows[] = {
        {T::runNormal, T::moveNormalLeft, T::moveNormalRight, T::downNormal, T::fallNormal, T::jumpNormal, T::jumpPower},
        {T::runMagnet, T::moveMagnetLeft, T::moveMagnetRight, T::downMagnet, T::fallMagnet, T::jumpMagnet, T::jumpMagnetPower},
        {T::runSkis, T::moveSkisLeft, T::moveSkisRight, T::downSkis, T::fallSkis, T::jumpSkis, T::jumpSkisPower},
        {T::runSkisMagnet, T::moveSkisMagnetLeft, T::moveSkisMagnetRight, T::downSkisMagnet, T::fallSkisMagnet, T::jumpSkisMagnet,
         T::jumpSkisMagnetPower},
        {T::runRocket, T::moveRocketLeft, T::moveRocketRight, T::none, T::none, T::none, T::none},
        {T::runCableMagnet, T::moveCableMagnetLeft, T::moveCableMagnetRight, T::none, T::none, T::none, T::none},
        {T::runJumper, T::none, T::none, T::none, T::none, T::none, T::none},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.style));
        Fresh(r.style);
        hero->MoveLeft(true);
        EXPECT_EQ(hero->mesAniRunNow, r.left);
        ASSERT_TRUE(FramesUntil([&] { return hero->doneMoveLeftRight; }));
        hero->mesAniRunNow = T::none;
        hero->MoveRight(true);
        EXPECT_EQ(hero->mesAniRunNow, r.right);
        ASSERT_TRUE(FramesUntil([&] { return hero->doneMoveLeftRight; }));

        hero->mesAniRunNow = T::none;
        hero->MoveDown(true);
        EXPECT_EQ(hero->mesAniRunNow, r.down);
        // The roll would last as long as its 30-second clip, so it is ended by hand before the
        // fall is checked.
        hero->ResetDown(false, false);

        hero->mesAniRunNow = T::none;
        hero->SetAniFalling();
        EXPECT_EQ(hero->mesAniRunNow, r.fall);
        EXPECT_EQ(hero->statusHero, StatusHero::fall);

        for (bool power : {false, true}) {
            // The fall check leaves the hero in the fall state, and the first jump leaves him in
            // the air, so each jump needs a fresh start.
            Fresh(r.style);
            Modules.powerUps.Set(PowerUp::sneakers, power);
            hero->MoveUp(true);
            EXPECT_EQ(hero->mesAniRunNow, power ? r.jumpPower : r.jump) << (power ? "power" : "plain");
            Modules.powerUps.Set(PowerUp::sneakers, false);
        }
    }
}

TEST_F(HeroClipTest, ARoleWithSeveralClipsDrawsAmongThem) {
    std::set<std::string> seen;
    // If both clips are equally likely, 40 draws miss one of them with a chance of about 2 in 10
    // to the 12th. Comparing whole sets also shows that no other clip is ever drawn.
    for (int i = 0; i < 40; ++i) {
        Fresh(T::runCable);
        hero->MoveLeft(true);
        seen.insert(hero->player()->currentClipName());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"cableA", "cableB"}));
}

TEST_F(HeroClipTest, EveryKindOfJumpSetsItsHeightSpeedAndBody) {
    struct Case {
        const char* name;
        std::function<void()> set;
        float apex;  // relative to the ground, or absolute for flights
        bool absolute;
        bool kinematic;
        float lerp;
    };
    const Case cases[] = {
        {"plain", [] {}, 5.0f, false, false, 1.0f},
        {"power shoes", [] { Modules.powerUps.Set(PowerUp::sneakers, true); }, 7.0f, false, false, 1.0f},
        {"trampoline", [] { Modules.powerUps.Set(PowerUp::trampoline, true); }, 20.0f, true, true, 0.03f},
        {"jetpack", [] { Modules.powerUps.Set(PowerUp::jetpack, true); }, 20.0f, true, true, 0.02f},
        {"hoverbike", [] { Modules.powerUps.Set(PowerUp::hoverbike, true); }, 20.0f, true, true, 0.02f},
        {"bonus road", [] { Modules.statusGame = StatusGame::bonusEffect; }, 10.0f, true, true, 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh(T::runNormal);
        Modules.powerUps.Clear();
        Modules.statusGame = StatusGame::play;
        c.set();
        // The height is read just before the jump, since the plain and power apexes are measured
        // from it: y + 5 and y + 7. Flights and the bonus road go to a fixed height whatever y is.
        const float y = Y();
        hero->JumpHero();
        EXPECT_NEAR(hero->maxHeightJump, c.absolute ? c.apex : y + c.apex, 1e-4f);
        EXPECT_EQ(hero->body()->isKinematic(), c.kinematic);
        // Gravity is off for every kind of jump, but the body turns kinematic only for those with
        // an absolute apex.
        EXPECT_FALSE(hero->body()->useGravity());
        EXPECT_FLOAT_EQ(hero->timeLerpJump, c.lerp);
        EXPECT_TRUE(hero->mesStartJump);
        EXPECT_FALSE(hero->doneJumpHero);
    }
    Modules.powerUps.Set(PowerUp::trampoline, false);
    Modules.statusGame = StatusGame::play;
}

TEST_F(HeroClipTest, TheTrampolineHangsAtItsApexBeforeTheFall) {
    Fresh(T::runNormal);
    Modules.powerUps.Set(PowerUp::trampoline, true);
    hero->speedJumpJumper = 20.0f;
    int over = 0;
    hero->onFlightOver = [&] { ++over; };
    hero->JumpHero();
    ASSERT_TRUE(FramesUntil([&] { return Y() >= hero->jumpJumperHeight - 1e-3f; }));
    Frames(60);  // one second at the apex
    // The hang outlasts one second, and the wait below allows two more, so a change to
    // timeFallJumper must keep it between these bounds.
    EXPECT_FALSE(hero->checkFalling);
    EXPECT_NEAR(Y(), hero->jumpJumperHeight, 1e-3f);
    ASSERT_TRUE(FramesUntil([&] { return hero->checkFalling; }, 120));
    EXPECT_GE(hero->countTimeFallJumper, hero->timeFallJumper);
    // The test never clears the power-up itself; the start of the fall does, and it reports the
    // end of the flight once.
    EXPECT_FALSE(Modules.powerUps.On(PowerUp::trampoline)) << "the trampoline is used up by the fall";
    EXPECT_EQ(hero->mesAniRunNow, T::fallJumper);
    EXPECT_EQ(over, 1);
}

}  // namespace
}  // namespace zelvaro

namespace zelvaro {
namespace {

class HeroBalloonTest : public HeroClipTest {};

TEST_F(HeroBalloonTest, TheBalloonClipsLeadIntoTheFlightAndBackToTheRun) {
    Fresh(T::runNormal);
    // These replace the 30-second clips, because here the clip's end is what drives the next step.
    // At 0.1 seconds each they end in about 6 frames, well inside the 60 allowed.
    hero->SetClip(T::balloonUp, std::make_shared<engine::AnimationClip>("up", 0.1f));
    hero->SetClip(T::balloonDown, std::make_shared<engine::AnimationClip>("down", 0.1f));
    int flights = 0;
    hero->onFlyBalloon = [&] { ++flights; };
    Modules.statusGame = StatusGame::flyScene;
    hero->CallAniNew(hero->PickClip(T::balloonUp), T::balloonUp, false, 1.0f, 0.0f, -1.0f);
    // When the rising clip ends, it calls the flight hook and hands over to the looping driver
    // clip, with no further call from the test.
    ASSERT_TRUE(FramesUntil([&] { return flights > 0; }, 60));
    EXPECT_EQ(hero->mesAniRunNow, T::balloonDriver);
    EXPECT_TRUE(hero->player()->isLooping());
    hero->CallAniNew(hero->PickClip(T::balloonDown), T::balloonDown, false, 1.0f, 0.0f, -1.0f);
    // The end of the descending clip, not the test, turns flyScene back into play and starts the
    // run clip. It must not call the flight hook again, so the count stays at 1.
    ASSERT_TRUE(FramesUntil([&] { return Modules.statusGame == StatusGame::play; }, 60));
    EXPECT_EQ(hero->mesAniRunNow, T::runNormal);
    EXPECT_EQ(hero->statusHero, StatusHero::run);
    EXPECT_EQ(flights, 1);
}

}  // namespace
}  // namespace zelvaro
