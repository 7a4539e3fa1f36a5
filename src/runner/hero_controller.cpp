/*
 * Carries out the hero's lane changes, bounce-backs, clip choices and tutorial steps, and prepares
 * him for a run, a restart or the menu. A swipe moves nothing by itself: it sets flags, a target
 * lane and a speed, which Update then works through frame by frame. When a move ends, x is snapped
 * to the lane, the lane number is updated and the queued move is replayed. A bounce-back can break
 * off a lane change and returns him to the x stored when that change began. Modules holds the game
 * status, tutorial step and speed factors that these steps read and write.
 */
#include "runner/hero_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/clip_player.h"
#include "engine/layers.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "runner/barrier_controller.h"
#include "runner/barrier_information.h"
#include "runner/bonus_road_down.h"
#include "runner/hero_shared.h"
#include "state/all_languages.h"
#include "state/game_layers.h"
#include "state/game_random.h"
#include "state/modules.h"
#include "state/profile.h"
#include "state/run_events.h"
#include "state/run_session.h"
#include "track/shadow_fixed.h"

namespace zelvaro {

using engine::Vec3;

namespace {

using namespace hero_shared;

using Guide = RunEvent::GuideStep;

// The event carries the address of the text, not a copy, so callers pass the static tables of
// AllLanguages; a temporary could be gone before a listener reads it.
void ShowGuide(int step, const AllLanguages::Texts& words, Guide::Arrow arrow = Guide::Arrow::keep, Guide::Icon icon = Guide::Icon::keep) {
    RunSession::Current().Publish(Guide{step, &words, arrow, icon});
}

}  // namespace

// ---- hooks ----------------------------------------------------------------------------------------

void HeroController::Start() {
    // Records the box's standing shape before a roll can halve it. Without a collider the defaults
    // from the header stay.
    if (engine::SceneObject* c = myCollider.get()) {
        originScaleX = c->localScale().x;
        originScaleY = c->localScale().y;
        originPointY = c->localPosition().y;
    }
}

// Handles in a copied hero must point at the copy's own children; otherwise its rays, collider and
// hidden props would still be those of the hero it was copied from.
void HeroController::OnCopied(const engine::CopyMap& map) {
    pointCheckRay = map.Remap(pointCheckRay);
    myCollider = map.Remap(myCollider);
    for (auto& o : listObjectHide) o = map.Remap(o);
}

float HeroController::DeltaTime() const { return world().time().deltaTime; }

engine::ClipPlayer* HeroController::player() const { return object().GetComponentInChildren<engine::ClipPlayer>(true); }

engine::RigidBody* HeroController::body() const { return GetComponent<engine::RigidBody>(); }

Vec3 HeroController::RayOrigin() const {
    if (engine::SceneObject* p = pointCheckRay.get()) return p->position();
    return object().position() + Vec3(0.0f, 1.0f, 0.0f);
}

// Power-ups advance on the fixed step, and unlike Update nothing here skips them in the menu or
// while the game is stopped.
void HeroController::FixedUpdate() { powerUps.Tick(*this); }

void HeroController::Update() {
    if (onlyShowMenu > 0 || Modules.statusGame == StatusGame::stop) return;
    // A finished clip is dealt with before the movement steps, so a queued move that it releases
    // already takes its first step in this frame.
    ReturnRunBasic();
    RunMoveHero();
    RunJumpHero();
    RunBackHero();
    RunFlyBalloon();
    // RemoveForceHero(true) puts the body to sleep, and a sleeping body gets no gravity. Waking it
    // here keeps the hero from hanging in the air after his position is set directly.
    if (engine::RigidBody* b = body(); b && b->isSleeping() && !b->isKinematic()) b->WakeUp();
    if (Modules.InPlay()) {
        const Vec3 p = object().position();
        // On the bonus road a drop below -5 is a way out, not a death. It is tested first and
        // returns, so the world limit at y = -50 cannot end the run there.
        if (Modules.useBonus && p.y < -5.0f) {
            if (onDownBonusRoad) {
                onDownBonusRoad(0);
            } else {
                SetDownBonusRoad(0);
            }
            return;
        }
        if (!InWorld(p)) {
            Modules.startViewOnline = false;
            if (onResetRoom) onResetRoom();
            Modules.statusGame = StatusGame::over;
            RunEvents::Emit("hero_left_world x=%.3f y=%.3f", static_cast<double>(p.x), static_cast<double>(p.y));
            Modules.HandleGameOver();
        }
    }
}

// ---- swipes ---------------------------------------------------------------------------------------

void HeroController::MoveLeft(bool checkMoreMove) {
    if (!Modules.InPlay()) return;
    // While a lane change or bounce-back is running, the swipe is only remembered, and only if the
    // caller allows it. The slot holds one move, so a later swipe replaces an earlier one.
    if (!doneBackHero || !doneMoveLeftRight) {
        if (checkMoreMove) addMoreMove = 1;
        return;
    }
    // In the leftmost lane a left swipe is refused only during the guide, the bonus road or a
    // flight. Otherwise it goes through and MoveHero aims at lane -2, which is x = -10 with lanes
    // 5 wide.
    if (numberLaneOld < 0 && (GuideActive() || Modules.useBonus || PowerUps::Flying())) return;
    if (GuideActive() && Modules.stepGuide == 0) AdvanceGuide(0);
    Sound(0);
    MoveHero(true);
    // In a jump or fall the lane still changes but the airborne clip keeps playing; a flight does
    // get its sideways clip.
    if (!doneJumpHero && !PowerUps::Flying()) return;
    if (checkFalling) return;
    PlaySideClip(true);
}

void HeroController::MoveRight(bool checkMoreMove) {
    if (!Modules.InPlay()) return;
    // Mirror of MoveLeft: the queue code is 2, the outer lane is 1 and the guide step is 1.
    if (!doneBackHero || !doneMoveLeftRight) {
        if (checkMoreMove) addMoreMove = 2;
        return;
    }
    if (numberLaneOld > 0 && (GuideActive() || Modules.useBonus || PowerUps::Flying())) return;
    if (GuideActive() && Modules.stepGuide == 1) AdvanceGuide(1);
    Sound(0);
    MoveHero(false);
    if (!doneJumpHero && !PowerUps::Flying()) return;
    if (checkFalling) return;
    PlaySideClip(false);
}

void HeroController::PlaySideClip(bool left) {
    static constexpr std::array<TypeAniRun, 8> kLeft{
        TypeAniRun::moveNormalLeft, TypeAniRun::moveMagnetLeft,       TypeAniRun::moveSkisLeft,  TypeAniRun::moveSkisMagnetLeft,
        TypeAniRun::moveRocketLeft, TypeAniRun::moveRocketMagnetLeft, TypeAniRun::moveCableLeft, TypeAniRun::moveCableMagnetLeft};
    static constexpr std::array<TypeAniRun, 8> kRight{
        TypeAniRun::moveNormalRight, TypeAniRun::moveMagnetRight,       TypeAniRun::moveSkisRight,  TypeAniRun::moveSkisMagnetRight,
        TypeAniRun::moveRocketRight, TypeAniRun::moveRocketMagnetRight, TypeAniRun::moveCableRight, TypeAniRun::moveCableMagnetRight};
    // The run style's distance from runNormal indexes both tables, so their order must match the
    // order of the run styles in TypeAniRun. Inserting a style there shifts every later clip.
    const int style = static_cast<int>(typeAniRun) - static_cast<int>(TypeAniRun::runNormal);
    if (style < 0 || style >= 8) return;  // jumper, bonus and the rest have no sideways clip
    const TypeAniRun role = left ? kLeft[style] : kRight[style];
    CallAniNew(PickClip(role), role, false, 0.75f, 0.0f, -1.0f);
}

void HeroController::MoveHero(bool moveLeft) {
    // On a wall ride, a swipe further into the same wall is dropped before any movement flag
    // changes. A swipe away from it carries on as an ordinary lane change.
    if (handleJumpSkisWall != 0) {
        numberLaneNew = numberLaneOld;
        if ((moveLeft && handleJumpSkisWall == 1) || (!moveLeft && handleJumpSkisWall == 2)) return;
    }
    ResetDown(false, false);
    speedMove = numSpeedAct * speedMoveLeftRight;
    ResetCameraFollow();
    const Vec3 p = object().position();
    // Uses the centre of the starting lane, not the hero's exact x, so that a bounce-back ends on
    // a lane: from lane 1 with width 5 it stores x = 5.
    oldPointBefore = Vec3(static_cast<float>(numberLaneOld) * moveLeftRight, p.y, p.z);
    doneMoveLeftRight = false;
    // Only the target changes here. numberLaneOld keeps the starting lane until arrival, which
    // lets BackHero cancel the move by copying it back.
    numberLaneNew = numberLaneOld + (moveLeft ? -1 : 1);
    sightCheckMove = numberLaneNew < numberLaneOld ? -1 : 1;
    stopMoveLeftRight = false;
    mesStartMove = true;
    addMoreMove = 0;
    RunEvents::Emit("lane_change from=%d to=%d", numberLaneOld, numberLaneNew);
}

void HeroController::RunMoveHero() {
    if (FlyOrBonusEffect()) mesStartMove = false;
    if (!mesStartMove || stopMoveLeftRight) return;
    const Vec3 p = object().position();
    // The target takes the current y and z, so a jump or fall can go on during the lane change.
    const Vec3 target(static_cast<float>(numberLaneNew) * moveLeftRight, p.y, p.z);
    object().SetPosition(MoveTowards(p, target, speedMove * DeltaTime()));
    // The direction sign makes one test serve both sides and catches an overshoot. From lane 0 to
    // -1 the target is -5 and the sign -1: at x = -3 the product is 2, so he moves on; at -5 it is
    // 0 and the move is done.
    if ((target.x - object().position().x) * static_cast<float>(sightCheckMove) <= 0.0f) SetDoneMoveLeftRight();
}

void HeroController::SetDoneMoveLeftRight() {
    handleJumpSkisWall = 0;
    RemoveSpeedSlow();
    mesStartMove = false;
    doneMoveLeftRight = true;
    Vec3 p = object().position();
    p.x = static_cast<float>(numberLaneNew) * moveLeftRight;
    object().SetPosition(p);
    // The lane number and the done flag must be up to date before AutoControlLast, which tests the
    // lane and calls moves that would only queue themselves again while the flag is false.
    numberLaneOld = numberLaneNew;
    oldPointBefore = p;
    SetFallingAfterAction(true, true);
    AutoControlLast();
}

// Replays the queued move with queueing allowed, so a side move that is still blocked goes back
// into the slot. Unlike a direct swipe, a queued side move is not replayed from the outer lane on
// that side.
void HeroController::AutoControlLast() {
    if (!Modules.InPlay()) return;
    switch (addMoreMove) {
    case 1:
        if (numberLaneOld != -1) MoveLeft(true);
        break;
    case 2:
        if (numberLaneOld != 1) MoveRight(true);
        break;
    case 3: MoveUp(true); break;
    case 4: MoveDown(true); break;
    default: break;
    }
}

// ---- bounce back ----------------------------------------------------------------------------------

void HeroController::BackHero(float timeMore) {
    RemoveForceHero(true);
    numberLaneNew = numberLaneOld;
    speedBack = numSpeedAct * speedMoveBack * timeMore;
    sightCheckBack = object().position().x > oldPointBefore.x ? -1 : 1;
    doneBackHero = false;
    if (engine::RigidBody* b = body()) {
        b->SetKinematic(false);
        // Update wakes the body again, so sleep alone would not hold his height. Gravity stays off
        // until SetRigibodyNormal turns it back on.
        b->SetUseGravity(false);
        b->SetInterpolation(true);
    }
    mesStartMove = false;
    mesStartBack = true;
    RunEvents::Emit("bounce_back to=%.3f", static_cast<double>(oldPointBefore.x));
}

void HeroController::HandleBackHero(float timeMore) {
    // A further contact during a bounce-back is ignored, so it cannot restart the return or change
    // its speed.
    if (!doneBackHero) return;
    BackHero(timeMore);
    doneMoveLeftRight = true;
    // Halts RunMoveHero until the next MoveHero clears the flag. Swipes stay blocked meanwhile
    // because doneBackHero is false.
    stopMoveLeftRight = true;
}

void HeroController::RunBackHero() {
    if (Modules.statusGame == StatusGame::flyScene) mesStartBack = false;
    if (!mesStartBack) return;
    CheckBackIntoBarrier();
    const Vec3 p = object().position();
    // Aims at the stored x, with the same signed arrival test as a lane change.
    const Vec3 target(oldPointBefore.x, p.y, p.z);
    object().SetPosition(MoveTowards(p, target, speedBack * DeltaTime()));
    if ((target.x - object().position().x) * static_cast<float>(sightCheckBack) <= 0.0f) SetDoneBackHero();
}

void HeroController::SetDoneBackHero() {
    RemoveSpeedSlow();
    handleJumpSkisWall = 0;
    mesStartBack = false;
    doneBackHero = true;
    // In a flight or bonus effect the bounce-back only counts as finished; x, gravity and clip are
    // left as they are.
    if (FlyOrBonusEffect() || PowerUps::Flying()) return;
    Vec3 p = object().position();
    p.x = oldPointBefore.x;
    object().SetPosition(p);
    SetRigibodyNormal();
    if (Modules.InPlay() && typeAniRun == TypeAniRun::runNormal) {
        const TypeAniRun role = GameRandom::Range(0, 2) == 0 ? TypeAniRun::seeSideLeft : TypeAniRun::seeSideRight;
        CallAniNew(PickClip(role), role, false, 1.0f, 0.0f, -1.0f);
    }
    AddForceHero(7.0f);
}

// ---- body control ---------------------------------------------------------------------------------

void HeroController::AddForceHero(float value) {
    engine::RigidBody* b = body();
    if (!b) return;
    // Old velocity is cleared first, so repeated calls do not add up. The push is downwards: a
    // value of 7 at game speed 1 and numSpeedAct 2 gives -14.
    b->SetVelocity(Vec3(0.0f));
    b->SetAngularVelocity(Vec3(0.0f));
    b->AddVelocityChange(Vec3(0.0f, -value * Modules.speedGame * numSpeedAct, 0.0f));
    b->WakeUp();
}

void HeroController::RemoveForceHero(bool sleep) {
    engine::RigidBody* b = body();
    if (!b) return;
    b->SetVelocity(Vec3(0.0f));
    b->SetAngularVelocity(Vec3(0.0f));
    if (sleep) b->Sleep();
}

void HeroController::SetRigibodyNormal() {
    engine::RigidBody* b = body();
    if (!b) return;
    b->SetKinematic(false);
    b->SetUseGravity(true);
    b->SetInterpolation(true);
}

void HeroController::RemoveSpeedSlow() {
    // Only a factor below 1 is raised: 0.5 becomes 1, while a speed-up of 1.5 is kept.
    if (Modules.speedAddMoreUse < 1.0f) Modules.speedAddMoreUse = 1.0f;
}

// ---- animation ------------------------------------------------------------------------------------

engine::ClipRef HeroController::PickClip(TypeAniRun role) const {
    const auto& list = clips[static_cast<int>(role)];
    // A null clip is harmless to the callers here: CallAniNew returns without touching the clip
    // that is playing.
    if (list.empty()) return nullptr;
    if (list.size() == 1) return list.front();
    return list[static_cast<std::size_t>(GameRandom::Range(0, static_cast<int>(list.size())))];
}

void HeroController::CallAniNew(const engine::ClipRef& aniClip, TypeAniRun typeAni, bool loopAni, float speedMore,
                                float speedAdd, float maxSpeed) {
    engine::ClipPlayer* p = player();
    if (!p || !aniClip) return;
    // Set only once the clip is known to exist, so the recorded role keeps matching what is on
    // screen; ReturnRunBasic decides by it.
    mesAniRunNow = typeAni;
    float speed = numSpeedAni * speedMore + speedAdd;
    // A maxSpeed of -1 means no limit. A side clip at factor 0.75 with numSpeedAni 3 plays at
    // 2.25.
    if (maxSpeed != -1.0f) speed = std::min(speed, maxSpeed);
    p->Play(aniClip, speed, loopAni);
}

float HeroController::CallAniMenu(const engine::ClipRef& aniClip, float speedAni, bool loopAni) {
    engine::ClipPlayer* p = player();
    // Rejecting speeds of zero or less also protects the division below. The result is the playing
    // time in seconds: a 3 s clip at speed 1.5 returns 2, and nothing played returns 0.
    if (!p || !aniClip || speedAni <= 0.0f) return 0.0f;
    p->Play(aniClip, speedAni, loopAni);
    return aniClip->length() / speedAni;
}

void HeroController::PlayRunClip(TypeAniRun role) {
    CallAniNew(PickClip(role), role, true, 1.0f, Modules.moreSpeedAni, Modules.maxSpeedAni);
}

void HeroController::ReturnRunBasic() {
    engine::ClipPlayer* p = player();
    const bool finished = p && p->currentClip() && p->isFinished();
    // The balloon flight is driven by its clips: the end of the rise starts the looping driver
    // clip and the flight, and the end of the landing clip puts the game back into play.
    if (Modules.statusGame == StatusGame::flyScene && finished) {
        if (mesAniRunNow == TypeAniRun::balloonDown) {
            SetReturnRunBasic(true);
            Modules.statusGame = StatusGame::play;
        } else if (mesAniRunNow == TypeAniRun::balloonUp) {
            CallAniNew(PickClip(TypeAniRun::balloonDriver), TypeAniRun::balloonDriver, true, 1.0f, 0.0f, Modules.maxSpeedAni);
            if (onFlyBalloon) onFlyBalloon();
        }
    }
    if (Modules.statusGame == StatusGame::over && statusHero == StatusHero::fallB && finished) {
        ShowPanelCrack();
    }
    // One-shot clips such as side steps fall back to running here. Run clips are left out, or the
    // run would be restarted over and over.
    if (Modules.InPlay() && !IsRunClip(mesAniRunNow) && finished) SetReturnRunBasic(true);
}

void HeroController::SetReturnRunBasic(bool autoReturn) {
    if (ResetDown(true, true)) return;
    if (overBonusRoad) return;
    // A jump or fall clip that merely ran out must not turn into running in mid-air. Callers that
    // pass false override this.
    if (autoReturn && IsJumpOrFallClip(mesAniRunNow)) return;
    if (mesAniRunNow == TypeAniRun::callSkis) {
        PlayRunClip(typeAniRun == TypeAniRun::runSkisMagnet ? TypeAniRun::runSkisMagnet : TypeAniRun::runSkis);
        RemoveSpeedSlow();
        statusHero = StatusHero::run;
        return;
    }
    // Relies on the run styles lying together in the enum from runNormal to runJumper; for a style
    // outside that range no new clip starts.
    if (typeAniRun >= TypeAniRun::runNormal && typeAniRun <= TypeAniRun::runJumper) {
        PlayRunClip(typeAniRun);
        if (typeAniRun == TypeAniRun::runSkis || typeAniRun == TypeAniRun::runSkisMagnet) ShowHiddenSkis();
    }
    statusHero = StatusHero::run;
    AutoControlLast();
}

// ---- hoverboard and tutorial ----------------------------------------------------------------------

void HeroController::UseSkis() {
    if (!Modules.InPlay()) return;
    if (GuideActive()) {
        const bool usable = Profile.wallet.hoverboards > 0 && !Modules.powerUps.On(PowerUp::hoverboard);
        if (Modules.stepGuide == 4 && usable) AdvanceGuide(4);
        // Steps 0 to 3 block the board. At step 4 with a board in stock, AdvanceGuide has just
        // moved on to 5, so the same press also starts the ride. The guide is asked again because
        // that step may have ended it.
        if (GuideActive() && Modules.stepGuide != 5) return;
    }
    RunEvents::Emit("hoverboard lane=%d", numberLaneOld);
    UseSkisItem();
    if (onUseSkis) onUseSkis();
}

void HeroController::AdvanceGuide(int fromStep) {
    // Each action names the step it completes, so one that comes too early or twice changes
    // nothing.
    if (Modules.stepGuide != fromStep) return;
    switch (fromStep) {
    case 0: ShowGuide(1, AllLanguages::playSwipeRight, Guide::Arrow::right); break;
    case 1: ShowGuide(2, AllLanguages::playSwipeUp, Guide::Arrow::up); break;
    case 2: ShowGuide(3, AllLanguages::playSwipeDown, Guide::Arrow::down); break;
    case 3:
        ShowGuide(4, AllLanguages::playUseHoverboard, Guide::Arrow::hidden);
        if (Profile.wallet.hoverboards < 1 || Modules.powerUps.On(PowerUp::hoverboard)) {
            // No hoverboard to call: the step could never be done, so the guide goes past it.
            Modules.stepGuide = 4;
            RunEvents::Emit("guide step=4 skipped=no_hoverboard");
            AdvanceGuide(4);
            // The nested call needs stepGuide to be 4 and leaves it at 5. Falling through to the
            // shared ending would set it back to 4.
            return;
        }
        break;
    case 4:
        // Without a head start to press, the guide is saved as finished at once and its panel goes
        // after a second. With one, the step waits for the press or for the timer.
        if (Profile.wallet.headStarts < 1) {
            ShowGuide(5, AllLanguages::playBeginMove);
            Profile.progress.guide = "NO";
            Profile.progress.Save(Profile.progress.guide);
            Invoke(&HeroController::RemoveGuide, 1.0f);
        } else {
            Modules.SetAllowHoverbike(true);
            ShowGuide(5, AllLanguages::playUseHoverbike, Guide::Arrow::keep, Guide::Icon::shown);
            CancelInvoke(&HeroController::EndGuideHeadStartStep);
            Invoke(&HeroController::EndGuideHeadStartStep, timeGuideHeadStart);
        }
        break;
    default: return;
    }
    Modules.stepGuide = fromStep + 1;
    RunEvents::Emit("guide step=%d", Modules.stepGuide);
}

// Reached by the timer only; the saved progress is written before the delayed removal, so it does
// not depend on that second passing.
void HeroController::EndGuideHeadStartStep() {
    if (!GuideActive() || Modules.stepGuide != 5) return;  // pressed meanwhile
    Modules.stepGuide = 6;
    ShowGuide(6, AllLanguages::playBeginMove, Guide::Arrow::keep, Guide::Icon::hidden);
    Profile.progress.guide = "NO";
    Profile.progress.Save(Profile.progress.guide);
    RunEvents::Emit("guide step=6 timeout=1");
    Invoke(&HeroController::RemoveGuide, 1.0f);
}

void HeroController::RemoveGuide() {
    RunSession::Current().Publish(RunEvent::GuideEnded{});
    if (onGuideRemoved) onGuideRemoved();
}

void HeroController::CheckCeintBlock() {
    if (!Modules.InPlay() || GuideActive() || Modules.useBonus) return;
    auto* physics = world().FindSystem<engine::PhysicsWorld>();
    if (!physics) return;
    // Looks straight up without a length limit. Nothing overhead allows the hoverbike, a hit
    // outside the default layer forbids it, and a hit on the default layer leaves the last answer
    // standing.
    const auto hit = physics->Raycast(RayOrigin(), Vec3(0, 1, 0), engine::PhysicsWorld::infinity, groundMask);
    if (!hit) {
        Modules.SetAllowHoverbike(true);
    } else if (hit->object->layer() != GameLayers::kDefault) {
        Modules.SetAllowHoverbike(false);
    }
}

void HeroController::UpdateFarEnemy() {
    // Counts up one step per call and stops at 2: 0 becomes 1, and 2 stays 2.
    Modules.distanceEnemy = std::min(Modules.distanceEnemy + 1, 2);
    if (onFarEnemy) onFarEnemy();
}

void HeroController::Sound(int which) {
    using RunEvent::Move;
    RunSession::Current().Publish(RunEvent::HeroMoved{which == 0 ? Move::side : which == 1 ? Move::up : Move::down});
}

// ---- run start ------------------------------------------------------------------------------------

void HeroController::ResetStatus() {
    mesStartMove = mesStartJump = mesStartBack = false;
    // Falling, rolling and the queued move are not covered here; ReStart clears those itself.
    doneMoveLeftRight = doneJumpHero = doneBackHero = true;
}

void HeroController::ReStart() {
    if (onlyShowMenu >= 1) return;
    ResetCameraFollow();
    ResetCameraPitch();
    ResetStatus();
    ResetDown(false, false);
    numberLaneOld = numberLaneNew = 0;
    handleJumpSkisWall = 0;
    addMoreMove = 0;
    Vec3 p = object().position();
    p.x = 0.0f;
    p.z = 0.0f;
    if (p.y < -1.0f) {
        // Fallen through the street while the save-me box waited: a continue starts on the
        // road again, not in the void where the out-of-world guard would end it at once.
        p.y = 0.0f;
        // GetGroundNear takes no position, so the hero is lifted to y = 0 first and the ground is
        // then looked up from there.
        object().SetPosition(p);
        p.y = GetGroundNear();
    }
    object().SetPosition(p);
    oldPointBefore = p;
    overBonusRoad = false;
    checkFalling = false;
    balloonLanding = false;
    AddForceHero(7.0f);
    typeAniRun = TypeAniRun::runNormal;
    statusHero = StatusHero::run;
    PlayRunClip(TypeAniRun::runNormal);
    // Drops every pending timer before starting new ones. Otherwise each continue would add
    // another repeating ceiling check.
    CancelInvoke();
    Invoke(&HeroController::UpdateFarEnemy, static_cast<float>(Modules.timeFarEnemy));
    InvokeRepeating(&HeroController::CheckCeintBlock, 0.5f, 0.5f);
}

int HeroController::ClearRestartLane(float distance) {
    auto* physics = world().FindSystem<engine::PhysicsWorld>();
    if (!physics) return 0;
    const Vec3 p = object().position();
    engine::Bounds self{p - Vec3(0.5f, 0.0f, 0.5f), p + Vec3(0.5f, 2.0f, 0.5f)};
    if (engine::SceneObject* c = myCollider.get()) {
        if (const auto* box = c->GetComponent<engine::Collider>()) self = box->bounds();
    }
    // A wagon's roof the hero stands on is his road, not a blocker. Restarted in the air (a crash
    // mid-jump) he comes down on what is under him: a wagon just ahead is in his way then.
    constexpr float kStep = 0.3f;
    // The lower of box and ground: mid-jump with the box at 3 over ground at 0, feet is 0 and a
    // wagon 2.5 high blocks. Standing on that wagon's roof, feet is 2.5 and its top does not
    // exceed 2.8, so it stays.
    const float feet = std::min(self.min.y, GetGroundNear());
    int cleared = 0;
    // The sphere only gathers candidates, including ones behind him and in other lanes; the box
    // tests below decide.
    for (engine::Collider* c : physics->OverlapSphere(p, distance, engine::Layers::Bit(GameLayers::kBarrier))) {
        engine::SceneObject& o = c->object();
        const auto* bar = o.GetComponent<BarrierInformation>();
        // The street's sides are only ever met sideways: never a blocker, and they must stay.
        if (!bar || bar->StreetSide() || !o.activeInHierarchy()) continue;
        const engine::Bounds b = c->bounds();
        // Strict comparisons, so an obstacle that only touches the edge of his box is not in his
        // lane.
        const bool inLane = b.max.x > self.min.x && b.min.x < self.max.x;
        const bool ahead = b.max.z > self.min.z && b.min.z < p.z + distance;
        const bool standing = b.max.y > feet + kStep && b.min.y < self.max.y;
        if (!inLane || !ahead || !standing) continue;
        engine::SceneObject* whole = bar->parentBarrier ? bar->parentBarrier.get() : &o;
        if (auto* controller = whole->GetComponent<BarrierController>()) controller->ResetBarrier();
        // Switching off the whole obstacle also makes its remaining colliders fail the
        // activeInHierarchy test, so an obstacle made of several parts is counted once.
        whole->SetActive(false);
        ++cleared;
    }
    return cleared;
}

void HeroController::SetupShowMenu(int indexValue) {
    // Stored even for 0 or less, which lets Update run; any positive value stops it.
    onlyShowMenu = indexValue;
    if (indexValue <= 0) return;
    // A menu hero loses his body and collision box for good, so he cannot simply be switched back
    // to running. The body helpers above do nothing when there is no body.
    if (engine::RigidBody* b = body()) world().Destroy(b);
    if (engine::SceneObject* c = myCollider.get()) world().Destroy(c);
    if (indexValue > 1) {
        for (ShadowFixed* shadow : object().GetComponents<ShadowFixed>()) {
            // The shadow is taken away while its component still exists, since destroying the
            // component comes next.
            shadow->RemoveShadow();
            world().Destroy(shadow);
        }
    }
}

}  // namespace zelvaro
