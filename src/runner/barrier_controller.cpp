/*
 * Decides whether a street barrier appears, then moves it and may set off its horn and lights.
 * CallStart hides the barrier or arms it through startNow, and FixedUpdate does nothing until that
 * flag is set and the game is in play. A barrier that loses its percentShow draw hands its place
 * to objectOther through StartOther.
 */
#include "runner/barrier_controller.h"

#include <cmath>

#include "engine/scene_object.h"
#include "engine/world.h"
#include "runner/item_information.h"
#include "state/game_random.h"
#include "state/modules.h"
#include "state/profile.h"

namespace zelvaro {

void BarrierController::OnCopied(const engine::CopyMap& map) {
    objectOther = map.Remap(objectOther);
    listLights = map.Remap(listLights);
}

// CallStart does not activate its own object, so the object is switched on first. A barrier
// started here makes its own draw and may pass the place on again.
void BarrierController::StartOther(engine::SceneObject* other) {
    if (!other) return;
    other->SetActive(true);
    if (auto* barrier = other->GetComponent<BarrierController>()) {
        barrier->CallStart();
    } else if (auto* item = other->GetComponent<ItemInformation>()) {
        item->CallStart();
    } else {
        for (std::size_t i = 0; i < other->childCount(); ++i) {
            engine::SceneObject* c = other->child(i);
            c->SetActive(true);
            if (auto* childItem = c->GetComponent<ItemInformation>()) childItem->CallStart();
        }
    }
}

void BarrierController::CallStart() {
    engine::SceneObject& self = object();
    if (Profile.progress.guide == "YES") {
        self.SetActive(false);
        return;
    }
    const StatusGame s = Modules.statusGame;
    if (s != StatusGame::play) {
        const bool clearance = s == StatusGame::flyScene || s == StatusGame::menu || s == StatusGame::start ||
                               (s == StatusGame::bonusEffect && !Modules.useBonus);
        if (!clearance) {
            self.SetActive(false);
            return;
        }
        // The near edge counts: centre 40 and length 10 give 35, which must lie beyond
        // rangeTakeOff.
        if (self.position().z - lengthBarrier * 0.5f <= Modules.rangeTakeOff) {
            self.SetActive(false);
            return;
        }
    }
    if ((Modules.powerUps.On(PowerUp::jetpack) || Modules.powerUps.On(PowerUp::hoverbike)) && lengthBarrier <= 3.0f) {
        self.SetActive(false);
        return;
    }
    if (GameRandom::Range(0, 100) < percentShow) {
        if (listLights) listLights->SetActive(false);
        statusPlay = false;
        startNow = true;
        return;
    }
    StartOther(objectOther.get());
    self.SetActive(false);
}

void BarrierController::FixedUpdate() {
    if (!startNow || Modules.statusGame != StatusGame::play) return;
    engine::SceneObject& self = object();
    engine::Vec3 p = self.position();
    const float front = p.z - lengthBarrier * 0.5f;
    if (front <= Modules.rangeRunObj && speedMove != 0.0f) {
        p.z += speedMove * Modules.speedGame;
        self.SetPosition(p);
    }
    // Equivalent to the far edge passing behind zero by both margins: with length 10 and margins
    // totalling 5, it hides at centre -10, far edge -5.
    if (front <= -lengthBarrier - Modules.rangeHireBack - farMoreHide) {
        self.SetActive(false);
        return;
    }
    if (!statusPlay && p.z <= distancePlay) {
        // Set before the hero and chance tests, so each start gets one try even when they fail.
        statusPlay = true;
        const engine::SceneObject* hero = Modules.mainCharacter.get();
        if (hero && std::fabs(hero->position().y - p.y) <= 7.0f && std::fabs(hero->position().x - p.x) <= 5.0f &&
            GameRandom::Range(0, 100) < percentPlay) {
            if (audioHorn) Modules.PlayAudioClipFree(audioHorn, false);
            if (listLights) listLights->SetActive(true);
        }
    }
}

}  // namespace zelvaro
