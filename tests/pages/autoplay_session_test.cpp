// The soak's checks against stages that play make-believe runs: a clean stage passes, and each
// kind of fault a real scene could have (an object left behind per run, a run's coins not
// booked, a best score that is not the maximum, a run that never ends, a hero out of the world,
// a crash without its save-me offer, keys that go without a continue or not at its price) is
// caught and named.
#include "pages/autoplay_session.h"
#include "state/profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/run_fixture.h"

namespace zelvaro {
namespace {

enum class Fault {
    none,
    leakObject,
    loseCoins,
    lastScoreAsBest,
    neverEnds,
    stallsOutOfPlay,
    leavesWorld,       // the second run's hero goes past the street's side and the run ends at once
    endsWithoutOffer,  // the second run's crash goes straight to the run's end
    offerNeverShows,   // the second run's crash never brings the save-me box
    freeContinue,      // a continue costs nothing
    flatPrice,         // every continue costs one key
    keysVanish,        // the second run loses a key in play
    crashAfterContinue,  // a paid continue crashes again at once
    errAfterContinue,    // the same, after a wrong move of the player's: no fault
    standsStill,         // the second run stays in play with its score standing still
};

class AutoplaySessionTest : public testing::RunTest {
protected:
    /// A stage whose runs last 30 frames, score 100 × (run number mod 4) and collect 7 coins,
    /// booked as the real run end books them unless `fault` says otherwise; every run's crash
    /// offers a continue, paid at 1, 2, 4 … keys.
    AutoplaySession& Make(Fault fault, int runs) {
        hero = world.CreateObject("Hero");
        Modules.mainCharacter = hero->handle();
        Profile.wallet.keys = 1000;
        session = world.CreateObject("Soak")->AddComponent<AutoplaySession>();
        session->runsWanted = runs;
        session->runTimeLimit = 60.0;
        session->stallLimit = 5.0;
        session->continueGrace = 0.3;  // a run here goes on for half a second after a continue
        session->stillLimit = 3.0;
        AutoplaySession::Stage& s = session->stage;
        s.readyToStart = [] { return Modules.statusGame == StatusGame::menu; };
        s.startRun = [this, fault] {
            ++started;
            if (fault == Fault::leakObject) world.CreateObject("LeftOver");
            Modules.statusGame = StatusGame::play;
            Modules.coinPlayer = 7;
            Modules.scorePlayer = static_cast<float>(100 * (started % 4));
            Modules.timeSaveMe = 0;
            hero->SetPosition(engine::Vec3(0.0f));
            frames = 0;
        };
        s.continueOffered = [this, fault] {
            return Modules.statusGame == StatusGame::over && !(fault == Fault::offerNeverShows && started == 2);
        };
        s.takeContinue = [this, fault] {
            ++taken;
            if (fault != Fault::freeContinue)
                Profile.wallet.keys -= fault == Fault::flatPrice ? 1 : 1 << Modules.timeSaveMe;
            Modules.timeSaveMe += 1;
            Modules.statusGame = StatusGame::play;
            frames = 0;
        };
        // Booking, as game over does it.
        const auto gameOver = [this, fault] {
            if (fault != Fault::loseCoins || started != 2) coins += Modules.coinPlayer;
            best = fault == Fault::lastScoreAsBest ? static_cast<std::int64_t>(Modules.scorePlayer)
                                                    : std::max<std::int64_t>(best, static_cast<std::int64_t>(Modules.scorePlayer));
            Modules.statusGame = StatusGame::stop;
        };
        s.declineContinue = gameOver;
        s.runEnded = [] { return Modules.statusGame == StatusGame::stop; };
        s.leaveRunEnd = [] { Modules.statusGame = StatusGame::menu; };
        s.wrongMoves = [this] { return errors; };
        s.savedCoins = [this] { return coins; };
        s.savedBest = [this] { return best; };
        // The run's crash after 30 frames (and after each continue); a run that never ends never does.
        world.CreateObject("Clock")->AddComponent<Ticker>()->tick = [this, fault, gameOver] {
            if (Modules.statusGame != StatusGame::play) return;
            if (fault == Fault::standsStill && started == 2) return;
            ++frames;
            Modules.scorePlayer += 0.001f;  // the street runs (too little to change a booked score)
            if (started == 2 && frames == 15) {
                switch (fault) {
                case Fault::leavesWorld:
                    // As the out-of-world guard does: game over at once.
                    hero->SetPosition(engine::Vec3(10.5f, 0.0f, 0.0f));
                    gameOver();
                    return;
                case Fault::endsWithoutOffer: gameOver(); return;
                case Fault::keysVanish: Profile.wallet.keys -= 1; break;
                default: break;
                }
            }
            if (fault == Fault::errAfterContinue && Modules.timeSaveMe > 0 && frames == 5) ++errors;
            if ((fault == Fault::crashAfterContinue || fault == Fault::errAfterContinue) && Modules.timeSaveMe > 0 &&
                frames >= 10)
                Modules.statusGame = StatusGame::over;
            if (frames >= 30 && fault != Fault::neverEnds)
                Modules.statusGame = fault == Fault::stallsOutOfPlay && started == 2 ? StatusGame::bonusEffect : StatusGame::over;
        };
        Modules.statusGame = StatusGame::menu;
        return *session;
    }
    void Play() {
        for (int i = 0; i < 200000 && !session->finished(); ++i) world.Frame(kFrame);
    }

    struct Ticker : engine::Component {
        std::function<void()> tick;
        void Update() override {
            if (tick) tick();
        }
    };

    AutoplaySession* session = nullptr;
    engine::SceneObject* hero = nullptr;
    int started = 0;
    int frames = 0;
    int taken = 0;
    int errors = 0;
    std::int64_t coins = 250;  // what the store held before the soak
    std::int64_t best = 150;
};

TEST_F(AutoplaySessionTest, CleanRunsPassAndTheOfferIsTakenAndDeclined) {
    AutoplaySession& s = Make(Fault::none, 20);
    Play();
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(s.runsDone(), 20);
    EXPECT_TRUE(s.failures().empty()) << s.failures().front();
    EXPECT_GT(s.continuesTaken(), 0);
    EXPECT_GT(s.continuesDeclined(), 0);
    EXPECT_EQ(s.continuesDeclined(), 20) << "each run ends by a declined offer";
    EXPECT_EQ(s.continuesPaid(), s.continuesTaken());
    EXPECT_EQ(s.keysSpent(), 1000 - Profile.wallet.keys);
    EXPECT_GT(s.frames(), 20 * 30);
}

TEST_F(AutoplaySessionTest, ACrashRightAfterAContinueThePlayersOwnErrorBroughtIsNoFault) {
    AutoplaySession& s = Make(Fault::errAfterContinue, 12);
    Play();
    EXPECT_EQ(s.runsDone(), 12);
    EXPECT_GT(s.continuesPaid(), 0);
    EXPECT_TRUE(s.failures().empty()) << s.failures().front();
}

TEST_F(AutoplaySessionTest, EachKindOfFaultIsCaughtAndNamed) {
    struct Case {
        Fault fault;
        const char* named;
    };
    for (const Case& c :
         {Case{Fault::leakObject, "left behind: objects="},
          Case{Fault::loseCoins, "saved coins 257, booked 264"},
          Case{Fault::lastScoreAsBest, "saved best score 100, the best run 150"},
          Case{Fault::neverEnds, "did not end within 60 s"},
          Case{Fault::stallsOutOfPlay, "stood out of play (bonusEffect) for 5 s with nothing to answer"},
          Case{Fault::leavesWorld, "run 2 at t="},
          Case{Fault::leavesWorld, "the hero left the world at x=10.500 y=0.000 in play"},
          Case{Fault::endsWithoutOffer, "the run ended with no save-me offer"},
          Case{Fault::offerNeverShows, "got no save-me offer within 4 s"},
          Case{Fault::freeContinue, "continue 1 cost 0 keys, its price is 1 key"},
          Case{Fault::flatPrice, "continue 2 cost 1 key, its price is 2 keys"},
          Case{Fault::keysVanish, "1 key went with no continue given"},
          Case{Fault::crashAfterContinue, "s after continue 1 was paid for"},
          Case{Fault::standsStill, "stood still in play for 3 s at score"}}) {
        for (engine::SceneObject* o : {world.Find("Soak"), world.Find("Clock"), world.Find("Hero")}) {
            if (o) world.Destroy(o);
        }
        world.SweepDestroyed();
        started = 0;
        coins = 250;
        best = 150;
        AutoplaySession& s = Make(c.fault, 12);
        Play();
        ASSERT_FALSE(s.failures().empty()) << c.named;
        EXPECT_NE(s.failures().front().find(c.named), std::string::npos) << s.failures().front();
    }
}

}  // namespace
}  // namespace zelvaro
