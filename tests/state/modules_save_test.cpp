/*
 * Checks how player data is written to a key-value store and what a later start makes of it. The
 * usual path is to load once, change fields, save them, restart on the same store, then compare
 * the fields or the stored text. The fixture's device, clock and store steer each start, so a test
 * can change the language, the date or a single key between two loads. The first load matters: it
 * stores the day and the data version, and without them the next start would renew the daily
 * values and clear the resume point.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "save_fixture.h"
#include "state/all_languages.h"
#include "state/profile.h"

using namespace zelvaro;
using zelvaro::testing::SaveEverything;
using zelvaro::testing::SaveTest;

namespace {

using ModulesSaveTest = SaveTest;

TEST_F(ModulesSaveTest, FirstStartGivesTheDefaultsAndWritesTheDayTheVersionAndTheInviteAllowance) {
    Modules.LoadDataSave();
    const GameModules& m = Modules;
    EXPECT_EQ(Profile.wallet.coins, 0);
    EXPECT_EQ(Profile.wallet.keys, 0);  // not the record's initial 10
    EXPECT_EQ(Profile.wallet.hoverboards, 5);
    EXPECT_EQ(Profile.wallet.headStarts, 3);
    EXPECT_EQ(Profile.wallet.scoreBoosters, 0);
    EXPECT_EQ(Profile.progress.bestScore, 100.0f);
    EXPECT_EQ(Profile.progress.heroCode, "001");
    EXPECT_EQ(Profile.progress.boardCode, "001");
    EXPECT_EQ(Profile.progress.ownedHeroes, std::vector<std::string>{"001"});
    EXPECT_EQ(Profile.progress.ownedBoards, std::vector<std::string>{"001"});
    for (int level :
         {Profile.progress.Level(PowerUp::jetpack), Profile.progress.Level(PowerUp::sneakers),
          Profile.progress.Level(PowerUp::magnet), Profile.progress.Level(PowerUp::scoreMultiplier),
          Profile.progress.Level(PowerUp::hoverbike), Profile.progress.Level(PowerUp::hoverboard)})
        EXPECT_EQ(level, 0);
    // These two flags and texts sit in GameModules itself, while most of the saved state is
    // reached through Profile, so a new default may belong in either place.
    EXPECT_EQ(m.bonusFacebook, "No");
    EXPECT_EQ(Profile.settings.autoLanguage, 1);  // an English device leaves the choice unmade
    EXPECT_EQ(Profile.settings.language, 0);
    EXPECT_EQ(m.fbName, "No name");
    EXPECT_EQ(Profile.settings.musicVolume, 1);
    EXPECT_EQ(Profile.settings.soundVolume, 1);
    EXPECT_EQ(Profile.settings.reducedEffect, 0);
    EXPECT_EQ(Profile.settings.sensitivity, 60);
    EXPECT_EQ(Profile.settings.rivalsByCountry, 1);
    EXPECT_EQ(Profile.settings.curvedWorld, 1);
    EXPECT_EQ(Profile.settings.rated, 0);
    EXPECT_EQ(Profile.offers.inviteCoinsLeft, 5000);
    EXPECT_EQ(Profile.resume.scene, 0);
    EXPECT_EQ(Profile.resume.piece, 0);
    EXPECT_EQ(Profile.resume.pieceDepth, 0.0f);
    EXPECT_EQ(Profile.resume.heroGround, 0.0f);
    EXPECT_EQ(Profile.resume.pieceCodes, "");
    EXPECT_EQ(Profile.progress.guide, "YES");
    EXPECT_TRUE(m.newMissions);
    EXPECT_TRUE(m.newChallenge);
    EXPECT_EQ(m.dataMissionsUse, "");
    EXPECT_EQ(m.dataChallengeOld, "");
    EXPECT_EQ(Profile.progress.race.firstBonus, 0);
    EXPECT_EQ(Profile.progress.race.winBonus, 0);
    EXPECT_EQ(Profile.progress.race.wins, 0);
    // Both prefixes have four letters, so substr(4) leaves just the number: "Play37" gives "37".
    // The loop covers the two generated names with the same rules.
    for (const auto& [name, prefix] : {std::pair{m.namePlayOnline, "Play"}, std::pair{m.nameRoomOnline, "Room"}}) {
        ASSERT_EQ(name.rfind(prefix, 0), 0u) << name;
        const std::string number = name.substr(4);
        // This must stop the test on failure, because std::stoi further down throws when it gets
        // an empty string.
        ASSERT_FALSE(number.empty());
        EXPECT_EQ(number.find_first_not_of("0123456789"), std::string::npos) << name;
        EXPECT_LE(std::stoi(number), 999);
    }
    // What a first start leaves in the store, and nothing of the language on an English device.
    EXPECT_EQ(SaveLoadData::khoaBiMat, "devic");
    EXPECT_EQ(store.GetInt("SaveVersionCode", 0), 2);
    // Day, month and year are joined by semicolons in that order, and small numbers get no leading
    // zero; 5 January 2027 is stored as "5;1;2027".
    EXPECT_EQ(Verified("SaveOldDay"), "23;12;2026");
    EXPECT_EQ(Verified("SaveCheckInviteFB"), "5000");
    // The absent keys carry meaning. With no stored choice, a later start may still pick a
    // language from the device, and the generated play name is not written by loading alone.
    EXPECT_FALSE(store.HasKey("SaveCheckLanguage"));
    EXPECT_FALSE(store.HasKey("SaveSetLanguage"));
    EXPECT_FALSE(store.HasKey("NetworkNamePlay"));
}

// Russian maps to index 1 and the code "RU". Picking a language also turns autoLanguage to 0,
// which is what keeps later starts from choosing again.
TEST_F(ModulesSaveTest, FirstStartOnASupportedDeviceLanguageStoresTheChoiceWithDefaultSettings) {
    device.SetLanguage("Russian");
    Modules.LoadDataSave();
    EXPECT_EQ(Profile.settings.language, 1);
    EXPECT_EQ(Profile.settings.autoLanguage, 0);
    EXPECT_EQ(Modules.fbName, AllLanguages::topNoName[1]);
    EXPECT_EQ(Verified("SaveCheckLanguage"), "0");
    // No Save is called here, so loading itself has to write the settings block together with the
    // language. The texts are the first-start defaults, for example "60" for sensitivity.
    const std::vector<std::pair<const char*, const char*>> stored = {
        {"SaveSetLanguage", "RU"}, {"SaveSetVolumeBG", "1"}, {"SaveSetVolumeAT", "1"}, {"SaveReducedEffect", "0"},
        {"SaveSkyEffect", "0"},    {"SaveSensitivity", "60"}, {"SaveCountryEnemy", "1"}, {"SaveCurvedWorld", "1"}};
    for (const auto& [key, value] : stored) EXPECT_EQ(Verified(key), value) << key;
}

// The values set here differ from the first-start defaults, so a field that was not saved, or not
// read back, shows up as its default and fails the comparison.
TEST_F(ModulesSaveTest, EverySavedFieldSurvivesARestart) {
    Modules.LoadDataSave();  // the day and the version are stored, as after any start
    GameModules& m = Modules;
    // The fraction is there on purpose: 4321.4 is stored as "4321" and has to come back as exactly
    // 4321.
    Profile.progress.bestScore = 4321.4f;
    Profile.wallet.coins = 98765;
    Profile.wallet.keys = 42;
    Profile.wallet.hoverboards = 17;
    Profile.wallet.headStarts = 7;
    Profile.wallet.scoreBoosters = 4;
    Profile.progress.heroCode = "004";
    Profile.progress.boardCode = "007";
    Profile.progress.Level(PowerUp::jetpack) = 1, Profile.progress.Level(PowerUp::sneakers) = 2,
    Profile.progress.Level(PowerUp::magnet) = 3;
    Profile.progress.Level(PowerUp::scoreMultiplier) = 4, Profile.progress.Level(PowerUp::hoverbike) = 5,
    Profile.progress.Level(PowerUp::hoverboard) = 10;
    Profile.progress.ownedHeroes = {"001", "004", "006"};
    Profile.progress.ownedBoards = {"001", "007"};
    m.bonusFacebook = "Yes";
    Profile.settings.autoLanguage = 0;
    Profile.settings.language = 3;
    Profile.settings.musicVolume = 0, Profile.settings.soundVolume = 0, Profile.settings.reducedEffect = 2,
    Profile.settings.skyEffect = 1;
    Profile.settings.sensitivity = 85, Profile.settings.rivalsByCountry = 0, Profile.settings.curvedWorld = 0,
    Profile.settings.rated = 1;
    Profile.offers.inviteCoinsLeft = 2700;
    // The resume point survives only because the first load stored the current data version; a
    // start that finds an older version clears the scene and piece.
    Profile.resume.scene = 3, Profile.resume.piece = 12;
    Profile.resume.pieceDepth = -45.678f, Profile.resume.heroGround = 1.25f;
    Profile.resume.pieceCodes = "A01;B02;C03";
    Profile.progress.guide = "NO";
    m.dataMissionsUse = "7;Coins;0;30;2;1,3";
    m.dataChallengeUse = "3;RUN;RUN;1;2,5";
    m.dataMissionsOld = "6;Keys;1;5;0;100";
    m.dataChallengeOld = "2;GO;GO;0;1,1";
    m.namePlayOnline = "Alex99";
    m.nameRoomOnline = "Room-7.b";
    Profile.progress.race.firstBonus = 1, Profile.progress.race.winBonus = 3, Profile.progress.race.wins = 12;
    SaveEverything(Modules);
    // Copies are needed because the restart loads into the same objects. m is a reference to
    // Modules, so comparing it with itself after the restart would prove nothing.
    const GameModules saved = m;
    const PlayerProfile savedProfile = Profile;

    Restart();
    EXPECT_EQ(Profile.progress.bestScore, 4321.0f);  // saved as a whole number
    EXPECT_EQ(Profile.wallet.coins, savedProfile.wallet.coins);
    EXPECT_EQ(Profile.wallet.keys, savedProfile.wallet.keys);
    EXPECT_EQ(Profile.wallet.hoverboards, savedProfile.wallet.hoverboards);
    EXPECT_EQ(Profile.wallet.headStarts, savedProfile.wallet.headStarts);
    EXPECT_EQ(Profile.wallet.scoreBoosters, savedProfile.wallet.scoreBoosters);
    EXPECT_EQ(Profile.progress.heroCode, savedProfile.progress.heroCode);
    EXPECT_EQ(Profile.progress.boardCode, savedProfile.progress.boardCode);
    EXPECT_EQ(Profile.progress.Level(PowerUp::jetpack), 1);
    EXPECT_EQ(Profile.progress.Level(PowerUp::sneakers), 2);
    EXPECT_EQ(Profile.progress.Level(PowerUp::magnet), 3);
    EXPECT_EQ(Profile.progress.Level(PowerUp::scoreMultiplier), 4);
    EXPECT_EQ(Profile.progress.Level(PowerUp::hoverbike), 5);
    EXPECT_EQ(Profile.progress.Level(PowerUp::hoverboard), 10);
    EXPECT_EQ(Profile.progress.ownedHeroes, savedProfile.progress.ownedHeroes);
    EXPECT_EQ(Profile.progress.ownedBoards, savedProfile.progress.ownedBoards);
    EXPECT_EQ(m.bonusFacebook, "Yes");
    EXPECT_EQ(Profile.settings.autoLanguage, 0);
    EXPECT_EQ(Profile.settings.language, 3);
    // The placeholder name is not set or saved by this test. It follows the loaded language, so
    // index 3 must select entry 3 of the table.
    EXPECT_EQ(m.fbName, AllLanguages::topNoName[3]);
    EXPECT_EQ(Profile.settings.musicVolume, 0);
    EXPECT_EQ(Profile.settings.soundVolume, 0);
    EXPECT_EQ(Profile.settings.reducedEffect, 2);
    EXPECT_EQ(Profile.settings.skyEffect, 0);  // stored, never read
    EXPECT_EQ(Verified("SaveSkyEffect"), "1");
    EXPECT_EQ(Profile.settings.sensitivity, 85);
    EXPECT_EQ(Profile.settings.rivalsByCountry, 0);
    EXPECT_EQ(Profile.settings.curvedWorld, 0);
    EXPECT_EQ(Profile.settings.rated, 1);
    EXPECT_EQ(Profile.offers.inviteCoinsLeft, 2700);  // same day: the allowance is not renewed
    EXPECT_EQ(Profile.resume.scene, 3);
    EXPECT_EQ(Profile.resume.piece, 12);
    // The depth travels as whole thousandths, "-45678", and is scaled back on reading, so the
    // comparison allows for float rounding.
    EXPECT_FLOAT_EQ(Profile.resume.pieceDepth, -45.678f);
    EXPECT_FLOAT_EQ(Profile.resume.heroGround, 1.25f);
    EXPECT_EQ(Profile.resume.pieceCodes, savedProfile.resume.pieceCodes);
    EXPECT_EQ(Profile.progress.guide, "NO");
    // Both flags are false because the first load stored today's date and the clock has not moved
    // since.
    EXPECT_FALSE(m.newMissions);
    EXPECT_FALSE(m.newChallenge);
    EXPECT_EQ(m.dataMissionsUse, saved.dataMissionsUse);
    EXPECT_EQ(m.dataChallengeUse, saved.dataChallengeUse);
    EXPECT_EQ(m.dataMissionsOld, saved.dataMissionsOld);
    EXPECT_EQ(m.dataChallengeOld, saved.dataChallengeOld);
    EXPECT_EQ(m.namePlayOnline, "Alex99");
    EXPECT_EQ(m.nameRoomOnline, "Room-7.b");
    EXPECT_EQ(Profile.progress.race.firstBonus, 1);
    EXPECT_EQ(Profile.progress.race.winBonus, 3);
    EXPECT_EQ(Profile.progress.race.wins, 12);
}

// Pins the exact stored text. Changing a format would make data that is already in a player's
// store read back differently, even if a save and load within one build still agreed.
TEST_F(ModulesSaveTest, StoredTextsHaveTheirFormats) {
    Modules.LoadDataSave();
    struct Case {
        float value;
        const char* text;
    };
    // Lengths are multiplied by 1000 and rounded: 2.5 gives "2500". For -0.0004 the result is -0.4
    // thousandths, which must become "0" and not "-0". 1e9 would need 1e12, so it stops at the
    // largest 32-bit integer.
    for (const Case& c : {Case{-1.234f, "-1234"}, Case{2.5f, "2500"}, Case{-45.678f, "-45678"}, Case{0.0f, "0"},
                          Case{-0.0004f, "0"}, Case{1e9f, "2147483647"} /* kept within 32 bits */}) {
        Profile.resume.pieceDepth = c.value;
        Profile.resume.Save(Profile.resume.pieceDepth);
        EXPECT_EQ(Verified("SavePointRunTerrain"), c.text) << c.value;
    }
    // A tie goes to the even neighbour, so 2.5 gives "2" while 3.5 gives "4". Ordinary fractions
    // go to the nearest whole number, as 99.6 does.
    for (const Case& c : {Case{2.5f, "2"}, Case{3.5f, "4"}, Case{99.6f, "100"}}) {  // halves to even
        Profile.progress.bestScore = c.value;
        Profile.progress.Save(Profile.progress.bestScore);
        EXPECT_EQ(Verified("SaveScore"), c.text) << c.value;
    }
    Profile.progress.ownedHeroes = {"001", "003"};
    Profile.progress.Save(Profile.progress.ownedHeroes);
    EXPECT_EQ(Verified("SaveHeroUnlock"), "001;003");
    // The three race numbers share one key, in the order first bonus, win bonus, wins. Their
    // position is their only label, so the order must not change.
    Profile.progress.race.firstBonus = 1, Profile.progress.race.winBonus = 2, Profile.progress.race.wins = 30;
    Profile.progress.Save(Profile.progress.race);
    EXPECT_EQ(Verified("SaveBonusWinFirst"), "1;2;30");
}

// Tests the reading side alone by writing the texts straight into the store, which allows forms
// that saving would not produce, such as several minus signs.
TEST_F(ModulesSaveTest, ResumePointReadsSignedThousandths) {
    Modules.LoadDataSave();  // stores the data version, which would otherwise clear the point
    struct Case {
        const char* text;
        float value;
    };
    // The text is read as digits plus a sign and divided by 1000, so "-7" is -0.007. In "--1-234"
    // the minus signs are dropped, leaving 1234, and the result is negative, -1.234.
    for (const Case& c : {Case{"-1234", -1.234f}, Case{"2500", 2.5f}, Case{"0", 0.0f}, Case{"-7", -0.007f},
                          Case{"--1-234", -1.234f} /* every "-" goes */, Case{"2147483647", 2147483.647f}}) {
        // Values written directly must be tied to this device's identifier, or the next start
        // would reject them and use the default. The key is therefore set again before each direct
        // write.
        SaveLoadData::khoaBiMat = SaveLoadData::DeviceKey(device.UniqueIdentifier());
        // The same text goes under both keys, so the piece depth and the hero height are held to
        // the same reading rules.
        SaveLoadData::SaveData("SavePointRunTerrain", c.text, true);
        SaveLoadData::SaveData("SavePointHeroTerrain", c.text, true);
        Restart();
        EXPECT_FLOAT_EQ(Profile.resume.pieceDepth, c.value) << c.text;
        EXPECT_FLOAT_EQ(Profile.resume.heroGround, c.value) << c.text;
    }
}

// Reading has to keep the sign up to the range check. The field's final value can't show this,
// since a negative number is corrected, so the logged text is examined instead.
TEST_F(ModulesSaveTest, NegativeStoredIntegersReadBackWithTheirSign) {
    engine::QuietLog quiet;
    struct Case {
        const char* key;
        const char* text;
        // The trailing comma in these fragments marks the end of the number: "holds -3," would not
        // match a message about -30.
        const char* logged;  // what the range check reports it read
    };
    for (const Case& c : {Case{"SaveIndexRunTerrain", "-3", "holds -3,"}, Case{"SaveIndexTypeTerrain", "-1", "holds -1,"},
                          Case{"SaveCoin", "-250", "holds -250,"}, Case{"SaveSensitivity", "-7", "holds -7,"}}) {
        Modules.LoadDataSave();  // the data version, so the resume point is not cleared
        SaveLoadData::khoaBiMat = SaveLoadData::DeviceKey(device.UniqueIdentifier());
        SaveLoadData::SaveData(c.key, c.text, true);
        // Counted after the load and the write, so that just the warnings raised by the restart
        // are compared. One bad value must give exactly one warning.
        const int warningsBefore = engine::Log::WarningCount();
        Restart();
        EXPECT_EQ(engine::Log::WarningCount(), warningsBefore + 1) << c.key;
        EXPECT_NE(engine::Log::LastLine().find(c.logged), std::string::npos) << engine::Log::LastLine();
        // The bad value has to go before the next case. Left in place, it would warn again at the
        // next restart and the count would rise by two instead of one.
        SaveLoadData::DeleteVar(c.key);
    }
    EXPECT_EQ(Profile.resume.piece, 0);
    EXPECT_EQ(Profile.resume.scene, 0);
}

// A stored value counts only while its twin entry matches it and belongs to this device. The three
// wallet fields are each treated differently, so one restart shows an edit, a missing twin and an
// untouched value.
TEST_F(ModulesSaveTest, ValueEditedByHandOrCopiedFromAnotherDeviceFallsBackToTheDefault) {
    engine::QuietLog quiet;
    Modules.LoadDataSave();
    Profile.wallet.coins = 500, Profile.wallet.hoverboards = 9, Profile.wallet.keys = 33;
    Profile.wallet.Save(Profile.wallet.coins), Profile.wallet.Save(Profile.wallet.hoverboards),
        Profile.wallet.Save(Profile.wallet.keys);

    // The twin still belongs to 500, so the new number is refused and coins become 0, neither
    // 999999 nor the earlier 500.
    store.SetString("SaveCoin", "999999");  // twin left as it was
    // A twin's key is the value's key with "mh" added. With the twin gone the stored 9 is ignored
    // and the hoverboards return to their default of 5.
    store.DeleteKey("SaveSkismh");          // twin removed
    Restart();
    EXPECT_EQ(Profile.wallet.coins, 0);
    EXPECT_EQ(Profile.wallet.hoverboards, 5);
    // The untouched value shows that a failed check affects one entry and does not reset the rest
    // of the wallet.
    EXPECT_EQ(Profile.wallet.keys, 33);

    // The same file on a device with another identifier.
    device.SetIdentifier("another-machine-77");
    Restart();
    EXPECT_EQ(Profile.wallet.keys, 0);
}

// Names without a space, such as "Alex99" and "Room-7.b", survive a restart. One with a space is
// replaced as a whole; the space is not simply cut out to give "MaxPower".
TEST_F(ModulesSaveTest, NameWithASpaceIsReplacedByANumberedOne) {
    engine::QuietLog quiet;
    Modules.LoadDataSave();
    Modules.namePlayOnline = "Max Power";
    Modules.SaveNetworkNamePlay();
    Restart();
    EXPECT_NE(Modules.namePlayOnline, "MaxPower");
    EXPECT_EQ(Modules.namePlayOnline.rfind("Play", 0), 0u);
}

TEST_F(ModulesSaveTest, NewDataVersionClearsTheResumePointButTheHeroHeight) {
    Modules.LoadDataSave();
    // The vector holds scene, piece, piece depth and hero height in that order; the text holds the
    // piece codes.
    Modules.StoreRunTerrain({2.0f, 9.0f, -12.5f, 3.25f}, "P1;P2");
    // The order of the versions matters. Version 2 has to come first because the pass with version
    // 1 deletes the point that the first pass expects to find.
    for (int version : {2, 1}) {
        store.SetInt("SaveVersionCode", version);
        Restart();
        if (version == 2) {
            EXPECT_EQ(Profile.resume.scene, 2);
            EXPECT_EQ(Profile.resume.piece, 9);
            EXPECT_FLOAT_EQ(Profile.resume.pieceDepth, -12.5f);
            EXPECT_EQ(Profile.resume.pieceCodes, "P1;P2");
        } else {
            EXPECT_EQ(Profile.resume.scene, 0);
            EXPECT_EQ(Profile.resume.piece, 0);
            EXPECT_EQ(Profile.resume.pieceDepth, 0.0f);
            EXPECT_EQ(Profile.resume.pieceCodes, "");
            // Plain keys and twins are both in the list, because clearing has to remove entries
            // from the store as well as reset the fields in memory.
            for (const char* key : {"SaveIndexTypeTerrain", "SaveIndexRunTerrainmh", "SavePointRunTerrain",
                                    "SaveCodeRunTerrainmh"})
                EXPECT_FALSE(store.HasKey(key)) << key;
            // The current version is written back after clearing, so the next start does not clear
            // a newly stored point again.
            EXPECT_EQ(store.GetInt("SaveVersionCode", 0), 2);
        }
        // Checked in both passes: the hero height is the one part of the point that a version
        // change leaves in place.
        EXPECT_FLOAT_EQ(Profile.resume.heroGround, 3.25f) << version;
    }
}

TEST_F(ModulesSaveTest, StoringTheResumePointSavesFiveKeysInOneCommit) {
    Modules.LoadDataSave();
    auto before = store.commitCount();
    // Scene and piece arrive as floats and go to the nearest whole number: 1.4 gives 1 and 6.6
    // gives 7. The depth -3.0005 is about -3000.5 thousandths and is stored as -3000, not -3001.
    Modules.StoreRunTerrain({1.4f, 6.6f, -3.0005f, 0.5f}, "X;Y");
    // Five values in a single commit means that they reach the store together, so a point can't be
    // left half old and half new between commits.
    EXPECT_EQ(store.commitCount() - before, 1u);
    EXPECT_EQ(Verified("SaveIndexTypeTerrain"), "1");
    EXPECT_EQ(Verified("SaveIndexRunTerrain"), "7");
    EXPECT_EQ(Verified("SavePointRunTerrain"), "-3000");
    EXPECT_EQ(Verified("SavePointHeroTerrain"), "500");
    EXPECT_EQ(Verified("SaveCodeRunTerrain"), "X;Y");

    before = store.commitCount();
    // The piece index -1 rejects the whole point. The scene, the heights and the codes passed with
    // it are dropped too, and no commit is made.
    Modules.StoreRunTerrain({4.0f, -1.0f, 8.0f, 8.0f}, "Z");  // no piece to resume at: keep the stored one
    EXPECT_EQ(store.commitCount(), before);
    EXPECT_EQ(Verified("SaveIndexRunTerrain"), "7");
}

TEST_F(ModulesSaveTest, SettingsBlockCostsOneCommit) {
    Modules.LoadDataSave();
    const auto before = store.commitCount();
    Profile.settings.Save();
    EXPECT_EQ(store.commitCount() - before, 1u);
    // The count starts again after the explicit save, so the second check covers the restart
    // alone. The first load was on an English device, so French can still be picked here.
    const auto beforeLoad = store.commitCount();
    device.SetLanguage("French");
    Restart();  // writes the language, the settings block and nothing else on the same day
    EXPECT_EQ(store.commitCount() - beforeLoad, 1u);
}

// Choosing a language writes the settings block too. On a later start that block must carry the
// player's stored values, so they have to be read before the language is saved.
TEST_F(ModulesSaveTest, LanguageChosenOnALaterStartKeepsTheStoredSettings) {
    Modules.LoadDataSave();  // English device: the choice stays open
    ASSERT_EQ(Profile.settings.autoLanguage, 1);
    // Each value is different from its first-start default, so a block overwritten with defaults
    // would be noticed.
    Profile.settings.musicVolume = 0, Profile.settings.soundVolume = 0, Profile.settings.reducedEffect = 1;
    Profile.settings.sensitivity = 80, Profile.settings.rivalsByCountry = 0, Profile.settings.curvedWorld = 0;
    Profile.settings.Save();

    // The device may report a locale string instead of a language name. This one must lead to
    // index 7 and the stored code "JP".
    device.SetLanguage("ja_JP.UTF-8");
    Restart();
    EXPECT_EQ(Profile.settings.language, 7);
    EXPECT_EQ(Profile.settings.autoLanguage, 0);
    EXPECT_EQ(Profile.settings.musicVolume, 0);
    EXPECT_EQ(Profile.settings.soundVolume, 0);
    EXPECT_EQ(Profile.settings.reducedEffect, 1);
    EXPECT_EQ(Profile.settings.sensitivity, 80);
    EXPECT_EQ(Profile.settings.rivalsByCountry, 0);
    EXPECT_EQ(Profile.settings.curvedWorld, 0);
    const std::vector<std::pair<const char*, const char*>> stored = {
        {"SaveCheckLanguage", "0"}, {"SaveSetLanguage", "JP"}, {"SaveSetVolumeBG", "0"}, {"SaveSetVolumeAT", "0"},
        {"SaveReducedEffect", "1"}, {"SaveSensitivity", "80"}, {"SaveCountryEnemy", "0"}, {"SaveCurvedWorld", "0"}};
    for (const auto& [key, value] : stored) EXPECT_EQ(Verified(key), value) << key;

    // Chosen once: a later device language no longer changes it.
    device.SetLanguage("German");
    Restart();
    EXPECT_EQ(Profile.settings.language, 7);
}

TEST_F(ModulesSaveTest, NewCalendarDayRenewsMissionsAndTheInviteAllowance) {
    Modules.LoadDataSave();
    // A partly used allowance makes the two outcomes easy to tell apart: 1200 stays on the same
    // day, 5000 appears after a renewal.
    Profile.offers.inviteCoinsLeft = 1200;
    Profile.offers.Save(Profile.offers.inviteCoinsLeft);

    Restart();  // same day
    EXPECT_FALSE(Modules.newMissions);
    EXPECT_FALSE(Modules.newChallenge);
    EXPECT_EQ(Profile.offers.inviteCoinsLeft, 1200);

    struct Case {
        platform::DateTime when;
        const char* stored;
    };
    // The calendar date decides, not the hours that have passed: one second after midnight is
    // already a new day. The last two dates differ only in the year, so comparing day and month
    // would miss the change.
    for (const Case& c : {Case{{2026, 12, 24, 0, 0, 1}, "24;12;2026"}, Case{{2027, 1, 5, 9, 0, 0}, "5;1;2027"},
                          Case{{2028, 1, 5, 9, 0, 0}, "5;1;2028"} /* same day and month, another year */}) {
        now = c.when;
        Restart();
        EXPECT_TRUE(Modules.newMissions) << c.stored;
        EXPECT_TRUE(Modules.newChallenge) << c.stored;
        EXPECT_EQ(Profile.offers.inviteCoinsLeft, 5000) << c.stored;
        EXPECT_EQ(Verified("SaveOldDay"), c.stored);
        EXPECT_EQ(Verified("SaveCheckInviteFB"), "5000");
    }
}

// Unlike edited values, these pass the twin check, so the range checks have to deal with them.
// Numbers mostly move to the nearest limit instead of the default.
TEST_F(ModulesSaveTest, UnusableStoredValuesAreBroughtIntoRange) {
    engine::QuietLog quiet;
    SaveLoadData::khoaBiMat = SaveLoadData::DeviceKey(device.UniqueIdentifier());
    struct Case {
        const char* key;
        const char* text;
    };
    // Each verifies (its twin matches) but is no value the game writes.
    for (const Case& c : {Case{"SaveCoin", "-5"}, Case{"SaveKey", "9999999999"}, Case{"SaveScore", "-1"},
                          Case{"SaveLevelPower", "57"}, Case{"SaveSetVolumeBG", "1000"}, Case{"SaveSensitivity", "-3"},
                          Case{"SaveReducedEffect", "9"}, Case{"SaveIndexRunTerrain", "-2"},
                          Case{"SaveHeroUnlock", ";;"}, Case{"SaveSkisUnlock", ";"}, Case{"SaveBonusWinFirst", "1"},
                          Case{"SaveSetLanguage", "XX"}, Case{"SaveCheckLanguage", "0"}})
        SaveLoadData::SaveData(c.key, c.text, true);
    Restart();
    EXPECT_EQ(Profile.wallet.coins, 0);
    // The stored number does not fit in 32 bits, so the test fixes no exact result and requires
    // only that it is not negative.
    EXPECT_GE(Profile.wallet.keys, 0);
    EXPECT_EQ(Profile.progress.bestScore, 0.0f);
    // An upgrade level of 57 is cut to the maximum, and is neither kept nor reset to 0.
    EXPECT_EQ(Profile.progress.Level(PowerUp::sneakers), Progress::kMaxUpgradeLevel);
    EXPECT_EQ(Profile.settings.musicVolume, 1);
    // -3 becomes the lower limit 0, although the default for a missing value is 60. In the same
    // way the score -1 becomes 0 and not 100.
    EXPECT_EQ(Profile.settings.sensitivity, 0);
    EXPECT_EQ(Profile.settings.reducedEffect, 2);
    EXPECT_EQ(Profile.resume.piece, 0);
    // ";;" contains no code at all. The list must still end up with the starting hero, so that the
    // player never owns nothing.
    EXPECT_EQ(Profile.progress.ownedHeroes, std::vector<std::string>{"001"});
    EXPECT_EQ(Profile.progress.ownedBoards, std::vector<std::string>{"001"});
    // Only the first of three parts is stored. It is kept as 1, and the two missing parts read as
    // 0.
    EXPECT_EQ(Profile.progress.race.firstBonus, 1);
    EXPECT_EQ(Profile.progress.race.winBonus, 0);
    EXPECT_EQ(Profile.progress.race.wins, 0);
    // The code "XX" is unknown, so the language falls back to index 0 even though the other key
    // says that a choice was made.
    EXPECT_EQ(Profile.settings.language, 0);
}

}  // namespace
