#pragma once
// The track half of `zelvaro --check-content`: what is wrong with the track content beyond the
// loader's syntax and reference errors, each finding with its file and line.
//
// Whether a careful player gets through a piece
// ---------------------------------------------
// Every obstacle a piece can show is a box: its lane's x, its template's size standing at its
// height, its depth along the track. An `else` obstacle counts as standing beside the one it
// replaces, and one with a chance as always there: fewer obstacles never make a piece harder, so
// a piece that passes with all of them passes with any draw. A moving obstacle is seen over the
// whole stretch in which it may meet the hero (see RunnerReach::movingRange). The runner is the
// hero's collider box: it runs, jumps, rolls and changes lane exactly as the hero's tuning says
// (RunnerReach, filled in from the game's own values by the content checker), while the piece
// comes towards it at the world's speed: it may run on, roll, jump, change lane on the ground,
// on taking off or at the top of a jump. While a lane change runs the runner counts as in both
// lanes, so a lane change needs road that both have free for as long as it lasts. Landing on the
// top of a standing `normal` or `neverFall` obstacle is a floor to run on (a train roof);
// touching any box in any other way is a stumble or a crash, and a careful player does neither.
//
// The piece passes when some sequence of those moves, started in any lane on the free road
// before it, reaches its far end without touching a box, both at the run's start speed (where a
// jump or a roll covers the least road) and at the top speed (where a lane change does). The
// road before and after a piece counts as free; where two fair pieces meet in a scene's sequence
// (with any substitute either may draw) the two are judged together the same way.
//
// A piece that fails is named with what stops it: a depth at which no lane can be passed by
// running, jumping or rolling, or else the two blocking obstacles that follow too closely for a
// lane change.
//
// The road's sides
// ----------------
// A lane change outwards from an outer lane heads off the road; what stops it is the piece's
// sides, walls along both edges that turn it into a side hit and a bounce back. A piece without
// them, or with sides lower than the runner reaches beside them (its highest jump off the
// highest top on the piece), lets the hero leave the street.
#include <string>
#include <vector>

#include "track/track_data.h"

namespace zelvaro {

/// One problem of the content: where it is and what is wrong.
struct ContentFinding {
    std::string file;
    int line = 0;
    std::string message;

    /// "file:line: message".
    std::string Text() const;
    /// Splits a loader error ("file:line: what") back into its parts.
    static ContentFinding FromText(const std::string& text);
};

/// Everything the checker found, in the order found, and what it counted.
struct ContentReport {
    std::vector<ContentFinding> findings;
    int pieces = 0;
    int normalScenes = 0;
    int bonusScenes = 0;

    void Add(std::string file, int line, std::string message);
    bool ok() const { return findings.empty(); }
    /// "pieces=N normal_scenes=M bonus_scenes=K findings=F".
    std::string Summary() const;
};

/// What the runner can do, in world units and seconds.
struct RunnerReach {
    /// Lane i stands at x = i x this.
    float laneWidth = TrackContent::kLaneWidth;
    /// The runner's collider: width (x), depth (z), height standing and rolled; its feet on the floor.
    float bodyWidth = 0.8f;
    float bodyDepth = 0.8f;
    float standHeight = 2.0f;
    float rollHeight = 1.0f;
    /// The highest jump the runner makes where it may still change lane outwards (a plain jump
    /// or one with power shoes): what the road's sides must stand above, on the highest top.
    float jumpHeight = 7.0f;
    /// Seconds for one lane change, and for a roll from its start to standing up again.
    float laneChangeTime = 0.2f;
    float rollTime = 0.25f;

    /// One world speed the piece is judged at, with the plain jump as it goes at that speed.
    struct Pace {
        std::string name;  // "the top speed"
        /// World units per second the track comes towards the hero.
        float worldSpeed = 0.0f;
        /// Seconds between two samples of `jumpFeet`.
        float jumpStep = 1.0f / 240.0f;
        /// The feet's height above the take-off every `jumpStep` seconds from the take-off on,
        /// through the rise, the apex and the fall, down to well below the take-off (so a jump off
        /// a roof is followed to the road).
        std::vector<float> jumpFeet;
    };
    std::vector<Pace> paces;

    /// A moving obstacle starts driving when its front is this far ahead of the hero, at
    /// |speed| x movingPerSpeed times the world's speed: it meets the hero up to
    /// movingRange x r / (1 + r) nearer than where it was placed (r that ratio).
    float movingRange = 100.0f;
    float movingPerSpeed = 0.0f;
};

/// What the track content must hold besides being readable.
struct TrackRules {
    RunnerReach reach;
    /// Each pick-up kind needs a pick-up template of that `item`, each obstacle type an obstacle
    /// template of that `type`.
    std::vector<std::string> itemKinds;
    std::vector<std::string> obstacleTypes;
};

class TrackCheck {
public:
    /// The loader's errors, a kind without a template, fewer than two normal scenes, a
    /// substitute that is no piece or never stands in the scene, every piece whose sides leave
    /// the hero nothing to hit, and every piece that a careful player cannot get through. Counts the pieces and scenes into `report`.
    static void Run(const TrackContent& content, const TrackRules& rules, ContentReport& report);
    /// Why a careful player cannot get through `piece` (naming it), or empty when one can.
    static std::string PieceProblem(const TrackContent& content, const PieceDef& piece, const RunnerReach& reach);
    /// Why the sides of `piece` let the hero off the street (naming it), or empty when they hold.
    static std::string SidesProblem(const TrackContent& content, const PieceDef& piece, const RunnerReach& reach);
    /// The same for the road where `first` ends and `next` begins.
    static std::string SeamProblem(const TrackContent& content, const PieceDef& first, const PieceDef& next, const RunnerReach& reach);
};

}  // namespace zelvaro
