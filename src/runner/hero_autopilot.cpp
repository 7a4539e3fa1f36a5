#include "runner/hero_autopilot.h"

#include <cmath>

#include "engine/scene_object.h"
#include "engine/world.h"
#include "runner/barrier_controller.h"
#include "runner/barrier_information.h"
#include "runner/hero_controller.h"
#include "state/game_random.h"
#include "state/modules.h"
#include "track/terrain_controller.h"
#include "track/terrain_information.h"
#include "track/track_data.h"

namespace zelvaro {

HeroAutopilot::LaneView HeroAutopilot::Look(int lane) const {
    LaneView view{lookAhead, false, false};
    const TerrainController* t = terrain.get();
    if (!t) return view;
    const float x = static_cast<float>(lane) * TrackContent::kLaneWidth;
    for (const auto& piece : t->listShowTerrain) {
        const TerrainInformation* info = TerrainController::Info(piece);
        if (!info) continue;
        for (const auto& d : info->listDisplays) {
            const engine::SceneObject* o = d.get();
            if (!o || !o->activeInHierarchy()) continue;
            const auto* barrier = o->GetComponent<BarrierController>();
            if (!barrier || !barrier->startNow) continue;
            const engine::Vec3 p = o->position();
            if (std::fabs(p.x - x) > 2.0f) continue;
            const float back = p.z + barrier->lengthBarrier * 0.5f;
            const float front = p.z - barrier->lengthBarrier * 0.5f;
            if (back < -1.0f) continue;
            const float distance = front < 0.0f ? 0.0f : front;
            if (distance < view.distance) {
                view.distance = distance;
                // Raised obstacles (standing above the hero's rolled height) can be rolled under;
                // short ones on the ground can be jumped.
                view.rollable = p.y > 1.1f;
                view.jumpable = p.y <= 0.1f && barrier->lengthBarrier <= 3.0f;
                const auto* record = o->GetComponentInChildren<BarrierInformation>();
                view.stumble = record && record->typeBarrier == TypeBarrier::slowSpeed;
            }
        }
    }
    return view;
}

void HeroAutopilot::Update() {
    HeroController* h = hero.get();
    if (!h || Modules.statusGame != StatusGame::play) return;
    const bool free = h->doneMoveLeftRight && h->doneJumpHero && h->doneBackHero && !h->checkFalling;
    if (!free) return;
    const int lane = h->numberLaneOld;
    const LaneView here = Look(lane);
    const float now = static_cast<float>(world().time().time);
    // A stumble halts the track until the hero moves again; a jump starts it at the apex.
    if (Modules.speedAddMoreUse < 1.0f) {
        // However it came about, that was the one stumble it was to make.
        if (stumbleAfter >= 0.0f && now >= stumbleAfter) stumbled_ = true;
        h->MoveUp(true);
        return;
    }
    if (crashAfter >= 0.0f && now >= crashAfter) return;
    if (stumbleAfter >= 0.0f && now >= stumbleAfter && !stumbled_) {
        if (here.stumble && here.distance < reactDistance) {
            if (here.distance <= 0.0f) stumbled_ = true;  // run into it
            return;
        }
        // A stumble obstacle in the next lane with nothing else before it: go and meet it.
        for (int other : {lane - 1, lane + 1}) {
            if (other < -1 || other > 1) continue;
            const LaneView there = Look(other);
            if (!there.stumble || there.distance < 8.0f || there.distance > lookAhead - 1.0f) continue;
            if (here.distance < 8.0f) break;
            other < lane ? h->MoveLeft(true) : h->MoveRight(true);
            return;
        }
    }
    if (here.distance < reactDistance) {
        int best = lane;
        float bestDistance = here.distance;
        for (int other : {lane - 1, lane + 1}) {
            if (other < -1 || other > 1) continue;
            const float d = Look(other).distance;
            if (d > bestDistance + 1.0f) {
                best = other;
                bestDistance = d;
            }
        }
        if (best < lane) {
            h->MoveLeft(true);
        } else if (best > lane) {
            h->MoveRight(true);
        } else if (here.rollable) {
            if (!h->isDown) h->MoveDown(true);
        } else if (here.jumpable && here.distance < 9.0f) {
            h->MoveUp(true);
        }
        return;
    }
    // Moves of its own only on a clear lane: a jump or a roll is blind for a second, and a wagon
    // driving towards the hero closes faster than the track.
    if (now < nextWander_ || here.distance < lookAhead) return;
    nextWander_ = now + wanderInterval;
    const int pick = GameRandom::Range(0, 5);
    if (pick == 0) {
        h->MoveUp(true);
        return;
    }
    if (pick == 1) {
        h->MoveDown(true);
        return;
    }
    const int target = GameRandom::Range(-1, 2);
    if (target == lane || Look(target).distance < lookAhead) return;
    if (target < lane) h->MoveLeft(true);
    else h->MoveRight(true);
}

}  // namespace zelvaro
