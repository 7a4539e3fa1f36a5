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
#include "state/profile.h"
#include "state/save_load_data.h"

using namespace zelvaro;

namespace {

// Every key here gets a random state in each iteration. The order matters for repeating a run: all
// keys draw from one generator, so inserting or moving a key changes everything drawn after it for
// a given seed.
const std::vector<std::string> kKeys = {
    "SaveScore", "SaveCoin", "SaveKey", "SaveSkis", "SaveHeadStart", "SaveScoreBooster", "SaveBodyHero",
    "SaveSkisHero", "SaveLevelRocket", "SaveLevelPower", "SaveLevelMagnet", "SaveLevelXPoint", "SaveLevelCable",
    "SaveLevelSkis", "SaveHeroUnlock", "SaveSkisUnlock", "SaveBonusFacebook", "SaveCheckLanguage",
    "SaveSetLanguage", "SaveSetVolumeBG", "SaveSetVolumeAT", "SaveReducedEffect", "SaveSkyEffect",
    "SaveSensitivity", "SaveCountryEnemy", "SaveCurvedWorld", "SaveRateGame", "SaveCheckInviteFB",
    "SaveIndexTypeTerrain", "SaveIndexRunTerrain", "SavePointRunTerrain", "SavePointHeroTerrain",
    "SaveCodeRunTerrain", "SaveGameGuide", "SaveOldDay", "SaveDataMissions", "SaveDataChallenge",
    "SaveDataMissionsOld", "SaveDataChallengeOld", "NetworkNamePlay", "NetworkNameRoom", "SaveBonusWinFirst"};

// Source of all random input of the test. One generator serves every draw, so a seed and an
// unchanged order of calls reproduce a failing store.
class Filler {
public:
    explicit Filler(unsigned seed) : rng_(seed) {}

    // Both ends are included, so a choice among n cases asks for 0 to n - 1.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    // Mixes values that look plausible with ones that strain the parsers: chosen edge cases, small
    // and huge numbers, valid characters, separators and raw bytes.
    std::string Value() {
        static const char* special[] = {"", "-", ";", ";;", "0;0", "1;1;2000", "-0", "--5", "2147483648",
                                        "99999999999999999999", "-2147483648", "EN", "RU", "XX", "YES",
                                        "NO", "001;002", " 1", "Null", "1;2;3;4"};
        switch (Int(0, 5)) {
            case 0: return special[Int(0, std::size(special) - 1)];
            case 1: return std::to_string(Int(-100000, 100000));
            // The factor is widened before multiplying. The product reaches at most 2 to the power
            // 60, which fits long long but is far beyond an int, so the loader also meets numbers
            // too large for its fields.
            case 2: return std::to_string(static_cast<long long>(Int(0, 1 << 30)) * Int(1, 1 << 30));
            case 3: return Chars(SaveLoadData::banKyTu, Int(0, 30));
            // The accented letter is two bytes in UTF-8 and Chars picks single bytes, so the
            // result can hold half a character.
            case 4: return Chars(" \t\xc3\xa9\"'\\:_;-0123456789", Int(1, 12));
            default: {
                std::string s;
                // Zero is left out, so the text never contains a null byte; everything else,
                // invalid UTF-8 included, may occur.
                for (int i = Int(0, 40); i > 0; --i) s += static_cast<char>(Int(1, 255));
                return s;
            }
        }
    }

    /// Puts `key` into the store in one of the shapes a store can be found in.
    void Fill(engine::KeyValueStore& store, const std::string& key, const std::string& deviceKey) {
        // Drawn even when the key then stays missing.
        const std::string value = Value();
        // The "mh" key is the twin: the same value scrambled with the device key. Two of the eight
        // cases give a matching pair, so about a quarter of the keys hold data the loader has
        // reason to accept.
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
                // Scrambled with a random 5-character key in place of this device's own.
                store.SetString(key + "mh", SaveLoadData::MaHoaVigenere(value, Chars(SaveLoadData::banKyTu, 5)));
                break;
            case 5: {  // cut short, before or after scrambling
                const std::string twin = SaveLoadData::MaHoaVigenere(value, deviceKey);
                // The plain value loses its second half while the twin is either whole or halved
                // itself. Halving after scrambling is not the same as scrambling the half, so both
                // are tried.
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

    // Picks n single bytes, repeats allowed. `from` must not be empty unless n is 0, as the range
    // would otherwise end at -1.
    std::string Chars(std::string_view from, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += from[Int(0, static_cast<int>(from.size()) - 1)];
        return s;
    }

private:
    std::mt19937 rng_;
};

// States what the rest of the game may take for granted after a load, whatever the store held:
// counts not negative, levels and settings within range, codes and names not empty.
void ExpectUsable(const GameModules& m, const PlayerProfile& p) {
    // Checked besides the lower bound because infinity would pass a test for at least 0.
    EXPECT_TRUE(std::isfinite(p.progress.bestScore));
    EXPECT_GE(p.progress.bestScore, 0.0f);
    for (int count : {p.wallet.coins, p.wallet.keys, p.wallet.hoverboards, p.wallet.headStarts,
                      p.wallet.scoreBoosters, p.offers.inviteCoinsLeft, p.resume.scene, p.resume.piece,
                      p.progress.race.firstBonus, p.progress.race.winBonus, p.progress.race.wins})
        EXPECT_GE(count, 0);
    for (int level : {p.progress.Level(PowerUp::jetpack), p.progress.Level(PowerUp::sneakers),
                      p.progress.Level(PowerUp::magnet), p.progress.Level(PowerUp::scoreMultiplier),
                      p.progress.Level(PowerUp::hoverbike), p.progress.Level(PowerUp::hoverboard)}) {
        EXPECT_GE(level, 0);
        EXPECT_LE(level, Progress::kMaxUpgradeLevel);
    }
    for (const auto* list : {&p.progress.ownedHeroes, &p.progress.ownedBoards}) {
        // Leaves only this helper, not the calling test, and skips the remaining checks for this
        // store.
        ASSERT_FALSE(list->empty());
        for (const std::string& code : *list) EXPECT_FALSE(code.empty());
    }
    EXPECT_FALSE(p.progress.heroCode.empty());
    EXPECT_FALSE(p.progress.boardCode.empty());
    // The language must be in range before it is used as an index just below.
    ASSERT_GE(p.settings.language, 0);
    ASSERT_LT(p.settings.language, AllLanguages::kLanguageCount);
    EXPECT_EQ(m.fbName, AllLanguages::topNoName[p.settings.language]);
    EXPECT_TRUE(p.settings.musicVolume == 0 || p.settings.musicVolume == 1);
    EXPECT_TRUE(p.settings.soundVolume == 0 || p.settings.soundVolume == 1);
    EXPECT_GE(p.settings.reducedEffect, 0);
    EXPECT_LE(p.settings.reducedEffect, 2);
    EXPECT_GE(p.settings.sensitivity, 0);
    EXPECT_LE(p.settings.sensitivity, 100);
    EXPECT_TRUE(std::isfinite(p.resume.pieceDepth));
    EXPECT_TRUE(std::isfinite(p.resume.heroGround));
    EXPECT_FALSE(p.progress.guide.empty());
    for (const std::string* name : {&m.namePlayOnline, &m.nameRoomOnline}) {
        EXPECT_FALSE(name->empty());
        // Online names may not contain a space, even when the stored text did.
        EXPECT_EQ(name->find(' '), std::string::npos);
    }
}

// Compares two states field by field. A newly saved field has to be added here, or its loss on
// saving would go unnoticed.
void ExpectSameSaved(const GameModules& a, const PlayerProfile& pa, const GameModules& b,
                     const PlayerProfile& pb) {
    EXPECT_EQ(pa.progress.bestScore, pb.progress.bestScore);
    EXPECT_EQ(pa.wallet.coins, pb.wallet.coins);
    EXPECT_EQ(pa.wallet.keys, pb.wallet.keys);
    EXPECT_EQ(pa.wallet.hoverboards, pb.wallet.hoverboards);
    EXPECT_EQ(pa.wallet.headStarts, pb.wallet.headStarts);
    EXPECT_EQ(pa.wallet.scoreBoosters, pb.wallet.scoreBoosters);
    EXPECT_EQ(pa.progress.heroCode, pb.progress.heroCode);
    EXPECT_EQ(pa.progress.boardCode, pb.progress.boardCode);
    EXPECT_EQ(pa.progress.Level(PowerUp::jetpack), pb.progress.Level(PowerUp::jetpack));
    EXPECT_EQ(pa.progress.Level(PowerUp::hoverboard), pb.progress.Level(PowerUp::hoverboard));
    EXPECT_EQ(pa.progress.ownedHeroes, pb.progress.ownedHeroes);
    EXPECT_EQ(pa.progress.ownedBoards, pb.progress.ownedBoards);
    EXPECT_EQ(a.bonusFacebook, b.bonusFacebook);
    EXPECT_EQ(pa.settings.language, pb.settings.language);
    EXPECT_EQ(pa.settings.musicVolume, pb.settings.musicVolume);
    EXPECT_EQ(pa.settings.reducedEffect, pb.settings.reducedEffect);
    EXPECT_EQ(pa.settings.sensitivity, pb.settings.sensitivity);
    EXPECT_EQ(pa.settings.rivalsByCountry, pb.settings.rivalsByCountry);
    EXPECT_EQ(pa.settings.curvedWorld, pb.settings.curvedWorld);
    EXPECT_EQ(pa.settings.rated, pb.settings.rated);
    EXPECT_EQ(pa.offers.inviteCoinsLeft, pb.offers.inviteCoinsLeft);
    EXPECT_EQ(pa.resume.scene, pb.resume.scene);
    EXPECT_EQ(pa.resume.piece, pb.resume.piece);
    // These two positions may differ by a few rounding steps after being written and read back,
    // while the best score above must match exactly.
    EXPECT_FLOAT_EQ(pa.resume.pieceDepth, pb.resume.pieceDepth);
    EXPECT_FLOAT_EQ(pa.resume.heroGround, pb.resume.heroGround);
    EXPECT_EQ(pa.resume.pieceCodes, pb.resume.pieceCodes);
    EXPECT_EQ(pa.progress.guide, pb.progress.guide);
    EXPECT_EQ(a.dataMissionsUse, b.dataMissionsUse);
    EXPECT_EQ(a.dataChallengeOld, b.dataChallengeOld);
    EXPECT_EQ(a.namePlayOnline, b.namePlayOnline);
    EXPECT_EQ(a.nameRoomOnline, b.nameRoomOnline);
    EXPECT_EQ(pa.progress.race.firstBonus, pb.progress.race.firstBonus);
    EXPECT_EQ(pa.progress.race.winBonus, pb.progress.race.winBonus);
    EXPECT_EQ(pa.progress.race.wins, pb.progress.race.wins);
}

TEST(ModulesSaveRandomTest, AnyStoreLoadsIntoUsableValuesThatSaveAndLoadBackUnchanged) {
    engine::QuietLog quiet;
    const std::vector<std::string> languages = {"English", "Russian", "Japanese", "Vietnamese", "Czech", "Unknown",
                                                "Arabic", "Chinese (traditional)"};
    // Fixed seeds keep the test repeatable: 3 times 1000 stores, the same ones on each run with
    // the same standard library.
    for (unsigned seed : {1u, 77u, 20261223u}) {
        Filler fill(seed);
        for (int iteration = 0; iteration < 1000; ++iteration) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " iteration " + std::to_string(iteration));
            engine::KeyValueStore store;  // never opened: kept in memory, no disk sync
            platform::Device device;
            // One device in six has a short identifier of up to 4 bytes, possibly empty, with a
            // space or part of an accented letter. This tries the key derivation on awkward input.
            device.SetIdentifier(fill.Int(0, 5) == 0 ? fill.Chars("ab1 é", fill.Int(0, 4))
                                                     : fill.Chars(SaveLoadData::banKyTu, 40));
            // Includes names the game has no table for, such as Czech, so the fallback language is
            // exercised too.
            device.SetLanguage(languages[fill.Int(0, static_cast<int>(languages.size()) - 1)]);
            // A fixed clock makes the stored day below predictable.
            device.SetClock([] { return platform::DateTime{2026, 12, 23, 10, 30, 15}; });
            // The context points at locals of this iteration, so both pointers are replaced each
            // time round and cleared after the loops.
            GameContext::store = &store;
            GameContext::device = &device;
            // Needs the identifier set above. The twins must be made with the key the loader will
            // use, or none would match.
            const std::string deviceKey = SaveLoadData::DeviceKey(device.UniqueIdentifier());
            for (const std::string& key : kKeys) fill.Fill(store, key, deviceKey);
            if (fill.Int(0, 1)) store.SetInt("SaveVersionCode", fill.Int(0, 3));
            // Can replace the integer just written, so the version is found missing, as a number
            // from 0 to 3 or as arbitrary text.
            if (fill.Int(0, 3) == 0) store.SetString("SaveVersionCode", fill.Value());

            // Without this reset, values from the previous iteration could hide a field that the
            // load fails to set.
            Modules = GameModules{};
            Profile = PlayerProfile{};
            Modules.LoadDataSave();
            ExpectUsable(Modules, Profile);
            // Whatever version was found, loading leaves the store marked as 2.
            EXPECT_EQ(store.GetInt("SaveVersionCode", 0), 2);
            // The random day placed under this key has been replaced by the device's date, as day,
            // month and year.
            EXPECT_EQ(SaveLoadData::LoadData("SaveOldDay", true), "23;12;2026");

            // Copies are taken before the globals are wiped for the second load. They already hold
            // repaired values, so the round trip is judged on those and not on the random input.
            const GameModules loaded = Modules;
            const PlayerProfile loadedProfile = Profile;
            zelvaro::testing::SaveEverything(Modules);
            // Makes the second load start from defaults, so equal results prove that the values
            // went through the store.
            Modules = GameModules{};
            Profile = PlayerProfile{};
            Modules.LoadDataSave();
            ExpectSameSaved(Modules, Profile, loaded, loadedProfile);
            // Ends this seed at the first bad store to keep the output short. The failure state
            // lasts for the whole test, so each later seed stops after one iteration.
            if (::testing::Test::HasFailure()) break;
        }
    }
    Modules = GameModules{};
    Profile = PlayerProfile{};
    // The store and device they pointed to ended with the last iteration, so later tests must not
    // find these addresses.
    GameContext::store = nullptr;
    GameContext::device = nullptr;
}

}  // namespace
