#include "runner/power_ups.h"

#include <cmath>
#include <string>

#include "engine/scene_object.h"
#include "engine/world.h"
#include "runner/hero_controller.h"
#include "runner/magnet_controller.h"
#include "runner/power_up_time.h"
#include "state/game_random.h"
#include "state/modules.h"
#include "state/run_events.h"

namespace zelvaro {

namespace {

// The model pulls coins as a magnet of that kind (added once per attached copy).
void AddPull(engine::SceneObject* model, const std::string& pulls) {
    if (!model || pulls.empty() || model->GetComponent<MagnetController>()) return;
    const TypeMagnet type = pulls == "magnet" ? TypeMagnet::magnet : (pulls == "sneaker" ? TypeMagnet::sneaker : TypeMagnet::hoverboard);
    model->AddComponent<MagnetController>()->typeMagnet = type;
}

void SayEnd(const PowerUpInfo& info) { RunEvents::Emit("power_up end kind=%s", info.EventName().data()); }

}  // namespace

bool PowerUps::On(PowerUp kind) { return Modules.powerUps.On(kind); }

bool PowerUps::Flying() {
    for (const PowerUpInfo& info : Catalog().entries()) {
        if (info.flies && On(info.kind)) return true;
    }
    return false;
}

void PowerUps::AttachModels(HeroController& hero, const PowerUpInfo& info) {
    for (const PowerUpInfo::Model& m : info.models) {
        // The hoverboard is the one the player chose; the others are the cast's.
        engine::SceneObject* made = hero.SetModelUseItem(info.kind == PowerUp::hoverboard ? hero.mySkis.get() : nullptr, m.item, m.scaled);
        AddPull(made, m.pulls);
        if (info.kind == PowerUp::hoverboard) hero.skisNow = made ? made->handle() : engine::Handle<engine::SceneObject>();
    }
}

void PowerUps::StartTimer(HeroController& hero, const PowerUpInfo& info) {
    if (hero.onItemPanel) hero.onItemPanel(info.kind);
    if (!timersRun) return;
    // A duration drawn between the level's ends, in whole seconds (halves to even), in steps.
    const engine::Vec2 range = PowerUpTime::GetTimeItemUse(info.kind);
    const int seconds = static_cast<int>(std::nearbyint(GameRandom::Range(range.x, range.y)));
    Timer& t = timers_[static_cast<std::size_t>(info.kind)];
    t = Timer{PowerUpTime::SecondsToTimePerFrame(seconds, hero.world().time().fixedDeltaTime), 0, true};
}

void PowerUps::StartFlight(HeroController& hero, const PowerUpInfo& info) {
    hero.CreateEffectItemFly(info.flySpeed);
    // One flight at a time: the others end, without their fall.
    for (const PowerUpInfo& other : Catalog().entries()) {
        if (!other.flies || other.kind == info.kind) continue;
        if (other.timed()) hero.RemoveProgress(other.kind);
    }
    if (engine::SceneObject* s = hero.HideModelUseItem("Skis")) hero.skisHide = s->handle();
    for (const PowerUpInfo& other : Catalog().entries()) {
        if (!other.flies || other.kind == info.kind || !On(other.kind)) continue;
        Modules.powerUps.Set(other.kind, false);
        timers_[static_cast<std::size_t>(other.kind)] = Timer{};
        for (const PowerUpInfo::Model& m : other.models) hero.RemoveModelUseItem(m.item);
        SayEnd(other);
    }
    // Its run style, with the magnet when it has one; a timed flight loops it while it hovers.
    const TypeAniRun plain = TypeAniRunNamed("run" + info.clip);
    const TypeAniRun magnet = TypeAniRunNamed("run" + info.clip + "Magnet");
    hero.typeAniRun = On(PowerUp::magnet) && magnet != TypeAniRun::none ? magnet : plain;
    if (info.timed()) {
        hero.PlayRunClip(hero.typeAniRun);
    } else {
        hero.CallAniNew(hero.PickClip(hero.typeAniRun), hero.typeAniRun, false, 1.0f, 0.0f, -1.0f);
        hero.ResetDown(false, false);
    }
}

void PowerUps::Start(HeroController& hero, PowerUp kind, float itemX) {
    const PowerUpInfo* info = Catalog().Find(kind);
    if (!info) return;
    if (kind == PowerUp::balloon) return hero.StartBalloon(itemX);  // a climb into the sky scene of its own
    const bool was = On(kind);
    // A second jetpack or hoverbike while it flies changes nothing.
    if (info->flies && info->timed() && was) return;
    if (!was) AttachModels(hero, *info);
    if (info->flies) {
        hero.SetLaneFollowItem(itemX);
        Modules.distanceEnemy = 2;
    }
    Modules.powerUps.Set(kind, true);
    if (info->timed()) StartTimer(hero, *info);
    bool said = false;
    switch (kind) {
    case PowerUp::magnet: hero.SetAniAddMagnet(); break;
    case PowerUp::scoreMultiplier:
        said = was;  // a second one only restarts the time: the multiplier is not doubled again
        if (!was) {
            Modules.numberXpoint = Modules.xPointPlayer;
            Modules.xPointPlayer += Modules.numberXpoint;
            hero.UpdateXPoint();
        }
        break;
    default: break;
    }
    if (info->flies) StartFlight(hero, *info);
    if (!said) RunEvents::Emit("power_up start kind=%s", info->EventName().data());
    if (kind == PowerUp::hoverboard) hero.RideSkis();
    if (info->flies) {
        hero.flight = kind;
        hero.JumpHero();
    }
}

void PowerUps::End(HeroController& hero, PowerUp kind, bool setAni) {
    const PowerUpInfo* info = Catalog().Find(kind);
    if (!info) return;
    const bool was = On(kind);
    timers_[static_cast<std::size_t>(kind)] = Timer{};
    if (kind == PowerUp::scoreMultiplier) {
        if (!was) return;
        Modules.xPointPlayer -= Modules.numberXpoint;
        hero.UpdateXPoint();
    }
    if (info->flies) hero.flight.reset();
    if (was) SayEnd(*info);
    Modules.powerUps.Set(kind, false);
    for (const PowerUpInfo::Model& m : info->models) hero.RemoveModelUseItem(m.item);
    switch (kind) {
    case PowerUp::hoverboard:
        hero.skisNow = {};
        hero.skisHide = {};
        if (setAni) hero.SetAniRemoveSkis();
        break;
    case PowerUp::magnet:
        if (setAni) hero.SetAniRemoveMagnet();
        break;
    default: break;
    }
    if (info->flies) {
        if (setAni) hero.SetAniRemoveJumperRocketCable();
        hero.RemoveEffectItemFly();
    }
}

void PowerUps::Tick(HeroController& hero) {
    if (!timersRun) return;
    // The flights' own timers run always; the others stand still during a flight and outside play.
    const bool others = Modules.InPlay() && !Flying();
    for (const PowerUpInfo& info : Catalog().entries()) {
        Timer& t = timers_[static_cast<std::size_t>(info.kind)];
        if (!t.running) continue;
        if (!On(info.kind)) {
            t = Timer{};
            continue;
        }
        if (t.run >= t.total) {
            t = Timer{};
            // A flight's time only ends its hover: it comes down at the top of its climb.
            if (!info.flies) End(hero, info.kind, true);
            continue;
        }
        if (info.flies || others) ++t.run;
    }
}

bool PowerUps::HoldsFlight() const {
    for (const PowerUpInfo& info : Catalog().entries()) {
        if (info.flies && info.timed() && timers_[static_cast<std::size_t>(info.kind)].running) return true;
    }
    return false;
}

int PowerUps::StepsLeft(PowerUp kind) const {
    const Timer& t = timers_[static_cast<std::size_t>(kind)];
    return t.running ? t.total - t.run : 0;
}

float PowerUps::ShareLeft(PowerUp kind) const {
    const Timer& t = timers_[static_cast<std::size_t>(kind)];
    if (!t.running || t.total <= 0) return 0.0f;
    return 1.0f - static_cast<float>(t.run) / static_cast<float>(t.total);
}

}  // namespace zelvaro
