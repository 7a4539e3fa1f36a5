#include "pages/autoplay_session.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/scene_object.h"
#include "engine/world.h"
#include "pages/handle_game_over.h"
#include "state/modules.h"
#include "state/run_events.h"
#include "runner/hero_controller.h"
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

const char* StatusName(StatusGame s) {
    switch (s) {
    case StatusGame::menu: return "menu";
    case StatusGame::start: return "start";
    case StatusGame::play: return "play";
    case StatusGame::pause: return "pause";
    case StatusGame::flyScene: return "flyScene";
    case StatusGame::over: return "over";
    case StatusGame::bonusEffect: return "bonusEffect";
    case StatusGame::stop: return "stop";
    }
    return "?";
}

std::string Keys(int n) { return std::to_string(n) + (n == 1 ? " key" : " keys"); }

std::string Fixed(double value, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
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
    const double now = world().time().time;
    RunEvents::Emit("soak_failure run=%d %s", runsDone_ + 1, what.c_str());
    failures_.push_back("run " + std::to_string(runsDone_ + 1) + " at t=" + Fixed(now, 3) + ": " +
                        std::move(what));
}

void AutoplaySession::BeginRun() {
    const Census now = Count(world());
    if (!haveFirst_) {
        haveFirst_ = true;
        if (stage.savedCoins) coinsAtStart_ = expectedCoins_ = stage.savedCoins();
        if (stage.savedBest) bestExpected_ = stage.savedBest();
        bonusFirstAtStart_ = Profile.progress.race.firstBonus;
        lastKeys_ = Profile.wallet.keys;
        lastContinues_ = Modules.timeSaveMe;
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
    offerDue_ = leftWorld_ = taken_ = false;
    paidAt_ = -1.0e9;
    scoreMovedAt_ = runStart_;
    runPaid_ = runKeys_ = 0;
    std::uniform_real_distribution<double> length(0.5, 1.0);
    giveUpAt_ = runStart_ + length(random_) * runLength;
    holding_ = false;
    if (stage.holdMoves) stage.holdMoves(false);
    stage.startRun();
    phase_ = Phase::playing;
    phaseSince_ = runStart_;
}

void AutoplaySession::EndRun() {
    // What this run books: its coins, and its score as a best if it beats the old one.
    runCoins_ = Modules.coinPlayer;
    runScore_ = Modules.scorePlayer;
    RunEvents::Emit("soak_run index=%d score=%.0f coins=%d continues=%d keys_spent=%d seconds=%.1f",
                    runsDone_ + 1, static_cast<double>(runScore_), runCoins_, runPaid_, runKeys_,
                    world().time().time - runStart_);
    if (Modules.timeSaveMe != runPaid_)
        Fail("the run counts " + std::to_string(Modules.timeSaveMe) + " continues, " +
             std::to_string(runPaid_) + " were paid for");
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
    offerDue_ = false;
    taken_ = chance(random_) < continueChance;
    if (taken_) {
        ++continuesTaken_;
        RunEvents::Emit("soak_continue take");
        stage.takeContinue();
    } else {
        ++continuesDeclined_;
        RunEvents::Emit("soak_continue decline");
        stage.declineContinue();
    }
}

void AutoplaySession::Watch(double now) {
    // Keys go only for a continue, at its price: 1 for a run's first, then 2, 4 and so on.
    const int keys = Profile.wallet.keys;
    const int continues = Modules.timeSaveMe;
    if (continues < lastContinues_) lastContinues_ = 0;  // a new run's reset
    if (continues != lastContinues_ || keys < lastKeys_) {
        const int spent = lastKeys_ - keys;
        const int price = 1 << std::clamp(lastContinues_, 0, 30);
        if (continues != lastContinues_ + 1) {
            Fail(Keys(spent) + " went with no continue given");
        } else if (!taken_) {
            Fail("continue " + std::to_string(continues) + " was given without being taken");
        } else if (spent != price) {
            Fail("continue " + std::to_string(continues) + " cost " + Keys(spent) + ", its price is " +
                 Keys(price));
        } else {
            ++runPaid_;
            ++continuesPaid_;
            paidAt_ = now;
            errorsAtPay_ = stage.wrongMoves ? stage.wrongMoves() : 0;
            runKeys_ += spent;
            keysSpent_ += spent;
        }
        taken_ = false;
    }
    lastKeys_ = keys;
    lastContinues_ = continues;

    const StatusGame status = Modules.statusGame;
    if (phase_ == Phase::playing || phase_ == Phase::offered) {
        // The out-of-world guard ends a run with no offer: the street must never let it come to that.
        const engine::SceneObject* hero = Modules.mainCharacter.get();
        if (hero && !leftWorld_ && !HeroController::InWorld(hero->position())) {
            leftWorld_ = true;
            offerDue_ = false;
            const engine::Vec3 p = hero->position();
            Fail("the hero left the world at x=" + Fixed(p.x, 3) + " y=" + Fixed(p.y, 3) +
                 (lastStatus_ == StatusGame::over ? " after a crash"
                                                  : " in play: the run ends with no save-me offer"));
        }
    }
    if ((phase_ == Phase::playing || phase_ == Phase::offered) && !leftWorld_) {
        // Every crash gets its save-me offer (in an online race the race is cancelled instead),
        // also one right after a continue, while its answer still settles.
        if (status == StatusGame::over && lastStatus_ != StatusGame::over) {
            crashAt_ = now;
            offerDue_ = !Modules.startViewOnline;
            const bool erred = stage.wrongMoves && stage.wrongMoves() != errorsAtPay_;
            if (now - paidAt_ < continueGrace && !erred)
                Fail("crashed again " + Fixed(now - paidAt_, 2) + " s after continue " +
                     std::to_string(runPaid_) + " was paid for");
        }
        if (offerDue_ && now - crashAt_ > offerDeadline) {
            offerDue_ = false;
            Fail("the crash at t=" + Fixed(crashAt_, 3) + " got no save-me offer within " +
                 Fixed(offerDeadline, 0) + " s");
        }
    }
    lastStatus_ = status;
}

void AutoplaySession::UpdatePlaying(double now) {
    if (stage.continueOffered && stage.continueOffered()) {
        Answer(now);
        return;
    }
    if (stage.runEnded && stage.runEnded()) {
        // Only an answered offer ends a run.
        if (!leftWorld_) Fail("the run ended with no save-me offer");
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
    // In play the street runs and the score with it; a stumble's halt lasts until the next move.
    if (Modules.statusGame != StatusGame::play || Modules.scorePlayer != lastScore_) scoreMovedAt_ = now;
    lastScore_ = Modules.scorePlayer;
    if (now - scoreMovedAt_ > stillLimit) {
        Fail("the run stood still in play for " + std::to_string(static_cast<int>(stillLimit)) +
             " s at score " + Fixed(lastScore_, 0));
        finished_ = true;
        return;
    }
    if (!holding_ && stage.holdMoves && now >= giveUpAt_) {
        holding_ = true;
        RunEvents::Emit("soak_give_up");
        stage.holdMoves(true);
    }
    if (now - std::max(lastInPlay_, phaseSince_) > stallLimit) {
        Fail("the run stood out of play (" + std::string(StatusName(Modules.statusGame)) + ") for " +
             std::to_string(static_cast<int>(stallLimit)) + " s with nothing to answer");
        finished_ = true;
        return;
    }
    if (now - runStart_ > runTimeLimit) {
        Fail("the run did not end within " + std::to_string(static_cast<int>(runTimeLimit)) + " s");
        finished_ = true;
    }
}

void AutoplaySession::Update() {
    if (finished_) return;
    const double now = world().time().time;
    if (haveFirst_) ++frames_;
    if (haveFirst_) Watch(now);
    switch (phase_) {
    case Phase::waitStart:
        if (runsDone_ >= runsWanted) {
            finished_ = true;
            return;
        }
        if (stage.readyToStart && stage.readyToStart()) BeginRun();
        return;
    case Phase::playing:
        UpdatePlaying(now);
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
