// The hero's side of pick-ups and power-ups: what touching an item does, each power-up's start
// and end, the models it puts on the hero, and the score multiplier.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/animation/clip_player.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene_object.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "runner/hero_controller.h"
#include "runner/high_items_controller.h"
#include "runner/item_information.h"
#include "runner/magnet_controller.h"
#include "state/modules.h"
#include "state/profile.h"
#include "state/run_events.h"
#include "track/change_height_fog.h"

namespace zelvaro {

using engine::Vec3;

namespace {


void CollidersEnabled(engine::SceneObject& o, bool enabled) {
    // EatItem uses this on the balloon copy the hero carries, so the copy causes no contacts of
    // its own.
    for (engine::Collider* c : o.GetComponents<engine::Collider>()) c->SetEnabled(enabled);
}

}  // namespace

void HeroController::SetHudCoins() {
    // Both the object and its label may be absent; the coin has been counted by then and just
    // isn't shown.
    if (!Modules.textCoinPlay) return;
    if (auto* label = Modules.textCoinPlay->GetComponent<engine::ui::Label>()) label->text = std::to_string(Modules.coinPlayer);
}

// ---- pick-up dispatch -----------------------------------------------------------------------------

void HeroController::EatItem(ItemInformation& item) {
    // startNow is the item's "not yet used" mark. Items that stay in the scene have it cleared
    // below, so touching them again does nothing.
    if (!Modules.InPlay() || !item.startNow) return;
    engine::SceneObject& o = item.object();
    // Position and kind are taken before ResetItem can change the item; the log line and
    // RunFunctionItem at the end rely on them.
    const Vec3 pos = o.position();
    const TypeItems kind = item.typeItem;
    HighItemsController* effects = HighItemsController::instance();
    switch (kind) {
    case TypeItems::trampoline:
    case TypeItems::roadBonus:
        // Puts the hero exactly on the item, so the jump or bonus road starts from its place and
        // not from where he brushed it.
        object().SetPosition(pos);
        item.startNow = false;  // stays in place, but is spent
        break;
    case TypeItems::balloon: {
        object().SetPosition(pos);
        // Goes before the new copy is made, since myHotAirBalloon holds one balloon and the old
        // one would be left hanging on the hero.
        if (engine::SceneObject* old = myHotAirBalloon.get()) world().Destroy(old);
        // Copied while the item is still active and not reset. The copy is the hero's child and
        // travels with him, while the original is reset and switched off below.
        engine::SceneObject* copy = world().Instantiate(o, &object());
        copy->SetName("Parasol");  // a revive strips it with the other models
        copy->SetPosition(pos);
        CollidersEnabled(*copy, false);
        // With its colliders off and this mark cleared, the copy can't be picked up as an item.
        if (auto* info = copy->GetComponent<ItemInformation>()) info->startNow = false;
        myHotAirBalloon = copy->handle();
        item.ResetItem();
        o.SetActive(false);
        break;
    }
    case TypeItems::challenge:
        // Kept in members because ResetItem follows, and RunFunctionItem reads them afterwards to
        // judge the letter.
        valueChallenge = item.valueText;
        indexChallenge = item.indexText;
        if (effects) effects->PlayEffectEatItems(pos);
        item.ResetItem();
        o.SetActive(false);
        break;
    case TypeItems::nextGate:
        item.startNow = false;
        FollowCameraGate(item);
        break;
    case TypeItems::startTunner:
    case TypeItems::endTunner:
        // The start of a tunnel forbids the hoverbike and its end allows it again.
        Modules.SetAllowHoverbike(kind == TypeItems::endTunner);
        item.startNow = false;
        break;
    case TypeItems::coin: {
        const engine::SceneObject* first = o.child(0);
        // A coin being pulled, or one whose first child is hidden, is left without being counted
        // here; the return also skips the log line and the effect below. A coin without children
        // still counts.
        if (item.pulled || (first && !first->activeSelf())) return;
        if (effects) effects->PlayEffectEatCoins(pos);
        item.ResetItem();
        o.SetActive(false);
        break;
    }
    default:
        if (effects) effects->PlayEffectEatItems(pos);
        item.ResetItem();
        o.SetActive(false);
        break;
    }
    RunEvents::Emit("pickup kind=%s x=%.3f", TypeItemsName(kind).data(), static_cast<double>(pos.x));
    // The false marks a picked-up item, which makes a difference for scoreBooster alone.
    RunFunctionItem(kind, pos.x, false);
}

// ---- item effects ---------------------------------------------------------------------------------

void HeroController::RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy) {
    // Gives the item's effect without touching the item object, so it needs no more than a kind
    // and an x position.
    switch (codeItem) {
    case TypeItems::coin:
        Modules.coinPlayer += 1;
        SetHudCoins();
        break;
    case TypeItems::key: Profile.wallet.keys += 1; break;
    case TypeItems::hoverboard:
        // At the limit the pick-up is used up and adds nothing.
        if (Profile.wallet.hoverboards < Wallet::kMaxHoverboards) Profile.wallet.hoverboards += 1;
        break;
    case TypeItems::scoreBooster:
        // With useBuy the booster works at once and adds 1 to the multiplier; without it, it goes
        // into the wallet as long as there is room.
        if (useBuy) {
            Modules.xPointPlayer += 1;
            UpdateXPoint();
            RunEvents::Emit("power_up start kind=scoreBooster");
        } else if (Profile.wallet.scoreBoosters < Wallet::kMaxScoreBoosters) {
            Profile.wallet.scoreBoosters += 1;
        }
        break;
    case TypeItems::headStart:
        if (Profile.wallet.headStarts < Wallet::kMaxHeadStarts) Profile.wallet.headStarts += 1;
        break;
    case TypeItems::mysteryBox: Modules.totalMysteryBox += 1; break;
    case TypeItems::missions:
        Modules.runItemMissions += 1;
        // The equality holds on one pick-up, so the finish runs once. The data is copied to
        // dataMissionsOld before it is cleared; the other way round would store an empty set.
        if (Modules.runItemMissions == Modules.totalItemMissions) {
            Modules.newMissions = false;
            Modules.dataMissionsOld = Modules.dataMissionsUse;
            Modules.dataMissionsUse.clear();
            if (Modules.panelMissions) Modules.panelMissions->SetActive(false);
            RunEvents::Emit("missions done");
        }
        if (onMissionsChanged) onMissionsChanged();
        break;
    case TypeItems::challenge:
        // Letters count in order: with two collected, index 2 alone is accepted, and a repeated 1
        // or an early 3 is dropped. The break also skips onMissionsChanged, as nothing changed.
        if (indexChallenge != static_cast<int>(Modules.listTextColect.size())) break;
        Modules.listTextColect.push_back(valueChallenge);
        // Compares lengths alone, which is enough because the index test above let each letter in
        // at its own place.
        if (Modules.listTextColect.size() == Modules.listTextRequire.size()) {
            Modules.newChallenge = false;
            Modules.dataChallengeOld = Modules.dataChallengeUse;
            Modules.dataChallengeUse.clear();
            if (Modules.panelChallenge) Modules.panelChallenge->SetActive(false);
            RunEvents::Emit("challenge done");
        }
        if (onMissionsChanged) onMissionsChanged();
        break;
    case TypeItems::roadBonus:
        // The lane is settled first, so the bonus road begins with the hero in the middle of a
        // lane.
        SetLaneFollowItem(pointXItems);
        EnterBonusRoad();
        break;
    case TypeItems::boxBonus: EatBonusBox(); break;
    default:
        // The power-ups (gates and tunnels have their own owners).
        if (const PowerUpInfo* power = PowerUps::Catalog().FindItem(codeItem)) powerUps.Start(*this, power->kind, pointXItems);
        break;
    }
}

void HeroController::UseSkisItem() {
    if (!Modules.InPlay() || Modules.useBonus) return;
    // A board already on, or a flight, refuses a second one. These tests stand before the wallet
    // is touched, so a refused call costs nothing.
    if (PowerUps::On(PowerUp::hoverboard) || PowerUps::Flying()) return;
    if (Profile.wallet.hoverboards < 1) return;
    // While the guide is on, the board works at step 5 and at no other.
    if (Profile.progress.guide == "YES" && Modules.stepGuide != 5) return;
    Modules.PlayAudioClipFree(Modules.audioUpSkis, false);
    Profile.wallet.hoverboards -= 1;
    Profile.wallet.Save(Profile.wallet.hoverboards);
    powerUps.Start(*this, PowerUp::hoverboard, object().position().x);
}

// Switches to the board's run style and keeps the magnet variant: runMagnet becomes runSkisMagnet,
// runNormal becomes runSkis.
void HeroController::RideSkis() {
    const bool magnet = typeAniRun == TypeAniRun::runMagnet || typeAniRun == TypeAniRun::runSkisMagnet;
    typeAniRun = magnet ? TypeAniRun::runSkisMagnet : TypeAniRun::runSkis;
    if (engine::ClipRef call = PickClip(TypeAniRun::callSkis)) {
        CallAniNew(call, TypeAniRun::callSkis, false, 1.0f, 0.0f, -1.0f);
    } else {
        // Without a callSkis clip there is nothing to wait for, so the run clip starts at once.
        RemoveSpeedSlow();
        PlayRunClip(typeAniRun);
    }
    // A roll under way ends here, which gives the collider its full height back.
    ResetDown(false, false);
}

// Starts the balloon ride: FlyBalloon begins the rise, RunFlyBalloon carries it, SetFallBalloon
// lets go at the top and LandBalloon finishes.
void HeroController::StartBalloon(float pointXItems) {
    SetLaneFollowItem(pointXItems);
    // An earlier flight may have left its speed and its wide collider on; SetAniAddBalloon clears
    // the flight flags but not these.
    RemoveEffectItemFly();
    // A lane change or bounce-back cut short here would otherwise block moves after landing.
    ResetStatus();
    Modules.distanceEnemy = 2;
    // From here RunJumpHero drops any climb, so it can't compete with the balloon for the hero's
    // position.
    Modules.statusGame = StatusGame::flyScene;
    SetAniAddBalloon();
    if (onCameraRaise) onCameraRaise(Vec3(0.0f, 3.0f, 0.0f));
    if (HighItemsController* sky = HighItemsController::instance()) sky->ResetAllItems();
    // A handler already set is kept. One must exist by now, because the last line of this method
    // may call it directly.
    if (!onFlyBalloon) onFlyBalloon = [this] { FlyBalloon(); };
    balloonLanding = false;
    RunEvents::Emit("power_up start kind=balloon");
    // The flight waits for the rising clip's end; a hero without that clip rises at once
    // (nothing else would ever start it, and the run would stand still in flyScene).
    if (!PickClip(TypeAniRun::balloonUp)) {
        CallAniNew(PickClip(TypeAniRun::balloonDriver), TypeAniRun::balloonDriver, true, 1.0f, 0.0f, Modules.maxSpeedAni);
        onFlyBalloon();
    }
}

// ---- ends -----------------------------------------------------------------------------------------

void HeroController::ShowHiddenSkis() {
    engine::SceneObject* board = skisHide.get();
    // Emptied before any return, so a hidden board is brought back or removed once.
    skisHide = {};
    if (!board) return;
    if (!PowerUps::On(PowerUp::hoverboard)) {
        RemoveModelUseItem("Skis");  // lost while hidden: it no longer counts
        return;
    }
    board->SetActive(true);
    skisNow = board->handle();
}

void HeroController::RemoveProgress(PowerUp kind) {
    if (onRemoveProgress) onRemoveProgress(kind);
}

void HeroController::EndFlightItems() {
    // The fall at the apex has already cleared the flight's flag and played its fall clip.
    if (flight) RunEvents::Emit("power_up end kind=%s", PowerUps::Catalog().Find(*flight)->EventName().data());
    flight.reset();
    // Strips the models of every flying kind, not just the one that ended; a name that isn't found
    // is simply passed over.
    for (const PowerUpInfo& info : PowerUps::Catalog().entries()) {
        if (!info.flies) continue;
        for (const PowerUpInfo::Model& m : info.models) RemoveModelUseItem(m.item);
    }
    RemoveEffectItemFly();
    // The flight's run style no longer fits, so the style is worked out again from the power-ups
    // still on.
    SetAniAfterFall();
}

// Takes every catalog model and the balloon copy off the hero and drops the board handles, which
// would otherwise point at removed objects.
void HeroController::ResetItemUse() {
    for (const PowerUpInfo& info : PowerUps::Catalog().entries()) {
        for (const PowerUpInfo::Model& m : info.models) RemoveModelUseItem(m.item);
    }
    RemoveModelUseItem("Parasol");  // the balloon's copy
    skisNow = {};
    skisHide = {};
    // Has to run while the scoreMultiplier flag is still on, or its bonus stays in the total. For
    // example 7 with a numberXpoint of 2 goes back to 5, shown as "x5".
    if (PowerUps::On(PowerUp::scoreMultiplier)) {
        Modules.xPointPlayer -= Modules.numberXpoint;
        UpdateXPoint();
    }
}

void HeroController::UpdateXPoint() {
    if (!Modules.textXPointPlay) return;
    if (auto* label = Modules.textXPointPlay->GetComponent<engine::ui::Label>()) label->text = "x" + std::to_string(Modules.xPointPlayer);
}

// ---- flights --------------------------------------------------------------------------------------

void HeroController::CreateEffectItemFly(float speedMore) {
    Modules.speedAddMoreUse = speedMore;
    if (engine::SceneObject* par = Modules.parSpeedFly.get()) {
        if (auto* ps = par->GetComponent<engine::ParticleSystem>()) ps->Play();
    }
    if (engine::SceneObject* c = myCollider.get()) {
        Vec3 s = c->localScale();
        // Taken from the stored width, so calling it twice doesn't double twice. Only x changes;
        // the height belongs to the roll code.
        s.x = originScaleX * 2.0f;
        c->SetLocalScale(s);
    }
}

void HeroController::RemoveEffectItemFly() {
    // 1.0 is the value for no extra speed. Calling this without a flight is fine, as StartBalloon
    // does.
    Modules.speedAddMoreUse = 1.0f;
    if (engine::SceneObject* par = Modules.parSpeedFly.get()) {
        if (auto* ps = par->GetComponent<engine::ParticleSystem>()) ps->Stop();
    }
    if (engine::SceneObject* c = myCollider.get()) {
        Vec3 s = c->localScale();
        s.x = originScaleX;
        c->SetLocalScale(s);
    }
}

void HeroController::SetLaneFollowItem(float pointItems) {
    // Rounding absorbs small offsets before the lane is chosen: 1.4 becomes 1 and stays in the
    // middle lane, 1.5 becomes 2 and goes to lane 1, and -2.6 becomes -3 and goes to lane -1.
    const float r = std::round(pointItems);
    const int lane = r < -1.0f ? -1 : (r > 1.0f ? 1 : 0);
    // Setting both numbers alike leaves no lane change pending.
    numberLaneOld = numberLaneNew = lane;
    const Vec3 p(static_cast<float>(lane) * moveLeftRight, object().position().y, 0.0f);
    object().SetPosition(p);
    // Kept equal to the new place, so a later bounce back doesn't aim at the lane he was in
    // before.
    oldPointBefore = p;
}

void HeroController::SetAniAddBalloon() {
    RemoveProgress(PowerUp::jetpack);
    RemoveProgress(PowerUp::hoverbike);
    // The board is hidden, not removed, and its handle kept so that ShowHiddenSkis can bring it
    // back after the ride.
    if (engine::SceneObject* s = HideModelUseItem("Skis")) skisHide = s->handle();
    // The balloon ends any other flight. The end is logged for a kind that was really on, so the
    // test must come before the flag is cleared.
    for (PowerUp kind : {PowerUp::hoverbike, PowerUp::jetpack, PowerUp::trampoline}) {
        if (PowerUps::On(kind)) RunEvents::Emit("power_up end kind=%s", PowerUps::Catalog().Find(kind)->EventName().data());
        Modules.powerUps.Set(kind, false);
    }
    RemoveModelUseItem("Cable");
    RemoveModelUseItem("Rocket");
    // Chooses the ground style to come back to and plays nothing; the rising clip follows.
    SetAniAfterFall();
    CallAniNew(PickClip(TypeAniRun::balloonUp), TypeAniRun::balloonUp, false, 1.0f, 0.0f, -1.0f);
}

void HeroController::SetAniAddMagnet() {
    using T = TypeAniRun;
    T next = typeAniRun;
    // Styles that already have the magnet, or have no magnet form here, fall through unchanged,
    // and then the run clip isn't restarted.
    switch (typeAniRun) {
    case T::runNormal: next = T::runMagnet; break;
    case T::runSkis: next = T::runSkisMagnet; break;
    case T::runRocket: next = T::runRocketMagnet; break;
    case T::runCable: next = T::runCableMagnet; break;
    default: break;
    }
    if (next != typeAniRun) {
        typeAniRun = next;
        PlayRunClip(next);
    }
    ResetDown(false, false);
}

// The reverse of SetAniAddMagnet: the board or flight part of the style stays and the magnet part
// goes, e.g. runSkisMagnet becomes runSkis.
void HeroController::SetAniRemoveMagnet() {
    using T = TypeAniRun;
    T next = typeAniRun;
    switch (typeAniRun) {
    case T::runMagnet: next = T::runNormal; break;
    case T::runSkisMagnet: next = T::runSkis; break;
    case T::runRocketMagnet: next = T::runRocket; break;
    case T::runCableMagnet: next = T::runCable; break;
    default: break;
    }
    if (next != typeAniRun) {
        typeAniRun = next;
        PlayRunClip(next);
    }
    ResetDown(false, false);
}

void HeroController::SetAniRemoveSkis() {
    using T = TypeAniRun;
    if (typeAniRun == T::runSkisMagnet || typeAniRun == T::runSkis) {
        // The right side still reads the old style, so the magnet survives the loss of the board.
        typeAniRun = typeAniRun == T::runSkisMagnet ? T::runMagnet : T::runNormal;
        PlayRunClip(typeAniRun);
    }
    ResetDown(false, false);
}

// Works from the power-up flags and not from the current style, so a magnet or board gained or
// lost during a flight is taken into account. It sets the style without playing a clip.
void HeroController::SetAniAfterFall() {
    using T = TypeAniRun;
    const bool magnet = PowerUps::On(PowerUp::magnet);
    if (PowerUps::On(PowerUp::hoverboard)) typeAniRun = magnet ? T::runSkisMagnet : T::runSkis;
    else typeAniRun = magnet ? T::runMagnet : T::runNormal;
}

void HeroController::SetAniRemoveJumperRocketCable() {
    // The fall clip of the flight whose run style is on (runRocket or runRocketMagnet: fallRocket).
    const std::string_view now = kTypeAniRunNames[static_cast<std::size_t>(typeAniRun)];
    for (const PowerUpInfo& info : PowerUps::Catalog().entries()) {
        const std::string run = "run" + info.clip;
        // The magnet form shares the plain fall clip, so "runRocket" and "runRocketMagnet" both
        // match a clip entry "Rocket". On a ground style nothing matches and no fall clip is
        // played.
        if (!info.flies || (now != run && now != run + "Magnet")) continue;
        const TypeAniRun fall = TypeAniRunNamed("fall" + info.clip);
        if (engine::ClipRef clip = PickClip(fall)) CallAniNew(clip, fall, false, 1.0f, 0.0f, -1.0f);
        break;
    }
    SetAniAfterFall();
}

// ---- balloon --------------------------------------------------------------------------------------

void HeroController::FlyBalloon() {
    checkFalling = false;
    ResetCameraFollow();
    speedFlying = numSpeedAct * speedBalloonFly;
    if (engine::RigidBody* b = body()) {
        b->SetKinematic(true);
        b->SetUseGravity(false);
        b->SetInterpolation(false);
    }
    mesFlyBalloon = true;
    HeightFog(true);
    // Counts the time at the top, not the rise: RunFlyBalloon adds to it once the height is
    // reached.
    runTimeFlying = 0.0f;
}

void HeroController::LandBalloon(engine::SceneObject* ground) {
    balloonLanding = false;
    HandleOnTerrain();
    // The balloon stays behind on what the hero landed on, and goes a little later.
    if (engine::SceneObject* balloon = myHotAirBalloon.get()) {
        balloon->SetParent(ground, true);
        world().Destroy(balloon, 3.0f);  // not a timed call: a crash's CancelInvoke must not keep it
    }
    // The hero lets go of the balloon now, so picking up a new one within those seconds doesn't
    // destroy this one early.
    myHotAirBalloon = {};
    HeightFog(false);
    RunEvents::Emit("balloon land");
    if (engine::ClipRef down = PickClip(TypeAniRun::balloonDown)) {
        CallAniNew(down, TypeAniRun::balloonDown, false, 1.0f, 0.0f, -1.0f);  // its end resumes the run
    } else {
        // Without a landing clip no clip end would come to resume the run, so the run style and
        // the play state are set here.
        SetReturnRunBasic(true);
        Modules.statusGame = StatusGame::play;
    }
}

void HeroController::HeightFog(bool on) {
    engine::SceneObject* camera = world().Find("MainCamera");
    auto* fog = camera ? camera->GetComponent<ChangeHeightFog>() : nullptr;
    if (!fog) return;
    // The fog's values are put back before it is switched off. With no camera or no fog component
    // the call does nothing.
    if (!on) fog->ResetValue();
    fog->SetEnabled(on);
}

// Moves the hero one step towards balloonHeight, then waits there for timeFlying before letting
// him fall.
void HeroController::RunFlyBalloon() {
    if (!mesFlyBalloon) return;
    const float dt = DeltaTime();
    const Vec3 p = object().position();
    const Vec3 target(p.x, balloonHeight, 0.0f);
    const Vec3 d = target - p;
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const float step = speedFlying * dt;
    // With 5 left and a step of 2 he moves by two fifths of the way; when the step covers the rest
    // he is set exactly on the target, so he can't overshoot. The zero test keeps the division
    // from ever seeing a length of 0.
    object().SetPosition(len <= step || len == 0.0f ? target : p + d * (step / len));
    // p is the height before this step, so the top is noticed on the call after he arrives.
    if (p.y < balloonHeight) {
        cameraPitch = std::max(0.0f, cameraPitch - 70.0f * dt);
        return;
    }
    // isFlying makes the arrival happen once per ride; SetFallBalloon clears it for the next one.
    if (!isFlying) {
        isFlying = true;
        RunEvents::Emit("balloon top");
        // Up here the street is out of sight: the hero comes down into another scene.
        if (onNormalScene) onNormalScene();
    }
    runTimeFlying += dt;
    if (runTimeFlying >= timeFlying) SetFallBalloon();
}

// Ends the rise and hands the hero to the fall. statusGame isn't changed here; it goes back to
// play after LandBalloon.
void HeroController::SetFallBalloon() {
    RemoveSpeedSlow();
    isFlying = false;
    checkFalling = true;
    // Must go off, or RunFlyBalloon would keep lifting him back to the top.
    mesFlyBalloon = false;
    balloonLanding = true;
    SetRigibodyNormal();
    ResetCameraPitch();
    if (onCameraRaiseEnd) onCameraRaiseEnd();
    RunEvents::Emit("power_up end kind=balloon");
}

// ---- attached models ------------------------------------------------------------------------------

engine::SceneObject* HeroController::SetModelUseItem(engine::SceneObject* itemTemplate, const std::string& nameItem, bool autoScale) {
    engine::SceneObject* made = attachModel ? attachModel(object(), nameItem, itemTemplate, autoScale) : nullptr;
    if (!made) {
        // No bone for it on this body: an unseen stand-in keeps the power-up's own parts (the
        // magnet's pull) working.
        made = itemTemplate ? world().Instantiate(*itemTemplate, &object()) : world().CreateObject(nameItem, &object());
        made->SetLocalPosition(Vec3(0.0f));
        made->SetActive(true);
    }
    // The name is the key by which RemoveModelUseItem and HideModelUseItem find the model later,
    // so it is set on either kind of object.
    if (made) made->SetName(nameItem);
    return made;
}

void HeroController::RemoveModelUseItem(const std::string& nameItem) {
    // A missing model is no error; the end and reset code above calls this for names that may not
    // be on the hero.
    if (engine::SceneObject* o = FindModel(nameItem)) {
        o->SetName(std::string());  // a second search in this frame must not find it again
        world().Destroy(o);
    }
}

engine::SceneObject* HeroController::HideModelUseItem(const std::string& nameItem) {
    engine::SceneObject* o = FindModel(nameItem);
    // The object stays alive while hidden, so the caller can keep its handle; the result is null
    // if there was no such model.
    if (o) o->SetActive(false);
    return o;
}

engine::SceneObject* HeroController::FindModel(const std::string& nameItem) {
    return GameModules::GetChildObject(&object(), nameItem);
}

}  // namespace zelvaro
