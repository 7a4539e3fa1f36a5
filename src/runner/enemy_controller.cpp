/*
 * Trails the hero by queuing his position and status on physics steps and steering from the oldest
 * entry once the queue is long enough. FixedUpdate only sets the goal and the wanted status;
 * Update eases x and y towards that goal and switches clips. Depth is separate: Update watches
 * `Modules.distanceEnemy` and runs a slide that alone moves z during the run. ReStart has to come
 * first, since it finds the hero, empties the queues and measures the offset the steering
 * subtracts.
 */
#include "runner/enemy_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/clip_player.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "runner/hero_controller.h"
#include "state/modules.h"
#include "state/run_events.h"
#include "state/run_session.h"

namespace zelvaro {

using engine::Vec3;

namespace {

// `over` and `stop` still count, so the chaser can close in and play his end clip after the crash.
bool Replays() {
    const StatusGame s = Modules.statusGame;
    return s != StatusGame::menu && s != StatusGame::start && s != StatusGame::pause;
}

}  // namespace

void EnemyController::OnCopied(const engine::CopyMap& map) {
    aniEnemy = map.Remap(aniEnemy);
    myHero = map.Remap(myHero);
}

// Falls back to a player on this object when the handle is empty; the result may still be null, so
// callers check it.
engine::ClipPlayer* EnemyController::player() const {
    if (engine::ClipPlayer* p = aniEnemy.get()) return p;
    return GetComponent<engine::ClipPlayer>();
}

bool EnemyController::Runs() const { return world().time().timeScale != 0.0f && Replays(); }

void EnemyController::Start() {
    if (engine::ClipPlayer* p = player(); p && aniIdleStart) p->Play(aniIdleStart, 1.0f, true);
}

// ---- run start and placing ------------------------------------------------------------------------

void EnemyController::ReStart(bool firstStart) {
    overGame = false;
    // Stale steps would drag him along the path from before the revive. Until the queue refills,
    // he holds the point set by SetNearFarPoint.
    stepHero.clear();
    aniHero.clear();
    if (engine::SceneObject* hero = Modules.mainCharacter.get()) {
        if (auto* controller = hero->GetComponent<HeroController>()) myHero = controller->HandleAs<HeroController>();
    }
    // Placing comes before measuring: it puts him level with the hero, so the y offset below comes
    // out as 0.
    SetNearFarPoint(true);
    if (const HeroController* hero = myHero.get()) detalPoint = hero->object().position() - object().position();
    if (!firstStart) CallAniNew(aniRun, StatusHero::run, true, 1.0f, Modules.moreSpeedAni, Modules.maxSpeedAni);
}

void EnemyController::SetNearFarPoint(bool newPointX) {
    const Vec3 here = object().position();
    const HeroController* hero = myHero.get();
    const float y = hero ? hero->object().position().y : here.y;
    const bool near = Modules.distanceEnemy < 2;
    const Vec3 p(newPointX ? pointX : here.x, y, near ? pointZNear : pointZFar);
    object().SetPosition(p);
    pointNewEnemy = p;
    if (near) {
        ShowMesh();
    } else {
        HideMesh();
    }
}

// Switches the direct children only; this object's own flag is untouched, so hiding the model does
// not switch off the chaser itself.
void EnemyController::SetMeshActive(bool active) {
    engine::SceneObject& self = object();
    for (std::size_t i = 0; i < self.childCount(); ++i) self.child(i)->SetActive(active);
}

void EnemyController::ShowMesh() {
    if (!Modules.useBonus) SetMeshActive(true);
}

void EnemyController::HideMesh() { SetMeshActive(false); }

bool EnemyController::meshShown() const {
    const engine::SceneObject& self = object();
    for (std::size_t i = 0; i < self.childCount(); ++i) {
        if (self.child(i)->activeSelf()) return true;
    }
    return false;
}

// ---- clips ----------------------------------------------------------------------------------------

void EnemyController::CallAniNew(const engine::ClipRef& aniClip, StatusHero statusAni, bool loopAni, float speedMore,
                                 float speedAdd, float maxSpeed) {
    engine::ClipPlayer* p = player();
    if (!p || !aniClip) return;
    mesRunAniOld = statusAni;
    float speed = numEditSpeed * speedMore + speedAdd;
    // A `maxSpeed` of exactly -1 means no cap. With 0.75 * 1 + 0.5 = 1.25 and a cap of 1, the clip
    // plays at 1.
    if (maxSpeed != -1.0f) speed = std::min(speed, maxSpeed);
    p->Play(aniClip, speed, loopAni);
}

float EnemyController::CallAniMenu(const engine::ClipRef& aniClip, float speedAni) {
    engine::ClipPlayer* p = player();
    // Refusing zero speed also guards the division below; a 2-second clip at speed 0.5 reports 4
    // seconds.
    if (!p || !aniClip || speedAni <= 0.0f) return 0.0f;
    p->Play(aniClip, speedAni);  // the clip's own wrap: a run loops, a wave plays once
    return aniClip->length() / speedAni;
}

void EnemyController::PlayReplayedClip() {
    switch (mesRunAniNow) {
    case StatusHero::run: CallAniNew(aniRun, StatusHero::run, true, 1.0f, Modules.moreSpeedAni, Modules.maxSpeedAni); break;
    case StatusHero::jump: CallAniNew(aniJump, StatusHero::jump, false, 1.0f, 0.0f, -1.0f); break;
    case StatusHero::fall: CallAniNew(aniFall, StatusHero::fall, false, 1.0f, 0.0f, -1.0f); break;
    default: break;
    }
}

// ---- the delayed replay ---------------------------------------------------------------------------

void EnemyController::FixedUpdate() {
    if (!Runs()) return;
    const HeroController* hero = myHero.get();
    if (!hero) return;
    stepHero.push_back(hero->object().position());
    aniHero.push_back(hero->statusHero);
    // The new entry is counted, so with a delay of 10 the one used was recorded nine steps
    // earlier. Both queues grow and shrink together, which keeps position and status paired.
    if (static_cast<int>(stepHero.size()) < timeDelayFollow) return;
    Vec3 target = stepHero.front() - detalPoint;
    // Once the run is over the chaser closes in on the lane the hero was in, not where it flew.
    if (Modules.statusGame == StatusGame::over) target.x = hero->oldPointBefore.x;
    pointNewEnemy = Vec3(target.x, target.y, object().position().z);
    mesRunAniNow = aniHero.front();
    // Ten entries at most: erasing the front moves a few bytes and never allocates.
    stepHero.erase(stepHero.begin());
    aniHero.erase(aniHero.begin());
}

// ---- per frame ------------------------------------------------------------------------------------

void EnemyController::Update() {
    if (!Runs()) return;
    const float dt = world().time().deltaTime;
    const StatusGame status = Modules.statusGame;
    if ((status == StatusGame::over || status == StatusGame::stop) && !overGame) {
        // The end clip waits for the crash to say how the hero went down.
        const StatusHero heroStatus = myHero ? myHero->statusHero : StatusHero::run;
        engine::ClipRef clip;
        if (heroStatus == StatusHero::fallC) clip = aniAttack;
        if (heroStatus == StatusHero::fallB || heroStatus == StatusHero::fallA) clip = aniStan;
        if (heroStatus == StatusHero::fallA || heroStatus == StatusHero::fallB || heroStatus == StatusHero::fallC) {
            // With no clip set this plays nothing, yet `overGame` is still set, so the end is
            // handled once.
            CallAniNew(clip, heroStatus, false, 1.0f, 0.0f, -1.0f);
            overGame = true;
            RunEvents::Emit("chaser_end status=%d", static_cast<int>(heroStatus));
        }
    }
    // Being caught (0) starts no slide and is not remembered, so going 1, 0, 1 starts none either.
    if (Modules.distanceEnemy != oldDistanceEnemy && Modules.distanceEnemy != 0) {
        oldDistanceEnemy = Modules.distanceEnemy;
        StartMoveNearFar();
    }
    RunMoveNearFar();
    // Read after the slide has written z; an earlier copy would put the old depth back.
    const Vec3 p = object().position();
    const Vec3 goal(pointNewEnemy.x, pointNewEnemy.y, p.z);
    // Covers a share of the gap: at dt 0.02 that is 0.4, so 2 units away moves 0.8. The cap stops
    // overshoot on frames longer than 0.05 s.
    object().SetPosition(p + (goal - p) * std::min(1.0f, 20.0f * dt));

    if (mesRunAniNow != mesRunAniOld && status == StatusGame::play) {
        PlayReplayedClip();
        // Needed for statuses without a clip, which would otherwise be retried every frame.
        mesRunAniOld = mesRunAniNow;
    }
    // A finished jump clip restarts while the status lasts, but a fall or the end clip after a
    // crash is left finished.
    if (status != StatusGame::over && mesRunAniNow != StatusHero::fall) {
        const engine::ClipPlayer* clipPlayer = player();
        if (clipPlayer && clipPlayer->currentClip() && clipPlayer->isFinished()) PlayReplayedClip();
    }
}

// ---- near and far ---------------------------------------------------------------------------------

void EnemyController::StartMoveNearFar() {
    // Fixed for the whole slide: at `speedGame` 1, the 25.2 units between the default places take
    // about 1.7 seconds.
    speedMove = static_cast<float>(speedMoveNearFar) * Modules.speedGame;
    if (Modules.distanceEnemy >= 2) {
        if (playAudio) RunSession::Current().Publish(RunEvent::ChaserMoved{false});
        pointFinalMove = pointZFar;
        sightCheckMove = -1;
    } else {
        if (playAudio) RunSession::Current().Publish(RunEvent::ChaserMoved{true});
        pointFinalMove = pointZNear;
        sightCheckMove = 1;
        // Shown before sliding in, but hidden only on arrival when sliding out, so he stays
        // visible on the way.
        ShowMesh();
    }
    mesMoveNearFar = true;
    RunEvents::Emit("chaser_move distance=%d", Modules.distanceEnemy);
}

void EnemyController::RunMoveNearFar() {
    if (!mesMoveNearFar) return;
    Vec3 p = object().position();
    const float step = speedMove * world().time().deltaTime;
    const float left = pointFinalMove - p.z;
    // Snaps to the goal when the rest is within one step, so he cannot swing past it.
    p.z = std::abs(left) <= step ? pointFinalMove : p.z + (left > 0.0f ? step : -step);
    object().SetPosition(p);
    // The sign makes one test serve both directions: from -10 to -30 it gives -20 * -1 = 20, still
    // under way, and 0 on arrival.
    if ((pointFinalMove - p.z) * static_cast<float>(sightCheckMove) <= 0.0f) {
        mesMoveNearFar = false;
        if (Modules.distanceEnemy >= 2) HideMesh();
    }
}

}  // namespace zelvaro
