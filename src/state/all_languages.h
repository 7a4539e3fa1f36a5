#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "state/font_choice.h"

// Every text key, in table order. Each names one list of kLanguageCount strings.
#define ZELVARO_TEXT_KEYS(X)  \
    X(menuWaitMoment)         \
    X(menuTapToPlay)          \
    X(menuGetFree)            \
    X(menuOn)                 \
    X(menuOff)                \
    X(menuLow)                \
    X(menuMedium)             \
    X(menuHigh)               \
    X(menuFriend)             \
    X(menuCountry)            \
    X(menuApply)              \
    X(menuCancel)             \
    X(menuUpVideo)            \
    X(menuMissions)           \
    X(menuChallenge)          \
    X(menuTitleMissions)      \
    X(menuTitleChallenge)     \
    X(menuNoMissions)         \
    X(menuNoChallenge)        \
    X(menuNoteMissions)       \
    X(menuNoteChallenge)      \
    X(menuTopRun)             \
    X(menuHero)               \
    X(menuShop)               \
    X(menuOnline)             \
    X(menuPlay)               \
    X(menuGetHoverboard)      \
    X(menuGetKeys)            \
    X(menuShare)              \
    X(menuButtonShare)        \
    X(menuNoteShare)          \
    X(menuInvite)             \
    X(menuButtonInvite)       \
    X(menuNoteInvite)         \
    X(menuFindOpponents)      \
    X(menuRate)               \
    X(menuButtonRate)         \
    X(menuNoteRate)           \
    X(menuNoteHoverboard)     \
    X(menuNoteKeys)           \
    X(menuPleaseWait)         \
    X(menuClickView)          \
    X(menuSetting)            \
    X(menuLanguage)           \
    X(menuBGMusic)            \
    X(menuActionSound)        \
    X(menuLevelEffect)        \
    X(menuSkyEffect)          \
    X(menuSensitivity)        \
    X(menuSpeedJump)          \
    X(menuCompititor)         \
    X(menuCurvedWorld)        \
    X(menuPrivacyPolicy)      \
    X(menuQuitGame)           \
    X(menuInforDetail)        \
    X(menuInforEnd)           \
    X(menuInforStart)         \
    X(menuMessageInvite)      \
    X(menuTitleInvite)        \
    X(playBonus)              \
    X(playRoad)               \
    X(playWinTop)             \
    X(playWinDown)            \
    X(playLoseTop)            \
    X(playLoseDown)           \
    X(playYouWin)             \
    X(playYouLose)            \
    X(playCoins)              \
    X(playWinXTimes)          \
    X(playBonusTitle)         \
    X(playBonusButton)        \
    X(playBonusContent)       \
    X(playHighScore)          \
    X(playSwipeLeft)          \
    X(playSwipeRight)         \
    X(playSwipeUp)            \
    X(playSwipeDown)          \
    X(playUseHoverboard)      \
    X(playUseHoverbike)       \
    X(playBeginMove)          \
    X(playSaveMe)             \
    X(playSetting)            \
    X(playGoHome)             \
    X(playStartIn)            \
    X(playKeyNeed)            \
    X(playMoveOn)             \
    X(heroCharacters)         \
    X(heroHoverboard)         \
    X(shopHoverboard)         \
    X(heroNotEnough)          \
    X(heroSelected)           \
    X(heroUnlocked)           \
    X(topScore)               \
    X(topNoName)              \
    X(topDoubleCoin)          \
    X(topLoading)             \
    X(topTopFriend)           \
    X(topTopCountry)          \
    X(topTopWorld)            \
    X(topTopMultiplayer)      \
    X(topLoginFacebook)       \
    X(topNoteGetStart)        \
    X(topNoteGetEnd)          \
    X(shopButtonBuy)          \
    X(shopBuyItem)            \
    X(shopUpgrades)           \
    X(shopSingleUse)          \
    X(shopTotal)              \
    X(shopUseRight)           \
    X(shopNotEnough)          \
    X(shopMaxLevel)           \
    X(shopMaxNumber)          \
    X(shopChestBox)           \
    X(shopHeadStart)          \
    X(shopScoreBooster)       \
    X(shopJetpack)            \
    X(shopSneaker)            \
    X(shopCoinMagnet)         \
    X(shop2xMultiplier)       \
    X(shopHoverbike)          \
    X(shopDetailUpgrades)     \
    X(shopDetailHoverboard)   \
    X(shopDetailChestbox)     \
    X(shopDetailHeadstart)    \
    X(shopDetailScoreBooster) \
    X(otherNewHighScore)      \
    X(otherTapContinue)       \
    X(otherTapOpen)           \
    X(otherRunCoins)          \
    X(otherBestBefore)        \
    X(notifiTitle)            \
    X(notifiContent)

// Keys holding a list of items, each item a list of kLanguageCount strings.
#define ZELVARO_TEXT_LIST_KEYS(X) \
    X(heroInfoHero)               \
    X(heroInfoHoverboard)         \
    X(otherNameItemBonus)         \
    X(otherInfoItemBonus)

namespace zelvaro {

// Every text the game shows, one entry per interface language, built in code (there is no
// resource file). Read a text as `AllLanguages::menuTapToPlay[Profile.settings.language]`, an item
// text as `AllLanguages::heroInfoHero[item][Profile.settings.language]`.
//
// Language order, fixed for every list: English, Russian, French, German, Spanish, Portuguese,
// Arabic, Japanese, Korean, Chinese (simplified), Vietnamese.
//
// The tables are ready once static initialisation is over; do not read them from another
// static initialiser.
class AllLanguages {
  public:
    using Texts = std::vector<std::string>;
    using TextList = std::vector<Texts>;

    static constexpr int kLanguageCount = 11;
    // Per-friend invitation reward written into menuNoteInvite when the table is built. The
    // global record starts coinBonusInvite from this constant; the tables are built during
    // static initialisation, when the record's order of initialisation is not guaranteed.
    static constexpr int kCoinBonusInvite = 300;

    static const std::string gameName;
    // Display names shown in the language chooser.
    static const Texts listLanguage;
    // Short codes; the saved language setting stores one of these.
    static const Texts listLangShort;
    // A language whose flag is false is never selected.
    static const std::vector<bool> listSupport;
    // The language a player names in its own words: a display name of listLanguage (Latin
    // letters in any case) or the usual native spelling where the display name differs
    // ("Deutsch", "العربية"); -1 for none.
    static int IndexOfNativeName(std::string_view name);

    // Filled by the resource holder at start-up. The fonts start as Debian fonts that cover
    // each language's script: A for titles, buttons and status lines, B for paragraphs.
    static std::vector<std::string> listIconLang;
    static std::vector<FontChoice> listFontLangA;
    static std::vector<FontChoice> listFontLangB;

#define ZELVARO_DECLARE_TEXT(key) static const Texts key;
    ZELVARO_TEXT_KEYS(ZELVARO_DECLARE_TEXT)
#undef ZELVARO_DECLARE_TEXT
#define ZELVARO_DECLARE_LIST(key) static const TextList key;
    ZELVARO_TEXT_LIST_KEYS(ZELVARO_DECLARE_LIST)
#undef ZELVARO_DECLARE_LIST

    // Lookup by key name for data-driven labels; nullptr for an unknown name.
    static const Texts* Get(std::string_view key);
    static const TextList* GetList(std::string_view key);
    // All key names, in table order.
    static const std::vector<std::string_view>& TextKeys();
    static const std::vector<std::string_view>& TextListKeys();

    // The invitation note in every language with `coinsPerFriend` written in.
    static Texts NoteInvite(int coinsPerFriend);
};

}  // namespace zelvaro
