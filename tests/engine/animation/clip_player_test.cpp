/*
 * Plays single clips on an object through ClipPlayer, with no state machine, and checks timing,
 * events, poses and fades after whole world frames. Most tests move the hero along x with a linear
 * clip, so its position shows how far the clip has run. Others aim tracks at child objects by
 * path, to check that the right part moves and that the rest stays still. Play replaces what is
 * running at once, CrossFade blends into the next clip, and both take effect on the pose in the
 * frames run afterwards.
 */
#include "engine/animation/clip_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/animation/animation_system.h"
#include "engine/log.h"
#include "engine/ui/image.h"
#include "engine/world.h"
#include "engine/animation/message_probe.h"

using namespace engine;
using enginetest::MessageProbe;

namespace {

// With the default target, x is ten times the normalized time of a single pass, so 0.5 s of a 1 s
// clip reads as x 5.
std::shared_ptr<AnimationClip> MoveClip(const std::string& name, float length, float toX = 10.0f) {
    auto clip = std::make_shared<AnimationClip>(name, length);
    clip->AddTrack("", TrackProperty::position).AddKey(0.0f, Vec3(0.0f)).AddKey(length, Vec3(toX, 0, 0));
    return clip;
}

class ClipPlayerTest : public ::testing::Test {
protected:
    World world;
    AnimationSystem animation{world};
    SceneObject* hero = world.CreateObject("Hero");

    void Run(int frames, float dt) {
        for (int i = 0; i < frames; ++i) world.Frame(dt);
    }
};

}  // namespace

TEST_F(ClipPlayerTest, OncePlayFinishesAfterLengthOverSpeedAndNotBefore) {
    struct Case {
        float length, speed, clipSpeed, dt;
        int frames;  // first frame at whose end the clip is over
    };
    // The duration is length / (speed * clip speed), and the clip ends in the first frame that
    // reaches it. For the last row that is 0.5 / 1.75 = 0.286 s, or 17.1 frames at 1/60 s, so the
    // 18th frame ends it.
    const std::vector<Case> table = {
        {1.0f, 1.0f, 1.0f, 0.1f, 10},         {1.0f, 2.0f, 1.0f, 0.1f, 5},   {2.0f, 0.5f, 1.0f, 0.25f, 16},
        {1.0f, 1.0f, 2.0f, 0.05f, 10},        {0.5f, 1.75f, 1.0f, 1.0f / 60.0f, 18},
    };
    // One player serves all rows, so each Play also has to clear the finished state left by the
    // row before.
    auto* player = hero->AddComponent<ClipPlayer>();
    for (const Case& c : table) {
        auto clip = MoveClip("Jump", c.length);
        clip->speed = c.clipSpeed;
        ASSERT_TRUE(player->Play(clip, c.speed, false));
        EXPECT_FLOAT_EQ(player->duration(), c.length / (c.speed * c.clipSpeed));
        Run(c.frames - 1, c.dt);
        EXPECT_TRUE(player->isPlaying()) << "length " << c.length << " speed " << c.speed;
        EXPECT_FALSE(player->isFinished());
        Run(1, c.dt);
        EXPECT_FALSE(player->isPlaying()) << "length " << c.length << " speed " << c.speed;
        EXPECT_TRUE(player->isFinished());
        EXPECT_FLOAT_EQ(player->normalizedTime(), 1.0f);
        EXPECT_FLOAT_EQ(hero->localPosition().x, 10.0f) << "the last pose holds";
    }
}

TEST_F(ClipPlayerTest, LoopedClipKeepsPlayingAndFiresItsEventsEveryPass) {
    auto* probe = hero->AddComponent<MessageProbe>();
    auto clip = MoveClip("Run", 1.0f);
    clip->loop = true;
    clip->AddEvent(0.0f, "Step");
    clip->AddEvent(0.5f, "Half");
    clip->AddEventAtEnd("Lap");
    auto* player = hero->AddComponent<ClipPlayer>(clip);  // plays its default clip when enabled
    Run(25, 0.1f);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FALSE(player->isFinished());
    // time() is the position within the current pass, while normalizedTime() keeps counting
    // passes: after 2.5 s they read 0.5 and 2.5.
    EXPECT_NEAR(player->time(), 0.5f, 1e-4f);
    EXPECT_NEAR(player->normalizedTime(), 2.5f, 1e-4f);
    EXPECT_NEAR(hero->localPosition().x, 5.0f, 1e-3f);
    EXPECT_EQ(probe->count("Step"), 3);  // at 0, 1 and 2
    EXPECT_EQ(probe->count("Half"), 3);  // at 0.5, 1.5 and 2.5
    EXPECT_EQ(probe->count("Lap"), 2);   // at 1 and 2
}

TEST_F(ClipPlayerTest, PlayReplacesTheCurrentClipAndRestartsIt) {
    auto* player = hero->AddComponent<ClipPlayer>();
    player->AddClip(MoveClip("Run", 1.0f));
    player->AddClip(MoveClip("Roll", 2.0f, -4.0f));
    ASSERT_TRUE(player->Play("Run"));
    Run(5, 0.1f);
    EXPECT_NEAR(hero->localPosition().x, 5.0f, 1e-3f);

    ASSERT_TRUE(player->Play("Roll", 1.0f));
    EXPECT_EQ(player->currentClipName(), "Roll");
    EXPECT_FLOAT_EQ(player->time(), 0.0f);
    EXPECT_FLOAT_EQ(player->length(), 2.0f);
    // 0.5 s is a quarter of the 2 s roll, and a quarter of -4 is -1. The run no longer contributes
    // to the pose.
    Run(2, 0.25f);
    EXPECT_NEAR(hero->localPosition().x, -1.0f, 1e-3f);

    ASSERT_TRUE(player->Play("Roll", 1.0f));  // the same clip again starts over
    Run(1, 0.1f);
    EXPECT_NEAR(player->time(), 0.1f, 1e-5f);

    QuietLog quiet;
    const int warnings = Log::WarningCount();
    EXPECT_FALSE(player->Play("Fly"));
    EXPECT_EQ(Log::WarningCount(), warnings + 1);
    EXPECT_NE(Log::LastLine().find("'Fly'"), std::string::npos);
    EXPECT_EQ(player->currentClipName(), "Roll") << "an unknown clip leaves the current one running";
    // An empty clip reference is refused in the same way as an unknown name.
    EXPECT_FALSE(player->Play(ClipRef{}));
}

TEST_F(ClipPlayerTest, PositionAndColourTracksInterpolateOnTheirTargets) {
    SceneObject* icon = world.CreateObject("Icon", hero);
    auto* image = icon->AddComponent<ui::Image>();
    auto clip = std::make_shared<AnimationClip>("Flash", 1.0f);
    clip->AddTrack("", TrackProperty::position).AddKey(0.0f, Vec3(0, 0, 0)).AddKey(1.0f, Vec3(2, 4, -8));
    clip->AddTrack("Icon", TrackProperty::color).AddKey(0.0f, Vec4(1, 1, 1, 1)).AddKey(0.5f, Vec4(1, 0, 0, 1));
    // This track has no key before 0.5 s, so its first value of 1 holds until then. Afterwards it
    // drives the alpha while the colour track rests on its last key, red: at 0.75 s the alpha is
    // 0.5 and the other channels do not change.
    clip->AddTrack("Icon", TrackProperty::alpha).AddKey(0.5f, 1.0f).AddKey(1.0f, 0.0f);
    hero->AddComponent<ClipPlayer>()->Play(clip);

    struct Row {
        Vec3 position;
        Color color;
    };
    const std::vector<Row> afterEachQuarter = {
        {{0.5f, 1, -2}, {1, 0.5f, 0.5f, 1}},
        {{1, 2, -4}, {1, 0, 0, 1}},
        {{1.5f, 3, -6}, {1, 0, 0, 0.5f}},
        {{2, 4, -8}, {1, 0, 0, 0}},
    };
    for (std::size_t i = 0; i < afterEachQuarter.size(); ++i) {
        Run(1, 0.25f);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(hero->localPosition()[c], afterEachQuarter[i].position[c], 1e-4f) << i;
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(image->color[c], afterEachQuarter[i].color[c], 1e-4f) << i;
    }
}

TEST_F(ClipPlayerTest, JointRotationTrackRotatesTheNamedChildOnly) {
    SceneObject* hips = world.CreateObject("Hips", hero);
    SceneObject* legL = world.CreateObject("LegL", hips);
    SceneObject* legR = world.CreateObject("LegR", hips);
    auto clip = std::make_shared<AnimationClip>("Kick", 1.0f);
    // Paths run from the player's object down through its children. A rotation key may be a
    // quaternion or angles in degrees, and one track may mix the two.
    clip->AddTrack("Hips/LegL", TrackProperty::rotation).AddKey(0.0f, Quat(1, 0, 0, 0)).AddKey(1.0f, Vec3(90, 0, 0));
    // A path that leads nowhere costs one warning and is skipped; the other tracks of the clip
    // still play.
    clip->AddTrack("Hips/Tail", TrackProperty::rotation).AddKey(0.0f, Vec3(0, 0, 45));  // no such joint
    auto* player = hero->AddComponent<ClipPlayer>();
    {
        QuietLog quiet;
        const int warnings = Log::WarningCount();
        player->Play(clip);
        EXPECT_EQ(Log::WarningCount(), warnings + 1);
        EXPECT_NE(Log::LastLine().find("Hips/Tail"), std::string::npos);
        player->Play(clip);
        EXPECT_EQ(Log::WarningCount(), warnings + 1) << "a missing joint is reported once";
    }
    Run(5, 0.1f);
    const Quat q = legL->localRotation();
    EXPECT_NEAR(glm::degrees(glm::angle(q)), 45.0f, 1e-2f);
    EXPECT_NEAR(std::abs(glm::axis(q).x), 1.0f, 1e-4f);
    EXPECT_EQ(legR->localRotation(), Quat(1, 0, 0, 0));
    EXPECT_EQ(hips->localRotation(), Quat(1, 0, 0, 0));
    EXPECT_EQ(hero->localRotation(), Quat(1, 0, 0, 0));
}

TEST_F(ClipPlayerTest, CopiesOfATemplateAnimateTheirOwnParts) {
    SceneObject* model = world.CreateObject("Model");
    SceneObject* arm = world.CreateObject("Arm", model);
    auto clip = std::make_shared<AnimationClip>("Wave", 1.0f);
    // The keys are blended as angles, so a quarter of the time gives 90 degrees. As quaternions, 0
    // and 360 would be the same orientation and the arm would not turn.
    clip->AddTrack("Arm", TrackProperty::eulerAngles).AddKey(0.0f, Vec3(0, 0, 0)).AddKey(1.0f, Vec3(0, 0, 360));
    clip->loop = true;
    model->AddComponent<ClipPlayer>(clip);
    model->SetActive(false);  // a template

    // The copy comes from an inactive object and has to be switched on. Its player must look up
    // "Arm" below the copy, not keep the template's arm. The template stays inactive and is not
    // counted as a player.
    SceneObject* copy = world.Instantiate(*model);
    copy->SetActive(true);
    Run(1, 0.25f);
    EXPECT_NEAR(copy->FindChild("Arm")->localEulerAngles().z, 90.0f, 1e-2f);
    EXPECT_EQ(arm->localRotation(), Quat(1, 0, 0, 0)) << "the template stays as it is";
    EXPECT_EQ(animation.playerCount(), 1u);
}

TEST_F(ClipPlayerTest, UnscaledPlayerRunsWhileTheGameIsPaused) {
    SceneObject* other = world.CreateObject("Other");
    auto clip = MoveClip("Pop", 1.0f);
    auto* paused = hero->AddComponent<ClipPlayer>(clip);
    auto* realTime = other->AddComponent<ClipPlayer>(clip);
    realTime->updateMode = AnimationUpdateMode::unscaled;
    // Both players use the same clip, but each keeps its own time: 10 frames of 0.05 s move the
    // unscaled one by 0.5 s and the scaled one not at all.
    world.time().timeScale = 0.0f;
    Run(10, 0.05f);
    EXPECT_FLOAT_EQ(paused->time(), 0.0f);
    EXPECT_NEAR(realTime->time(), 0.5f, 1e-5f);
    EXPECT_NEAR(other->localPosition().x, 5.0f, 1e-3f);
}

TEST_F(ClipPlayerTest, CrossFadeBlendsTheRunningClipIntoTheNextOne) {
    auto run = MoveClip("Run", 1.0f, 10.0f);
    run->loop = true;
    auto jump = std::make_shared<AnimationClip>("Jump", 0.5f);
    jump->AddTrack("", TrackProperty::position).AddKey(0.0f, Vec3(0.0f, 4.0f, 0.0f)).AddKey(0.5f, Vec3(0.0f, 4.0f, 0.0f));
    jump->AddEventAtEnd("Landed");
    auto* probe = hero->AddComponent<MessageProbe>();
    auto* player = hero->AddComponent<ClipPlayer>(run);
    player->AddClip(jump);
    Run(2, 0.1f);
    ASSERT_NEAR(hero->localPosition().x, 2.0f, 1e-4f);
    // The second argument is the fade time in seconds and the third the speed of the new clip. At
    // speed 2 the 0.5 s jump ends after 0.25 s, so "Landed" is still missing at 0.2 s and arrives
    // in the third frame.
    ASSERT_TRUE(player->CrossFade("Jump", 0.2f, 2.0f));
    EXPECT_EQ(player->currentClipName(), "Jump");
    EXPECT_TRUE(player->isFading());
    Run(1, 0.1f);
    // The run went on to x 3 under the fade; half of it and half of the jump.
    EXPECT_NEAR(hero->localPosition().x, 1.5f, 1e-4f);
    EXPECT_NEAR(hero->localPosition().y, 2.0f, 1e-4f);
    Run(1, 0.1f);
    EXPECT_FALSE(player->isFading());
    EXPECT_NEAR(hero->localPosition().x, 0.0f, 1e-4f);
    EXPECT_EQ(probe->count("Landed"), 0);
    Run(1, 0.1f);
    EXPECT_EQ(probe->count("Landed"), 1) << "0.5 s at speed 2";

    // Cut short, a fade blends on from the pose reached; a zero fade is a plain Play.
    ASSERT_TRUE(player->CrossFade(run, 0.2f));
    Run(1, 0.1f);
    ASSERT_NEAR(hero->localPosition().y, 2.0f, 1e-4f);
    // That pose is frozen as the new source: y goes half-way from 2 to 4, and x half-way from 0.5
    // to 0.
    ASSERT_TRUE(player->CrossFade(jump, 0.2f));
    Run(1, 0.1f);
    EXPECT_NEAR(hero->localPosition().y, 3.0f, 1e-4f);
    EXPECT_NEAR(hero->localPosition().x, 0.25f, 1e-4f) << "the frozen x of 0.5 halved";
    ASSERT_TRUE(player->CrossFade(run, 0.0f));
    EXPECT_FALSE(player->isFading());
    Run(1, 0.1f);
    EXPECT_NEAR(hero->localPosition().y, 0.0f, 1e-4f);
}
