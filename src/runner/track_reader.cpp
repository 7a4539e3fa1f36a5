/*
 * Turns the terrain pieces on show and the live pick-ups into a picture of three lanes that
 * automatic players can decide on. Read puts an obstacle into a lane by its x, measures its ends
 * and heights, lets Classify name the move it asks for, and sorts each lane by distance.
 * NearestObstacle works separately for one lane, with its own limits written out, so changing the
 * constants or Classify does not alter it. Both skip obstacles that are inactive or not started.
 */
#include "runner/track_reader.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/box_collider.h"
#include "engine/scene_object.h"
#include "runner/barrier_controller.h"
#include "runner/barrier_information.h"
#include "runner/item_information.h"
#include "state/modules.h"
#include "track/terrain_controller.h"
#include "track/terrain_information.h"
#include "track/track_data.h"

namespace zelvaro {

namespace {

// The hero's rolled collider reaches this high; a bar whose underside is above it is rolled under.
constexpr float kRolledHeight = 1.1f;
// Short enough along the track, and low enough, to clear with a plain jump.
constexpr float kJumpableLength = 3.0f;
constexpr float kJumpableTop = 1.6f;
// The physics step obstacles move by (their speed is per step).
constexpr float kFixedStep = 0.02f;

ObstacleKind Classify(const BarrierInformation* record, float bottom, float top, float length) {
    // The record's type wins over the measurements, so a slowing obstacle stays a stumble whatever
    // its height.
    if (record && record->typeBarrier == TypeBarrier::slowSpeed) return ObstacleKind::stumble;
    if (record && record->typeBarrier == TypeBarrier::neverFall) return ObstacleKind::roof;
    if (bottom > kRolledHeight) return ObstacleKind::high;
    // A bottom between the two limits, such as 0.5, falls through to wall: too high to count as
    // standing on the road, too low to roll under.
    if (bottom <= 0.1f && top <= kJumpableTop && length <= kJumpableLength) return ObstacleKind::low;
    return ObstacleKind::wall;
}

}  // namespace

LaneAhead& TrackView::lane(int l) {
    // One shared dummy, cleared on each request, so whatever was pushed into it earlier never
    // shows up.
    static LaneAhead offStreet;
    if (l < -1 || l > 1) {
        offStreet = LaneAhead{};
        return offStreet;
    }
    return lanes[static_cast<std::size_t>(l + 1)];
}

const LaneAhead& TrackView::lane(int l) const { return const_cast<TrackView*>(this)->lane(l); }

TrackView TrackReader::Read(const TerrainController& terrain) const {
    TrackView view;
    view.speed = terrain.numEditSpeed * Modules.speedGame * Modules.speedAddMoreUse;
    const auto laneOf = [this](float x, int& lane) {
        // With lanes 5 apart, x = 6 rounds to lane 1 and is 1 off its centre, so it counts; x =
        // 2.5 also rounds to lane 1 but is 2.5 off, so it is in no lane.
        const float l = std::round(x / laneWidth);
        if (l < -1.0f || l > 1.0f || std::fabs(x - l * laneWidth) > laneHalfWidth) return false;
        lane = static_cast<int>(l);
        return true;
    };
    for (const auto& piece : terrain.listShowTerrain) {
        const TerrainInformation* info = TerrainController::Info(piece);
        if (!info) continue;
        for (const auto& d : info->listDisplays) {
            const engine::SceneObject* o = d.get();
            if (!o || !o->activeInHierarchy()) continue;
            const auto* barrier = o->GetComponent<BarrierController>();
            if (!barrier || !barrier->startNow) continue;
            const engine::Vec3 p = o->position();
            int lane = 0;
            if (!laneOf(p.x, lane)) continue;
            ObstacleAhead ahead;
            ahead.front = p.z - barrier->lengthBarrier * 0.5f;
            ahead.back = p.z + barrier->lengthBarrier * 0.5f;
            // An obstacle stays in view until its far end is more than 1 unit behind the hero.
            if (ahead.back < -1.0f || ahead.front > lookAhead) continue;
            float height = 1.0f;
            if (const auto* box = o->GetComponent<engine::BoxCollider>()) height = box->size().y * o->localScale().y;
            ahead.bottom = p.y;
            ahead.top = p.y + height;
            // speedMove is per step: -0.1 at game speed 1 becomes 0.1 / 0.02 = 5 units per second.
            // Zero or a positive value leaves ownSpeed at 0.
            if (barrier->speedMove < 0.0f) ahead.ownSpeed = -barrier->speedMove * Modules.speedGame / kFixedStep;
            ahead.kind = Classify(o->GetComponentInChildren<BarrierInformation>(), ahead.bottom, ahead.top, barrier->lengthBarrier);
            view.lane(lane).obstacles.push_back(ahead);
        }
    }
    for (const ItemInformation* item : ItemInformation::Live()) {
        if (!item->startNow) continue;
        const engine::Vec3 p = item->object().position();
        int lane = 0;
        if (p.z < -1.0f || p.z > lookAhead || !laneOf(p.x, lane)) continue;
        view.lane(lane).pickUps.push_back(PickUpAhead{item->typeItem, p.z, p.y});
    }
    for (LaneAhead& lane : view.lanes) {
        // Stable, so obstacles at equal distance keep the order they were read in and the view
        // repeats.
        std::stable_sort(lane.obstacles.begin(), lane.obstacles.end(),
                         [](const ObstacleAhead& a, const ObstacleAhead& b) { return a.front < b.front; });
        std::stable_sort(lane.pickUps.begin(), lane.pickUps.end(),
                         [](const PickUpAhead& a, const PickUpAhead& b) { return a.depth < b.depth; });
    }
    return view;
}

TrackReader::Nearest TrackReader::NearestObstacle(const TerrainController* t, int lane, float lookAhead) {
    // The starting distance doubles as the limit: a result still equal to lookAhead with no flags
    // set means nothing nearer was found.
    Nearest view{lookAhead, false, false, false};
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
            // Strictly nearer, so of two at the same distance the first one read keeps its flags.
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

}  // namespace zelvaro
