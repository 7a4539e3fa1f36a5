/*
 * Runs a pick-up from placement to collection. CallStart decides whether the item appears at all
 * and sets startNow; from then on the fixed step spins its look, switches it off once it is far
 * enough behind, and reveals coins and sky items when they come into range. A touch by the hero is
 * passed to HeroController, which does the eating. Enabled items also register in a shared list
 * that other code can scan through Live().
 */
#include "runner/item_information.h"

#include <string>

#include "engine/scene_object.h"
#include "engine/world.h"
#include "runner/barrier_controller.h"
#include "runner/hero_controller.h"
#include "runner/high_items_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "state/game_random.h"
#include "state/modules.h"
#include "state/profile.h"

namespace zelvaro {

void ItemInformation::OnCopied(const engine::CopyMap& map) {
    objectOther = map.Remap(objectOther);
    pointFllow = map.Remap(pointFllow);
    meshShow = map.Remap(meshShow);
}

namespace {
std::vector<ItemInformation*>& LiveList() {
    // Built on first use, so it exists whenever the first item is enabled. The pointers are not
    // owned, and OnDisabled has to remove them.
    static std::vector<ItemInformation*> list;
    return list;
}
}  // namespace

const std::vector<ItemInformation*>& ItemInformation::Live() { return LiveList(); }

void ItemInformation::OnEnabled() { LiveList().push_back(this); }

void ItemInformation::OnDisabled() {
    auto& list = LiveList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == this) {
            // Keeps the order: the magnet's scan order is part of a replayable run.
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void ItemInformation::OnTriggerEnter(engine::Collider& other) {
    engine::SceneObject* hero = Modules.mainCharacter.get();
    if (!hero) return;
    engine::RigidBody* body = other.attachedRigidBody();
    // A collider may sit on a child of the hero, so the touch is traced to the object that holds
    // the rigid body, where there is one.
    engine::SceneObject* touching = body ? &body->object() : &other.object();
    if (touching != hero) return;
    if (auto* controller = hero->GetComponent<HeroController>()) controller->EatItem(*this);
}

void ItemInformation::ResetItem() {
    // Stops the spin and the reveal check until CallStart passes again.
    startNow = false;
    if (meshShow) meshShow->SetLocalEulerAngles(engine::Vec3(0.0f));
}

void ItemInformation::SetChildrenActive(bool active) {
    engine::SceneObject& self = object();
    for (std::size_t i = 0; i < self.childCount(); ++i) self.child(i)->SetActive(active);
}

// Mission and challenge items take their look from the day's lists (the letter wanted next, the
// mission's item); without an active one, or without a look for it, the item stays off.
bool ItemInformation::TakeListModel() {
    engine::SceneObject& self = object();
    engine::SceneObject* model = nullptr;
    if (typeItem == TypeItems::challenge) {
        // The number of letters collected is the index of the next one: with two in, the item
        // takes entry 2, the third letter.
        const std::size_t next = Modules.listTextColect.size();
        if (next >= Modules.listTextRequire.size()) return false;  // every letter is in
        valueText = Modules.listTextRequire[next];
        indexText = static_cast<int>(next);
        for (const ListChallengeClass& entry : Modules.listChallenge) {
            if (entry.value == valueText) {
                model = entry.model.get();
                break;
            }
        }
    } else {
        const int index = Modules.indexItemMissions;
        if (index >= 0 && index < static_cast<int>(Modules.listMissions.size()))
            model = Modules.listMissions[static_cast<std::size_t>(index)].model.get();
    }
    // Leaves before the old look is destroyed, so a failed lookup keeps the present one.
    if (!model) return false;
    if (engine::SceneObject* old = meshShow.get()) {
        old->SetName(std::string());
        world().Destroy(old);
    }
    engine::SceneObject* look = world().Instantiate(*model, &self);
    look->SetLocalPosition(engine::Vec3(0.0f));
    look->SetLocalEulerAngles(engine::Vec3(0.0f));
    look->SetActive(true);
    // The fixed step spins meshShow, so it must point at the new copy.
    meshShow = look->handle();
    return true;
}

// The checks run in order and each failure switches the item off and leaves; startNow is set after
// the last one. The random roll comes after the status checks, so an item they refuse draws no
// number.
void ItemInformation::CallStart() {
    engine::SceneObject& self = object();
    if (Profile.progress.guide == "YES") {
        self.SetActive(false);
        return;
    }
    const StatusGame s = Modules.statusGame;
    const bool live = s == StatusGame::play || (s == StatusGame::bonusEffect && Modules.useBonus);
    if (!live) {
        const bool clearance = s == StatusGame::flyScene || s == StatusGame::menu || s == StatusGame::start ||
                               (s == StatusGame::bonusEffect && !Modules.useBonus);
        // Outside live play, an item is accepted in these statuses if it lies beyond rangeTakeOff.
        if (!clearance || self.position().z <= Modules.rangeTakeOff) {
            self.SetActive(false);
            return;
        }
    }
    // While the hero flies by jetpack or hoverbike, ground items are not started.
    if ((Modules.powerUps.On(PowerUp::jetpack) || Modules.powerUps.On(PowerUp::hoverbike)) && !heightItem) {
        self.SetActive(false);
        return;
    }
    if ((typeItem == TypeItems::missions && Modules.dataMissionsUse.empty()) ||
        (typeItem == TypeItems::challenge && Modules.dataChallengeUse.empty())) {
        self.SetActive(false);
        return;
    }
    // The roll runs from 0 to 99: a percentShow of 100 lets the item through and 0 never does.
    // With 30, rolls 0 to 29 pass, and any other hands objectOther to BarrierController.
    if (GameRandom::Range(0, 100) >= percentShow) {
        BarrierController::StartOther(objectOther.get());
        self.SetActive(false);
        return;
    }
    if (typeItem == TypeItems::coin || heightItem) {
        // The item itself stays active with its looks hidden, so its fixed step can reveal them
        // later.
        SetChildrenActive(false);
        checkShowItems = true;
    }
    if ((typeItem == TypeItems::challenge || typeItem == TypeItems::missions) && !TakeListModel()) {
        self.SetActive(false);
        return;
    }
    startNow = true;
}

void ItemInformation::FixedUpdate() {
    if (!startNow) return;
    engine::SceneObject& self = object();
    if (meshShow && meshShow->activeInHierarchy()) {
        engine::Vec3 e = meshShow->localEulerAngles();
        // Scaling by the step time keeps the spin rate the same for any step length.
        e.y += speedRotate * world().time().deltaTime;
        meshShow->SetLocalEulerAngles(e);
    }
    if (Modules.statusGame == StatusGame::play && self.position().z <= -Modules.rangeHireBack) {
        self.SetActive(false);
        return;
    }
    if (typeItem == TypeItems::coin || heightItem) UpdateShowItems();
}

void ItemInformation::UpdateShowItems() {
    if (!checkShowItems || pulled) return;
    const bool flying = Modules.powerUps.On(PowerUp::jetpack) || Modules.powerUps.On(PowerUp::hoverbike);
    // A hidden ground coin waits during such a flight, while a sky item needs a flight or the
    // trampoline. checkShowItems stays set, so the test repeats on the next step.
    if (!heightItem && flying) return;
    if (heightItem && !(flying || Modules.powerUps.On(PowerUp::trampoline))) return;
    const float z = object().position().z;
    const engine::SceneObject* hero = Modules.mainCharacter.get();
    const float heroZ = hero ? hero->position().z : 0.0f;
    // Reveals happen ahead of the hero and no farther than rangeShowCoin. Without a hero, 0 stands
    // in for its z.
    if (z > Modules.rangeShowCoin || z <= heroZ) return;
    // The sparkle depends on the effect setting and on play; the reveal below happens either way.
    if (Profile.settings.reducedEffect < 2 && Modules.statusGame == StatusGame::play) {
        if (HighItemsController* effects = HighItemsController::instance()) effects->PlayEffectCoin(&object());
    }
    SetChildrenActive(true);
    // Ends the check, so the sparkle plays once per reveal, until CallStart sets the flag again.
    checkShowItems = false;
}

}  // namespace zelvaro
