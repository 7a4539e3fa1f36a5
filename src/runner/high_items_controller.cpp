/*
 * Lays a line of coins ahead of the flying hero and plays pooled pick-up effects. While the game
 * is in play, the fixed step waits until the last coin placed has come near enough, then takes an
 * idle coin from the pool and puts it at the far end. A count of coins in the current lane decides
 * when extra items appear beside the line and when the line changes lanes. Once the flight ends,
 * coins and items go back to the pool in one sweep. Nothing is created here, so a pool with no
 * idle object simply yields nothing.
 */
#include "runner/high_items_controller.h"
#include "runner/power_ups.h"

#include <array>
#include <cmath>

#include "engine/particles/particle_system.h"
#include "engine/scene_object.h"
#include "runner/item_information.h"
#include "state/game_random.h"
#include "track/terrain_controller.h"

namespace zelvaro {

namespace {

// The controller enabled last; not owned.
HighItemsController* gInstance = nullptr;

// Halves round away from zero, so 7.5 becomes 8.
int RoundToInt(float v) { return static_cast<int>(std::lround(v)); }

// The first idle effect of a pool, put under `carrier` at `point` and started; nothing when all
// are busy. An effect is idle again once its particles are done, wherever it was left.
engine::ParticleSystem* PlayFirstIdle(const std::vector<engine::Handle<engine::SceneObject>>& pool, engine::SceneObject& carrier,
                                      const engine::Vec3& point) {
    for (const auto& h : pool) {
        engine::SceneObject* o = h.get();
        if (!o) continue;
        auto* ps = o->GetComponent<engine::ParticleSystem>();
        if (!ps || ps->isPlaying()) continue;
        // An effect may still hang under the carrier of its last use, so it is moved before its
        // position is set.
        if (o->parent() != &carrier) o->SetParent(&carrier, false);
        o->SetActive(true);
        o->SetPosition(point);
        ps->Play();
        return ps;
    }
    return nullptr;
}

}  // namespace

HighItemsController* HighItemsController::instance() { return gInstance; }

void HighItemsController::OnEnabled() { gInstance = this; }

void HighItemsController::OnDisabled() {
    // If another controller has been enabled since, the pointer is already its own and must stay.
    if (gInstance == this) gInstance = nullptr;
}

void HighItemsController::ResetAllItems() {
    for (auto* list : {&listCoins, &listItems}) {
        for (const auto& h : *list) {
            engine::SceneObject* o = h.get();
            if (!o) continue;
            if (auto* info = o->GetComponent<ItemInformation>()) info->ResetItem();
            // Placed objects hang under a track piece; taking them back here frees the pool from
            // that piece.
            o->SetParent(&object(), true);
            o->SetActive(false);
        }
    }
}

void HighItemsController::PlayEffectCoin(engine::SceneObject* parent) {
    if (!parent) return;
    // The sparkle rides with the item's piece, so it stays on the item as the street moves; it
    // is not the item's own child, whose children are its looks.
    engine::SceneObject* carrier = parent->parent() ? parent->parent() : &object();
    PlayFirstIdle(listParCoins, *carrier, parent->position() + engine::Vec3(0.0f, effectHeight, 0.0f));
}

void HighItemsController::PlayEffectEatCoins(const engine::Vec3& point) {
    // The result is ignored on purpose of the sound: it plays even when no effect is idle.
    PlayFirstIdle(listParEatCoins, object(), point + engine::Vec3(0.0f, effectHeight, 0.0f));
    Modules.PlayAudioClipFree(audioCoin, true);
}

void HighItemsController::PlayEffectEatItems(const engine::Vec3& point) {
    PlayFirstIdle(listParEatItems, object(), point + engine::Vec3(0.0f, effectHeight, 0.0f));
    Modules.PlayAudioClipFree(audioItem, false);
}

void HighItemsController::Place(engine::SceneObject& item, float x) {
    item.SetParent(&object(), false);
    item.SetActive(true);
    item.SetPosition(engine::Vec3(x, heighItems, farMaxItems));
    // CallStart can switch the item off again, for instance on a failed percentShow roll, so a
    // placed item is not certain to be active afterwards.
    if (auto* info = item.GetComponent<ItemInformation>()) info->CallStart();
    TerrainController* t = terrain.get();
    if (t && !t->listShowTerrain.empty()) {
        if (engine::SceneObject* piece = t->listShowTerrain.back().get()) item.SetParent(piece, true);
    }
}

void HighItemsController::FixedUpdate() {
    if (Modules.statusGame != StatusGame::play) return;
    if (!PowerUps::Flying()) {
        // The flag makes the sweep run once per landing instead of on each step. It starts out
        // true, so nothing is swept before the first flight.
        if (!lockAllItem) {
            ResetAllItems();
            lockAllItem = true;
        }
        return;
    }
    lockAllItem = false;
    if (listCoins.empty()) return;
    // The index outlives changes to the list, so it is checked again before use.
    if (oldIndexCoins < 0 || oldIndexCoins >= static_cast<int>(listCoins.size())) oldIndexCoins = 0;
    engine::SceneObject* last = listCoins[static_cast<std::size_t>(oldIndexCoins)].get();
    if (!last) return;
    // After a sweep the last coin is inactive, and this places it as the first coin of the new
    // flight. It is not added to runCoinLane.
    if (!last->activeSelf()) Place(*last, static_cast<float>(indexLane) * 5.0f);
    // Spacing comes from the last coin's travel: with 50 and 5, the next coin waits until the last
    // one is at z 45 or nearer.
    if (last->position().z > farMaxItems - distance) return;

    int index = -1;
    for (std::size_t i = 0; i < listCoins.size(); ++i) {
        engine::SceneObject* c = listCoins[i].get();
        if (c && !c->activeSelf()) {
            index = static_cast<int>(i);
            break;
        }
    }
    // With the whole pool in use, the lane count stays as it is and the next step tries again.
    if (index < 0) return;
    float x = static_cast<float>(indexLane) * 5.0f;
    if (oldLane != indexLane) {
        // One coin half-way marks the switch.
        x = 2.5f * static_cast<float>(indexLane != 0 ? indexLane : oldLane);
        oldLane = indexLane;
    }
    Place(*listCoins[static_cast<std::size_t>(index)].get(), x);
    runCoinLane += 1;
    oldIndexCoins = index;

    // Testing for equality gives one chance per stretch, at coin 8 when rangeChange.x is 15. The
    // roll is drawn first, so a random number is used up under the trampoline as well.
    if (runCoinLane == RoundToInt(rangeChange.x * 0.5f) && (GameRandom::Range(0, 100) < percentItems || Modules.powerUps.On(PowerUp::trampoline)))
        PlaceItems();
    if (runCoinLane >= totalCoinLane) {
        // Keeping the old lane here is what makes the next coin land half-way. From a side the
        // line returns to the middle; from the middle it picks a side at random.
        oldLane = indexLane;
        indexLane = indexLane != 0 ? 0 : (GameRandom::Range(0, 2) == 0 ? -1 : 1);
        totalCoinLane = GameRandom::Range(RoundToInt(rangeChange.x), RoundToInt(rangeChange.y));
        runCoinLane = 1;
    }
}

void HighItemsController::PlaceItems() {
    // Candidates without a heap: the pool is small, a fixed array holds their indexes.
    constexpr std::size_t kMax = 32;
    std::array<std::size_t, kMax> candidates{};
    std::size_t count = 0;
    for (std::size_t i = 0; i < listItems.size() && count < kMax; ++i) {
        engine::SceneObject* o = listItems[i].get();
        if (!o || o->activeSelf()) continue;
        // Without the trampoline, the jetpack and hoverbike are left out of the choice.
        if (!Modules.powerUps.On(PowerUp::trampoline)) {
            const auto* info = o->GetComponent<ItemInformation>();
            if (info && (info->typeItem == TypeItems::jetpack || info->typeItem == TypeItems::hoverbike)) continue;
        }
        candidates[count++] = i;
    }
    const bool two = Modules.powerUps.On(PowerUp::trampoline) || GameRandom::Range(0, 2) == 0;
    std::array<int, 2> lanes{};
    std::size_t laneCount = 0;
    if (two) {
        // Two items or none: a single candidate is not placed alone.
        if (count < 2) return;
        // Items go to the two lanes the coins are not using.
        if (indexLane == -1) lanes = {0, 1};
        else if (indexLane == 1) lanes = {0, -1};
        else lanes = {-1, 1};
        laneCount = 2;
    } else {
        if (count < 1) return;
        lanes[0] = indexLane != 0 ? 0 : (GameRandom::Range(0, 2) == 0 ? -1 : 1);
        laneCount = 1;
    }
    for (std::size_t l = 0; l < laneCount; ++l) {
        const auto pick = static_cast<std::size_t>(GameRandom::Range(0, static_cast<int>(count)));
        const std::size_t item = candidates[pick];
        // The last candidate fills the chosen slot and the count shrinks, so the same item cannot
        // be picked twice. With three candidates and pick 0, slot 0 takes over slot 2.
        candidates[pick] = candidates[--count];
        Place(*listItems[item].get(), static_cast<float>(lanes[l]) * 5.0f);
    }
}

}  // namespace zelvaro
