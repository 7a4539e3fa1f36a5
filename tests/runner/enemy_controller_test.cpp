/*
 * Runs a hero and a chaser in a simulated world and checks how the chaser follows.
 * Modules.distanceEnemy decides whether it slides to its near or its far z point, while the hero's
 * recorded path, kept in stepHero, is repeated timeDelayFollow steps later to steer it sideways
 * and pick its clips. SetUp starts both and collects the chaser's event lines. The tests then
 * change Modules or command the hero and step frames, since the chaser picks up most changes on a
 * frame and not at the assignment.
 */
#include "runner/enemy_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/animation/clip_player.h"
#include "engine/sound_player.h"
#include "pages/run_chaser.h"
#include "support/run_fixture.h"

namespace zelvaro {
namespace {

using engine::Vec3;

class ChaserTest : public testing::RunTest {
protected:
    void SetUp() override {
        MakeHero();
        engine::SceneObject* speakers = world.CreateObject("Speakers");
        Modules.audioSource.push_back(speakers->AddComponent<engine::SoundPlayer>()->HandleAs<engine::SoundPlayer>());
        Modules.audioPoNear = engine::Sound::Silence("near", 0.2f);
        Modules.audioPoFar = engine::Sound::Silence("far", 0.2f);
        enemy = RunChaser::Build(world);
        // Lines of other origin are dropped, so a test can compare the whole list with the exact
        // sequence of chaser moves.
        RunEvents::sink = [this](std::string_view line) {
            if (line.starts_with("chaser")) events.emplace_back(line);
        };
        world.Frame(kFrame);  // starts the chaser
        // The restarts come after the frame that starts the components. UpdateFarEnemy is then
        // pending on the hero, and runStart is read in the same frame so that the wait can be
        // measured from here.
        hero->ReStart();
        enemy->ReStart(true);
        enemy->CallAniMenu(enemy->aniRun, 1.0f);  // the start animation's run
        runStart = world.time().time;
    }
    float Z() const { return enemy->object().position().z; }
    float EnemyX() const { return enemy->object().position().x; }
    const SoundRef& LastSound() const { return Modules.audioSource[0]->clip; }
    engine::ClipPlayer& Clips() const { return *enemy->aniEnemy; }
    // mesMoveNearFar is true for as long as a slide between the two z points is under way.
    bool Settled() const { return !enemy->mesMoveNearFar; }
    /// What a stumble that is not a catch does to the chaser.
    void Stumble() {
        Modules.distanceEnemy -= 1;
        // The call that pushes the chaser back has to be scheduled again, because the one from the
        // start of the run has already fired by then. Starting from 2, a stumble gives 1, and this
        // call later raises it to 2 again.
        hero->Invoke(&HeroController::UpdateFarEnemy, static_cast<float>(Modules.timeFarEnemy));
    }

    EnemyController* enemy = nullptr;
    std::vector<std::string> events;
    double runStart = 0.0;
};

TEST_F(ChaserTest, NearAtTheStartFarAfterTimeFarEnemyNearAgainAfterAStumbleAndFarAgainLater) {
    // The distance is 1 when the chaser is near, 2 when it is far and 0 when it has caught the
    // hero.
    EXPECT_EQ(Modules.distanceEnemy, 1);
    EXPECT_FLOAT_EQ(Z(), enemy->pointZNear);
    EXPECT_TRUE(enemy->meshShown());

    ASSERT_TRUE(FramesUntil([&] { return Modules.distanceEnemy == 2; }, 400));
    EXPECT_NEAR(world.time().time - runStart, Modules.timeFarEnemy, 0.02);
    // The wait above ends as soon as the distance changes; one more frame lets the chaser notice
    // it and begin the slide.
    Frames(1);
    EXPECT_TRUE(enemy->mesMoveNearFar);
    EXPECT_EQ(LastSound(), Modules.audioPoFar);
    EXPECT_TRUE(enemy->meshShown()) << "it stays in sight while it drops back";
    EXPECT_LT(Z(), enemy->pointZNear);
    EXPECT_GT(Z(), enemy->pointZFar) << "the slide takes several frames";
    ASSERT_TRUE(FramesUntil([&] { return Settled(); }));
    EXPECT_FLOAT_EQ(Z(), enemy->pointZFar);
    EXPECT_FALSE(enemy->meshShown());

    const double stumbleAt = world.time().time;
    Stumble();
    Frames(1);
    EXPECT_TRUE(enemy->meshShown()) << "it shows as soon as it comes near";
    EXPECT_EQ(LastSound(), Modules.audioPoNear);
    ASSERT_TRUE(FramesUntil([&] { return Settled(); }));
    EXPECT_FLOAT_EQ(Z(), enemy->pointZNear);
    EXPECT_TRUE(enemy->meshShown());

    ASSERT_TRUE(FramesUntil([&] { return Modules.distanceEnemy == 2; }, 400));
    EXPECT_NEAR(world.time().time - stumbleAt, Modules.timeFarEnemy, 0.02);
    ASSERT_TRUE(FramesUntil([&] { return Settled() && !enemy->meshShown(); }));
    EXPECT_FLOAT_EQ(Z(), enemy->pointZFar);
    EXPECT_EQ(events, (std::vector<std::string>{"chaser_move distance=2", "chaser_move distance=1", "chaser_move distance=2"}));
}

TEST_F(ChaserTest, TheSlideSpeedFollowsTheGameSpeed) {
    struct Case {
        float speedGame;
        int frames = 0;
    };
    // The pending call would change distanceEnemy in the middle of a measurement, and this test
    // sets that value by hand.
    hero->CancelInvoke(&HeroController::UpdateFarEnemy);
    Case cases[] = {{0.78f}, {1.5f}};
    for (Case& c : cases) {
        enemy->ReStart(true);
        Modules.distanceEnemy = 2;
        Modules.speedGame = c.speedGame;
        Frames(1);
        ASSERT_TRUE(enemy->mesMoveNearFar);
        // The speed is the product of the chaser's own slide speed and the game speed, so a slide
        // started at 1.5 covers the same way in roughly half the frames needed at 0.78.
        EXPECT_FLOAT_EQ(enemy->speedMove, static_cast<float>(enemy->speedMoveNearFar) * c.speedGame);
        // The count is capped so that a slide that does not end fails the test below instead of
        // hanging it.
        while (!Settled() && c.frames < 1000) {
            Frames(1);
            ++c.frames;
        }
        Modules.distanceEnemy = 1;
        Frames(1);
        ASSERT_TRUE(FramesUntil([&] { return Settled(); }));
    }
    // The speeds differ by 1.5 / 0.78, about 1.92. Asking for 1.7 leaves room for rounding to
    // whole frames, and multiplying before dividing keeps the integer arithmetic from cutting 17 /
    // 10 down to 1.
    EXPECT_GT(cases[0].frames, cases[1].frames * 17 / 10) << "about twice as fast at 1.5";
}

TEST_F(ChaserTest, ACaughtChaserStaysWhereTheCatchPutIt) {
    Modules.distanceEnemy = 0;
    enemy->SetNearFarPoint(false);
    const float z = Z();
    Frames(120);
    EXPECT_FALSE(enemy->mesMoveNearFar) << "no slide starts for a catch";
    EXPECT_FLOAT_EQ(Z(), z);
    EXPECT_FLOAT_EQ(z, enemy->pointZNear);
    EXPECT_TRUE(enemy->meshShown());
    // The last distance acted on is still 1: the catch value 0 is not taken over as a new place to
    // slide to.
    EXPECT_EQ(enemy->oldDistanceEnemy, 1);
}

TEST_F(ChaserTest, OnTheBonusRoadANearChaserStaysHidden) {
    // The chaser starts near and visible, so it is first sent far to hide it. Otherwise the test
    // could not tell staying hidden from being hidden.
    Modules.distanceEnemy = 2;
    ASSERT_TRUE(FramesUntil([&] { return Settled() && !enemy->meshShown(); }));
    Modules.useBonus = true;
    Modules.distanceEnemy = 1;
    Frames(1);
    EXPECT_TRUE(enemy->mesMoveNearFar);
    ASSERT_TRUE(FramesUntil([&] {
        // Checked inside the wait, on every poll, so that even one visible frame during the slide
        // is caught.
        EXPECT_FALSE(enemy->meshShown());
        return Settled();
    }));
    EXPECT_FLOAT_EQ(Z(), enemy->pointZNear);
    EXPECT_FALSE(enemy->meshShown());
    Modules.useBonus = false;
    enemy->ShowMesh();
    EXPECT_TRUE(enemy->meshShown()) << "off the bonus road it shows again";
}

TEST_F(ChaserTest, AtTimeScaleZeroNeitherTheReplayNorTheChaserMoves) {
    Modules.distanceEnemy = 2;
    Frames(5);
    ASSERT_TRUE(enemy->mesMoveNearFar);
    // A lane move during the slide gives the path and the steering something to change, so their
    // standing still later proves that the clock holds them.
    hero->MoveLeft(true);
    Frames(3);
    world.time().timeScale = 0.0f;
    const Vec3 at = enemy->object().position();
    // A copy of the path: a reference would follow any later change and the comparison would pass
    // regardless.
    const std::vector<Vec3> path = enemy->stepHero;
    const Vec3 steer = enemy->pointNewEnemy;
    Frames(60);
    EXPECT_EQ(enemy->object().position(), at);
    EXPECT_EQ(enemy->stepHero, path);
    EXPECT_EQ(enemy->pointNewEnemy, steer);
    EXPECT_TRUE(enemy->mesMoveNearFar);
    world.time().timeScale = 1.0f;
    Frames(2);
    EXPECT_LT(Z(), at.z) << "the slide goes on once the clock runs";
}

TEST_F(ChaserTest, OutsideTheRunTheReplayRecordsNothing) {
    for (StatusGame status : {StatusGame::menu, StatusGame::start, StatusGame::pause}) {
        SCOPED_TRACE(static_cast<int>(status));
        enemy->ReStart(true);
        Modules.statusGame = status;
        Frames(30);
        EXPECT_TRUE(enemy->stepHero.empty());
    }
}

TEST_F(ChaserTest, TheReplayRepeatsTheHerosLaneMovesTimeDelayFollowStepsLater) {
    // The hero's place before each physics step, by step number.
    std::map<std::int64_t, float> heroX;
    // Both maps are keyed by physics step and not by frame, because the delay is counted in steps
    // and a frame need not contain exactly one.
    std::map<std::int64_t, float> steered;
    auto record = [&] {
        heroX[world.time().stepCount] = X();
        steered[world.time().stepCount] = enemy->pointNewEnemy.x;
    };
    for (int i = 0; i < 20; ++i) {
        world.Frame(kFrame);
        record();
    }
    hero->MoveLeft(true);
    bool chaserStillBehind = false;
    for (int i = 0; i < 120; ++i) {
        world.Frame(kFrame);
        record();
        // Looks from the moment the hero has arrived and keeps the first success. The chaser
        // counts as behind while it is more than one unit to the right of the hero's new lane.
        if (hero->doneMoveLeftRight && !chaserStillBehind) chaserStillBehind = EnemyX() > -hero->moveLeftRight + 1.0f;
    }
    EXPECT_TRUE(chaserStillBehind) << "the chaser is still on its way when the hero arrives";
    int compared = 0, moving = 0;
    for (const auto& [step, x] : steered) {
        // Were the delay 10 steps, the steering seen at step 50 would be compared with the hero's
        // x at step 40, plus the chaser's own offset pointX. Steps without a recorded partner are
        // skipped.
        const auto before = heroX.find(step - enemy->timeDelayFollow);
        if (before == heroX.end()) continue;
        EXPECT_NEAR(x, before->second + enemy->pointX, 1e-4f) << "step " << step;
        ++compared;
        // Counts samples at least 0.1 away from both lanes, which are those taken while the hero
        // was crossing.
        if (before->second < -0.1f && before->second > -hero->moveLeftRight + 0.1f) ++moving;
    }
    // Skipped steps could leave nothing to compare, so these minimums keep the test from passing
    // on an empty loop.
    EXPECT_GT(compared, 60);
    EXPECT_GT(moving, 5) << "the comparison covers the move itself";
    EXPECT_NEAR(EnemyX(), -hero->moveLeftRight + enemy->pointX, 1e-3f);
}

TEST_F(ChaserTest, TheReplayedJumpPlaysTheJumpClipAfterTheDelay) {
    Frames(20);
    ASSERT_EQ(Clips().currentClip(), enemy->aniRun);
    hero->MoveUp(true);
    ASSERT_EQ(hero->statusHero, StatusHero::jump);
    const std::int64_t jumpedAt = world.time().stepCount;
    ASSERT_TRUE(FramesUntil([&] { return Clips().currentClip() == enemy->aniJump; }, 30));
    // One step of leeway on either side, since the clip is looked at between frames and not at
    // each step.
    EXPECT_GE(world.time().stepCount - jumpedAt, enemy->timeDelayFollow - 1) << "not before the delay";
    EXPECT_LE(world.time().stepCount - jumpedAt, enemy->timeDelayFollow + 1);
    ASSERT_TRUE(FramesUntil([&] { return hero->statusHero == StatusHero::run; }));
    ASSERT_TRUE(FramesUntil([&] { return Clips().currentClip() == enemy->aniRun; }, 30)) << "and runs again after the landing";
    EXPECT_TRUE(Clips().isLooping());
}

TEST_F(ChaserTest, AtTheEndOfTheRunItPlaysTheClipOfHowTheHeroWentDownOnce) {
    struct Case {
        // A pointer to member names the clip without needing a chaser, so the table can be read
        // against enemy when the check is made.
        StatusHero heroStatus;
        engine::ClipRef EnemyController::*clip;
    };
    const Case cases[] = {
        {StatusHero::fallA, &EnemyController::aniStan},
        {StatusHero::fallB, &EnemyController::aniStan},
        {StatusHero::fallC, &EnemyController::aniAttack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.heroStatus));
        // The case before left the game over, so the status has to return to play before the
        // chaser restarts.
        Modules.statusGame = StatusGame::play;
        enemy->ReStart(false);
        Frames(2);
        Modules.statusGame = StatusGame::over;
        // The game can be over before the hero has a fall status. The chaser has to wait for it,
        // because fallC selects the attack clip and the other two the stun clip.
        hero->statusHero = StatusHero::run;
        Frames(3);
        EXPECT_FALSE(enemy->overGame) << "not before the crash says how";
        hero->statusHero = c.heroStatus;
        Frames(1);
        EXPECT_TRUE(enemy->overGame);
        EXPECT_EQ(Clips().currentClip(), enemy->*c.clip);
        EXPECT_FALSE(Clips().isLooping());
        ASSERT_TRUE(FramesUntil([&] { return Clips().isFinished(); }));
        Frames(30);
        EXPECT_EQ(Clips().currentClip(), enemy->*c.clip) << "played once, and nothing replaces it";
    }
}

TEST_F(ChaserTest, AfterTheRunItClosesInOnTheLaneTheHeroLeft) {
    Modules.statusGame = StatusGame::over;
    hero->oldPointBefore.x = 0.0f;  // where the crash put the hero back
    // The hero lies at x -3 while his old lane is at 0, so reaching 0 shows that the target is
    // oldPointBefore and neither his present place nor that lane plus pointX.
    hero->object().SetPosition(Vec3(-3.0f, hero->object().position().y, 0.0f));
    Frames(30);
    EXPECT_NEAR(enemy->pointNewEnemy.x, 0.0f, 1e-4f) << "right into that lane, without its own offset";
}

TEST_F(ChaserTest, AReviveStartsItFarHiddenAndRunningWithAnEmptyPath) {
    // Gives the replay a path first, so that finding it empty after the restart means it was
    // cleared.
    Frames(30);
    ASSERT_FALSE(enemy->stepHero.empty());
    Modules.statusGame = StatusGame::over;
    hero->statusHero = StatusHero::fallC;
    Frames(2);
    ASSERT_TRUE(enemy->overGame);
    Modules.statusGame = StatusGame::play;  // what a paid continue sets
    Modules.distanceEnemy = 2;
    // No frame runs between this call and the checks: the restart itself has to put the chaser at
    // the far point, without a slide.
    enemy->ReStart(false);
    EXPECT_FALSE(enemy->overGame);
    EXPECT_TRUE(enemy->stepHero.empty());
    EXPECT_TRUE(enemy->aniHero.empty());
    EXPECT_FLOAT_EQ(Z(), enemy->pointZFar);
    EXPECT_FALSE(enemy->meshShown());
    EXPECT_EQ(Clips().currentClip(), enemy->aniRun);
    EXPECT_TRUE(Clips().isLooping());
    // The clip speed is the chaser's own value plus the shared increase, limited to maxSpeedAni.
    EXPECT_FLOAT_EQ(Clips().speed(), std::min(enemy->numEditSpeed + Modules.moreSpeedAni, Modules.maxSpeedAni));
}

TEST_F(ChaserTest, BeforeTheRunItIdles) {
    // This second chaser is started by the frame below but gets no ReStart, so it shows the state
    // before a run.
    EnemyController* fresh = RunChaser::Build(world);
    Frames(1);
    EXPECT_EQ(fresh->aniEnemy->currentClip(), fresh->aniIdleStart);
    EXPECT_TRUE(fresh->aniEnemy->isLooping());
}

}  // namespace
}  // namespace zelvaro
