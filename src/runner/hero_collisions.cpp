// What the hero's contacts mean (landing, stumbling, crashing), the crash itself and what it hands
// on to the run's end, and the way onto and off the bonus road.
#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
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
#include "runner/hero_controller.h"
#include "runner/hoverboard_helpers.h"
#include "runner/item_information.h"
#include "state/game_layers.h"
#include "state/game_random.h"
#include "state/modules.h"
#include "state/profile.h"
#include "state/run_events.h"

namespace zelvaro {

using engine::Vec3;

namespace {

const char* FallingName(TypeFalling t) {
    switch (t) {
    case TypeFalling::front: return "front";
    case TypeFalling::back: return "back";
    case TypeFalling::backScene: return "backScene";
    case TypeFalling::policeCatch: return "policeCatch";
    }
    return "?";
}

const char* ColliderName(TypeCollider t) {
    switch (t) {
    case TypeCollider::top: return "top";
    case TypeCollider::bottom: return "bottom";
    case TypeCollider::right: return "right";
    case TypeCollider::left: return "left";
    case TypeCollider::front: return "front";
    case TypeCollider::slower: return "slower";
    }
    return "?";
}

// An empty sound slot stays silent. The false keeps the sound out of the rising pitch used for
// coins.
void Play(const SoundRef& s) {
    if (s) Modules.PlayAudioClipFree(s, false);
}

// The backdrop of the bonus-road transitions covers the screen. A backdrop without a state
// machine counts as covering at once, so the hero never waits on an animation that cannot come.
bool BackdropCovers() {
    engine::SceneObject* panel = Modules.panelBGEffectBonus.get();
    if (!panel) return true;
    auto* animator = panel->GetComponent<engine::Animator>();
    if (!animator || !animator->controller()) return true;
    // The state is polled: `BonusApex` asks on each call until the hero is hidden,
    // `CheckEffectBonusDone` every 0.1 seconds.
    return animator->IsInState("BGEffectBonusRoadShow");
}

void BackdropTrigger(const char* trigger) {
    // Does nothing in the same cases in which `BackdropCovers` says yes at once, so a transition
    // still goes through without a backdrop.
    engine::SceneObject* panel = Modules.panelBGEffectBonus.get();
    if (!panel) return;
    if (auto* animator = panel->GetComponent<engine::Animator>(); animator && animator->controller()) animator->SetTrigger(trigger);
}

}  // namespace

// ---- contacts -------------------------------------------------------------------------------------

TypeCollider HeroController::ClassifyContact(const engine::Collision& collision, const BarrierInformation*& bar) const {
    TypeCollider type = TypeCollider::front;
    const engine::Collider* otherCollider = collision.otherCollider;
    bar = nullptr;
    if (otherCollider) bar = otherCollider->object().GetComponent<BarrierInformation>();
    if (!bar && collision.other) bar = collision.other->GetComponent<BarrierInformation>();
    // The obstacle's box in the world: its top, its lane and its place along the track.
    engine::Bounds box;
    if (otherCollider) {
        box = otherCollider->bounds();
    } else if (collision.other) {
        box.min = box.max = collision.other->position();
    }
    const Vec3 centre = box.center();
    const bool fromLane = std::fabs(centre.x - oldPointBefore.x) < 1.5f;

    if (!collision.contacts.empty()) {
        // Where the contact meets the hero's own box: the middle of its points, each taken on
        // his surface. Which point the physics reports last depends on the way the hero moves,
        // and a fast lane change can sink him deep enough into a side that the points on the
        // obstacle's face lie past his middle; neither may change which side was hit.
        Vec3 c(0.0f), normal(0.0f);
        for (const engine::ContactPoint& p : collision.contacts) {
            c += p.point + p.normal * p.separation;
            normal += p.normal;
        }
        c /= static_cast<float>(collision.contacts.size());
        normal /= static_cast<float>(collision.contacts.size());
        const engine::SceneObject* frame = myCollider ? myCollider.get() : &object();
        const Vec3 local = frame->InverseTransformPoint(c);
        const float low = isDown ? -0.1f : -0.4f;
        if (local.y < low) {
            type = TypeCollider::bottom;
            if (bar && bar->typeBarrier != TypeBarrier::neverFall && c.y < box.max.y - 1.5f) type = TypeCollider::front;
        } else if (local.x < -0.05f || local.x > 0.05f) {
            type = local.x < 0.0f ? TypeCollider::left : TypeCollider::right;
            if (fromLane) type = TypeCollider::front;
        } else {
            type = TypeCollider::front;
            if (centre.z < object().position().z) {
                type = TypeCollider::bottom;
            } else if (bar && bar->typeBarrier == TypeBarrier::neverFall && fromLane) {
                type = TypeCollider::bottom;
            }
        }
        // A fast drop sinks into the ground before the step that reports it, so the point can sit
        // above the low band; ground without a record pushing the hero up is still a floor, or
        // the hero would stay falling on it.
        if (!bar && type != TypeCollider::bottom && normal.y > 0.7f) type = TypeCollider::bottom;
    }
    if (bar) {
        auto wallTest = [&] {
            if (bar->isWallLeft) {
                type = TypeCollider::left;
            } else if (bar->isWallRight) {
                type = TypeCollider::right;
            }
        };
        switch (bar->typeBarrier) {
        case TypeBarrier::slowSpeed: type = TypeCollider::slower; break;
        case TypeBarrier::alwaysFall:
            type = TypeCollider::front;
            wallTest();
            break;
        case TypeBarrier::normal:
        case TypeBarrier::neverFall:
            if (type == TypeCollider::front || type == TypeCollider::bottom) wallTest();
            break;
        }
    }
    return type;
}

void HeroController::OnContactBegin(const engine::Collision& collision) {
    if (onlyShowMenu > 0) return;
    if (Modules.statusGame != StatusGame::play && Modules.statusGame != StatusGame::flyScene) {
        checkEnterExitCol = collision.other;
        return;
    }
    doneJumpHero = true;
    if (Modules.statusGame != StatusGame::flyScene && handleJumpSkisWall == 0) mesAniRunNow = TypeAniRun::none;
    const BarrierInformation* bar = nullptr;
    typeCollider = ClassifyContact(collision, bar);
    if (typeCollider == TypeCollider::bottom) checkEnterExitCol = collision.other;
    if (PowerUps::Flying()) return;  // the flying hero ignores what he touches
    if (typeCollider != TypeCollider::bottom)
        RunEvents::Emit("contact kind=%s lane=%d", ColliderName(typeCollider), numberLaneOld);

    switch (typeCollider) {
    case TypeCollider::bottom:
        if (!checkFalling) break;
        if (Modules.statusGame != StatusGame::flyScene) {
            HandleOnTerrain();
            if (!isDown) SetReturnRunBasic(false);
            AutoControlLast();
        } else if (mesAniRunNow == TypeAniRun::balloonDriver || balloonLanding) {
            LandBalloon(collision.other.get());
        }
        break;
    case TypeCollider::left:
    case TypeCollider::right: {
        const bool left = typeCollider == TypeCollider::left;
        // A wall runs on from one piece to the next: while he bounces back from it, the next
        // stretch of the same wall sliding along his side is no new hit.
        const bool leavingWall = bar && (left ? bar->isWallLeft : bar->isWallRight) && (left ? sightCheckBack > 0 : sightCheckBack < 0);
        if (!doneBackHero && leavingWall) break;
        if (!doneBackHero) {
            if (Modules.powerUps.On(PowerUp::hoverboard)) {
                RebornSkis();
            } else {
                ColliderWithBarrier(TypeFalling::backScene);
            }
            break;
        }
        // A wall ride ignores what it rides along, but not the street's side: a swipe across to
        // it during the ride would carry the hero through it.
        if (handleJumpSkisWall != 0 && !(bar && bar->StreetSide())) break;
        if (bar && bar->supportSkis && Modules.powerUps.On(PowerUp::hoverboard)) {
            JumpHero();
            handleJumpSkisWall = left ? 1 : 2;
            const TypeAniRun role = Modules.powerUps.On(PowerUp::magnet) ? (left ? TypeAniRun::wallLeftSkisMagnet : TypeAniRun::wallRightSkisMagnet)
                                                      : (left ? TypeAniRun::wallLeftSkis : TypeAniRun::wallRightSkis);
            CallAniNew(PickClip(role), role, false, 1.0f, 0.0f, -1.0f);
            if (engine::SceneObject* board = skisNow.get()) {
                if (auto* sparks = board->GetComponent<PlaySparksSkis>()) sparks->PlayParticle(left);
            }
            RunEvents::Emit("wall_ride side=%s", left ? "left" : "right");
        } else {
            ColliderObjectSlowSpeed();
            GetCollWhenBack();
            if (doneBackHero) BackHero(1.0f);
        }
        doneMoveLeftRight = true;
        stopMoveLeftRight = true;
        break;
    }
    case TypeCollider::front:
        if (Modules.powerUps.On(PowerUp::hoverboard)) {
            RebornSkis();
        } else if (bar) {
            Play(Modules.audioColliderDie);
            ColliderWithBarrier(bar->typeFalling);
        }
        break;
    case TypeCollider::slower: ColliderObjectSlowSpeed(); break;
    case TypeCollider::top: break;
    }
}

// ---- stumble and bounce-back ----------------------------------------------------------------------

void HeroController::ColliderObjectSlowSpeed() {
    if (Modules.statusGame != StatusGame::play || Profile.progress.guide == "YES") return;
    Modules.distanceEnemy -= 1;
    RunEvents::Emit("stumble chaser=%d", Modules.distanceEnemy);
    if (Modules.distanceEnemy <= 0) {
        if (!Modules.powerUps.On(PowerUp::hoverboard)) {
            ColliderWithBarrier(TypeFalling::policeCatch);
        } else {
            if (onLoseSkis) onLoseSkis();
            Modules.powerUps.Set(PowerUp::hoverboard, false);
            Modules.distanceEnemy = 2;
            statusHero = StatusHero::run;
            RunEvents::Emit("hoverboard_lost");
        }
    } else if (!PowerUps::Flying()) {
        Modules.speedAddMoreUse = Modules.speedSlowCollider;
        CancelInvoke(&HeroController::UpdateFarEnemy);
        Invoke(&HeroController::UpdateFarEnemy, static_cast<float>(Modules.timeFarEnemy));
    }
    Play(Modules.audioCollider);
}

void HeroController::GetCollWhenBack() {
    listCollCheck.clear();
    auto* physics = world().FindSystem<engine::PhysicsWorld>();
    if (!physics) return;
    // A fast lane change can sink the hero into what he hit, so his position may lie inside it:
    // that one he is leaving, not being pushed back into.
    // Nor is the street's side one to be pushed back into: it is what he bounces off, and at a
    // seam the stretch behind the one he hit lies right where he slides.
    const Vec3 p = object().position();
    for (engine::Collider* c : physics->OverlapSphere(p, 15.0f, engine::Layers::Bit(GameLayers::kBarrier))) {
        const auto* bar = c->object().GetComponent<BarrierInformation>();
        if (bar && bar->StreetSide()) continue;
        if (!c->bounds().Contains(p)) listCollCheck.push_back(c->object().handle());
    }
}

bool HeroController::CheckBackIntoBarrier() {
    const Vec3 p = object().position();
    for (const auto& handle : listCollCheck) {
        engine::SceneObject* o = handle.get();
        if (!o || !o->activeInHierarchy()) continue;
        const auto* c = o->GetComponent<engine::Collider>();
        if (!c || !c->enabled() || !c->bounds().Contains(p)) continue;
        listCollCheck.clear();
        if (Modules.powerUps.On(PowerUp::hoverboard)) {
            RebornSkis();
        } else {
            ColliderWithBarrier(TypeFalling::backScene);
            mesStartBack = false;
        }
        return true;
    }
    return false;
}

// ---- crash ----------------------------------------------------------------------------------------

void HeroController::ColliderWithBarrier(TypeFalling typeDie) {
    if (Modules.statusGame == StatusGame::stop) return;
    // On the bonus road a crash does not end the run; it sends the hero back down, with the crash
    // clip (kind 1).
    if (Modules.useBonus) {
        SetDownBonusRoad(1);
        return;
    }
    if (Modules.statusGame == StatusGame::over) return;  // one crash per run
    mesStartJump = false;
    doneJumpHero = true;
    SetBackObjectFollow();
    // Skipped when a bounce-back is already under way, so it is not started twice.
    if (doneBackHero) {
        BackHero(1.0f);
        doneMoveLeftRight = true;
        stopMoveLeftRight = true;
    }
    // Drops all pending calls of this component, among them the timed camera return, which is why
    // that was run directly above. It has to come before the new `Invoke` at the end.
    CancelInvoke();
    TypeAniRun role = TypeAniRun::dieBack;
    // Seconds before the save-me box: 1 after a front or back crash, 2 for `backScene`, 3 for a
    // catch.
    float saveMeAfter = 1.0f;
    // The `statusHero` set here also picks the chaser's end clip in `EnemyController::Update`:
    // `aniAttack` for `fallC`, `aniStan` for `fallA` and `fallB`.
    switch (typeDie) {
    case TypeFalling::front:
        statusHero = StatusHero::fallA;
        role = TypeAniRun::dieFront;
        break;
    case TypeFalling::back:
        statusHero = StatusHero::fallA;
        role = TypeAniRun::dieBack;
        break;
    case TypeFalling::backScene:
        statusHero = StatusHero::fallB;
        role = TypeAniRun::dieBackScene;
        cameraFollowTime = 0.01f;
        saveMeAfter = 2.0f;
        break;
    case TypeFalling::policeCatch:
        statusHero = StatusHero::fallC;
        role = TypeAniRun::dieCatch;
        // The chaser starts no slide at distance 0, so he stays where he caught the hero.
        Modules.distanceEnemy = 0;
        if (onChaserCatch) onChaserCatch();
        saveMeAfter = 3.0f;
        break;
    }
    CallAniNew(PickClip(role), role, false, 1.0f, 0.0f, -1.0f);
    if (Modules.panelChallenge) Modules.panelChallenge->SetActive(false);
    Modules.statusGame = StatusGame::over;
    RunEvents::Emit("crash kind=%s lane=%d", FallingName(typeDie), numberLaneOld);
    Invoke(&HeroController::ShowBoxSaveMe, saveMeAfter);
}

void HeroController::SetBackObjectFollow() {
    // Ends a gate shot and destroys the gate, which `FollowCameraGate` took off its parent. With
    // no gate followed, only the camera is put back, so a crash can call this at any time.
    ResetCameraFollow();
    if (onCameraBack) onCameraBack();
    if (engine::SceneObject* item = itemCamera.get()) world().Destroy(item);
    itemCamera = {};
}

void HeroController::FollowCameraGate(ItemInformation& gate) {
    engine::SceneObject* target = gate.pointFllow.get();
    if (!target) return;
    // A gate already followed goes the way SetBackObjectFollow sends it.
    if (engine::SceneObject* old = itemCamera.get(); old && old != &gate.object()) world().Destroy(old);
    // Off the track: the shot holds still while the street runs on under the hero.
    gate.object().SetParent(nullptr, true);
    // From here on this component is the one that destroys the gate.
    itemCamera = gate.object().handle();
    if (onCameraFollow) onCameraFollow(*target, 0.5f);
    // Without the cancel, the timer of an earlier gate would cut this shot short; each gate gets
    // its full 2 seconds.
    CancelInvoke(&HeroController::SetBackObjectFollow);
    Invoke(&HeroController::SetBackObjectFollow, 2.0f);
    RunEvents::Emit("camera_gate follow=%s", target->name().c_str());
}

void HeroController::PlayMusic(const std::shared_ptr<engine::Sound>& music) {
    // An empty slot leaves the current music playing.
    if (!music) return;
    Modules.PlayAudioClipLoop(music, world().Find("MainCamera"));
    RunEvents::Emit("music clip=%s", music->name.c_str());
}

void HeroController::ClearAround(float radius) {
    auto* physics = world().FindSystem<engine::PhysicsWorld>();
    if (!physics) return;
    // No layer filter here, unlike `GetCollWhenBack`, because items are cleared as well as
    // barriers.
    for (engine::Collider* c : physics->OverlapSphere(object().position(), radius)) {
        engine::SceneObject& o = c->object();
        if (const auto* bar = o.GetComponent<BarrierInformation>()) {
            engine::SceneObject* whole = bar->parentBarrier.get();
            // Barriers marked `neverDestroy`, or with no whole object to switch off, stay in
            // place.
            if (!whole || bar->neverDestroy) continue;
            // Reset and switched off rather than destroyed. A barrier with several colliders may
            // come up more than once, and is then simply reset again.
            if (auto* controller = whole->GetComponent<BarrierController>()) controller->ResetBarrier();
            whole->SetActive(false);
            continue;
        }
        ItemInformation* item = o.GetComponent<ItemInformation>();
        // The record may sit on the collider's parent instead of on its own object.
        if (!item && o.parent()) item = o.parent()->GetComponent<ItemInformation>();
        if (!item) continue;
        const TypeItems t = item->typeItem;
        // These kinds stay however close they are.
        if (t == TypeItems::nextGate || t == TypeItems::startTunner || t == TypeItems::endTunner) continue;
        item->ResetItem();
        item->object().SetActive(false);
    }
}

void HeroController::RebornSkis() {
    if (engine::SceneObject* par = Modules.parSkisCollider.get()) {
        par->SetActive(false);
        par->SetActive(true);
    }
    Play(Modules.audioParColSkis);
    ClearAround(Modules.rangeReborn * Modules.speedGame);
    // The sweep keeps the wagons: the one the board just met head-on would stand in the hero
    // and push him down through the road.
    ClearRestartLane(Modules.rangeReborn * Modules.speedGame);
    if (onLoseSkis) onLoseSkis();
    Modules.powerUps.Set(PowerUp::hoverboard, false);
    Modules.distanceEnemy = 2;
    statusHero = StatusHero::run;
    RunEvents::Emit("hoverboard_crash cleared=%.1f", static_cast<double>(Modules.rangeReborn * Modules.speedGame));
}

void HeroController::ShowBoxSaveMe() {
    // This runs some seconds after the crash, so the status is looked at again: a run stopped or
    // revived in the meantime shows no box.
    if (Modules.statusGame == StatusGame::stop) return;
    // An online race offers no second chance; the room is cancelled instead.
    if (Modules.startViewOnline) {
        if (onCancelRoom) onCancelRoom();
        RunEvents::Emit("race_cancelled");
        return;
    }
    if (Modules.statusGame != StatusGame::over) return;
    if (engine::SceneObject* box = Modules.mesSaveMeBox.get()) {
        box->SetActive(true);
        if (auto* animator = box->GetComponent<engine::Animator>(); animator && animator->controller())
            animator->SetTrigger("TriOpen");
    }
    if (onShowSaveMe) onShowSaveMe();
    RunEvents::Emit("save_me");
}

void HeroController::ShowPanelCrack() {
    engine::SceneObject* panel = Modules.panelCrackGlass.get();
    // A panel already showing returns early, so the glass breaks and sounds once.
    if (!panel || panel->activeSelf()) return;
    panel->SetActive(true);
    Play(Modules.audioBrokenGlass);
    ResetCameraFollow();
}

void HeroController::SetStopGame() {
    SetRigibodyNormal();
    CallAniNew(PickClip(TypeAniRun::idleMenu), TypeAniRun::idleMenu, true, 1.0f, 0.0f, 1.0f);
    // With the status at stop, `fallB` makes the chaser play `aniStan` if he has not yet played an
    // end clip.
    statusHero = StatusHero::fallB;
    Modules.statusGame = StatusGame::stop;
    // Also drops a save-me box that is still pending.
    CancelInvoke();
}

// ---- bonus road -----------------------------------------------------------------------------------

void HeroController::EnterBonusRoad() {
    Modules.distanceEnemy = 2;
    // While this is set, the chaser's `ShowMesh` leaves his model off.
    Modules.useBonus = true;
    Modules.SetAllowHoverbike(false);
    // In this status `OnContactBegin` only remembers what is touched, so nothing can trip the hero
    // on the way up.
    Modules.statusGame = StatusGame::bonusEffect;
    Modules.runAffterDownBonus = false;
    SetAniAddBonus();
    JumpHero();
    BackdropTrigger("TriOpen");
    RunEvents::Emit("bonus_road enter");
}

void HeroController::SetAniAddBonus() {
    // Nothing carries onto the sky road: the panels close and each power-up is taken off with
    // its model (a magnet left on would go on pulling) and its share of the multiplier.
    for (const PowerUpInfo& info : PowerUps::Catalog().entries()) {
        if (info.timed()) RemoveProgress(info.kind);
    }
    for (PowerUp kind : {PowerUp::hoverboard, PowerUp::sneakers, PowerUp::magnet, PowerUp::scoreMultiplier, PowerUp::hoverbike, PowerUp::jetpack}) {
        if (PowerUps::On(kind)) powerUps.End(*this, kind, false);
    }
    typeAniRun = TypeAniRun::runNormal;
    CallAniNew(PickClip(TypeAniRun::runBonus), TypeAniRun::runBonus, false, 1.0f, 0.0f, -1.0f);
}

bool HeroController::BonusApex() {
    const Vec3 p = object().position();
    // Works in stages over repeated calls: once the backdrop covers, the hero is hidden and moved;
    // he is then held at `jumpBonusHeight` until `startBonusRoad` is set, and this branch releases
    // him. False means keep waiting.
    if (Modules.startBonusRoad) {
        Modules.statusGame = StatusGame::play;
        Modules.startBonusRoad = false;
        hideMeshBonus = false;
        // Ends any lane change or bounce-back left from the street, so no old sideways move
        // carries on above the sky road.
        mesStartMove = mesStartBack = false;
        doneMoveLeftRight = doneBackHero = true;
        for (std::size_t i = 0; i < object().childCount(); ++i) object().child(i)->SetActive(true);
        SetAniFalling();
        ResetCameraFollow();
        object().SetPosition(Vec3(p.x, jumpBonusHeight, 0.0f));
        BackdropTrigger("TriClose");
        RunEvents::Emit("bonus_road ready");
        return true;  // the apex delay and the fall onto the sky road
    }
    // `hideMeshBonus` makes this happen once per entry, and the release above clears it for the
    // next one.
    if (!hideMeshBonus && BackdropCovers()) {
        hideMeshBonus = true;
        for (std::size_t i = 0; i < object().childCount(); ++i) {
            engine::SceneObject* c = object().child(i);
            // The collider's object stays active while the other children are hidden.
            if (c != myCollider.get()) c->SetActive(false);
        }
        numberLaneOld = numberLaneNew = 0;
        object().SetPosition(Vec3(0.0f, jumpBonusHeight, 0.0f));
        // Has to follow the move to the middle lane, because `ClassifyContact` measures an
        // obstacle's lane from it.
        oldPointBefore = object().position();
        if (onBonusScene) onBonusScene();
        PlayMusic(Modules.audioRoadBonus);
        BackdropTrigger("TriClose");
    }
    object().SetPosition(Vec3(object().position().x, jumpBonusHeight, 0.0f));
    return false;
}

void HeroController::SetDownBonusRoad(int typeAni) {
    // A transition is already running, so a second crash or fall cannot start another.
    if (Modules.statusGame == StatusGame::bonusEffect) return;
    overBonusRoad = true;
    Modules.statusGame = StatusGame::bonusEffect;
    // 1 is a crash, 0 a fall, and anything else stands idle, as after the prize box, which passes
    // 2.
    if (typeAni == 1) {
        CallAniNew(PickClip(TypeAniRun::dieBack), TypeAniRun::dieBack, false, 1.0f, 0.0f, -1.0f);
    } else if (typeAni == 0) {
        SetAniFalling();
    } else {
        CallAniNew(PickClip(TypeAniRun::idleMenu), TypeAniRun::idleMenu, true, 1.0f, 0.0f, 1.0f);
    }
    if (Modules.panelBGEffectBonus) Modules.panelBGEffectBonus->SetActive(true);
    BackdropTrigger("TriOpen");
    RunEvents::Emit("bonus_road leave kind=%d", typeAni);
    Invoke(&HeroController::CheckEffectBonusDone, 0.1f);
}

void HeroController::CheckEffectBonusDone() {
    // Asks again every 0.1 seconds until the backdrop covers, so the jump back to the street
    // happens out of sight.
    if (!BackdropCovers()) {
        Invoke(&HeroController::CheckEffectBonusDone, 0.1f);
        return;
    }
    RemoveSpeedSlow();
    // Cleared before the chaser is shown below, since his `ShowMesh` refuses while it is set.
    Modules.useBonus = false;
    Modules.SetAllowHoverbike(true);
    numberLaneOld = numberLaneNew = 0;
    object().SetPosition(Vec3(0.0f, jumpCableHeight, 0.0f));
    oldPointBefore = object().position();
    ResetStatus();
    // These flags put the hero in a fall. With `checkFalling` true, the next floor contact runs
    // the landing in `OnContactBegin` instead of being passed over.
    doneJumpHero = false;
    handleJumpSkisWall = 0;
    checkFalling = true;
    SetAniFalling();
    SetRigibodyNormal();
    AddForceHero(7.0f);
    // The chaser may still be near from a stumble, so he is shown and gets a fresh timer to fall
    // back.
    if (Modules.distanceEnemy < 2) {
        if (onShowChaser) onShowChaser();
        CancelInvoke(&HeroController::UpdateFarEnemy);
        Invoke(&HeroController::UpdateFarEnemy, static_cast<float>(Modules.timeFarEnemy));
    }
    ResetCameraFollow();
    // The street again: without it the sky road's pieces would come round for ever.
    if (onNormalScene) onNormalScene();
    Modules.runAffterDownBonus = true;
    PlayMusic(Modules.audioBackgrond);
    BackdropTrigger("TriClose");
    // Until this line the status is still `bonusEffect`, which keeps `SetDownBonusRoad` from
    // starting again.
    Modules.statusGame = StatusGame::play;
    overBonusRoad = false;
    RunEvents::Emit("bonus_road back");
}

void HeroController::EatBonusBox() {
    if (!Modules.useBonus) return;
    Play(Modules.audioEatBonusBox);
    const int r = GameRandom::Range(1, 5);
    switch (r) {
    case 1:
        Profile.wallet.keys += 15;
        Profile.wallet.Save(Profile.wallet.keys);
        break;
    case 2:
        Profile.wallet.hoverboards += 15;
        Profile.wallet.Save(Profile.wallet.hoverboards);
        break;
    case 3:
        Profile.wallet.headStarts += 10;
        Profile.wallet.Save(Profile.wallet.headStarts);
        break;
    default:
        Profile.wallet.scoreBoosters += 7;
        Profile.wallet.Save(Profile.wallet.scoreBoosters);
        break;
    }
    RunEvents::Emit("bonus_box prize=%d", r);
    SetDownBonusRoad(2);
}

}  // namespace zelvaro
