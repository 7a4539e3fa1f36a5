#pragma once
// What a player sees of the track ahead, lane by lane: the live obstacles (how far, how high, what
// touching them does) and the pick-ups worth running through. Pure reading: nothing is changed,
// and the same track gives the same view, so the automatic players that decide on it stay
// repeatable per seed.
#include <array>
#include <vector>

#include "runner/type_items.h"

namespace zelvaro {

class TerrainController;

/// What an obstacle asks of a runner on the road.
enum class ObstacleKind {
    low,      ///< on the ground and short: jump it
    high,     ///< a bar raised off the road: roll under it
    roof,     ///< a wagon: a top to run on, a wall from the front
    stumble,  ///< slows and brings the chaser near; jump it or go round
    wall,     ///< blocks the lane: go round
};

struct ObstacleAhead {
    ObstacleKind kind = ObstacleKind::wall;
    /// Along the track from the hero (z = 0): its near and far ends (near may be negative while
    /// the hero is beside it).
    float front = 0.0f;
    float back = 0.0f;
    /// Heights of its box above the road.
    float bottom = 0.0f;
    float top = 0.0f;
    /// World units per second it closes on the hero by itself (a wagon driving this way).
    float ownSpeed = 0.0f;
};

struct PickUpAhead {
    TypeItems kind = TypeItems::coin;
    float depth = 0.0f;
    float height = 0.0f;
};

struct LaneAhead {
    /// Nearest first; only what is not yet wholly behind the hero.
    std::vector<ObstacleAhead> obstacles;
    std::vector<PickUpAhead> pickUps;
};

struct TrackView {
    /// Lanes -1, 0, 1 at index 0, 1, 2.
    std::array<LaneAhead, 3> lanes;
    /// World units per second the street moves towards the hero.
    float speed = 0.0f;
    /// Lane -1, 0 or 1; off the street (a hero pushed beyond an outer lane) there is nothing.
    LaneAhead& lane(int l);
    const LaneAhead& lane(int l) const;
};

class TrackReader {
public:
    /// Lanes are this far apart; an object within `laneHalfWidth` of a lane's centre is in it.
    float laneWidth = 5.0f;
    float laneHalfWidth = 2.0f;
    /// Nothing farther ahead than this is read.
    float lookAhead = 80.0f;

    /// The view of the track the streamer shows now.
    TrackView Read(const TerrainController& terrain) const;

    /// The demo player's older and simpler look at one lane: the nearest live obstacle within
    /// `lookAhead` (its near end, 0 when beside the hero), whether it can be jumped or rolled
    /// under and whether it is a stumble obstacle. Kept as it was so the demo run stays the
    /// same per seed.
    struct Nearest {
        float distance = 0.0f;
        bool jumpable = false;
        bool rollable = false;
        bool stumble = false;
    };
    static Nearest NearestObstacle(const TerrainController* terrain, int lane, float lookAhead);
};

}  // namespace zelvaro
