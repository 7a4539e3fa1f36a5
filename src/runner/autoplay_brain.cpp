#include "runner/autoplay_brain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace zelvaro {

namespace {

// Feet this close below an obstacle's top count as above it (running on it or flying over).
constexpr float kAboveMargin = 0.7f;
// A roof worth jumping onto is at least this long.
constexpr float kRoofLength = 8.0f;
// What passing an obstacle costs in the lane comparison (seconds of clear road): a good player
// would rather go round a stumble than jump it.
constexpr float kPassCost = 0.15f;
constexpr float kStumbleCost = 0.8f;
constexpr float kRoofJumpCost = 0.6f;
// Another lane must be this much better before it is worth a move.
constexpr float kChangeMargin = 0.25f;
// Seconds of room a jump needs beyond the reckoned landing.
constexpr float kLandingSlack = 0.2f;
// Roofs this close end to end are one roof to run along.
constexpr float kRoofJoin = 1.0f;
// A lane this little worse than the one the hero is in still counts as as good.
constexpr float kAsGood = 0.1f;
// The bonus road's ticket is worth a climb onto a wagon's roof and more than anything else near.
constexpr float kBonusRoadWorth = 1.5f;

float Closing(const TrackView& view, const ObstacleAhead& o) { return std::max(view.speed + o.ownSpeed, 0.01f); }

bool Above(float feet, const ObstacleAhead& o) { return feet >= o.top - kAboveMargin; }

bool InLanes(int lane) { return lane >= -1 && lane <= 1; }

// The clear time of a lane and what passing its obstacles costs, for a runner that can act in it
// after `delay` seconds.
struct LaneRun {
    float clear = 0.0f;
    float cost = 0.0f;
};

// The hero in the air is still above the obstacle's top when its far end passes under him
// (falling, his height is taken to drop evenly to the road by the landing, which is on the safe side).
bool PassesUnder(const TrackView& view, const ObstacleAhead& o, const HeroSituation& hero) {
    if (!hero.airborne || hero.landingIn <= 0.0f) return false;
    const float tb = std::max(o.back, 0.0f) / Closing(view, o);
    if (tb >= hero.landingIn) return false;
    const float at = hero.rising ? hero.height : hero.height * (1.0f - tb / hero.landingIn);
    return at > o.top + 0.2f;
}

}  // namespace

namespace {

LaneRun RunLane(const AutoplayBrain& brain, const TrackView& view, int lane, const HeroSituation& hero, float delay, bool rolling) {
    const float height = hero.height;
    const bool airborne = hero.airborne;
    const bool powerJump = hero.powerJump;
    const float ready = std::max(delay, airborne ? hero.landingIn : 0.0f);
    LaneRun run{brain.horizon, 0.0f};
    // Already on a roof: the road under the feet is at its height until its far end.
    float feet = height;
    float roofEnd = -std::numeric_limits<float>::infinity();
    for (const ObstacleAhead& o : view.lane(lane).obstacles) {
        if (o.kind == ObstacleKind::roof && o.front <= 0.5f && o.back >= 0.0f && Above(height, o)) roofEnd = std::max(roofEnd, o.back);
    }
    for (const ObstacleAhead& o : view.lane(lane).obstacles) {
        const float c = Closing(view, o);
        const float t = std::max(o.front, 0.0f) / c;
        if (t >= brain.horizon) break;
        const float feetHere = o.front < roofEnd + kRoofJoin ? feet : 0.0f;
        if (Above(feetHere, o) || PassesUnder(view, o, hero)) {
            // A wagon coupled to the roof underfoot (a ramp's wagon) carries the roof on.
            if (o.kind == ObstacleKind::roof && feetHere > 0.5f) roofEnd = std::max(roofEnd, o.back);
            continue;
        }
        // Too near to act on (after the landing, when in the air): it is reached as it is.
        switch (o.kind) {
        case ObstacleKind::low:
        case ObstacleKind::stumble:
            // A jump from a landing waits in the hero's queue for the touch-down, whose time is
            // only reckoned: it needs more room.
            if (t < ready + brain.jumpLatest + (airborne ? kLandingSlack : 0.0f)) break;
            run.cost += o.kind == ObstacleKind::stumble ? kStumbleCost : kPassCost;
            continue;
        case ObstacleKind::high:
            if (feetHere > 0.5f) break;
            if (t < delay + 0.03f && !rolling) break;
            run.cost += kPassCost;
            continue;
        case ObstacleKind::roof:
            if (powerJump || o.ownSpeed > 0.0f || o.back - o.front < kRoofLength || o.top - feetHere > brain.roofJumpHeight) break;
            if (t < ready + brain.roofJumpLead * 0.8f) break;
            run.cost += kRoofJumpCost;
            roofEnd = o.back;
            feet = o.top;
            continue;
        case ObstacleKind::wall: break;
        }
        run.clear = t;
        return run;
    }
    return run;
}

}  // namespace

float AutoplayBrain::ClearTime(const TrackView& view, int lane, float height) const {
    HeroSituation runner;
    runner.height = height;
    return RunLane(*this, view, lane, runner, 0.0f, false).clear;
}

float AutoplayBrain::Reward(const TrackView& view, int lane, float height) const {
    const float reach = view.speed * std::min(horizon, 1.5f);
    float reward = 0.0f;
    float ticket = 0.0f;
    for (const PickUpAhead& p : view.lane(lane).pickUps) {
        if (p.depth < 0.0f || p.depth > reach) continue;
        if (p.kind == TypeItems::roadBonus) {
            // The ticket stands on a wagon's roof: within reach from the road when a roof (or its
            // ramp) that can be climbed leads up to it.
            bool onRoof = false;
            for (const ObstacleAhead& o : view.lane(lane).obstacles) {
                onRoof = onRoof || (o.kind == ObstacleKind::roof && o.ownSpeed <= 0.0f && o.front <= p.depth &&
                                    o.back >= p.depth && std::fabs(p.height - o.top) <= 2.5f &&
                                    o.top - height <= roofJumpHeight);
            }
            if (onRoof || std::fabs(p.height - height) <= 2.5f) ticket = kBonusRoadWorth;
            continue;
        }
        if (std::fabs(p.height - height) > 2.5f) continue;  // over the head or on a roof out of reach
        switch (p.kind) {
        case TypeItems::coin: reward += 0.06f; break;
        case TypeItems::key: reward += 0.4f; break;
        case TypeItems::sneaker:
        case TypeItems::magnet:
        case TypeItems::jetpack:
        case TypeItems::trampoline:
        case TypeItems::xpoint:
        case TypeItems::hoverboard:
        case TypeItems::scoreBooster:
        case TypeItems::headStart:
        case TypeItems::mysteryBox:
        case TypeItems::boxBonus:
        case TypeItems::hoverbike: reward += 0.6f; break;
        default: break;
        }
    }
    return std::min(reward, 1.0f) + ticket;
}

bool AutoplayBrain::Blocked(const TrackView& view, int lane, const HeroSituation& hero) const {
    for (const ObstacleAhead& o : view.lane(lane).obstacles) {
        if (Above(hero.height, o) || PassesUnder(view, o, hero)) continue;
        const float c = Closing(view, o);
        // The hero crosses into the lane over the change; anything reaching it in that time, or
        // still beside it, is run into from the side.
        if (o.front / c < laneChangeTime + 0.05f && o.back / c > -0.05f) return true;
    }
    return false;
}

AutoMove AutoplayBrain::Judge(const TrackView& view, const HeroSituation& hero) const {
    if (hero.bouncing) return AutoMove::none;
    // A stumble halts the street until the hero moves again: a jump (asked for in the air it waits
    // for the landing; standing on the cone it was taken on, it goes at once), or else a lane change.
    if (view.speed < 0.5f) {
        if (hero.canJump) return AutoMove::up;
        if (hero.changingLane) return AutoMove::none;
        return hero.lane > 0 ? AutoMove::left : AutoMove::right;
    }
    const int lane = hero.lane;
    // Pushed off the street beside an outer lane: back onto it.
    if (!InLanes(lane)) return hero.changingLane ? AutoMove::none : (lane < -1 ? AutoMove::right : AutoMove::left);
    // Rolling under a bar: a lane change or a jump would stand the hero up into it.
    if (hero.rolling) {
        for (const ObstacleAhead& o : view.lane(lane).obstacles) {
            const float c = Closing(view, o);
            if (o.kind == ObstacleKind::high && o.front / c < rollLead + laneChangeTime && o.back / c > -0.1f) return AutoMove::none;
        }
    }

    // Something in this lane too near for a lane change to clear it: jump or roll now if that
    // passes it.
    // Landing just now: a jump asked for in the air waits for the landing in the hero's queue.
    const bool canJumpNow = hero.canJump && (!hero.airborne || hero.landingIn < 0.1f);
    for (const ObstacleAhead& o : view.lane(lane).obstacles) {
        const float t = std::max(o.front, 0.0f) / Closing(view, o);
        if (Above(hero.height, o) || PassesUnder(view, o, hero)) continue;
        if (t >= laneChangeTime * 0.7f) break;
        if ((o.kind == ObstacleKind::low || o.kind == ObstacleKind::stumble) && canJumpNow) return AutoMove::up;
        if (o.kind == ObstacleKind::high && !hero.rolling && hero.canRoll) return AutoMove::down;
        break;
    }

    // Compare the lanes: the one the hero is in, and those a change (or two) can reach.
    std::array<float, 3> value{};
    std::array<bool, 3> reachable{};
    const auto index = [](int l) { return static_cast<std::size_t>(l + 1); };
    const LaneRun here = RunLane(*this, view, lane, hero, 0.0f, hero.rolling);
    value[index(lane)] = here.clear - here.cost + Reward(view, lane, hero.height);
    reachable[index(lane)] = true;
    if (!hero.changingLane) {
        for (int step : {-1, 1}) {
            const int next = lane + step;
            if (!InLanes(next) || Blocked(view, next, hero)) continue;
            // A lane change ends a roll.
            const LaneRun r = RunLane(*this, view, next, hero, laneChangeTime, false);
            value[index(next)] = r.clear - r.cost + Reward(view, next, hero.height) - 0.05f;
            reachable[index(next)] = true;
            const int far = next + step;
            if (!InLanes(far) || r.clear < 2.0f * laneChangeTime + 0.1f) continue;
            const LaneRun f = RunLane(*this, view, far, hero, 2.0f * laneChangeTime, false);
            // Two changes: only worth it when clearly better, and the middle lane must hold meanwhile.
            value[index(far)] = std::min(f.clear - f.cost, r.clear + f.clear) + Reward(view, far, hero.height) - 0.15f;
            reachable[index(far)] = true;
        }
    }
    int best = lane;
    for (int l = -1; l <= 1; ++l) {
        if (reachable[index(l)] && value[index(l)] > value[index(best)] + kChangeMargin) best = l;
    }
    if (best != lane) return best < lane ? AutoMove::left : AutoMove::right;
    // Nothing better anywhere: towards the lane it has a mind to run, when the next one is as good.
    if (wantLane_ != lane && laneWander > 0.0f) {
        const int next = lane + (wantLane_ < lane ? -1 : 1);
        // The next lane's value carries the cost of a change; as good is before that cost.
        if (reachable[index(next)] && value[index(next)] + 0.05f >= value[index(lane)] - kAsGood)
            return next < lane ? AutoMove::left : AutoMove::right;
    }

    return StayInLane(view, hero, canJumpNow, here.clear);
}

AutoMove AutoplayBrain::StayInLane(const TrackView& view, const HeroSituation& hero, bool canJumpNow, float hereClear) const {
    const int lane = hero.lane;
    // Staying: deal with what comes in this lane.
    float roofEnd = -std::numeric_limits<float>::infinity();
    for (const ObstacleAhead& o : view.lane(lane).obstacles) {
        if (o.kind == ObstacleKind::roof && o.front <= 0.5f && o.back >= 0.0f && Above(hero.height, o)) roofEnd = std::max(roofEnd, o.back);
    }
    for (const ObstacleAhead& o : view.lane(lane).obstacles) {
        const float feetHere = o.front < roofEnd + kRoofJoin ? hero.height : 0.0f;
        const float t = std::max(o.front, 0.0f) / Closing(view, o);
        if (Above(feetHere, o) || PassesUnder(view, o, hero)) {
            if (o.kind == ObstacleKind::roof && feetHere > 0.5f) roofEnd = std::max(roofEnd, o.back);
            continue;
        }
        switch (o.kind) {
        case ObstacleKind::low:
        case ObstacleKind::stumble:
            if (t <= jumpLead && canJumpNow) return AutoMove::up;
            break;
        case ObstacleKind::high:
            if (t <= rollLead && !hero.rolling && hero.canRoll) return AutoMove::down;
            break;
        case ObstacleKind::roof:
            if (t <= roofJumpLead && !hero.airborne && hero.canJump && o.ownSpeed <= 0.0f && !hero.powerJump &&
                o.back - o.front >= kRoofLength && o.top - hero.height <= roofJumpHeight)
                return AutoMove::up;
            break;
        case ObstacleKind::wall: break;
        }
        // A crash nobody can dodge any more: the hoverboard takes it.
        if (t < 0.35f && hero.hoverboards > 0 && !hero.onHoverboard && o.kind == ObstacleKind::wall && hereClear < 0.35f)
            return AutoMove::hoverboard;
        break;  // only the nearest one that is not under the feet matters now
    }
    return AutoMove::none;
}


AutoMove AutoplayBrain::Wrong(AutoMove move, const HeroSituation& hero) {
    std::uniform_real_distribution<float> chance(0.0f, 1.0f);
    const AutoMove outward = hero.lane == -1 ? AutoMove::left : hero.lane == 1 ? AutoMove::right : AutoMove::none;
    if (outward != AutoMove::none && outward != move && !hero.changingLane && chance(random_) < 0.5f)
        return outward;
    static constexpr std::array<AutoMove, 4> kMoves{AutoMove::left, AutoMove::right, AutoMove::up, AutoMove::down};
    std::uniform_int_distribution<int> pick(0, 2);
    int i = pick(random_);
    // The three moves other than the intended one, in a fixed order.
    for (AutoMove m : kMoves) {
        if (m == move) continue;
        if (i-- == 0) return m;
    }
    return AutoMove::none;
}

AutoMove AutoplayBrain::Decide(const TrackView& view, const HeroSituation& hero, double now) {
    if (laneWander > 0.0f && now >= nextWander_) {
        std::uniform_int_distribution<int> lane(-1, 1);
        std::uniform_real_distribution<float> hold(0.5f * laneWander, 1.5f * laneWander);
        wantLane_ = lane(lanes_);
        nextWander_ = now + hold(lanes_);
    }
    if (now < holdUntil_) return AutoMove::none;
    const AutoMove move = Judge(view, hero);
    if (move == AutoMove::none || errorRate <= 0.0f) return move;
    std::uniform_real_distribution<float> chance(0.0f, 1.0f);
    if (chance(random_) >= errorRate) return move;
    if (chance(random_) < 0.5f) {
        ++late_;
        holdUntil_ = now + lateDelay;
        return AutoMove::none;
    }
    ++wrong_;
    return Wrong(move, hero);
}

}  // namespace zelvaro
