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


// The model pulls coins as a magnet of that type (added once per attached copy).
void AddMagnet(engine::SceneObject* model, TypeMagnet type) {
    if (!model || model->GetComponent<MagnetController>()) return;
    model->AddComponent<MagnetController>()->typeMagnet = type;
}

void CollidersEnabled(engine::SceneObject& o, bool enabled) {
    for (engine::Collider* c : o.GetComponents<engine::Collider>()) c->SetEnabled(enabled);
}

}  // namespace

void HeroController::SetHudCoins() {
    if (!Modules.textCoinPlay) return;
    if (auto* label = Modules.textCoinPlay->GetComponent<engine::ui::Label>()) label->text = std::to_string(Modules.coinPlayer);
}

// ---- pick-up dispatch -----------------------------------------------------------------------------

void HeroController::EatItem(ItemInformation& item) {
    if (!Modules.InPlay() || !item.startNow) return;
    engine::SceneObject& o = item.object();
    const Vec3 pos = o.position();
    const TypeItems kind = item.typeItem;
    HighItemsController* effects = HighItemsController::instance();
    switch (kind) {
    case TypeItems::trampoline:
    case TypeItems::roadBonus:
        object().SetPosition(pos);
        item.startNow = false;  // stays in place, but is spent
        break;
    case TypeItems::balloon: {
        object().SetPosition(pos);
        if (engine::SceneObject* old = myHotAirBalloon.get()) world().Destroy(old);
        engine::SceneObject* copy = world().Instantiate(o, &object());
        copy->SetName("Parasol");  // a revive strips it with the other models
        copy->SetPosition(pos);
        CollidersEnabled(*copy, false);
        if (auto* info = copy->GetComponent<ItemInformation>()) info->startNow = false;
        myHotAirBalloon = copy->handle();
        item.ResetItem();
        o.SetActive(false);
        break;
    }
    case TypeItems::challenge:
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
        Modules.SetAllowHoverbike(kind == TypeItems::endTunner);
        item.startNow = false;
        break;
    case TypeItems::coin: {
        const engine::SceneObject* first = o.child(0);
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
    RunFunctionItem(kind, pos.x, false);
}

// ---- item effects ---------------------------------------------------------------------------------

void HeroController::RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy) {
    const auto started = [&](const char* what) { RunEvents::Emit("power_up start kind=%s", what); };
    switch (codeItem) {
    case TypeItems::coin:
        Modules.coinPlayer += 1;
        SetHudCoins();
        break;
    case TypeItems::key: Profile.wallet.keys += 1; break;
    case TypeItems::hoverboard:
        if (Profile.wallet.hoverboards < Wallet::kMaxHoverboards) Profile.wallet.hoverboards += 1;
        break;
    case TypeItems::scoreBooster:
        if (useBuy) {
            Modules.xPointPlayer += 1;
            UpdateXPoint();
            started("scoreBooster");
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
        if (indexChallenge != static_cast<int>(Modules.listTextColect.size())) break;
        Modules.listTextColect.push_back(valueChallenge);
        if (Modules.listTextColect.size() == Modules.listTextRequire.size()) {
            Modules.newChallenge = false;
            Modules.dataChallengeOld = Modules.dataChallengeUse;
            Modules.dataChallengeUse.clear();
            if (Modules.panelChallenge) Modules.panelChallenge->SetActive(false);
            RunEvents::Emit("challenge done");
        }
        if (onMissionsChanged) onMissionsChanged();
        break;
    case TypeItems::sneaker:
        if (!Modules.usePower) {
            AddMagnet(SetModelUseItem(Modules.itemShoeLeft.get(), "ShoeLeft", true), TypeMagnet::sneaker);
            SetModelUseItem(Modules.itemShoeRight.get(), "ShoeRight", true);
        }
        Modules.usePower = true;
        if (onItemPanel) onItemPanel(TypeItems::sneaker, 1);
        started("sneaker");
        break;
    case TypeItems::magnet:
        if (!Modules.useMagnet) AddMagnet(SetModelUseItem(Modules.itemMagnet.get(), "Magnet", false), TypeMagnet::magnet);
        Modules.useMagnet = true;
        if (onItemPanel) onItemPanel(TypeItems::magnet, 2);
        SetAniAddMagnet();
        started("magnet");
        break;
    case TypeItems::jetpack:
        if (Modules.useRocket) break;
        SetModelUseItem(Modules.itemRocket.get(), "Rocket", false);
        SetLaneFollowItem(pointXItems);
        Modules.distanceEnemy = 2;
        Modules.useRocket = true;
        if (onItemPanel) onItemPanel(TypeItems::jetpack, 3);
        CreateEffectItemFly(1.0f);
        SetAniAddRocket();
        started("jetpack");
        flightItem = TypeItems::jetpack;
        JumpHero();
        break;
    case TypeItems::trampoline:
        SetLaneFollowItem(pointXItems);
        Modules.distanceEnemy = 2;
        Modules.useJumper = true;
        CreateEffectItemFly(0.75f);
        SetAniAddJumper();
        started("trampoline");
        flightItem = TypeItems::trampoline;
        JumpHero();
        break;
    case TypeItems::hoverbike:
        if (Modules.useCable) break;
        SetModelUseItem(Modules.itemCable.get(), "Cable", false);
        SetLaneFollowItem(pointXItems);
        Modules.distanceEnemy = 2;
        Modules.useCable = true;
        if (onItemPanel) onItemPanel(TypeItems::hoverbike, 5);
        CreateEffectItemFly(1.0f);
        SetAniAddCable();
        started("hoverbike");
        flightItem = TypeItems::hoverbike;
        JumpHero();
        break;
    case TypeItems::xpoint:
        if (!Modules.useXPoint) {
            Modules.numberXpoint = Modules.xPointPlayer;
            Modules.xPointPlayer += Modules.numberXpoint;
            UpdateXPoint();
            started("xpoint");
        }
        Modules.useXPoint = true;
        if (onItemPanel) onItemPanel(TypeItems::xpoint, 4);
        break;
    case TypeItems::balloon:
        SetLaneFollowItem(pointXItems);
        RemoveEffectItemFly();
        // A lane change or bounce-back cut short here would otherwise block moves after landing.
        ResetStatus();
        Modules.distanceEnemy = 2;
        Modules.statusGame = StatusGame::flyScene;
        SetAniAddBalloon();
        if (onCameraRaise) onCameraRaise(Vec3(0.0f, 3.0f, 0.0f));
        if (HighItemsController* sky = HighItemsController::instance()) sky->ResetAllItems();
        if (!onFlyBalloon) onFlyBalloon = [this] { FlyBalloon(); };
        balloonLanding = false;
        started("balloon");
        // The flight waits for the rising clip's end; a hero without that clip rises at once
        // (nothing else would ever start it, and the run would stand still in flyScene).
        if (!PickClip(TypeAniRun::balloonUp)) {
            CallAniNew(PickClip(TypeAniRun::balloonDriver), TypeAniRun::balloonDriver, true, 1.0f, 0.0f, Modules.maxSpeedAni);
            onFlyBalloon();
        }
        break;
    case TypeItems::roadBonus:
        SetLaneFollowItem(pointXItems);
        EnterBonusRoad();
        break;
    case TypeItems::boxBonus: EatBonusBox(); break;
    default: break;  // gates and tunnels have their own owners
    }
}

void HeroController::UseSkisItem() {
    if (!Modules.InPlay() || Modules.useBonus) return;
    if (Modules.useSkis || Modules.useRocket || Modules.useJumper || Modules.useCable) return;
    if (Profile.wallet.hoverboards < 1) return;
    if (Profile.progress.guide == "YES" && Modules.stepGuide != 5) return;
    Modules.PlayAudioClipFree(Modules.audioUpSkis, false);
    if (onItemPanel) onItemPanel(TypeItems::hoverboard, 0);
    Modules.useSkis = true;
    Profile.wallet.hoverboards -= 1;
    Profile.wallet.Save(Profile.wallet.hoverboards);
    engine::SceneObject* board = SetModelUseItem(mySkis.get(), "Skis", true);
    skisNow = board ? board->handle() : engine::Handle<engine::SceneObject>();
    AddMagnet(board, TypeMagnet::hoverboard);
    RunEvents::Emit("power_up start kind=hoverboard");
    const bool magnet = typeAniRun == TypeAniRun::runMagnet || typeAniRun == TypeAniRun::runSkisMagnet;
    typeAniRun = magnet ? TypeAniRun::runSkisMagnet : TypeAniRun::runSkis;
    if (engine::ClipRef call = PickClip(TypeAniRun::callSkis)) {
        CallAniNew(call, TypeAniRun::callSkis, false, 1.0f, 0.0f, -1.0f);
    } else {
        RemoveSpeedSlow();
        PlayRunClip(typeAniRun);
    }
    ResetDown(false, false);
}

// ---- ends -----------------------------------------------------------------------------------------

void HeroController::RemoveSkisItem(bool setAni) {
    if (Modules.useSkis) RunEvents::Emit("power_up end kind=hoverboard");
    Modules.useSkis = false;
    RemoveModelUseItem("Skis");
    skisNow = {};
    skisHide = {};
    if (setAni) SetAniRemoveSkis();
}

void HeroController::RemovePowerItem() {
    if (Modules.usePower) RunEvents::Emit("power_up end kind=sneaker");
    Modules.usePower = false;
    RemoveModelUseItem("ShoeLeft");
    RemoveModelUseItem("ShoeRight");
}

void HeroController::RemoveMagnetItem(bool setAni) {
    if (Modules.useMagnet) RunEvents::Emit("power_up end kind=magnet");
    Modules.useMagnet = false;
    RemoveModelUseItem("Magnet");
    if (setAni) SetAniRemoveMagnet();
}

void HeroController::RemoveXPointItem() {
    if (!Modules.useXPoint) return;
    Modules.xPointPlayer -= Modules.numberXpoint;
    UpdateXPoint();
    Modules.useXPoint = false;
    RunEvents::Emit("power_up end kind=xpoint");
}

void HeroController::RemoveRocketItem(bool setAni) {
    flightItem = TypeItems::coin;
    if (Modules.useRocket) RunEvents::Emit("power_up end kind=jetpack");
    Modules.useRocket = false;
    RemoveModelUseItem("Rocket");
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
}

void HeroController::RemoveJumperItem(bool setAni) {
    flightItem = TypeItems::coin;
    if (Modules.useJumper) RunEvents::Emit("power_up end kind=trampoline");
    Modules.useJumper = false;
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
}

void HeroController::RemoveCableItem(bool setAni) {
    flightItem = TypeItems::coin;
    if (Modules.useCable) RunEvents::Emit("power_up end kind=hoverbike");
    Modules.useCable = false;
    RemoveModelUseItem("Cable");
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
}

void HeroController::ShowHiddenSkis() {
    engine::SceneObject* board = skisHide.get();
    skisHide = {};
    if (!board) return;
    if (!Modules.useSkis) {
        RemoveModelUseItem("Skis");  // lost while hidden: it no longer counts
        return;
    }
    board->SetActive(true);
    skisNow = board->handle();
}

void HeroController::RemoveProgress(TypeItems codeItem) {
    if (onRemoveProgress) onRemoveProgress(codeItem);
}

void HeroController::EndFlightItems() {
    // The fall at the apex has already cleared the flight's flag and played its fall clip.
    if (flightItem != TypeItems::coin) RunEvents::Emit("power_up end kind=%s", TypeItemsName(flightItem).data());
    flightItem = TypeItems::coin;
    RemoveModelUseItem("Rocket");
    RemoveModelUseItem("Cable");
    RemoveEffectItemFly();
    SetAniAfterFall();
}

void HeroController::ResetItemUse() {
    for (const char* name : {"Skis", "ShoeLeft", "ShoeRight", "Magnet", "Rocket", "Parasol", "Cable"}) RemoveModelUseItem(name);
    skisNow = {};
    skisHide = {};
    if (Modules.useXPoint) {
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
    Modules.speedAddMoreUse = Modules.speedAddUseRocket * speedMore;
    if (engine::SceneObject* par = Modules.parSpeedFly.get()) {
        if (auto* ps = par->GetComponent<engine::ParticleSystem>()) ps->Play();
    }
    if (engine::SceneObject* c = myCollider.get()) {
        Vec3 s = c->localScale();
        s.x = originScaleX * 2.0f;
        c->SetLocalScale(s);
    }
}

void HeroController::RemoveEffectItemFly() {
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
    const float r = std::round(pointItems);
    const int lane = r < -1.0f ? -1 : (r > 1.0f ? 1 : 0);
    numberLaneOld = numberLaneNew = lane;
    const Vec3 p(static_cast<float>(lane) * moveLeftRight, object().position().y, 0.0f);
    object().SetPosition(p);
    oldPointBefore = p;
}

void HeroController::CancelFlight(bool& flag, const char* model, const char* kind) {
    if (!flag) return;
    flag = false;
    RemoveModelUseItem(model);
    RunEvents::Emit("power_up end kind=%s", kind);
}

void HeroController::SetAniAddRocket() {
    RemoveProgress(TypeItems::hoverbike);
    if (engine::SceneObject* s = HideModelUseItem("Skis")) skisHide = s->handle();
    CancelFlight(Modules.useCable, "Cable", "hoverbike");
    if (Modules.useJumper) RunEvents::Emit("power_up end kind=trampoline");
    Modules.useJumper = false;
    typeAniRun = Modules.useMagnet ? TypeAniRun::runRocketMagnet : TypeAniRun::runRocket;
    PlayRunClip(typeAniRun);
}

void HeroController::SetAniAddCable() {
    RemoveProgress(TypeItems::jetpack);
    if (engine::SceneObject* s = HideModelUseItem("Skis")) skisHide = s->handle();
    CancelFlight(Modules.useRocket, "Rocket", "jetpack");
    if (Modules.useJumper) RunEvents::Emit("power_up end kind=trampoline");
    Modules.useJumper = false;
    typeAniRun = Modules.useMagnet ? TypeAniRun::runCableMagnet : TypeAniRun::runCable;
    PlayRunClip(typeAniRun);
}

void HeroController::SetAniAddJumper() {
    RemoveProgress(TypeItems::jetpack);
    RemoveProgress(TypeItems::hoverbike);
    if (engine::SceneObject* s = HideModelUseItem("Skis")) skisHide = s->handle();
    CancelFlight(Modules.useCable, "Cable", "hoverbike");
    CancelFlight(Modules.useRocket, "Rocket", "jetpack");
    typeAniRun = TypeAniRun::runJumper;
    CallAniNew(PickClip(TypeAniRun::runJumper), TypeAniRun::runJumper, false, 1.0f, 0.0f, -1.0f);
    ResetDown(false, false);
}

void HeroController::SetAniAddBalloon() {
    RemoveProgress(TypeItems::jetpack);
    RemoveProgress(TypeItems::hoverbike);
    if (engine::SceneObject* s = HideModelUseItem("Skis")) skisHide = s->handle();
    for (auto [flag, kind] : {std::pair{&Modules.useCable, "hoverbike"}, std::pair{&Modules.useRocket, "jetpack"},
                              std::pair{&Modules.useJumper, "trampoline"}}) {
        if (*flag) RunEvents::Emit("power_up end kind=%s", kind);
        *flag = false;
    }
    RemoveModelUseItem("Cable");
    RemoveModelUseItem("Rocket");
    SetAniAfterFall();
    CallAniNew(PickClip(TypeAniRun::balloonUp), TypeAniRun::balloonUp, false, 1.0f, 0.0f, -1.0f);
}

void HeroController::SetAniAddMagnet() {
    using T = TypeAniRun;
    T next = typeAniRun;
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
        typeAniRun = typeAniRun == T::runSkisMagnet ? T::runMagnet : T::runNormal;
        PlayRunClip(typeAniRun);
    }
    ResetDown(false, false);
}

void HeroController::SetAniAfterFall() {
    using T = TypeAniRun;
    if (Modules.useSkis) typeAniRun = Modules.useMagnet ? T::runSkisMagnet : T::runSkis;
    else typeAniRun = Modules.useMagnet ? T::runMagnet : T::runNormal;
}

void HeroController::SetAniRemoveJumperRocketCable() {
    using T = TypeAniRun;
    T fall = T::none;
    switch (typeAniRun) {
    case T::runRocket:
    case T::runRocketMagnet: fall = T::fallRocket; break;
    case T::runJumper: fall = T::fallJumper; break;
    case T::runCable:
    case T::runCableMagnet: fall = T::fallCable; break;
    default: break;
    }
    if (fall != T::none) {
        if (engine::ClipRef clip = PickClip(fall)) CallAniNew(clip, fall, false, 1.0f, 0.0f, -1.0f);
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
    myHotAirBalloon = {};
    HeightFog(false);
    RunEvents::Emit("balloon land");
    if (engine::ClipRef down = PickClip(TypeAniRun::balloonDown)) {
        CallAniNew(down, TypeAniRun::balloonDown, false, 1.0f, 0.0f, -1.0f);  // its end resumes the run
    } else {
        SetReturnRunBasic(true);
        Modules.statusGame = StatusGame::play;
    }
}

void HeroController::HeightFog(bool on) {
    engine::SceneObject* camera = world().Find("MainCamera");
    auto* fog = camera ? camera->GetComponent<ChangeHeightFog>() : nullptr;
    if (!fog) return;
    if (!on) fog->ResetValue();
    fog->SetEnabled(on);
}

void HeroController::RunFlyBalloon() {
    if (!mesFlyBalloon) return;
    const float dt = DeltaTime();
    const Vec3 p = object().position();
    const Vec3 target(p.x, balloonHeight, 0.0f);
    const Vec3 d = target - p;
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const float step = speedFlying * dt;
    object().SetPosition(len <= step || len == 0.0f ? target : p + d * (step / len));
    if (p.y < balloonHeight) {
        cameraPitch = std::max(0.0f, cameraPitch - 70.0f * dt);
        return;
    }
    if (!isFlying) {
        isFlying = true;
        RunEvents::Emit("balloon top");
        // Up here the street is out of sight: the hero comes down into another scene.
        if (onNormalScene) onNormalScene();
    }
    runTimeFlying += dt;
    if (runTimeFlying >= timeFlying) SetFallBalloon();
}

void HeroController::SetFallBalloon() {
    RemoveSpeedSlow();
    isFlying = false;
    checkFalling = true;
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
    if (made) made->SetName(nameItem);
    return made;
}

void HeroController::RemoveModelUseItem(const std::string& nameItem) {
    if (engine::SceneObject* o = FindModel(nameItem)) {
        o->SetName(std::string());  // a second search in this frame must not find it again
        world().Destroy(o);
    }
}

engine::SceneObject* HeroController::HideModelUseItem(const std::string& nameItem) {
    engine::SceneObject* o = FindModel(nameItem);
    if (o) o->SetActive(false);
    return o;
}

engine::SceneObject* HeroController::FindModel(const std::string& nameItem) {
    return GameModules::GetChildObject(&object(), nameItem);
}

}  // namespace zelvaro
