/*
 * Checks the game's translated text tables against each other and against fixed wording. AllTexts
 * gathers the plain lists and the item lists into one sequence, and two tests walk it: one for
 * size and empty entries, one comparing each translation with the English entry at index 0 through
 * ReadMarkup and Count. The other tests pin keys, language order, exact texts and fonts. A
 * position in a list is the language number throughout, so the order of languages has to agree in
 * every table.
 */
#include "state/all_languages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace zelvaro {
namespace {

using Texts = AllLanguages::Texts;

// Every list of the table, item lists as "key[item]".
std::vector<std::pair<std::string, const Texts*>> AllTexts() {
    // Holds pointers to the tables themselves, not copies, so the tests read the same data that
    // Get and GetList hand out. The string beside each pointer serves to name the entry in a
    // failure message.
    std::vector<std::pair<std::string, const Texts*>> all;
    for (std::string_view key : AllLanguages::TextKeys()) all.emplace_back(key, AllLanguages::Get(key));
    for (std::string_view key : AllLanguages::TextListKeys()) {
        // The reference relies on GetList knowing each name that TextListKeys returns. An unknown
        // name gives null, as the key test below shows.
        const auto& items = *AllLanguages::GetList(key);
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Item lists have one more level than plain ones: item first, then language.
            // Flattening them here lets the checks treat an item as an ordinary list, so the
            // fourth hero card appears as "heroInfoHero[3]".
            all.emplace_back(std::string(key) + "[" + std::to_string(i) + "]", &items[i]);
        }
    }
    return all;
}

// Counts matches that do not overlap, since each search resumes behind the previous match: "aa" is
// found once in "aaa". `what` must not be empty, because the position would then never advance and
// the loop would not end.
std::size_t Count(const std::string& text, std::string_view what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// The colours opened in `text`, in order; empty optional-like flag when the markup is broken
// (a tag left open, a stray close, a nested or unterminated tag).
struct Markup {
    // Starts true so that text without any tag counts as well formed, with no colours.
    bool ok = true;
    std::vector<std::string> colours;
};

// Reads the text once from left to right and accepts colour tags one level deep. For
// "<color=green>Rate</color> and review." the closing bracket is at 12, so the colour is the 5
// characters from 7, "green". Reading resumes at 13, meets the close at 17 and goes on from 25
// with no tag open.
Markup ReadMarkup(const std::string& text) {
    Markup markup;
    bool open = false;
    // The header has no step because each branch moves `at` by its own length: a whole tag, or one
    // plain character.
    for (std::size_t at = 0; at < text.size();) {
        // Near the end of the text compare sees fewer than 7 characters and reports a difference,
        // so a cut-off "<col" is not taken for a tag and falls through to the stray bracket check.
        if (text.compare(at, 7, "<color=") == 0) {
            const auto end = text.find('>', at);
            // Refuses three cases: a tag inside an open one, a tag without its closing bracket,
            // and one without a colour. In the last, "<color=>", the bracket directly follows the
            // 7 characters of the prefix. The bracket search must be checked before `end` is used
            // for the substring.
            if (open || end == std::string::npos || end == at + 7) return {false, {}};
            markup.colours.push_back(text.substr(at + 7, end - at - 7));
            open = true;
            at = end + 1;
        } else if (text.compare(at, 8, "</color>") == 0) {
            // A close needs an open tag before it, so "</color>" on its own or twice in a row is
            // broken markup.
            if (!open) return {false, {}};
            open = false;
            at += 8;
        } else {
            // Both valid tags were handled above, so an angle bracket met here belongs to
            // something else. This catches misspelt or differently cased tags such as "</Color>",
            // and it also means that a label cannot use either bracket as plain text.
            if (text[at] == '<' || text[at] == '>') return {false, {}};
            ++at;
        }
    }
    // A tag still open at the end makes the result not ok, but the colours read so far stay in the
    // list. The early returns give an empty list instead, so callers should look at `ok` before
    // they rely on the colours.
    markup.ok = !open;
    return markup;
}

TEST(AllLanguagesTest, KeysAreNamedAsTheGameUsesThem) {
    // The comparison covers spelling, number and order, so adding, removing or moving a key in the
    // table needs the same change here.
    const std::vector<std::string_view> expected = {"menuWaitMoment",
                                                    "menuTapToPlay",
                                                    "menuGetFree",
                                                    "menuOn",
                                                    "menuOff",
                                                    "menuLow",
                                                    "menuMedium",
                                                    "menuHigh",
                                                    "menuFriend",
                                                    "menuCountry",
                                                    "menuApply",
                                                    "menuCancel",
                                                    "menuUpVideo",
                                                    "menuMissions",
                                                    "menuChallenge",
                                                    "menuTitleMissions",
                                                    "menuTitleChallenge",
                                                    "menuNoMissions",
                                                    "menuNoChallenge",
                                                    "menuNoteMissions",
                                                    "menuNoteChallenge",
                                                    "menuTopRun",
                                                    "menuHero",
                                                    "menuShop",
                                                    "menuOnline",
                                                    "menuPlay",
                                                    "menuGetHoverboard",
                                                    "menuGetKeys",
                                                    "menuShare",
                                                    "menuButtonShare",
                                                    "menuNoteShare",
                                                    "menuInvite",
                                                    "menuButtonInvite",
                                                    "menuNoteInvite",
                                                    "menuFindOpponents",
                                                    "menuRate",
                                                    "menuButtonRate",
                                                    "menuNoteRate",
                                                    "menuNoteHoverboard",
                                                    "menuNoteKeys",
                                                    "menuPleaseWait",
                                                    "menuClickView",
                                                    "menuSetting",
                                                    "menuLanguage",
                                                    "menuBGMusic",
                                                    "menuActionSound",
                                                    "menuLevelEffect",
                                                    "menuSkyEffect",
                                                    "menuSensitivity",
                                                    "menuSpeedJump",
                                                    "menuCompititor",
                                                    "menuCurvedWorld",
                                                    "menuPrivacyPolicy",
                                                    "menuQuitGame",
                                                    "menuInforDetail",
                                                    "menuInforEnd",
                                                    "menuInforStart",
                                                    "menuMessageInvite",
                                                    "menuTitleInvite",
                                                    "playBonus",
                                                    "playRoad",
                                                    "playWinTop",
                                                    "playWinDown",
                                                    "playLoseTop",
                                                    "playLoseDown",
                                                    "playYouWin",
                                                    "playYouLose",
                                                    "playCoins",
                                                    "playWinXTimes",
                                                    "playBonusTitle",
                                                    "playBonusButton",
                                                    "playBonusContent",
                                                    "playHighScore",
                                                    "playSwipeLeft",
                                                    "playSwipeRight",
                                                    "playSwipeUp",
                                                    "playSwipeDown",
                                                    "playUseHoverboard",
                                                    "playUseHoverbike",
                                                    "playBeginMove",
                                                    "playSaveMe",
                                                    "playSetting",
                                                    "playGoHome",
                                                    "playStartIn",
                                                    "playKeyNeed",
                                                    "playMoveOn",
                                                    "heroCharacters",
                                                    "heroHoverboard",
                                                    "shopHoverboard",
                                                    "heroNotEnough",
                                                    "heroSelected",
                                                    "heroUnlocked",
                                                    "topScore",
                                                    "topNoName",
                                                    "topDoubleCoin",
                                                    "topLoading",
                                                    "topTopFriend",
                                                    "topTopCountry",
                                                    "topTopWorld",
                                                    "topTopMultiplayer",
                                                    "topLoginFacebook",
                                                    "topNoteGetStart",
                                                    "topNoteGetEnd",
                                                    "shopButtonBuy",
                                                    "shopBuyItem",
                                                    "shopUpgrades",
                                                    "shopSingleUse",
                                                    "shopTotal",
                                                    "shopUseRight",
                                                    "shopNotEnough",
                                                    "shopMaxLevel",
                                                    "shopMaxNumber",
                                                    "shopChestBox",
                                                    "shopHeadStart",
                                                    "shopScoreBooster",
                                                    "shopJetpack",
                                                    "shopSneaker",
                                                    "shopCoinMagnet",
                                                    "shop2xMultiplier",
                                                    "shopHoverbike",
                                                    "shopDetailUpgrades",
                                                    "shopDetailHoverboard",
                                                    "shopDetailChestbox",
                                                    "shopDetailHeadstart",
                                                    "shopDetailScoreBooster",
                                                    "otherNewHighScore",
                                                    "otherTapContinue",
                                                    "otherTapOpen",
                                                    "otherRunCoins",
                                                    "otherBestBefore",
                                                    "notifiTitle",
                                                    "notifiContent"};
    EXPECT_EQ(AllLanguages::TextKeys(), expected);
    // Keys of item lists are kept apart from the plain ones above, because their values have the
    // extra item level and are fetched with GetList.
    const std::vector<std::string_view> expectedLists = {"heroInfoHero", "heroInfoHoverboard",
                                                         "otherNameItemBonus", "otherInfoItemBonus"};
    EXPECT_EQ(AllLanguages::TextListKeys(), expectedLists);

    // Compares addresses, not contents: a lookup must lead to the named table itself, and a copy
    // with equal texts would fail.
    EXPECT_EQ(AllLanguages::Get("menuTapToPlay"), &AllLanguages::menuTapToPlay);
    EXPECT_EQ(AllLanguages::GetList("heroInfoHero"), &AllLanguages::heroInfoHero);
    // Differs from the real key only in the small p of "play", which shows that lookup is
    // case-sensitive and that an unknown key gives null.
    EXPECT_EQ(AllLanguages::Get("menuTapToplay"), nullptr);
    // A key of one kind is unknown to the lookup of the other kind, so a caller has to know
    // whether it wants a plain list or an item list.
    EXPECT_EQ(AllLanguages::Get("heroInfoHero"), nullptr);
    EXPECT_EQ(AllLanguages::GetList("menuTapToPlay"), nullptr);
}

TEST(AllLanguagesTest, EveryListHasElevenNonEmptyEntries) {
    for (const auto& [name, texts] : AllTexts()) {
        // Stops the test on a wrong size, because the loop below indexes up to kLanguageCount and
        // would read past a shorter list. The constant is used here while other tests write 11 or
        // 10 directly, so a new language means changing those as well.
        ASSERT_EQ(texts->size(), std::size_t(AllLanguages::kLanguageCount)) << name;
        for (int l = 0; l < AllLanguages::kLanguageCount; ++l) {
            // An empty entry is reported without stopping, so one run shows every gap in every
            // list.
            EXPECT_FALSE((*texts)[l].empty()) << name << " language " << l;
        }
    }
}

TEST(AllLanguagesTest, ItemListsHoldOneEntryPerItem) {
    // The card test further down indexes the first two lists by its own 7 hero names and 10 board
    // names, so these counts and those names have to change together.
    EXPECT_EQ(AllLanguages::heroInfoHero.size(), 7u);
    EXPECT_EQ(AllLanguages::heroInfoHoverboard.size(), 10u);
    EXPECT_EQ(AllLanguages::otherNameItemBonus.size(), 5u);
    EXPECT_EQ(AllLanguages::otherInfoItemBonus.size(), 5u);
}

TEST(AllLanguagesTest, TranslationsKeepMarkupPlaceholderAndLineBreaks) {
    // English is the reference for every list: translations may differ in wording but not in the
    // things the display depends on.
    for (const auto& [name, texts] : AllTexts()) {
        const std::string& english = (*texts)[0];
        Markup englishMarkup = ReadMarkup(english);
        // Broken English markup ends the test at once, since comparing translations with a faulty
        // reference would only produce misleading failures.
        ASSERT_TRUE(englishMarkup.ok) << name;
        // Both colour lists are sorted because a translation may need another word order. The
        // playBonusContent text has orange before green in English, and a language that puts green
        // first still passes. Repeated colours remain in the list, so a colour used twice must be
        // used twice in each translation.
        std::sort(englishMarkup.colours.begin(), englishMarkup.colours.end());
        // Starts at 1 because entry 0 is the English text being compared with.
        for (int l = 1; l < AllLanguages::kLanguageCount; ++l) {
            const std::string& text = (*texts)[l];
            Markup markup = ReadMarkup(text);
            // The message carries the list name, language number and full text, which is enough to
            // find the entry without a debugger.
            EXPECT_TRUE(markup.ok) << name << " language " << l << ": " << text;
            std::sort(markup.colours.begin(), markup.colours.end());
            EXPECT_EQ(markup.colours, englishMarkup.colours) << name << " language " << l << ": " << text;
            // Labels are laid out for the English line count.
            EXPECT_EQ(Count(text, "\n"), Count(english, "\n")) << name << " language " << l << ": " << text;
            // The question mark is where a number goes in texts such as "WIN ? TIMES", so each
            // translation needs just as many. Only the ASCII character counts: a full-width
            // question mark in a Japanese or Chinese text would be counted as zero. When the
            // English has none, a translation is free to contain one.
            if (Count(english, "?") > 0) {
                EXPECT_EQ(Count(text, "?"), Count(english, "?")) << name << " language " << l << ": " << text;
            }
        }
    }
}

TEST(AllLanguagesTest, LanguagesAreListedInTheirFixedOrder) {
    // The position of a name here is the language number used by all the tables: 0 is English, 7
    // Japanese and 10 Vietnamese. Reordering this list alone would attach every text to the wrong
    // language.
    const Texts names = {"English", "Русский", "Français", "Deutsche", "Español",   "Português",
                         "عربى",    "日本語",  "한국어",   "中文",     "Tiếng Việt"};
    // Runs parallel to the names. These short codes are also what the saved language choice is
    // stored as, so changing one would affect saves that already hold it.
    const Texts codes = {"EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN"};
    EXPECT_EQ(AllLanguages::listLanguage, names);
    EXPECT_EQ(AllLanguages::listLangShort, codes);
    // Compares the whole list, so both a cleared flag and a missing or extra one fail.
    EXPECT_EQ(AllLanguages::listSupport, std::vector<bool>(11, true));
}

TEST(AllLanguagesTest, LayoutCriticalEnglishEntriesAreExact) {
    // Pairs a list with its expected English text. An item of an item list is itself such a list,
    // so hero and board cards fit the same table by pointing at item 0. Texts are compared to the
    // last character, spelling, tags and line breaks included, so an edit to the English wording
    // has to be repeated here.
    const std::vector<std::pair<const Texts*, std::string>> cases = {
        {&AllLanguages::menuCompititor, "COMPETITOR\n(Need to reset)"},
        {&AllLanguages::menuNoteRate, "<color=green>Rate</color> and review."},
        {&AllLanguages::playWinXTimes, "WIN ? TIMES"},
        {&AllLanguages::playUseHoverboard, "Double tap to\nuse <color=lime>HOVERBOARD</color>"},
        {&AllLanguages::playUseHoverbike,
         "To use <color=lime>HOVERBIKE</color>\nTap the button with the icon"},
        {&AllLanguages::playBeginMove, "Gorgeous moves!\n<color=lime>Let's GO!</color>"},
        {&AllLanguages::playBonusContent,
         "You get <color=orange>5000</color> coins and unlock the <color=green>Outspace SL</color> for the "
         "first time play."},
        {&AllLanguages::heroInfoHero[0],
         "Name: Max\nMale\nEuropian\n14 years old\nHeight: 145 cm\nWeight: 45 "
         "kg\nHobbies: Parkour"},
        {&AllLanguages::heroInfoHoverboard[0], "Tourister 2000\nLength: 75 cm\nWidth: 24 cm\nWeight: 2.0 kg"},
    };
    for (const auto& [texts, english] : cases) EXPECT_EQ((*texts)[0], english);
}

TEST(AllLanguagesTest, ItemCardsStartWithTheirNames) {
    // The line break is part of each expected start, so the name must fill the whole first line: a
    // card beginning "Name: Maxim" would not pass for "Name: Max". The order is that of the items
    // in heroInfoHero.
    const std::vector<std::string> heroes = {"Name: Max\n",  "Name: Stella\n",  "Name: Tadita\n",
                                             "Name: Akio\n", "Name: Runubis\n", "Name: Rock Star\n",
                                             "Name: Kiki\n"};
    const std::vector<std::string> boards = {
        "Tourister 2000\n", "Outspace SL\n", "Splitex G Force\n",     "Speedster\n", "Impedus Magnus\n",
        "Hunny Bunny\n",    "Rock Guitar\n", "Gold Wings of Horus\n", "Kareta\n",    "Turbo GX Sport\n"};
    for (std::size_t i = 0; i < heroes.size(); ++i) {
        // Searching backwards from position 0 can match only at 0, which makes this a test for a
        // prefix that does not scan the rest of the text. Index 0 restricts it to the English
        // card, as the hero cards' "Name:" label may be translated.
        EXPECT_EQ(AllLanguages::heroInfoHero[i][0].rfind(heroes[i], 0), 0u) << heroes[i];
    }
    for (std::size_t i = 0; i < boards.size(); ++i) {
        // Model names are not translated.
        for (const std::string& text : AllLanguages::heroInfoHoverboard[i]) {
            // Covers all languages of a board, unlike the hero check above, so a translated card
            // must still open with the same model name and line break.
            EXPECT_EQ(text.rfind(boards[i], 0), 0u) << text;
        }
    }
}

TEST(AllLanguagesTest, FixedEntriesOutsideEnglish) {
    const std::string english(AllLanguages::gameName);
    EXPECT_EQ(english, "Zelvaro");
    // Languages 0 to 9 share the English wording for these four lists. Only Vietnamese, number 10,
    // has its own and is checked after the loop.
    for (int l = 0; l < 10; ++l) {
        EXPECT_EQ(AllLanguages::menuInforStart[l], "I scored");
        EXPECT_EQ(AllLanguages::menuInforDetail[l], "Zelvaro is a fun, addicting, endless running game.");
        EXPECT_EQ(AllLanguages::menuInforEnd[l], "points, in Zelvaro, what about you?");
        EXPECT_EQ(AllLanguages::heroHoverboard[l], "HOVERBOARD");
    }
    // The Vietnamese sharing texts are expected in plain letters without accents, while the board
    // label below does have them. Adding the accents to these three would fail the test.
    EXPECT_EQ(AllLanguages::menuInforStart[10], "Toi dat duoc");
    EXPECT_EQ(AllLanguages::menuInforDetail[10],
              "Zelvaro rat vui. hap dan, mot the loai tro choi chay vo han.");
    EXPECT_EQ(AllLanguages::menuInforEnd[10], "diem, trong tro choi Zelvaro, con ban thi sao?");
    EXPECT_EQ(AllLanguages::heroHoverboard[10], "VÁN BAY");
    // The shop and the hero screen must show the same label in every language, so a change to one
    // list has to be made in the other too.
    EXPECT_EQ(AllLanguages::shopHoverboard, AllLanguages::heroHoverboard);
    EXPECT_EQ(AllLanguages::notifiTitle, Texts(11, "Zelvaro"));

    // The index is the bonus item, in the order coins, keys, hoverboard, headstart, score booster.
    // The descriptions checked at the end of the test follow the same order.
    const auto& names = AllLanguages::otherNameItemBonus;
    EXPECT_EQ(names[0][0], "COIN PACKAGE");
    EXPECT_EQ(names[1][0], "KEY PACKAGE");
    // Compares all languages at once, whereas the other four items are checked in English only.
    EXPECT_EQ(names[2], AllLanguages::heroHoverboard);
    EXPECT_EQ(names[3][0], "HEADSTART");
    EXPECT_EQ(names[4][0], "SCOREBOOSTER");
    // Entry i describes item i of the names above: the text about reviving after a crash is at 1,
    // beside the key package.
    const std::vector<std::string> infos = {
        "You can use it to shop for items and upgrades.", "Helps you revive when you crash.",
        "Double-click to use when you are running.", "Lets you use HOVERBIKE at any time.",
        "Boost your score on the go."};
    for (std::size_t i = 0; i < infos.size(); ++i)
        EXPECT_EQ(AllLanguages::otherInfoItemBonus[i][0], infos[i]);
}

TEST(AllLanguagesTest, InvitationNoteCarriesTheCoinAmountInEveryLanguage) {
    // The stored table has the amount 300 written into it, which is what the check for a leftover
    // "300" below depends on.
    EXPECT_EQ(
        AllLanguages::menuNoteInvite[0],
        "Send out invitations to your friends <color=green>(300 coins/ friend)</color>. The more friends "
        "you invite, the more coins you will get.");
    // 4750 differs from the stored amount and does not contain "300", so a text still holding the
    // old number can be told from one that was filled in.
    const Texts note = AllLanguages::NoteInvite(4750);
    ASSERT_EQ(note.size(), 11u);
    for (const std::string& text : note) {
        const auto open = text.find("<color=green>");
        const auto amount = text.find("4750");
        const auto close = text.find("</color>");
        // The amount has to stand inside the green part. A failed search gives npos, the largest
        // possible value, so a missing opening tag or a missing amount fails the comparison
        // without a separate check.
        EXPECT_TRUE(open < amount && amount < close) << text;
        // Guards against a language where the new amount was added but the stored one was left in
        // place.
        EXPECT_EQ(text.find("300"), std::string::npos) << text;
    }
}

TEST(AllLanguagesTest, DefaultFontsAreInstalledFacesForEachScript) {
    // Both font lists must meet the same demands, with one font for each language number.
    for (const auto* fonts : {&AllLanguages::listFontLangA, &AllLanguages::listFontLangB}) {
        ASSERT_EQ(fonts->size(), 11u);
        for (const FontChoice& font : *fonts) {
            // Looks at the real file system, so the test passes only on a machine that has these
            // fonts installed at the listed paths.
            EXPECT_TRUE(std::filesystem::exists(font.path)) << font.path;
            EXPECT_GE(font.faceIndex, 0) << font.path;
        }
        // Japanese, Korean and Chinese share one collection but need their own faces of it.
        const FontChoice& ja = (*fonts)[7];
        // Indices 7, 8 and 9 follow the fixed language order, so they have to be adjusted if
        // languages are moved.
        const FontChoice& ko = (*fonts)[8];
        const FontChoice& zh = (*fonts)[9];
        EXPECT_TRUE(ja.path == ko.path && ko.path == zh.path);
        // With one shared path, the face index is all that separates the three languages. Equal
        // indices would show the same glyph shapes for all of them.
        EXPECT_NE(ja.faceIndex, ko.faceIndex);
        EXPECT_NE(ko.faceIndex, zh.faceIndex);
        EXPECT_NE(ja.faceIndex, zh.faceIndex);
        EXPECT_NE((*fonts)[6].path, (*fonts)[0].path);  // Arabic needs its own script's font
    }
    // The two lists have to offer different choices for English, so neither may simply be a copy
    // of the other.
    EXPECT_NE(AllLanguages::listFontLangA[0], AllLanguages::listFontLangB[0]);
}

}  // namespace
}  // namespace zelvaro
