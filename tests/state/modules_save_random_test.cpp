// Start-up over stores filled at random: every field ends usable, and what was loaded saves
// and loads back unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/key_value_store.h"
#include "engine/log.h"
#include "platform/device.h"
#include "state/all_languages.h"
#include "state/game_context.h"
#include "state/modules.h"
#include "save_fixture.h"
#include "state/save_load_data.h"

using namespace zelvaro;

namespace {

// The keys that are stored as a text with a scrambled twin. SaveVersionCode is filled separately
// because it is a plain integer without a twin. The order matters for repeating a run: adding or
// moving a key shifts the random draws of those after it.
const std::vector<std::string> kKeys = {
    "SaveScore", "SaveCoin", "SaveKey", "SaveSkis", "SaveHeadStart", "SaveScoreBooster", "SaveBodyHero",
    "SaveSkisHero", "SaveLevelRocket", "SaveLevelPower", "SaveLevelMagnet", "SaveLevelXPoint", "SaveLevelCable",
    "SaveLevelSkis", "SaveHeroUnlock", "SaveSkisUnlock", "SaveBonusFacebook", "SaveCheckLanguage",
    "SaveSetLanguage", "SaveSetVolumeBG", "SaveSetVolumeAT", "SaveReducedEffect", "SaveSkyEffect",
    "SaveSensitivity", "SaveCountryEnemy", "SaveCurvedWorld", "SaveRateGame", "SaveCheckInviteFB",
    "SaveIndexTypeTerrain", "SaveIndexRunTerrain", "SavePointRunTerrain", "SavePointHeroTerrain",
    "SaveCodeRunTerrain", "SaveGameGuide", "SaveOldDay", "SaveDataMissions", "SaveDataChallenge",
    "SaveDataMissionsOld", "SaveDataChallengeOld", "NetworkNamePlay", "NetworkNameRoom", "SaveBonusWinFirst"};

// Makes the random content of a store. Each draw comes from one generator, so a seed fixes the
// whole sequence of values, shapes and identifiers, and an additional draw anywhere changes what
// follows it.
class Filler {
public:
    explicit Filler(unsigned seed) : rng_(seed) {}

    // Both ends are included. The standard fixes the output of mt19937 but not of the
    // distribution, so a seed may give other stores with another standard library.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    std::string Value() {
        // Texts near the edges of what a parser accepts: empty parts, doubled signs, a leading
        // space, and 2147483648, which is one more than a 32-bit int can hold.
        static const char* special[] = {"", "-", ";", ";;", "0;0", "1;1;2000", "-0", "--5", "2147483648",
                                        "99999999999999999999", "-2147483648", "EN", "RU", "XX", "YES",
                                        "NO", "001;002", " 1", "Null", "1;2;3;4"};
        switch (Int(0, 5)) {
            case 0: return special[Int(0, std::size(special) - 1)];
            case 1: return std::to_string(Int(-100000, 100000));
            // The product reaches at most 2^60, which fits a long long but is far beyond an int,
            // so the loader meets numbers too long for its fields.
            case 2: return std::to_string(static_cast<long long>(Int(0, 1 << 30)) * Int(1, 1 << 30));
            case 3: return Chars(SaveLoadData::banKyTu, Int(0, 30));
            // Characters are picked byte by byte, so one half of the two-byte é can turn up alone
            // as invalid UTF-8.
            case 4: return Chars(" \t\xc3\xa9\"'\\:_;-0123456789", Int(1, 12));
            default: {
                std::string s;
                // Arbitrary bytes from 1 to 255; zero is left out, so no text holds an embedded
                // terminator.
                for (int i = Int(0, 40); i > 0; --i) s += static_cast<char>(Int(1, 255));
                return s;
            }
        }
    }

    /// Puts `key` into the store in one of the shapes a store can be found in.
    void Fill(engine::KeyValueStore& store, const std::string& key, const std::string& deviceKey) {
        const std::string value = Value();
        // Two of the eight numbers lead to a matching twin, so about a quarter of the keys verify
        // by design and the loader's parsing is exercised as well as its refusals.
        switch (Int(0, 7)) {
            case 0: break;  // missing
            case 1: store.SetString(key, value); break;  // no twin
            case 2:
            case 3:  // matching twin
                store.SetString(key, value);
                store.SetString(key + "mh", SaveLoadData::MaHoaVigenere(value, deviceKey));
                break;
            case 4:  // twin from another device
                store.SetString(key, value);
                store.SetString(key + "mh", SaveLoadData::MaHoaVigenere(value, Chars(SaveLoadData::banKyTu, 5)));
                break;
            case 5: {  // cut short, before or after scrambling
                // The twin is made from the whole value while the stored text is always halved; an
                // even chance decides whether the twin is halved too. A one-character value leaves
                // an empty text.
                const std::string twin = SaveLoadData::MaHoaVigenere(value, deviceKey);
                store.SetString(key, value.substr(0, value.size() / 2));
                store.SetString(key + "mh", Int(0, 1) ? twin : twin.substr(0, twin.size() / 2));
                break;
            }
            case 6:  // integers where texts belong
                store.SetInt(key, Int(-1000, 1000));
                store.SetInt(key + "mh", Int(-1000, 1000));
                break;
            default:  // garbage twin
                store.SetString(key, value);
                store.SetString(key + "mh", Value());
                break;
        }
    }

    // Picks n bytes with repeats; n of 0 gives an empty text. The source must not be empty,
    // because the upper bound would then be -1, below the lower one.
    std::string Chars(std::string_view from, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += from[Int(0, static_cast<int>(from.size()) - 1)];
        return s;
    }

private:
    std::mt19937 rng_;
};

// States what must hold whatever the store contained, so it checks ranges and not exact values. A
// failed ASSERT leaves only this helper; the calling test goes on until it looks at HasFailure.
void ExpectUsable(const GameModules& m) {
    EXPECT_TRUE(std::isfinite(m.totalScore));
    EXPECT_GE(m.totalScore, 0.0f);
    for (int count : {m.totalCoin, m.totalKey, m.totalSkis, m.totalHeadStart, m.totalScoreBooster,
                      m.coinMaxInvite, m.indexTypeTerrain, m.indexRunTerrain, m.bonusFirst, m.bonusWin, m.totalWin})
        EXPECT_GE(count, 0);
    for (int level : {m.levelUpgradeRocket, m.levelUpgradePower, m.levelUpgradeMagnet, m.levelUpgradeXPoint,
                      m.levelUpgradeCable, m.levelUpgradeSkis}) {
        EXPECT_GE(level, 0);
        EXPECT_LE(level, m.maxLevelItem);
    }
    for (const auto* list : {&m.listHeroUnlock, &m.listSkisUnlock}) {
        // A stored list made only of separators, such as ";;", must not load as an empty list or
        // as a list of empty codes.
        ASSERT_FALSE(list->empty());
        for (const std::string& code : *list) EXPECT_FALSE(code.empty());
    }
    EXPECT_FALSE(m.codeHeroUse.empty());
    EXPECT_FALSE(m.codeSkisUse.empty());
    // These two are ASSERTs because the index is used on topNoName just below, where a bad one
    // would read outside the array.
    ASSERT_GE(m.indexLanguage, 0);
    ASSERT_LT(m.indexLanguage, AllLanguages::kLanguageCount);
    EXPECT_EQ(m.fbName, AllLanguages::topNoName[m.indexLanguage]);
    EXPECT_TRUE(m.volumeBackground == 0 || m.volumeBackground == 1);
    EXPECT_TRUE(m.volumeAction == 0 || m.volumeAction == 1);
    EXPECT_GE(m.reducedEffect, 0);
    EXPECT_LE(m.reducedEffect, 2);
    EXPECT_GE(m.valueSensitivity, 0);
    EXPECT_LE(m.valueSensitivity, 100);
    EXPECT_TRUE(std::isfinite(m.pointRunTerrain));
    EXPECT_TRUE(std::isfinite(m.pointHeroTerrain));
    EXPECT_FALSE(m.gameGuide.empty());
    for (const std::string* name : {&m.namePlayOnline, &m.nameRoomOnline}) {
        EXPECT_FALSE(name->empty());
        EXPECT_EQ(name->find(' '), std::string::npos);
    }
}

// Compares two loads of the same progress. The score can be compared exactly even though it is
// saved as a whole number, because a loaded score must already be whole for the round trip to
// hold.
void ExpectSameSaved(const GameModules& a, const GameModules& b) {
    EXPECT_EQ(a.totalScore, b.totalScore);
    EXPECT_EQ(a.totalCoin, b.totalCoin);
    EXPECT_EQ(a.totalKey, b.totalKey);
    EXPECT_EQ(a.totalSkis, b.totalSkis);
    EXPECT_EQ(a.totalHeadStart, b.totalHeadStart);
    EXPECT_EQ(a.totalScoreBooster, b.totalScoreBooster);
    EXPECT_EQ(a.codeHeroUse, b.codeHeroUse);
    EXPECT_EQ(a.codeSkisUse, b.codeSkisUse);
    EXPECT_EQ(a.levelUpgradeRocket, b.levelUpgradeRocket);
    EXPECT_EQ(a.levelUpgradeSkis, b.levelUpgradeSkis);
    EXPECT_EQ(a.listHeroUnlock, b.listHeroUnlock);
    EXPECT_EQ(a.listSkisUnlock, b.listSkisUnlock);
    EXPECT_EQ(a.bonusFacebook, b.bonusFacebook);
    EXPECT_EQ(a.indexLanguage, b.indexLanguage);
    EXPECT_EQ(a.volumeBackground, b.volumeBackground);
    EXPECT_EQ(a.reducedEffect, b.reducedEffect);
    EXPECT_EQ(a.valueSensitivity, b.valueSensitivity);
    EXPECT_EQ(a.countryEnemy, b.countryEnemy);
    EXPECT_EQ(a.curvedWorld, b.curvedWorld);
    EXPECT_EQ(a.clickRate, b.clickRate);
    EXPECT_EQ(a.coinMaxInvite, b.coinMaxInvite);
    EXPECT_EQ(a.indexTypeTerrain, b.indexTypeTerrain);
    EXPECT_EQ(a.indexRunTerrain, b.indexRunTerrain);
    // The points travel as thousandths, for example -45.678 as "-45678", so they are compared
    // within float rounding and not bit for bit.
    EXPECT_FLOAT_EQ(a.pointRunTerrain, b.pointRunTerrain);
    EXPECT_FLOAT_EQ(a.pointHeroTerrain, b.pointHeroTerrain);
    EXPECT_EQ(a.listCodeTerrain, b.listCodeTerrain);
    EXPECT_EQ(a.gameGuide, b.gameGuide);
    EXPECT_EQ(a.dataMissionsUse, b.dataMissionsUse);
    EXPECT_EQ(a.dataChallengeOld, b.dataChallengeOld);
    EXPECT_EQ(a.namePlayOnline, b.namePlayOnline);
    EXPECT_EQ(a.nameRoomOnline, b.nameRoomOnline);
    EXPECT_EQ(a.bonusFirst, b.bonusFirst);
    EXPECT_EQ(a.bonusWin, b.bonusWin);
    EXPECT_EQ(a.totalWin, b.totalWin);
}

TEST(ModulesSaveRandomTest, AnyStoreLoadsIntoUsableValuesThatSaveAndLoadBackUnchanged) {
    engine::QuietLog quiet;
    const std::vector<std::string> languages = {"English", "Russian", "Japanese", "Vietnamese", "Czech", "Unknown",
                                                "Arabic", "Chinese (traditional)"};
    // Three seeds with 1000 stores each give up to 3000 start-ups; the trace below names the seed
    // and iteration of a failure.
    for (unsigned seed : {1u, 77u, 20261223u}) {
        Filler fill(seed);
        for (int iteration = 0; iteration < 1000; ++iteration) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " iteration " + std::to_string(iteration));
            engine::KeyValueStore store;  // never opened: kept in memory, no disk sync
            platform::Device device;
            // One identifier in six is very short, possibly empty, so the key derived from it also
            // meets its edge cases.
            device.SetIdentifier(fill.Int(0, 5) == 0 ? fill.Chars("ab1 é", fill.Int(0, 4))
                                                     : fill.Chars(SaveLoadData::banKyTu, 40));
            device.SetLanguage(languages[fill.Int(0, static_cast<int>(languages.size()) - 1)]);
            device.SetClock([] { return platform::DateTime{2026, 12, 23, 10, 30, 15}; });
            GameContext::store = &store;
            GameContext::device = &device;
            // Derived from the same identifier the loader will see; with another key, even the
            // twins meant to match would be refused.
            const std::string deviceKey = SaveLoadData::DeviceKey(device.UniqueIdentifier());
            for (const std::string& key : kKeys) fill.Fill(store, key, deviceKey);
            // The version ends up as text in a quarter of the stores, as an integer in three
            // eighths and missing in the other three eighths, since the second line may overwrite
            // the first.
            if (fill.Int(0, 1)) store.SetInt("SaveVersionCode", fill.Int(0, 3));
            if (fill.Int(0, 3) == 0) store.SetString("SaveVersionCode", fill.Value());

            // Modules is global, so without this reset a field the loader failed to set could keep
            // a plausible value from the previous iteration.
            Modules = GameModules{};
            Modules.LoadDataSave();
            ExpectUsable(Modules);
            EXPECT_EQ(store.GetInt("SaveVersionCode", 0), 2);
            EXPECT_EQ(SaveLoadData::LoadData("SaveOldDay", true), "23;12;2026");

            // A copy is needed because Modules is reset and loaded again. The second load sees the
            // current version and the same day, so neither the resume point nor the invite
            // allowance is renewed in between.
            const GameModules loaded = Modules;
            zelvaro::testing::SaveEverything(Modules);
            Modules = GameModules{};
            Modules.LoadDataSave();
            ExpectSameSaved(Modules, loaded);
            // The failure flag stays set for the whole test, so this ends the current seed, and
            // each later seed stops after its first store.
            if (::testing::Test::HasFailure()) break;
        }
    }
    // The context pointers refer to locals of the loop body that are already gone, so they are
    // cleared before another test can use them.
    Modules = GameModules{};
    GameContext::store = nullptr;
    GameContext::device = nullptr;
}

}  // namespace
