/*
 * Checks when and for whom the AnimationSystem advances ClipPlayers and Animators as a World runs
 * its frames. Clips with easily predicted positions are attached to objects, Frame is called, and
 * player times, poses and live counts are compared. Objects are hidden, disabled or destroyed
 * between frames and also from inside an animation event, and the system itself is created late
 * and ended early.
 */
#include "engine/animation/animation_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/log.h"
#include "engine/world.h"
#include "engine/animation/message_probe.h"

using namespace engine;
using enginetest::MessageProbe;

namespace {

// Moves x from 0 to length in length seconds, so x equals the playback time: 0.1 seconds in, x is
// 0.1.
std::shared_ptr<AnimationClip> SlideClip(float length, bool loop) {
    auto clip = std::make_shared<AnimationClip>("Slide", length, loop);
    clip->AddTrack("", TrackProperty::position).AddKey(0.0f, Vec3(0.0f)).AddKey(length, Vec3(length, 0, 0));
    return clip;
}

// Sees the pose before (Update) and after (LateUpdate) the animation step of a frame.
struct PoseWatcher : Component {
    // The slide never produces -1, so that value remaining would mean the callback did not run.
    float seenInUpdate = -1.0f, seenInLateUpdate = -1.0f;
    void Update() override { seenInUpdate = object().localPosition().x; }
    void LateUpdate() override { seenInLateUpdate = object().localPosition().x; }
};

}  // namespace

TEST(AnimationSystem, StepsAfterUpdateAndBeforeLateUpdate) {
    World world;
    AnimationSystem animation(world);
    SceneObject* obj = world.CreateObject("Obj");
    auto* watcher = obj->AddComponent<PoseWatcher>();
    obj->AddComponent<ClipPlayer>(SlideClip(1.0f, false));
    world.Frame(0.1f);
    EXPECT_FLOAT_EQ(watcher->seenInUpdate, 0.0f);
    EXPECT_NEAR(watcher->seenInLateUpdate, 0.1f, 1e-5f);
}

TEST(AnimationSystem, OnlyLivePlayersAndAnimatorsAreStepped) {
    World world;
    AnimationSystem animation(world);
    auto controller = std::make_shared<AnimatorController>("Idle");
    controller->AddState("Idle", SlideClip(1.0f, true));
    SceneObject* parent = world.CreateObject("Pool");
    std::vector<ClipPlayer*> players;
    for (int i = 0; i < 4; ++i) {
        SceneObject* piece = world.CreateObject("Piece", parent);
        players.push_back(piece->AddComponent<ClipPlayer>(SlideClip(1.0f, true)));
        piece->AddComponent<Animator>(controller);
    }
    EXPECT_EQ(animation.playerCount(), 4u);
    EXPECT_EQ(animation.animatorCount(), 4u);

    // Takes three of the four players out in different ways: object hidden, component disabled,
    // object destroyed. Pieces 0 and 2 keep live animators, hence the count of 2 below.
    players[1]->object().SetActive(false);
    players[2]->SetEnabled(false);
    world.Destroy(&players[3]->object());
    world.Frame(0.25f);
    EXPECT_EQ(animation.playerCount(), 1u);
    EXPECT_EQ(animation.animatorCount(), 2u);  // a disabled player leaves its object's animator live
    EXPECT_NEAR(players[0]->time(), 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(players[1]->time(), 0.0f);
    EXPECT_FLOAT_EQ(players[2]->time(), 0.0f);

    parent->SetActive(false);  // a whole pool hidden
    EXPECT_EQ(animation.playerCount(), 0u);
    EXPECT_EQ(animation.animatorCount(), 0u);
    parent->SetActive(true);
    // Showing the parent again brings back one player, not three: piece 1 is still inactive itself
    // and piece 2's player is still disabled.
    EXPECT_EQ(animation.playerCount(), 1u);
}

TEST(AnimationSystem, EventsMaySwitchOtherAnimatedObjectsOnAndOffMidWalk) {
    World world;
    AnimationSystem animation(world);
    SceneObject* first = world.CreateObject("First");
    SceneObject* second = world.CreateObject("Second");
    SceneObject* third = world.CreateObject("Third");
    auto* probe = first->AddComponent<MessageProbe>();
    auto trigger = SlideClip(0.1f, false);
    // The clip is as long as the first frame, so the event fires during that frame's walk over the
    // players.
    trigger->AddEventAtEnd("Swap");
    first->AddComponent<ClipPlayer>(trigger);
    auto* secondPlayer = second->AddComponent<ClipPlayer>(SlideClip(1.0f, true));
    auto* thirdPlayer = third->AddComponent<ClipPlayer>(SlideClip(1.0f, true));
    // With automatic play off, the third player moves only through the Play call made in the event
    // handler.
    thirdPlayer->playAutomatically = false;
    third->SetActive(false);
    probe->onMessage = [&](std::string_view) {
        second->SetActive(false);  // after `first` in the walk: must not be stepped this frame
        third->SetActive(true);    // joins now, steps from the next frame
        thirdPlayer->Play(SlideClip(1.0f, true));
    };
    world.Frame(0.1f);
    EXPECT_EQ(probe->count("Swap"), 1);
    EXPECT_FLOAT_EQ(secondPlayer->time(), 0.0f);
    EXPECT_FLOAT_EQ(thirdPlayer->time(), 0.0f);
    world.Frame(0.1f);
    EXPECT_NEAR(thirdPlayer->time(), 0.1f, 1e-5f);
    EXPECT_EQ(animation.playerCount(), 2u);  // first (finished, still live) and third; second is hidden
}

// The inner scopes set the lifetimes: the player exists before the system, is driven while the
// system lives, and outlasts it.
TEST(AnimationSystem, TakesOnPlayersLiveBeforeItAndLetsThemGoWhenItEnds) {
    World world;
    SceneObject* obj = world.CreateObject("Obj");
    ClipPlayer* player = nullptr;
    {
        QuietLog quiet;
        const int warnings = Log::WarningCount();
        player = obj->AddComponent<ClipPlayer>(SlideClip(1.0f, true));
        EXPECT_EQ(Log::WarningCount(), warnings + 1) << "no AnimationSystem is reported";
    }
    {
        AnimationSystem animation(world);
        // The system picks up players already in the World when it is constructed.
        EXPECT_EQ(animation.playerCount(), 1u);
        world.Frame(0.2f);
        EXPECT_NEAR(player->time(), 0.2f, 1e-5f);
    }
    world.Frame(0.2f);  // the system is gone: nothing steps, nothing dangles
    EXPECT_NEAR(player->time(), 0.2f, 1e-5f);
    QuietLog quiet;
    // Hiding and showing makes the player leave and rejoin after the system's end, which must work
    // without one.
    obj->SetActive(false);
    obj->SetActive(true);
}
