#pragma once
// The automatic player's judgement: from the view of the track ahead and the hero's state it
// picks the move a good player would make now (the clearest lane, a jump over a low barrier, a
// roll under a raised one, staying on a wagon's roof, the lane with coins and power-ups), or
// none. Pure logic with its own seeded generator, so the same seed and the same track give the
// same moves. `errorRate` makes it fallible: that share of its moves come out wrong or late.
#include <cstdint>
#include <random>

#include "runner/track_reader.h"

namespace zelvaro {

enum class AutoMove { none, left, right, up, down, hoverboard };

/// What the player knows of the hero at the moment of deciding.
struct HeroSituation {
    /// The lane it stands in, or is moving to.
    int lane = 0;
    /// A lane change is under way (no other one may start).
    bool changingLane = false;
    /// In the air: rising, hanging or falling, and the seconds until the feet are back on the
    /// road (what passes under the hero after that meets him on the ground).
    bool airborne = false;
    float landingIn = 0.0f;
    /// Still going up (a jump's rise); otherwise an airborne hero is hanging or falling.
    bool rising = false;
    bool rolling = false;
    /// Being thrown back after a side hit: no move is taken.
    bool bouncing = false;
    /// Feet above the road (about 4 on a wagon's roof).
    float height = 0.0f;
    /// Can jump or roll now (no flight item forbids it).
    bool canJump = true;
    bool canRoll = true;
    /// Hoverboards in stock and whether one is being ridden.
    int hoverboards = 0;
    bool onHoverboard = false;
    /// Power shoes: jumps go higher and hang longer, too long to land on a roof.
    bool powerJump = false;
};

class AutoplayBrain {
public:
    /// Chance per move that it comes out wrong (another move) or late (held back `lateDelay`).
    float errorRate = 0.0f;
    float lateDelay = 0.4f;
    /// Seconds a lane change takes (lane width over the hero's sideways speed).
    float laneChangeTime = 0.21f;
    /// Seconds before reaching a low obstacle that a jump starts, and the latest still useful.
    float jumpLead = 0.26f;
    float jumpLatest = 0.06f;
    /// Seconds before reaching a raised bar that a roll starts (a roll lasts its clip, about 0.23 s).
    float rollLead = 0.14f;
    /// Seconds before reaching a wagon that a jump lands on its roof.
    float roofJumpLead = 0.5f;
    /// A wagon's roof no higher than this above the feet can be jumped onto.
    float roofJumpHeight = 4.5f;
    /// How far ahead in seconds lanes are compared.
    float horizon = 2.5f;
    /// Seconds, on average, that a lane drawn at random stays the one it heads for when the
    /// lanes are as good as each other (so it runs the outer lanes too); 0: it stays put.
    float laneWander = 0.0f;

    void Seed(std::uint32_t seed) {
        random_.seed(seed);
        lanes_.seed(seed ^ 0x1a7e5u);
        nextWander_ = 0.0;
        wantLane_ = 0;
    }
    /// The move to make at game time `now`.
    AutoMove Decide(const TrackView& view, const HeroSituation& hero, double now);

    /// Seconds a runner in `lane` at `height` can keep going before something stops it, counting
    /// jumps and rolls as passes; `horizon` when nothing does.
    float ClearTime(const TrackView& view, int lane, float height) const;
    /// How many wrong and late moves it has made.
    int wrongMoves() const { return wrong_; }
    int lateMoves() const { return late_; }

private:
    AutoMove Judge(const TrackView& view, const HeroSituation& hero) const;
    /// Judge's last step, when no other lane is better: the move that passes what comes in this lane.
    AutoMove StayInLane(const TrackView& view, const HeroSituation& hero, bool canJumpNow, float hereClear) const;
    /// The wrong move made instead of `move`: from an outer lane often the swipe off the street's
    /// side, so that its edge is run into.
    AutoMove Wrong(AutoMove move, const HeroSituation& hero);
    /// Worth of a lane beyond staying alive: coins and power-ups within reach.
    float Reward(const TrackView& view, int lane, float height) const;
    /// A lane change into `lane` now would run into something beside or just ahead.
    bool Blocked(const TrackView& view, int lane, const HeroSituation& hero) const;

    std::mt19937 random_{1u};
    // The lane preferred while lanes are as good, drawn from its own generator so that the
    // errors of a seed stay what they were.
    std::mt19937 lanes_{1u ^ 0x1a7e5u};
    double nextWander_ = 0.0;
    int wantLane_ = 0;
    double holdUntil_ = -1.0;
    int wrong_ = 0;
    int late_ = 0;
};

}  // namespace zelvaro
