#pragma once
// Many runs in a row by the automatic player, checked after each one: `zelvaro --autoplay
// --autoplay-runs N` (and scripts/soak around it). One process plays them all in one scene, so
// what a run leaves behind piles up where the checks see it: the scene's objects, components,
// timed calls and coroutines and the pools must be back to what they were at the second run's
// start, every run must have ended, and what the game saved must add up. Within each run the
// rules of its end are watched: every crash gets its save-me offer in time, keys go only for a
// continue and at its price (1, 2, 4 … within a run), the hero never leaves the world and the run
// never stands out of play.
//
// How a run is started and how its end is answered (a continue taken or declined) is the
// scene's business, given as `Stage`: the real main scene answers with taps on its pages and
// boxes; a scene without them restarts the run directly.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/component.h"
#include "state/status_game.h"

namespace zelvaro {

class AutoplaySession : public engine::Component {
public:
    /// What the scene counts at the start of every run. The pools and the coroutines must be what
    /// they were at the second run's start (the first may make things once), the objects no more
    /// at three run starts in a row (an effect may still be going away; fewer is what the game
    /// used up for good, such as a camera gate destroyed after its shot). Components and timed calls may differ
    /// with what the runs did (a coin keeps the pull a magnet gave it, a tap's double-tap timer
    /// may still be pending) but must stay bounded.
    struct Census {
        std::size_t objects = 0;
        std::size_t components = 0;
        std::size_t timedCalls = 0;
        std::size_t coroutines = 0;
        std::size_t pooledPieces = 0;
        std::size_t pooledOthers = 0;
        bool SameObjects(const Census& first) const;
        bool Bounded(const Census& first) const;
        std::string Describe() const;
    };
    static Census Count(const engine::World& world);

    /// How the scene is driven between runs.
    struct Stage {
        /// The scene is ready for a run to start (the menu shows, nothing is open).
        std::function<bool()> readyToStart;
        /// Starts a run (a tap on the menu's tap-to-play, or a direct start).
        std::function<void()> startRun;
        /// A continue is on offer now (the save-me box is open and counting down).
        std::function<bool()> continueOffered;
        /// Take it (a tap on the box's pay button) or decline it (a tap outside the box).
        std::function<void()> takeContinue;
        std::function<void()> declineContinue;
        /// The run is over and its end shows (a page after game over).
        std::function<bool()> runEnded;
        /// From the run's end back to where the next run starts (taps on the pages); called again
        /// every 0.3 s until the next run can start, each call taking one step.
        std::function<void()> leaveRunEnd;
        /// Stops (true) or lets go on (false) the player's moves: a run it would never lose ends
        /// when the hero runs into whatever comes. Unset: runs end by themselves.
        std::function<void(bool)> holdMoves;
        /// Wrong moves the player has made so far: a crash right after a continue that one of
        /// them brought is the player's, not the continue's (a late one cannot bring it: the
        /// cleared road needs no move). Unset: none.
        std::function<int()> wrongMoves;
        /// The saved coins and best score now (read back from the save store), when the scene
        /// books runs; unset: the booking checks are not made.
        std::function<std::int64_t()> savedCoins;
        std::function<std::int64_t()> savedBest;
    };
    Stage stage;

    int runsWanted = 1;
    /// Chance that an offered continue is taken (when the keys allow it the run goes on).
    float continueChance = 0.5f;
    /// Game seconds a run may last before the session ends it as stuck, and the seconds it may
    /// stand out of play with no offer and no end on screen.
    double runTimeLimit = 3600.0;
    double stallLimit = 60.0;
    /// Game seconds the run may stay in play with its score standing still (the street halted).
    double stillLimit = 20.0;
    /// Game seconds after a crash by which its save-me offer must show (the longest wait the
    /// crash rules give is 3 s, after the chaser's catch).
    double offerDeadline = 4.0;
    /// Game seconds after a paid continue within which a crash counts as the continue's fault
    /// (it restarts on a road cleared for longer than this), unless the player erred meanwhile.
    double continueGrace = 1.0;
    /// Game seconds after which a run is given up (the player's moves held), drawn per run
    /// between half and all of this.
    double runLength = 240.0;
    void Seed(std::uint32_t seed) { random_.seed(seed); }

    int runsDone() const { return runsDone_; }
    bool finished() const { return finished_; }
    /// Every check failed so far, one line each.
    const std::vector<std::string>& failures() const { return failures_; }
    int continuesTaken() const { return continuesTaken_; }
    int continuesDeclined() const { return continuesDeclined_; }
    /// Continues paid for and the keys they cost, over all runs.
    int continuesPaid() const { return continuesPaid_; }
    int keysSpent() const { return keysSpent_; }
    /// Frames the world ran since the first run started.
    std::int64_t frames() const { return frames_; }

protected:
    void Update() override;

private:
    enum class Phase { waitStart, playing, offered, ended, leaving };
    void Fail(std::string what);
    void BeginRun();
    /// Takes or declines the continue on offer.
    void Answer(double now);
    /// A run in play: answers the save-me offer, notices the end, fails a run that stands still.
    void UpdatePlaying(double now);
    void EndRun();
    /// The checks made every frame of a run: the hero in the world, the crash's offer, the keys.
    void Watch(double now);

    Phase phase_ = Phase::waitStart;
    std::mt19937 random_{1u};
    Census baseline_;
    bool haveFirst_ = false;
    bool haveBaseline_ = false;
    std::size_t lastObjects_ = 0;
    int objectsOver_ = 0;
    int runsDone_ = 0;
    bool finished_ = false;
    std::vector<std::string> failures_;
    int continuesTaken_ = 0;
    int continuesDeclined_ = 0;
    int continuesPaid_ = 0;
    int keysSpent_ = 0;
    // Within the run: the game state last frame, the crash still waiting for its offer, whether
    // the last answer was a take, and the keys and continues last seen.
    StatusGame lastStatus_ = StatusGame::menu;
    bool offerDue_ = false;
    double crashAt_ = 0.0;
    double paidAt_ = -1.0e9;
    int errorsAtPay_ = 0;
    float lastScore_ = 0.0f;
    double scoreMovedAt_ = 0.0;
    bool leftWorld_ = false;
    bool taken_ = false;
    int lastKeys_ = 0;
    int lastContinues_ = 0;
    int runPaid_ = 0;
    int runKeys_ = 0;
    std::int64_t frames_ = 0;
    double runStart_ = 0.0;
    double giveUpAt_ = 0.0;
    bool holding_ = false;
    double phaseSince_ = 0.0;
    double lastLeave_ = 0.0;
    double lastInPlay_ = 0.0;
    // Booking: what the save store held at the start, and what the runs should have added.
    std::int64_t coinsAtStart_ = 0;
    std::int64_t expectedCoins_ = 0;
    std::int64_t bestExpected_ = 0;
    int bonusFirstAtStart_ = 0;
    bool bonusCounted_ = false;
    int runCoins_ = 0;
    float runScore_ = 0.0f;
};

}  // namespace zelvaro
