/*
 * Drives a camera controller frame by frame in a small simulated world and checks where the camera
 * stands relative to the hero. SetUp creates the hero and a camera object, and a test then begins
 * the follow phase through StartFollowing or by calling CallStart itself. From there a test
 * changes one input, such as the hero's lane or height, the follow time or the offset, lets frames
 * pass while the camera eases, and compares its position with the followed object's position plus
 * the controller's offset. The low-space and jump tests also depend on the global Modules state,
 * which the running world can change as well.
 */
#include "runner/camera_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/render/render_interpolation.h"
#include "support/run_fixture.h"

namespace zelvaro {
namespace {

using engine::Vec3;

class CameraTest : public testing::RunTest {
protected:
    void SetUp() override {
        MakeHero();
        cameraObject = world.CreateObject("MainCamera");
        camera = cameraObject->AddComponent<CameraController>();
        world.Frame(kFrame);
    }
    /// Starts the run camera and waits until it follows.
    void StartFollowing() {
        camera->CallStart();
        // A failed ASSERT leaves this helper but not the test that called it, so the failures
        // after it may only be its consequences.
        ASSERT_TRUE(FramesUntil([&] { return camera->mesStartFollow; }, 30));
    }
    // Waits for the hero to finish the lane change, not for the camera, so the caller can still
    // catch the camera on its way.
    void ChangeLaneLeft() {
        hero->MoveLeft(true);
        ASSERT_TRUE(FramesUntil([&] { return hero->doneMoveLeftRight; }));
    }
    Vec3 CamPos() const { return cameraObject->position(); }
    /// Gives the camera menu shots: it plays "CameraMenuShot" until "TriRun" moves it on.
    engine::Animator* AddMenuShots() {
        auto controller = std::make_shared<engine::AnimatorController>("camera");
        auto clip = std::make_shared<engine::AnimationClip>("shot", 1.0f, true);
        // Both states share one clip, so the controller can tell the menu from the run by the
        // state alone. Without "TriRun" the first state is never left.
        controller->AddState("CameraMenuShot", clip);
        controller->AddState("CameraMenuRun", clip);
        controller->AddTrigger("TriRun");
        controller->AddTransition("CameraMenuShot", "CameraMenuRun", "TriRun");
        auto* animator = cameraObject->AddComponent<engine::Animator>();
        animator->SetController(controller);
        return animator;
    }
    /// A ceiling over the road: the ceiling check then refuses the hoverbike (a low space).
    void AddCeiling() {
        engine::SceneObject* roof = world.CreateObject("Roof");
        // The layer matters as much as the shape here. At y 14 and 1 thick, the roof has its
        // underside at 13.5, well above a hero on the road.
        roof->SetLayer(GameLayers::kTerrain);
        roof->SetLocalPosition(Vec3(0.0f, 14.0f, 0.0f));
        roof->AddComponent<engine::BoxCollider>(Vec3(40.0f, 1.0f, 400.0f));
    }
    /// The highest the camera climbs above its start during one plain jump.
    float CameraRiseDuringJump() {
        // Lets earlier easing die out first, or its remainder would be counted as part of the
        // jump's rise.
        Frames(60);
        const float before = CamPos().y;
        hero->MoveUp(true);
        float highest = before;
        for (int i = 0; i < 150; ++i) {
            world.Frame(kFrame);
            highest = std::max(highest, CamPos().y);
        }
        return highest - before;
    }

    engine::SceneObject* cameraObject = nullptr;
    CameraController* camera = nullptr;
};

TEST_F(CameraTest, ItFollowsOnlyOnceTheMenuShotsReachCameraMenuRun) {
    engine::Animator* animator = AddMenuShots();
    camera->CallStart();
    Frames(60);
    EXPECT_FALSE(camera->mesStartFollow) << "still in the menu shots";
    EXPECT_TRUE(camera->IsInvoking(&CameraController::CheckDoneAnimation)) << "it keeps checking";
    EXPECT_TRUE(animator->enabled());
    animator->SetTrigger("TriRun");
    // 12 frames are 0.2 seconds at 60 frames a second, so a much slower repeat of
    // CheckDoneAnimation would fail here.
    ASSERT_TRUE(FramesUntil([&] { return camera->mesStartFollow; }, 12)) << "within a check or two";
    EXPECT_FALSE(animator->enabled()) << "the animator hands the camera over";
    EXPECT_EQ(camera->objectFollow.get(), heroObject);
    EXPECT_EQ(camera->deltaPoint, camera->originPoint);
    EXPECT_EQ(camera->originDeltaPoint, camera->originPoint);
    EXPECT_EQ(camera->deltaAngle, camera->originAngle);
}

TEST_F(CameraTest, ItSettlesAtTheRunPoseBehindTheHero) {
    // A start far from the run pose makes the exact comparison below meaningful: the camera can't
    // be there already by chance.
    cameraObject->SetPosition(Vec3(30.0f, 40.0f, 50.0f));
    camera->CallStart();
    EXPECT_EQ(CamPos(), camera->originPoint) << "CallStart puts it on the run pose at once";
    StartFollowing();
    Frames(120);
    const Vec3 hero = heroObject->position();
    EXPECT_NEAR(CamPos().x, hero.x + camera->originPoint.x, 1e-3f);
    EXPECT_NEAR(CamPos().y, hero.y + camera->originPoint.y, 1e-3f);
    EXPECT_NEAR(CamPos().z, hero.z + camera->originPoint.z, 1e-3f);
    const Vec3 angles = cameraObject->localEulerAngles();
    EXPECT_NEAR(angles.x, camera->originAngle.x, 1e-2f);
}

TEST_F(CameraTest, ItEasesSidewaysBehindALaneChange) {
    StartFollowing();
    Frames(60);
    ChangeLaneLeft();
    const float rightAfter = CamPos().x;
    // The left lane lies at -moveLeftRight, so a larger x means that the camera is still at least
    // half a unit to the right of the hero.
    EXPECT_GT(rightAfter, -hero->moveLeftRight + 0.5f) << "smoothed: it lags behind the hero";
    Frames(120);
    EXPECT_NEAR(CamPos().x, -hero->moveLeftRight, 1e-2f);
}

TEST_F(CameraTest, TheLowSpaceRiseIsReducedOnlyWhereItApplies) {
    StartFollowing();
    Frames(2);
    const float dy = camera->originPoint.y;
    struct Case {
        const char* name;
        std::function<void()> set;
        float y;
        float offsetY;
    };
    // The reduction is the height above a base divided by 2.5. With the base at -1, a hero at 4 is
    // up 5 and the offset drops by 2. At -8 the base is -20.7, so the height is 12.7 and the drop
    // 5.08. At -5 the same base gives 15.7, which is too high, and the offset stays whole.
    const Case cases[] = {
        {"open sky", [] { Modules.allowUseHoverbike = true; }, 4.0f, dy},
        {"low space, hero up 5 from the base", [] {}, 4.0f, dy - 5.0f / 2.5f},
        {"low space, at the base", [] {}, -1.0f, dy},
        {"low space, above the allowed height", [] {}, 14.5f, dy},
        {"low space, below the base: the lower base counts", [] {}, -8.0f, dy - (-8.0f + 20.7f) / 2.5f},
        {"low space, below the base and above its allowed height", [] {}, -5.0f, dy},
        {"jetpack", [] { Modules.powerUps.Set(PowerUp::jetpack, true); }, 4.0f, dy},
        {"trampoline", [] { Modules.powerUps.Set(PowerUp::trampoline, true); }, 4.0f, dy},
        {"hoverbike", [] { Modules.powerUps.Set(PowerUp::hoverbike, true); }, 4.0f, dy},
        {"balloon", [] { Modules.statusGame = StatusGame::flyScene; }, 4.0f, dy},
        {"hidden for the bonus road", [this] { hero->hideMeshBonus = true; }, 4.0f, dy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The defaults describe a low space in normal play, which is why the rows with an empty
        // `set` are the low-space ones. They must be restored before `set` runs, or one row's
        // power-up would leak into the next.
        Modules.allowUseHoverbike = false;
        Modules.powerUps.Clear();
        Modules.statusGame = StatusGame::play;
        hero->hideMeshBonus = false;
        c.set();
        // FollowOffset is asked directly and no frame passes inside the loop, so the world's own
        // ceiling check can't overwrite allowUseHoverbike.
        EXPECT_NEAR(camera->FollowOffset(c.y).y, c.offsetY, 1e-4f);
    }
}

TEST_F(CameraTest, UnderACeilingTheCameraRisesLessThanUnderOpenSky) {
    StartFollowing();
    const float open = CameraRiseDuringJump();
    ASSERT_TRUE(Modules.allowUseHoverbike);
    AddCeiling();
    Frames(60);  // the ceiling check runs every half second
    ASSERT_FALSE(Modules.allowUseHoverbike);
    const float low = CameraRiseDuringJump();
    EXPECT_GT(open, 1.0f);
    // Under a ceiling the offset gives back 1/2.5 of the hero's climb: for 5 units up it drops 2
    // and the camera rises 3, a ratio of 0.6. The bounds 0.4 and 0.75 leave room around that for
    // easing.
    EXPECT_LT(low, open * 0.75f);
    EXPECT_GT(low, open * 0.4f);
}

TEST_F(CameraTest, ItAimsAtWhereTheHeroIsDrawnNotAtItsLastStep) {
    // A falling hero moves only in physics steps; 50 steps a second shown at 60 frames leave a
    // frame without a step now and then. A camera that snaps to the drawn pose still moves in
    // every frame of the fall.
    StartFollowing();
    // The hero's follow times are set along with the camera's, because the hero's requests are
    // passed on to the camera and would bring the slow easing back.
    camera->timeFollow = camera->originTimeFollow = hero->cameraFollowOrigin = hero->cameraFollowTime = 0.0001f;
    heroObject->SetPosition(Vec3(0.0f, 30.0f, 0.0f));
    hero->SetRigibodyNormal();
    hero->RemoveForceHero(false);
    Frames(3);
    int still = 0;
    float last = CamPos().y;
    for (int i = 0; i < 40; ++i) {
        world.Frame(kFrame);
        const float y = CamPos().y;
        // 40 frames hold about 33 physics steps, so a camera tied to the last step would stand
        // still in six or seven of them.
        if (std::abs(y - last) < 1e-5f) ++still;
        last = y;
        const Vec3 drawn(engine::RenderMatrix(*heroObject, engine::PhysicsAlpha(world.time()))[3]);
        ASSERT_NEAR(y, drawn.y + camera->FollowOffset(drawn.y).y, 1e-3f);
    }
    EXPECT_EQ(still, 0);
    EXPECT_LT(last, 30.0f) << "the hero did fall";
}

TEST_F(CameraTest, AParkedCameraHoldsItsPoseThenFollowsWithTheNewTime) {
    StartFollowing();
    Frames(60);
    const Vec3 park(8.0f, 20.0f, -30.0f);
    camera->SetPointAngle(park, Vec3(30.0f, 10.0f, 0.0f), 1.0f, 0.6f);
    EXPECT_FALSE(camera->allowFollow);
    EXPECT_FLOAT_EQ(camera->timeFollow, 0.6f);
    // 55 frames are about 0.92 seconds, just short of the one-second hold. The next wait allows up
    // to 65 frames in all, so release must come near 1.08 seconds at the latest.
    Frames(55);
    EXPECT_EQ(CamPos(), park);
    ASSERT_TRUE(FramesUntil([&] { return camera->allowFollow; }, 10));
    Frames(1);
    EXPECT_NE(CamPos(), park);
    EXPECT_FLOAT_EQ(camera->timeFollow, 0.6f);
    Frames(300);
    EXPECT_NEAR(CamPos().x, camera->originPoint.x, 1e-2f);
}

TEST_F(CameraTest, TheHerosFollowTimeRequestsReachTheCameraAndACameraWriteHolds) {
    StartFollowing();
    Frames(2);
    camera->timeFollow = 0.01f;  // a crash view
    Frames(10);
    EXPECT_FLOAT_EQ(camera->timeFollow, 0.01f) << "held until the hero asks again";
    hero->MoveUp(true);
    Frames(1);
    EXPECT_FLOAT_EQ(camera->timeFollow, hero->timeLerpJump);
    // Back in the run state means that the hero has landed, and the landing is what sends the
    // reset checked below.
    ASSERT_TRUE(FramesUntil([&] { return hero->statusHero == StatusHero::run; }));
    Frames(1);
    EXPECT_FLOAT_EQ(camera->timeFollow, camera->originTimeFollow) << "a landing resets it to the camera's own";
    camera->timeFollow = 0.3f;
    camera->ResetTimeFollow();
    EXPECT_FLOAT_EQ(camera->timeFollow, camera->originTimeFollow);
}

TEST_F(CameraTest, TheOffsetControlsRaiseAndRestoreTheCamera) {
    StartFollowing();
    Frames(120);
    const float settled = CamPos().y;
    camera->UpdateDeltaPoint(Vec3(0.0f, 3.0f, 0.0f));
    Frames(120);
    EXPECT_NEAR(CamPos().y, settled + 3.0f, 1e-2f);
    camera->ResetDeltaPoint();
    Frames(120);
    EXPECT_NEAR(CamPos().y, settled, 1e-2f);

    engine::SceneObject* gate = world.CreateObject("Gate");
    gate->SetPosition(Vec3(5.0f, 0.0f, 40.0f));
    camera->SetObjectFollow(gate);
    // The new target is 40 units further on, so the camera gets twice the settling time used
    // above.
    Frames(240);
    EXPECT_NEAR(CamPos().z, 40.0f + camera->originPoint.z, 1e-2f);
}

TEST_F(CameraTest, AtTimeScaleZeroItHoldsStill) {
    StartFollowing();
    Frames(10);
    // Frames keep running at time scale zero, and the comparisons below are exact, so even a tiny
    // drift per frame would show.
    world.time().timeScale = 0.0f;
    const Vec3 at = CamPos();
    const Vec3 angles = cameraObject->localEulerAngles();
    Frames(30);
    EXPECT_EQ(CamPos(), at);
    EXPECT_EQ(cameraObject->localEulerAngles(), angles);
}

TEST_F(CameraTest, SwitchingTheCameraOffCancelsItsCheck) {
    AddMenuShots();
    camera->CallStart();
    Frames(10);
    ASSERT_TRUE(camera->IsInvoking(&CameraController::CheckDoneAnimation));
    cameraObject->SetActive(false);
    EXPECT_FALSE(camera->IsInvoking());
    // The check has to be scheduled again here: it is what notices the end of the menu shots, and
    // without it a camera switched off during them would not begin to follow.
    cameraObject->SetActive(true);
    EXPECT_TRUE(camera->IsInvoking(&CameraController::CheckDoneAnimation)) << "switching on starts it again";
}

}  // namespace
}  // namespace zelvaro
