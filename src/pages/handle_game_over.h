#pragma once
// The end of a run: paying for a continue, declining it (the first-time bonus once, then game
// over), booking the run and routing to the page that follows it. The global record reaches
// these through its page hooks (InstallPageHooks).
#include "state/modules.h"

namespace zelvaro {

class HeroController;

struct RunEnd {
    /// Coins of the once-per-installation first-time bonus.
    static constexpr int kBonusFirstCoins = 5000;
    /// Keys a continue costs now: 1 for the first of a run, then 2, 4, 8 …
    static int ContinuePrice();
    /// Pays for a continue and resumes the run: the hero restarts where he fell, everything
    /// within `rangeReborn` × `speedGame` is cleared away and the chaser starts again. False,
    /// changing nothing, when the player has too few keys.
    static bool HandleReborn();
    /// The save-me offer was declined (or ran out): the first-time bonus once, else game over.
    static void DeclineSaveMe();
    /// Once per installation: 5000 coins and the reward hoverboard, saved; shows bonusFirstBox.
    static void ShowBonusFirst();
    /// Books the run (coins, best score and where the track stopped, in one save) and opens the
    /// score page after a new best, else the mystery-box page when boxes were found, else the
    /// leaderboard page.
    static void HandleGameOver();
    /// Leaves the page `leave` for the mystery-box page (boxes owned) or the leaderboard page.
    static void MovePageOver(const ObjectRef& leave);
    /// Shows the page `show`, hides `leave` and starts the page's controller at its child
    /// "MainCamera" ("CallStart").
    static void OpenPage(const ObjectRef& show, const ObjectRef& leave);
    /// Books the run left from the pause box: the coins and a new best, without advert or page.
    static void BookRunGoneHome();
    /// Requests an interstitial advert (nothing until the adverts exist).
    static void ShowInterstitial();
    /// Lets the hero's crash start the save-me box's message when it opens the box; the main
    /// page calls it for every run hero it makes.
    static void ConnectHero(HeroController& hero);
    /// The run's hero (on `Modules.mainCharacter`), or null.
    static HeroController* Hero();
};

}  // namespace zelvaro
