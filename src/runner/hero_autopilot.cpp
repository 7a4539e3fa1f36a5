#include "runner/hero_autopilot.h"

#include <cmath>

#include "engine/scene_object.h"
#include "engine/world.h"
#include "runner/hero_controller.h"
#include "runner/track_reader.h"
#include "state/game_random.h"
#include "state/modules.h"

namespace zelvaro {

HeroAutopilot::LaneView HeroAutopilot::Look(int lane) const {
    const TrackReader::Nearest n = TrackReader::NearestObstacle(terrain.get(), lane, lookAhead);
    return LaneView{n.distance, n.jumpable, n.rollable, n.stumble};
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
