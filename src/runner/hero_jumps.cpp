// The hero's vertical moves: jump, roll, fall and land on the ground below.
#include <algorithm>

#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "runner/barrier_information.h"
#include "runner/bonus_road_down.h"
#include "runner/hero_controller.h"
#include "runner/hero_shared.h"
#include "state/game_layers.h"
#include "state/modules.h"
#include "state/run_events.h"
#include "state/run_session.h"

namespace zelvaro {

using engine::Vec3;

namespace {

using namespace hero_shared;

}  // namespace

// ---- jump -----------------------------------------------------------------------------------------

bool HeroController::CheckAniAllowJump() const {
    // A flight refuses the jump, and so does a current clip that counts as a jump clip, so a jump
    // can't restart itself while its own clip is on.
    if (PowerUps::Flying()) return false;
    return !IsJumpClip(mesAniRunNow);
}

// Unlike a jump, a roll may cut into a running jump clip; a flight alone refuses it here.
bool HeroController::CheckAniAllowDown() const { return !PowerUps::Flying(); }

// A jump that can't start now isn't lost when checkMoreMove is set: addMoreMove keeps 3 for a
// refused jump, as MoveDown keeps 4 for a refused roll. JumpHero and MoveDown set it back to 0
// once a move really starts.
void HeroController::MoveUp(bool checkMoreMove) {
    if (!Modules.InPlay()) return;
    if (!doneBackHero || !doneJumpHero || !CheckAniAllowJump()) {
        if (checkMoreMove) addMoreMove = 3;
        return;
    }
    if (GuideActive() && Modules.stepGuide == 2) AdvanceGuide(2);
    Sound(1);
    JumpHero();
    PlayJumpClip();
    statusHero = StatusHero::jump;
}

// The run style picks the row, the sneakers pick the column. For example runSkis with sneakers
// gives jumpSkisPower at speed 1.75 without looping, while runNormal with sneakers gives jumpPower
// at 2.0, looped. Without sneakers the speed is 1.75 and nothing loops.
void HeroController::PlayJumpClip() {
    using T = TypeAniRun;
    struct Row {
        T plain, power;
        float powerSpeed;
        bool powerLoop;
    };
    const bool power = Modules.powerUps.On(PowerUp::sneakers);
    Row row;
    switch (typeAniRun) {
    case T::runNormal: row = {T::jumpNormal, T::jumpPower, 2.0f, true}; break;
    case T::runMagnet: row = {T::jumpMagnet, T::jumpMagnetPower, 2.0f, true}; break;
    case T::runSkis: row = {T::jumpSkis, T::jumpSkisPower, 1.75f, false}; break;
    case T::runSkisMagnet: row = {T::jumpSkisMagnet, T::jumpSkisMagnetPower, 1.75f, false}; break;
    // Styles outside these four, such as runRocket, keep the clip they already have.
    default: return;
    }
    const T role = power ? row.power : row.plain;
    CallAniNew(PickClip(role), role, power && row.powerLoop, power ? row.powerSpeed : 1.75f, 0.0f, -1.0f);
}

// Prepares a climb but doesn't move the hero: it picks speed, apex and camera follow, then raises
// mesStartJump so that RunJumpHero does the moving. Normal values are set first, and the first
// matching branch below replaces them.
void HeroController::JumpHero() {
    RemoveForceHero(true);
    // Has to come before doneJumpHero goes false further down: with a jump open,
    // SetFallingAfterAction returns early and the body wouldn't be set back to normal after a
    // roll.
    ResetDown(false, false);
    checkFalling = false;
    const Vec3 p = object().position();
    // With a side move, jump or bounce still open the hero may be between lanes, so the earlier
    // return point is kept. Otherwise x comes from the lane number, e.g. lane -1 gives
    // -moveLeftRight, not from where he happens to stand.
    if (doneMoveLeftRight && doneJumpHero && doneBackHero)
        oldPointBefore = Vec3(static_cast<float>(numberLaneOld) * moveLeftRight, p.y, p.z);
    engine::RigidBody* b = body();
    if (b) b->SetKinematic(false);
    countTimeFallNormal = 0.0f;
    speedJump = numSpeedAct * speedJumpNormal;
    timeLerpJump = 1.0f;
    // Normal and sneaker apexes are measured from the hero's present height; the bonus and flight
    // apexes below are fixed world heights, the same from a roof as from the street.
    maxHeightJump = p.y + jumpNormalHeight;
    const char* kind = "normal";
    auto kinematic = [&] {
        if (b) b->SetKinematic(true);
    };
    // The order of these branches is a priority: the bonus road wins over a running power-up, and
    // a flight wins over sneakers.
    if (Modules.statusGame == StatusGame::bonusEffect && !overBonusRoad) {
        speedJump = numSpeedAct * speedJumpBonus;
        maxHeightJump = jumpBonusHeight;
        timeLerpJump = 0.02f;
        kinematic();
        Modules.startBonusRoad = false;
        RunSession::Current().Publish(RunEvent::BackdropShown{});
        kind = "bonus";
    } else if (Modules.powerUps.On(PowerUp::trampoline)) {
        speedJump = numSpeedAct * speedJumpJumper;
        maxHeightJump = jumpJumperHeight;
        timeLerpJump = 0.03f;
        kinematic();
        countTimeFallJumper = 0.0f;
        RunSession::Current().Publish(RunEvent::FlightStarted{RunEvent::FlightStarted::Kind::trampoline});
        kind = "jumper";
    } else if (Modules.powerUps.On(PowerUp::jetpack)) {
        speedJump = numSpeedAct * speedJumpRocket;
        maxHeightJump = jumpRocketHeight;
        timeLerpJump = 0.02f;
        kinematic();
        RunSession::Current().Publish(RunEvent::FlightStarted{RunEvent::FlightStarted::Kind::jetpack});
        kind = "rocket";
    } else if (Modules.powerUps.On(PowerUp::hoverbike)) {
        speedJump = numSpeedAct * speedJumpCable;
        maxHeightJump = jumpCableHeight;
        timeLerpJump = 0.02f;
        kinematic();
        RunSession::Current().Publish(RunEvent::FlightStarted{RunEvent::FlightStarted::Kind::hoverbike});
        kind = "cable";
    } else if (Modules.powerUps.On(PowerUp::sneakers)) {
        bool roomAbove = true;
        if (auto* physics = world().FindSystem<engine::PhysicsWorld>()) {
            // The ray starts at RayOrigin, but the limit counts from the hero's position. If
            // jumpPowerHeight were 10 and he stood at 0, a ceiling at 13 would be too low and one
            // at 14 high enough. No hit, or no physics world, counts as room. Without room the
            // normal values from above stay in force.
            const auto hit = physics->Raycast(RayOrigin(), Vec3(0, 1, 0), engine::PhysicsWorld::infinity, groundMask);
            roomAbove = !hit || hit->point.y > p.y + jumpPowerHeight + 3.6f;
        }
        if (roomAbove) {
            speedJump = numSpeedAct * speedJumpPower;
            maxHeightJump = p.y + jumpPowerHeight;
            timeLerpJump = 1.0f;
            kind = "power";
        }
        // Reset even when there was no room, because SetFallJumpHero looks at the sneakers flag
        // and not at the kind of jump taken.
        countTimeFallPower = 0.0f;
    }
    // Stays false until HandleOnTerrain lands the hero or MoveDown cuts the jump short.
    doneJumpHero = false;
    if (b) {
        // RunJumpHero writes the position itself; gravity would pull against the climb.
        b->SetUseGravity(false);
        b->SetInterpolation(false);
    }
    timeBeginJump = 1.0f;
    addMoreMove = 0;
    mesStartJump = true;
    // In flight the camera value grows with height, e.g. 0.03 at height 10 gives 0.3, and
    // RunJumpHero keeps it up to date. Other jumps use timeLerpJump as it is.
    cameraFollowTime = PowerUps::Flying() ? timeLerpJump * p.y : timeLerpJump;
    RunEvents::Emit("jump kind=%s lane=%d apex=%.3f", kind, numberLaneOld, static_cast<double>(maxHeightJump));
}

void HeroController::RunJumpHero() {
    // The balloon moves the hero in flyScene, so a climb left over from before is dropped.
    if (Modules.statusGame == StatusGame::flyScene) {
        mesStartJump = false;
        return;
    }
    if (!mesStartJump) return;
    // The divisor grows per call, not per second: from 1.0 it reaches its cap of 1.5 after about
    // 50 calls, by when the climb runs at two thirds of speedJump.
    timeBeginJump = std::min(timeBeginJump + 0.01f, 1.5f);
    const Vec3 p = object().position();
    // x stays his own so a side move can go on during the climb, while z is drawn back to 0.
    const Vec3 target(p.x, maxHeightJump, 0.0f);
    const Vec3 next = MoveTowards(p, target, speedJump / timeBeginJump * DeltaTime());
    object().SetPosition(next);
    // mesStartJump stays on here, so SetFallJumpHero is called again on later steps. That is how
    // its hover timers run and how a flight is held at its apex.
    if (next.y >= maxHeightJump) {
        SetFallJumpHero();
        return;
    }
    const bool climbing = (Modules.powerUps.On(PowerUp::trampoline) && next.y < jumpJumperHeight) || (Modules.powerUps.On(PowerUp::jetpack) && next.y < jumpRocketHeight) ||
                          (Modules.powerUps.On(PowerUp::hoverbike) && next.y < jumpCableHeight);
    if (climbing) {
        cameraFollowTime = timeLerpJump * next.y;
        cameraPitch = std::max(0.0f, cameraPitch - 70.0f * DeltaTime());
    }
}

void HeroController::SetFallJumpHero() {
    // A non-zero mark turns the apex into a bounce back instead of a fall. It is cleared first, so
    // the next call takes the ordinary path.
    if (handleJumpSkisWall != 0) {
        handleJumpSkisWall = 0;
        // What stands round him now is what the way back must not push him into.
        GetCollWhenBack();
        if (doneBackHero) {
            BackHero(0.5f);
            doneMoveLeftRight = true;
            stopMoveLeftRight = true;
        }
        return;
    }
    RemoveSpeedSlow();
    // Leaving without touching mesStartJump keeps the hero at the apex; the question is asked
    // again on the next step.
    if (powerUps.HoldsFlight()) return;
    if (Modules.statusGame == StatusGame::bonusEffect && !overBonusRoad && !BonusApex()) return;  // the bonus road takes over
    const float dt = DeltaTime();
    // These waits come on top of timeFallNormal, not in its place: with 1.0 s here and 0.2 s
    // there, the fall begins after about 1.2 s.
    if (Modules.powerUps.On(PowerUp::trampoline)) {
        if (countTimeFallJumper < timeFallJumper) {
            countTimeFallJumper += dt;
            return;
        }
    } else if (Modules.powerUps.On(PowerUp::sneakers)) {
        if (countTimeFallPower < timeFallPower) {
            countTimeFallPower += dt;
            return;
        }
    }
    if (countTimeFallNormal >= timeFallNormal) {
        mesStartJump = false;
        checkFalling = true;
        // Comes before the push, since a flight has left the body kinematic and forces don't move
        // a kinematic body.
        SetRigibodyNormal();
        const Vec3 p = object().position();
        oldPointBefore = Vec3(static_cast<float>(numberLaneOld) * moveLeftRight, p.y, p.z);
        AddForceHero(7.0f);
        // A flight ends with its fall clip; the power-up takes its item away (onFlightOver).
        for (const PowerUpInfo& info : PowerUps::Catalog().entries()) {
            // The loop ends at the first flight found on. The clip name is built from the catalog,
            // so a clip entry "Rocket" leads to fallRocket.
            if (!info.flies || !PowerUps::On(info.kind)) continue;
            Modules.powerUps.Set(info.kind, false);
            const TypeAniRun fall = TypeAniRunNamed("fall" + info.clip);
            CallAniNew(PickClip(fall), fall, false, 1.0f, 0.0f, -1.0f);
            EndFlightItems();
            if (onFlightOver) onFlightOver();
            ResetCameraFollow();
            ResetCameraPitch();
            break;
        }
    } else {
        countTimeFallNormal += dt;
    }
}

// ---- roll -----------------------------------------------------------------------------------------

void HeroController::MoveDown(bool checkMoreMove) {
    if (!Modules.InPlay()) return;
    // doneJumpHero isn't asked for, so a roll is allowed in mid-air and ends the jump.
    if (!doneBackHero || isDown || !CheckAniAllowDown()) {
        if (checkMoreMove) addMoreMove = 4;
        return;
    }
    if (GuideActive() && Modules.stepGuide == 3) AdvanceGuide(3);
    Sound(2);
    SetRigibodyNormal();
    // Read now because doneJumpHero is overwritten below, before the log line needs the answer.
    const bool inAir = !doneJumpHero || checkFalling;
    // Almost three times the push of 7 used for an ordinary fall, so a roll in the air brings the
    // hero down fast.
    AddForceHero(20.0f);
    TypeAniRun role = TypeAniRun::none;
    switch (typeAniRun) {
    case TypeAniRun::runNormal: role = TypeAniRun::downNormal; break;
    case TypeAniRun::runMagnet: role = TypeAniRun::downMagnet; break;
    case TypeAniRun::runSkis: role = TypeAniRun::downSkis; break;
    case TypeAniRun::runSkisMagnet: role = TypeAniRun::downSkisMagnet; break;
    default: break;
    }
    if (role != TypeAniRun::none) CallAniNew(PickClip(role), role, false, 1.0f, 0.0f, -1.0f);
    // Scale and centre are halved together so the bottom stays put: a collider 2 high centred at 1
    // spans 0 to 2, and then 1 high centred at 0.5 spans 0 to 1. Working from the stored originals
    // keeps the shrink from adding up.
    if (engine::SceneObject* c = myCollider.get()) {
        Vec3 s = c->localScale();
        s.y = originScaleY * 0.5f;
        c->SetLocalScale(s);
        Vec3 lp = c->localPosition();
        lp.y = originPointY * 0.5f;
        c->SetLocalPosition(lp);
    }
    isDown = true;
    mesStartJump = false;
    doneJumpHero = true;
    addMoreMove = 0;
    RunEvents::Emit("roll lane=%d air=%d", numberLaneOld, inAir ? 1 : 0);
    if (handleJumpSkisWall != 0) GetCollWhenBack();
    if (handleJumpSkisWall != 0 && doneBackHero) {
        BackHero(1.0f);
        doneMoveLeftRight = true;
        stopMoveLeftRight = true;
    }
}

// Ends a roll and gives the collider its full height back. The result is true if that started a
// fall, and false if he wasn't rolling or is near enough to the ground.
bool HeroController::ResetDown(bool addFore, bool checkDown) {
    if (!isDown) return false;
    handleJumpSkisWall = 0;
    RemoveSpeedSlow();
    // Must be cleared before SetFallingAfterAction, which starts no fall while isDown is set.
    isDown = false;
    if (engine::SceneObject* c = myCollider.get()) {
        Vec3 s = c->localScale();
        s.y = originScaleY;
        c->SetLocalScale(s);
        Vec3 lp = c->localPosition();
        lp.y = originPointY;
        c->SetLocalPosition(lp);
    }
    return SetFallingAfterAction(addFore, checkDown);
}

// ---- falling and landing --------------------------------------------------------------------------

bool HeroController::SetFallingAfterAction(bool addFore, bool checkDown) {
    // A flight, the bonus effect or an open jump controls the body itself, so nothing is changed
    // here.
    if (FlyOrBonusEffect() || PowerUps::Flying() || !doneJumpHero) return false;
    SetRigibodyNormal();
    if (addFore) AddForceHero(7.0f);
    if (checkDown && !CheckNearGround(5.5f) && !isDown) {
        checkFalling = true;
        SetAniFalling();
        return true;
    }
    return false;
}

// No physics world or no hit answers true, so a missing answer never starts a fall clip.
bool HeroController::CheckNearGround(float heightCheck) {
    auto* physics = world().FindSystem<engine::PhysicsWorld>();
    if (!physics) return true;
    const Vec3 origin = RayOrigin();
    const auto hit = physics->Raycast(origin, Vec3(0, -1, 0), engine::PhysicsWorld::infinity, groundMask,
                                      engine::QueryTriggers::ignore);
    if (!hit) return true;
    // A bonus-road tile falling away is no ground.
    if (const auto* tile = hit->object->GetComponentInParent<BonusRoadDown>(); tile && tile->GetStatusTrap()) return false;
    // Measured from RayOrigin, not from the feet: with a limit of 5.5, an origin 5 above the hit
    // is near and one 6 above it is not.
    return origin.y - hit->point.y <= heightCheck;
}

void HeroController::SetAniFalling() {
    TypeAniRun role = TypeAniRun::none;
    switch (typeAniRun) {
    case TypeAniRun::runNormal: role = TypeAniRun::fallNormal; break;
    case TypeAniRun::runMagnet: role = TypeAniRun::fallMagnet; break;
    case TypeAniRun::runSkis: role = TypeAniRun::fallSkis; break;
    case TypeAniRun::runSkisMagnet: role = TypeAniRun::fallSkisMagnet; break;
    default: break;
    }
    if (role != TypeAniRun::none) CallAniNew(PickClip(role), role, false, 1.0f, 0.0f, -1.0f);
    // Set even for styles without a fall clip here.
    statusHero = StatusHero::fall;
}

// Closes both the climb and the fall, which lets MoveUp accept a jump again. LandBalloon uses it
// too.
void HeroController::HandleOnTerrain() {
    mesStartJump = false;
    doneJumpHero = true;
    const Vec3 p = object().position();
    oldPointBefore = Vec3(static_cast<float>(numberLaneOld) * moveLeftRight, p.y, p.z);
    checkFalling = false;
    ResetCameraFollow();
    ResetCameraPitch();
    statusHero = StatusHero::run;
    RunEvents::Emit("land lane=%d", numberLaneOld);
}

// Looks for lasting ground below the middle of the road (x and z 0), whatever lane the hero is in,
// and gives its height, or 0 if none is found.
float HeroController::GetGroundNear() {
    auto* physics = world().FindSystem<engine::PhysicsWorld>();
    if (!physics) return 0.0f;
    Vec3 origin(0.0f, RayOrigin().y, 0.0f);
    for (int attempt = 0; attempt < 6; ++attempt) {
        const auto hit = physics->Raycast(origin, Vec3(0, -1, 0), engine::PhysicsWorld::infinity, groundMask,
                                          engine::QueryTriggers::ignore);
        if (!hit) return 0.0f;
        const auto* record = hit->object->GetComponent<BarrierInformation>();
        // Plain terrain without a record counts, and so does anything whose record says
        // neverDestroy; other hits are passed through.
        if ((hit->object->layer() == GameLayers::kTerrain && !record) || (record && record->neverDestroy)) return hit->point.y;
        // The next ray starts just under the surface hit, e.g. at 2.9 after a hit at 3. Six tries
        // bound the search when things are stacked.
        origin = hit->point - Vec3(0.0f, 0.1f, 0.0f);
    }
    return 0.0f;
}

void HeroController::OnContactEnd(const engine::Collision& collision) {
    if (onlyShowMenu > 0 || !Modules.InPlay()) return;
    // Leaving any object other than the remembered one means nothing; the first test keeps an
    // empty handle from matching.
    if (!checkEnterExitCol || collision.other.get() != checkEnterExitCol.get()) return;
    // During a side move, jump or bounce, losing contact is expected and must not start a fall.
    if (!doneMoveLeftRight || !doneJumpHero || !doneBackHero) return;
    SetRigibodyNormal();
    AddForceHero(7.0f);
    // A rolling hero is still pushed down but keeps his roll clip.
    if (!isDown && !CheckNearGround(5.5f)) {
        checkFalling = true;
        SetAniFalling();
        ResetCameraFollow();
    }
}

}  // namespace zelvaro
