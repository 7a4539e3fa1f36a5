#include "pages/autoplay_session.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/scene_object.h"
#include "engine/world.h"
#include "pages/handle_game_over.h"
#include "state/modules.h"
#include "state/run_events.h"
#include "runner/high_items_controller.h"
#include "state/profile.h"
#include "track/create_pool_terrains.h"

namespace zelvaro {

namespace {

// Seconds an answer is given to show before the screen is read again.
constexpr double kSettle = 0.25;
// Seconds after a start with the menu still up before it is tried again.
constexpr double kRetryStart = 3.0;

void CountTree(const engine::SceneObject& o, AutoplaySession::Census& c) {
    ++c.objects;
    c.components += o.components().size();
    for (std::size_t i = 0; i < o.childCount(); ++i) CountTree(*o.child(i), c);
}

}  // namespace

AutoplaySession::Census AutoplaySession::Count(const engine::World& world) {
    Census c;
    for (const auto& root : world.roots()) CountTree(*root, c);
    c.timedCalls = world.timedCallCount();
    c.coroutines = world.coroutineCount();
    // Pools count what they still hold: a pooled object may ride elsewhere while in use (a sparkle
    // on its coin's piece) but must never be lost.
    const auto live = [](const std::vector<engine::Handle<engine::SceneObject>>& list) {
        return static_cast<std::size_t>(std::count_if(list.begin(), list.end(), [](const auto& h) { return static_cast<bool>(h); }));
    };
    if (const engine::SceneObject* pools = Modules.poolTerrains.get()) {
        if (const auto* pool = pools->GetComponent<CreatePoolTerrains>()) {
            for (const ListUseTerrain& scene : pool->listUseTerrain) c.pooledPieces += live(scene.listTerrain);
        }
    }
    if (const engine::SceneObject* others = Modules.poolOthers.get()) {
        if (const auto* sky = others->GetComponent<HighItemsController>()) {
            for (const auto* list : {&sky->listCoins, &sky->listItems, &sky->listParCoins, &sky->listParEatCoins, &sky->listParEatItems})
                c.pooledOthers += live(*list);
        }
    }
    return c;
}

bool AutoplaySession::Census::SameObjects(const Census& first) const {
    return objects <= first.objects && pooledPieces == first.pooledPieces && pooledOthers == first.pooledOthers &&
           coroutines == first.coroutines;
}

bool AutoplaySession::Census::Bounded(const Census& first) const {
    return components <= 2 * first.components + 64 && timedCalls <= 2 * first.timedCalls + 64;
}

std::string AutoplaySession::Census::Describe() const {
    std::ostringstream out;
    out << "objects=" << objects << " components=" << components << " timed_calls=" << timedCalls << " coroutines=" << coroutines
        << " pooled_pieces=" << pooledPieces << " pooled_others=" << pooledOthers;
    return out.str();
}

void AutoplaySession::Fail(std::string what) {
    RunEvents::Emit("soak_failure run=%d %s", runsDone_ + 1, what.c_str());
    failures_.push_back("run " + std::to_string(runsDone_ + 1) + ": " + std::move(what));
}

void AutoplaySession::BeginRun() {
    const Census now = Count(world());
    if (!haveFirst_) {
        haveFirst_ = true;
        if (stage.savedCoins) coinsAtStart_ = expectedCoins_ = stage.savedCoins();
        if (stage.savedBest) bestExpected_ = stage.savedBest();
        bonusFirstAtStart_ = Profile.progress.race.firstBonus;
    } else if (!haveBaseline_) {
        // The first run may make things once for good (the hero's shadow): runs are compared
        // with the start of the second.
        baseline_ = now;
        haveBaseline_ = true;
    } else if (!now.SameObjects(baseline_) || !now.Bounded(baseline_)) {
        // An effect or a fall may still be going away when a run starts: more objects count as
        // left behind when they stay over three run starts in a row.
        const bool pools = now.pooledPieces == baseline_.pooledPieces && now.pooledOthers == baseline_.pooledOthers &&
                           now.coroutines == baseline_.coroutines && now.Bounded(baseline_);
        if (!pools || ++objectsOver_ >= 3)
            Fail("left behind: " + now.Describe() + " where the second run started with " + baseline_.Describe());
    } else if (now.objects < lastObjects_) {
        // Fewer is what the game used up for good, not a leak: said, not failed.
        RunEvents::Emit("soak_note objects=%zu fewer than the second run's start (%zu)", now.objects, baseline_.objects);
    }
    if (haveBaseline_ && now.objects <= baseline_.objects) objectsOver_ = 0;
    lastObjects_ = now.objects;
    runStart_ = lastInPlay_ = world().time().time;
    stage.startRun();
    phase_ = Phase::playing;
    phaseSince_ = runStart_;
}

void AutoplaySession::EndRun() {
    // What this run books: its coins, and its score as a best if it beats the old one.
    runCoins_ = Modules.coinPlayer;
    runScore_ = Modules.scorePlayer;
    RunEvents::Emit("soak_run index=%d score=%.0f coins=%d continues=%d seconds=%.1f", runsDone_ + 1,
                    static_cast<double>(runScore_), runCoins_, Modules.timeSaveMe, world().time().time - runStart_);
    if (stage.savedCoins) {
        expectedCoins_ += runCoins_;
        const std::int64_t saved = stage.savedCoins();
        // The first declined offer of an installation also pays its one-time bonus.
        if (bonusFirstAtStart_ < 1 && Profile.progress.race.firstBonus >= 1 && !bonusCounted_) {
            bonusCounted_ = true;
            expectedCoins_ += RunEnd::kBonusFirstCoins;
        }
        if (saved != expectedCoins_)
            Fail("saved coins " + std::to_string(saved) + ", booked " + std::to_string(expectedCoins_));
    }
    if (stage.savedBest) {
        // The best is saved rounded to a whole number.
        if (runScore_ > static_cast<float>(bestExpected_))
            bestExpected_ = std::max<std::int64_t>(bestExpected_, static_cast<std::int64_t>(std::nearbyint(runScore_)));
        const std::int64_t saved = stage.savedBest();
        if (saved != bestExpected_) Fail("saved best score " + std::to_string(saved) + ", the best run " + std::to_string(bestExpected_));
    }
    ++runsDone_;
}

void AutoplaySession::Answer(double now) {
    phase_ = Phase::offered;
    phaseSince_ = now;
    std::uniform_real_distribution<float> chance(0.0f, 1.0f);
    if (chance(random_) < continueChance) {
        ++continuesTaken_;
        RunEvents::Emit("soak_continue take");
        stage.takeContinue();
    } else {
        ++continuesDeclined_;
        RunEvents::Emit("soak_continue decline");
        stage.declineContinue();
    }
}

void AutoplaySession::Update() {
    if (finished_) return;
    const double now = world().time().time;
    if (haveFirst_) ++frames_;
    switch (phase_) {
    case Phase::waitStart:
        if (runsDone_ >= runsWanted) {
            finished_ = true;
            return;
        }
        if (stage.readyToStart && stage.readyToStart()) BeginRun();
        return;
    case Phase::playing:
        if (stage.continueOffered && stage.continueOffered()) {
            Answer(now);
            return;
        }
        if (stage.runEnded && stage.runEnded()) {
            phase_ = Phase::ended;
            return;
        }
        // A start the screen did not take (a tap before the menu was ready): start again.
        if (Modules.statusGame == StatusGame::menu && now - phaseSince_ > kRetryStart && stage.readyToStart && stage.readyToStart()) {
            RunEvents::Emit("soak_start_again");
            phaseSince_ = now;
            stage.startRun();
            return;
        }
        if (Modules.statusGame == StatusGame::play) lastInPlay_ = now;
        if (now - std::max(lastInPlay_, phaseSince_) > stallLimit) {
            Fail("the run stood out of play for " + std::to_string(static_cast<int>(stallLimit)) + " s with nothing to answer");
            finished_ = true;
            return;
        }
        if (now - runStart_ > runTimeLimit) {
            Fail("the run did not end within " + std::to_string(static_cast<int>(runTimeLimit)) + " s");
            finished_ = true;
        }
        return;
    case Phase::offered:
        // A tap takes effect a frame or two after it is made.
        if (now - phaseSince_ < kSettle) return;
        // The answer is under way: back in play (a continue), on to the run's end, or asked
        // again (too few keys: the not-enough-keys box offers the continue once more).
        if (stage.continueOffered && stage.continueOffered()) {
            Answer(now);
        } else if (stage.runEnded && stage.runEnded()) {
            phase_ = Phase::ended;
        } else if (Modules.statusGame == StatusGame::play && !(stage.continueOffered && stage.continueOffered())) {
            phase_ = Phase::playing;
        } else if (now - phaseSince_ > 30.0) {
            Fail("the save-me offer was answered but the run neither went on nor ended");
            finished_ = true;
        }
        return;
    case Phase::ended:
        EndRun();
        stage.leaveRunEnd();
        phase_ = Phase::leaving;
        phaseSince_ = lastLeave_ = now;
        return;
    case Phase::leaving:
        if (stage.readyToStart && stage.readyToStart()) {
            phase_ = Phase::waitStart;
        } else if (now - lastLeave_ >= 0.3) {
            // The way back may take several screens, one step at a time.
            lastLeave_ = now;
            stage.leaveRunEnd();
        } else if (now - phaseSince_ > 30.0) {
            Fail("after the run's end the next run could not be started");
            finished_ = true;
        }
        return;
    }
}

}  // namespace zelvaro
