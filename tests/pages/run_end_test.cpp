// The end of a run: continues for keys, the declined offer, the first-time bonus, game over's
// booking and pages, and what survives a kill right after it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "run_end_fixture.h"
#include "state/profile.h"

using namespace zelvaro;

namespace {

using RunEndTest = zelvaro::testing::RunEndTest;

int Count(const std::vector<std::string>& list, const std::string& value) {
    return static_cast<int>(std::count(list.begin(), list.end(), value));
}

TEST_F(RunEndTest, ContinuesCostOneTwoFourKeysAndExactlyFourLeaveNone) {
    MakeHero();
    Profile.wallet.keys = 1 + 2 + 4;
    const struct { int price, keysLeft; } continues[] = {{1, 6}, {2, 4}, {4, 0}};
    for (const auto& c : continues) {
        SCOPED_TRACE(c.price);
        CrashUntilOffer();
        EXPECT_EQ(priceText->text, std::to_string(c.price));
        saveMe->ButtonSaveMeClick();
        saveMe->ButtonSaveMeClick();  // a second press while the box closes pays nothing
        EXPECT_EQ(Profile.wallet.keys, c.keysLeft);
        EXPECT_EQ(Verified("SaveKey"), std::to_string(c.keysLeft));
        EXPECT_EQ(Modules.statusGame, StatusGame::play);
        EXPECT_EQ(hero->statusHero, StatusHero::run);
        EXPECT_FALSE(Shown(Modules.mesNotEnoughKey));
        Frames(30);
        EXPECT_EQ(Modules.statusGame, StatusGame::play) << "the continued run goes on";
    }
    EXPECT_EQ(Modules.timeSaveMe, 3);

    // The fourth would cost 8: nothing is paid, the not-enough-keys box asks again.
    CrashUntilOffer();
    EXPECT_EQ(priceText->text, "8");
    saveMe->ButtonSaveMeClick();
    EXPECT_EQ(Profile.wallet.keys, 0);
    EXPECT_EQ(Modules.timeSaveMe, 3);
    EXPECT_EQ(Modules.statusGame, StatusGame::over);
    EXPECT_TRUE(Shown(Modules.mesNotEnoughKey));
    EXPECT_TRUE(buyKeys->waiting());

    // Keys gained while that box is open count for its retry.
    Profile.wallet.keys = 9;
    buyKeys->ButtonApply();
    EXPECT_EQ(Profile.wallet.keys, 1);
    EXPECT_EQ(Modules.statusGame, StatusGame::play);
    EXPECT_FALSE(Shown(Modules.mesNotEnoughKey));
}

TEST_F(RunEndTest, TooFewKeysChangeNothingAndCancellingEndsTheRun) {
    MakeHero();
    Profile.wallet.keys = 0;
    Profile.progress.race.firstBonus = 1;
    Modules.coinPlayer = 25;
    const int coins = Profile.wallet.coins;
    CrashUntilOffer();
    saveMe->ButtonSaveMeClick();
    ASSERT_TRUE(buyKeys->waiting());
    buyKeys->ButtonApply();  // still no keys: it leads to the keys and waits
    EXPECT_TRUE(buyKeys->waiting());
    EXPECT_EQ(Modules.statusGame, StatusGame::over);
    EXPECT_EQ(Profile.wallet.coins, coins) << "the run is not over yet";
    buyKeys->ButtonCancel();
    buyKeys->ButtonCancel();  // the box took its answer already
    EXPECT_EQ(Profile.wallet.coins, coins + 25);
    EXPECT_EQ(Modules.timeSaveMe, 0);
    EXPECT_TRUE(Shown(Modules.containAchievement));
}

TEST_F(RunEndTest, TheFirstDeclinedOfferPaysTheBonusOnceAndNeverAgain) {
    MakeHero();
    ASSERT_EQ(Profile.progress.race.firstBonus, 0);
    ASSERT_EQ(Count(Profile.progress.ownedBoards, Modules.codeSkisReward), 0);
    Modules.coinPlayer = 12;
    const int coins = Profile.wallet.coins;

    // The countdown runs out: 3 s of physics steps, then the offer is declined.
    CrashUntilOffer();
    EXPECT_EQ(saveMe->totalTime, 150);
    ASSERT_TRUE(FramesUntil([&] { return !saveMe->mesShow; }));
    EXPECT_EQ(saveMe->tunTime, 150);
    EXPECT_FLOAT_EQ(ring->fillAmount, 0.0f);
    EXPECT_EQ(Profile.wallet.coins, coins + 5000);
    EXPECT_EQ(Count(Profile.progress.ownedBoards, Modules.codeSkisReward), 1);
    EXPECT_EQ(Profile.progress.race.firstBonus, 1);
    EXPECT_TRUE(Shown(Modules.bonusFirstBox));
    saveMe->ButtonSaveMeClick();  // too late: does nothing
    EXPECT_EQ(Modules.statusGame, StatusGame::over);

    bonusBox->ButtonCloseBox();
    bonusBox->ButtonCloseBox();  // books once
    EXPECT_EQ(Profile.wallet.coins, coins + 5000 + 12);
    EXPECT_TRUE(Shown(Modules.containAchievement));

    // Saved with the coins.
    EXPECT_EQ(Verified("SaveBonusWinFirst").substr(0, 2), "1;");
    EXPECT_EQ(Verified("SaveSkisUnlock"), "001;" + Modules.codeSkisReward);
    EXPECT_EQ(Verified("SaveCoin"), std::to_string(coins + 5012));

    // The next declined offer goes straight to game over.
    Modules.containAchievement->SetActive(false);
    Modules.containMainGame->SetActive(true);
    Modules.bonusFirstBox->SetActive(false);
    Modules.coinPlayer = 7;
    Modules.statusGame = StatusGame::play;
    hero->ReStart();
    CrashUntilOffer();
    saveMe->PanelOutsideClick();
    saveMe->PanelOutsideClick();
    EXPECT_EQ(Profile.wallet.coins, coins + 5012 + 7);
    EXPECT_FALSE(Shown(Modules.bonusFirstBox));
    EXPECT_EQ(Count(Profile.progress.ownedBoards, Modules.codeSkisReward), 1);
}

TEST_F(RunEndTest, GameOverBooksTheCoinsAndAStrictlyHigherBestAndPicksThePage) {
    const struct {
        const char* name;
        float score;
        int boxes;
        bool newBest;
        const char* firstPage;  // then, after the score page, the next one
        const char* thenPage;
    } cases[] = {
        {"equal score", 100.0f, 0, false, "ContainAchievement", nullptr},
        {"lower score, boxes", 40.0f, 2, false, "ContainOpenBox", nullptr},
        {"higher score", 100.4f, 0, true, "ContainHighScore", "ContainAchievement"},
        {"higher score, boxes", 250.0f, 1, true, "ContainHighScore", "ContainOpenBox"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Profile.progress.bestScore = 100.0f;
        Profile.progress.Save(Profile.progress.bestScore);
        Profile.wallet.coins = 300;
        Modules.coinPlayer = 57;
        Modules.scorePlayer = c.score;
        Modules.totalMysteryBox = c.boxes;
        Modules.nextPageOpenBox = "ShopItems";
        for (const ObjectRef* p :
             {&Modules.containAchievement, &Modules.containOpenBox, &Modules.containHighScore})
            (*p)->SetActive(false);
        Modules.containMainGame->SetActive(true);
        interstitials = 0;

        Modules.HandleGameOver();
        EXPECT_EQ(Profile.wallet.coins, 357);
        EXPECT_EQ(Verified("SaveCoin"), "357");
        EXPECT_EQ(Profile.progress.bestScore, c.newBest ? c.score : 100.0f);
        EXPECT_EQ(Verified("SaveScore"), c.newBest ? std::to_string(std::lround(c.score)) : "100");
        EXPECT_TRUE(Modules.showScorePlay);
        EXPECT_EQ(interstitials, 1);
        EXPECT_FALSE(Shown(Modules.containMainGame));
        EXPECT_TRUE(world.Find(c.firstPage, true)->activeSelf());
        if (c.boxes > 0 && !c.newBest) {
            EXPECT_EQ(Modules.nextPageOpenBox, "ShowAchievement");
        }
        if (!c.thenPage) continue;
        // The score page counts the new best up and goes on when tapped.
        Frames(20);
        EXPECT_EQ(scoreText->text, std::to_string(std::lround(c.score)));
        highScore->TapToContinue();
        EXPECT_FALSE(Shown(Modules.containHighScore));
        EXPECT_TRUE(world.Find(c.thenPage, true)->activeSelf());
    }
}

TEST_F(RunEndTest, WhatARunPickedUpIsBookedWithItWhicheverWayItEnds) {
    const struct {
        const char* name;
        void (*end)();
    } ways[] = {
        {"game over", [] { Modules.HandleGameOver(); }},
        {"home from the pause box", [] { RunEnd::BookRunGoneHome(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        Profile.wallet.keys = 3, Profile.wallet.hoverboards = 4, Profile.wallet.headStarts = 1, Profile.wallet.scoreBoosters = 2;
        Profile.wallet.Save(Profile.wallet.keys), Profile.wallet.Save(Profile.wallet.hoverboards), Profile.wallet.Save(Profile.wallet.headStarts), Profile.wallet.Save(Profile.wallet.scoreBoosters);
        // Picked up in the run: counted at once, as the pick-ups do, and saved by nothing else.
        Profile.wallet.keys += 2, Profile.wallet.hoverboards += 1, Profile.wallet.headStarts += 1, Profile.wallet.scoreBoosters += 1;
        way.end();
        Restart();
        EXPECT_EQ(Profile.wallet.keys, 5);
        EXPECT_EQ(Profile.wallet.hoverboards, 5);
        EXPECT_EQ(Profile.wallet.headStarts, 2);
        EXPECT_EQ(Profile.wallet.scoreBoosters, 3);
    }
}

TEST_F(RunEndTest, AProcessKilledRightAfterGameOverLosesNothing) {
    Profile.wallet.coins = 1000;
    Profile.wallet.Save(Profile.wallet.coins);
    store.Close();  // the child opens its own connection; none crosses the fork
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        engine::KeyValueStore own;
        own.Open((dir / "progress.db").string());
        GameContext::store = &own;
        Modules.coinPlayer = 123;
        Modules.scorePlayer = 4567.0f;
        Modules.HandleGameOver();
        ::raise(SIGKILL);  // no close, no flush, no exit handlers
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    Restart();
    EXPECT_EQ(Profile.wallet.coins, 1123);
    EXPECT_EQ(Profile.progress.bestScore, 4567.0f);
}

}  // namespace
