/*
 * Scans the live pick-ups about ten times a second and flies the chosen coins to a target, one
 * physics step at a time. MagnetController::FixedUpdate picks the coins, SetupCoins hands each to
 * a MoveToMagnet on the coin itself, Begin takes it off its parent and Finish puts it back,
 * hidden. The item's pulled flag ties the two together: it stays set for the whole flight, so a
 * later scan skips that coin.
 */
#include "runner/magnet_controller.h"

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "runner/high_items_controller.h"
#include "runner/hero_controller.h"
#include "runner/item_information.h"
#include "state/modules.h"
#include "state/run_events.h"

namespace zelvaro {

using engine::Vec3;

namespace {

// A pick-up has one trigger box (a list of them would cost an allocation per pull).
void CollidersOn(engine::SceneObject& o, bool on) {
    if (auto* c = o.GetComponent<engine::Collider>()) c->SetEnabled(on);
}

float Distance(const Vec3& a, const Vec3& b) {
    const Vec3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

}  // namespace

void MagnetController::FixedUpdate() {
    const double now = world().time().time;
    if (oldTime >= 0.0 && now - oldTime < 0.1) return;
    oldTime = now;
    // The magnet outranks the shoes and both outrank the hoverboard, so the narrower pulls pause
    // while a stronger one is on.
    if (typeMagnet == TypeMagnet::sneaker && Modules.powerUps.On(PowerUp::magnet)) return;
    if (typeMagnet == TypeMagnet::hoverboard && (Modules.powerUps.On(PowerUp::magnet) || Modules.powerUps.On(PowerUp::sneakers))) return;
    engine::SceneObject* hero = Modules.mainCharacter.get();
    engine::SceneObject* follow = typeMagnet == TypeMagnet::magnet ? &object() : hero;
    if (!follow) return;
    const Vec3 centre = object().position();
    const Vec3 heroPos = hero ? hero->position() : centre;
    // Indexes, not iterators: a pull does not change the list, but stay safe if it ever does.
    const auto& live = ItemInformation::Live();
    for (std::size_t i = 0; i < live.size(); ++i) {
        ItemInformation* item = live[i];
        if (item->typeItem != TypeItems::coin || item->pulled || !item->startNow) continue;
        engine::SceneObject& coin = item->object();
        const engine::SceneObject* first = coin.child(0);
        if (first && !first->activeSelf()) continue;
        const Vec3 p = coin.position();
        if (Distance(p, centre) > radiusMagnet) continue;
        if (typeMagnet != TypeMagnet::magnet) {
            // Only coins within 0.5 of the hero in x, below him and behind him in z pass: with the
            // hero at (0, 2, 10), a coin at (0.3, 1, 9) is pulled, one at z 10.5 not yet.
            if (std::fabs(heroPos.x - p.x) > 0.5f || heroPos.y <= p.y || heroPos.z <= p.z) continue;
        }
        SetupCoins(coin, *follow);
    }
}

void MagnetController::SetupCoins(engine::SceneObject& coin, engine::SceneObject& follow) {
    auto* move = coin.GetComponent<MoveToMagnet>();
    if (!move) move = coin.AddComponent<MoveToMagnet>();  // kept on the coin from now on
    move->myMagnet = follow.handle();
    move->speedMove = speedMove;
    move->radiusEnd = radiusEnd;
    move->Begin();
}

void MoveToMagnet::Begin() {
    engine::SceneObject& self = object();
    oldParent = self.parent() ? self.parent()->handle() : engine::Handle<engine::SceneObject>();
    self.SetParent(nullptr, true);
    // With its trigger left on, the hero could also eat the coin in flight and it would count
    // twice.
    CollidersOn(self, false);
    if (auto* item = GetComponent<ItemInformation>()) item->pulled = true;
    SetEnabled(true);
}

void MoveToMagnet::FixedUpdate() {
    engine::SceneObject* target = myMagnet.get();
    // A pull that loses its target or is cut short by the end of the run finishes without counting
    // the coin.
    if (!target || !target->activeInHierarchy() || Modules.statusGame == StatusGame::over) {
        Finish();
        return;
    }
    engine::SceneObject& self = object();
    const Vec3 p = self.position();
    const Vec3 t = target->position();
    const float d = Distance(p, t);
    if (d > radiusEnd) {
        // speedMove is a distance per step, not per second. With both defaults at 0.1, a coin 0.25
        // away moves to 0.15, then 0.05, and the third step counts it. Snapping to t keeps a
        // larger step from overshooting.
        self.SetPosition(d <= speedMove ? t : p + (t - p) * (speedMove / d));
        return;
    }
    if (HighItemsController* effects = HighItemsController::instance()) effects->PlayEffectEatCoins(p);
    Modules.coinPlayer += 1;
    HeroController::SetHudCoins();
    RunEvents::Emit("pickup kind=coin x=%.3f magnet=1", static_cast<double>(p.x));
    Finish();
}

void MoveToMagnet::Finish() {
    engine::SceneObject& self = object();
    self.SetParent(oldParent.get(), true);
    CollidersOn(self, true);
    if (auto* item = GetComponent<ItemInformation>()) {
        item->pulled = false;
        item->ResetItem();
    }
    SetEnabled(false);
    self.SetActive(false);
}

}  // namespace zelvaro
