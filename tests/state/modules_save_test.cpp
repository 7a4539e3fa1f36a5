#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "save_fixture.h"
#include "state/all_languages.h"

using namespace zelvaro;
using zelvaro::testing::SaveEverything;
using zelvaro::testing::SaveTest;

namespace {

using ModulesSaveTest = SaveTest;

TEST_F(ModulesSaveTest, FirstStartGivesTheDefaultsAndWritesTheDayTheVersionAndTheInviteAllowance) {
    Modules.LoadDataSave();
    const GameModules& m = Modules;
    EXPECT_EQ(m.totalCoin, 0);
    EXPECT_EQ(m.totalKey, 0);  // not the record's initial 10
    EXPECT_EQ(m.totalSkis, 5);
    EXPECT_EQ(m.totalHeadStart, 3);
    EXPECT_EQ(m.totalScoreBooster, 0);
    EXPECT_EQ(m.totalScore, 100.0f);
    EXPECT_EQ(m.codeHeroUse, "001");
    EXPECT_EQ(m.codeSkisUse, "001");
    EXPECT_EQ(m.listHeroUnlock, std::vector<std::string>{"001"});
    EXPECT_EQ(m.listSkisUnlock, std::vector<std::string>{"001"});
    for (int level : {m.levelUpgradeRocket, m.levelUpgradePower, m.levelUpgradeMagnet, m.levelUpgradeXPoint,
                      m.levelUpgradeCable, m.levelUpgradeSkis})
        EXPECT_EQ(level, 0);
    EXPECT_EQ(m.bonusFacebook, "No");
    EXPECT_EQ(m.autoCheckLang, 1);  // an English device leaves the choice unmade
    EXPECT_EQ(m.indexLanguage, 0);
    EXPECT_EQ(m.fbName, "No name");
    EXPECT_EQ(m.volumeBackground, 1);
    EXPECT_EQ(m.volumeAction, 1);
    EXPECT_EQ(m.reducedEffect, 0);
    EXPECT_EQ(m.valueSensitivity, 60);
    EXPECT_EQ(m.countryEnemy, 1);
    EXPECT_EQ(m.curvedWorld, 1);
    EXPECT_EQ(m.clickRate, 0);
    EXPECT_EQ(m.coinMaxInvite, 5000);
    EXPECT_EQ(m.indexTypeTerrain, 0);
    EXPECT_EQ(m.indexRunTerrain, 0);
    EXPECT_EQ(m.pointRunTerrain, 0.0f);
    EXPECT_EQ(m.pointHeroTerrain, 0.0f);
    EXPECT_EQ(m.listCodeTerrain, "");
    EXPECT_EQ(m.gameGuide, "YES");
    EXPECT_TRUE(m.newMissions);
    EXPECT_TRUE(m.newChallenge);
    EXPECT_EQ(m.dataMissionsUse, "");
    EXPECT_EQ(m.dataChallengeOld, "");
    EXPECT_EQ(m.bonusFirst, 0);
    EXPECT_EQ(m.bonusWin, 0);
    EXPECT_EQ(m.totalWin, 0);
    for (const auto& [name, prefix] : {std::pair{m.namePlayOnline, "Play"}, std::pair{m.nameRoomOnline, "Room"}}) {
        ASSERT_EQ(name.rfind(prefix, 0), 0u) << name;
        const std::string number = name.substr(4);
        ASSERT_FALSE(number.empty());
        EXPECT_EQ(number.find_first_not_of("0123456789"), std::string::npos) << name;
        EXPECT_LE(std::stoi(number), 999);
    }
    // What a first start leaves in the store, and nothing of the language on an English device.
    EXPECT_EQ(SaveLoadData::khoaBiMat, "devic");
    EXPECT_EQ(store.GetInt("SaveVersionCode", 0), 2);
    EXPECT_EQ(Verified("SaveOldDay"), "23;12;2026");
    EXPECT_EQ(Verified("SaveCheckInviteFB"), "5000");
    EXPECT_FALSE(store.HasKey("SaveCheckLanguage"));
    EXPECT_FALSE(store.HasKey("SaveSetLanguage"));
    EXPECT_FALSE(store.HasKey("NetworkNamePlay"));
}

TEST_F(ModulesSaveTest, FirstStartOnASupportedDeviceLanguageStoresTheChoiceWithDefaultSettings) {
    device.SetLanguage("Russian");
    Modules.LoadDataSave();
    EXPECT_EQ(Modules.indexLanguage, 1);
    EXPECT_EQ(Modules.autoCheckLang, 0);
    EXPECT_EQ(Modules.fbName, AllLanguages::topNoName[1]);
    EXPECT_EQ(Verified("SaveCheckLanguage"), "0");
    const std::vector<std::pair<const char*, const char*>> stored = {
        {"SaveSetLanguage", "RU"}, {"SaveSetVolumeBG", "1"}, {"SaveSetVolumeAT", "1"}, {"SaveReducedEffect", "0"},
        {"SaveSkyEffect", "0"},    {"SaveSensitivity", "60"}, {"SaveCountryEnemy", "1"}, {"SaveCurvedWorld", "1"}};
    for (const auto& [key, value] : stored) EXPECT_EQ(Verified(key), value) << key;
}

TEST_F(ModulesSaveTest, EverySavedFieldSurvivesARestart) {
    Modules.LoadDataSave();  // the day and the version are stored, as after any start
    GameModules& m = Modules;
    m.totalScore = 4321.4f;
    m.totalCoin = 98765;
    m.totalKey = 42;
    m.totalSkis = 17;
    m.totalHeadStart = 7;
    m.totalScoreBooster = 4;
    m.codeHeroUse = "004";
    m.codeSkisUse = "007";
    m.levelUpgradeRocket = 1, m.levelUpgradePower = 2, m.levelUpgradeMagnet = 3;
    m.levelUpgradeXPoint = 4, m.levelUpgradeCable = 5, m.levelUpgradeSkis = 10;
    m.listHeroUnlock = {"001", "004", "006"};
    m.listSkisUnlock = {"001", "007"};
    m.bonusFacebook = "Yes";
    m.autoCheckLang = 0;
    m.indexLanguage = 3;
    m.volumeBackground = 0, m.volumeAction = 0, m.reducedEffect = 2, m.skyEffect = 1;
    m.valueSensitivity = 85, m.countryEnemy = 0, m.curvedWorld = 0, m.clickRate = 1;
    m.coinMaxInvite = 2700;
    m.indexTypeTerrain = 3, m.indexRunTerrain = 12;
    m.pointRunTerrain = -45.678f, m.pointHeroTerrain = 1.25f;
    m.listCodeTerrain = "A01;B02;C03";
    m.gameGuide = "NO";
    m.dataMissionsUse = "7;Coins;0;30;2;1,3";
    m.dataChallengeUse = "3;RUN;RUN;1;2,5";
    m.dataMissionsOld = "6;Keys;1;5;0;100";
    m.dataChallengeOld = "2;GO;GO;0;1,1";
    m.namePlayOnline = "Alex99";
    m.nameRoomOnline = "Room-7.b";
    m.bonusFirst = 1, m.bonusWin = 3, m.totalWin = 12;
    SaveEverything(Modules);
    const GameModules saved = m;

    Restart();
    EXPECT_EQ(m.totalScore, 4321.0f);  // saved as a whole number
    EXPECT_EQ(m.totalCoin, saved.totalCoin);
    EXPECT_EQ(m.totalKey, saved.totalKey);
    EXPECT_EQ(m.totalSkis, saved.totalSkis);
    EXPECT_EQ(m.totalHeadStart, saved.totalHeadStart);
    EXPECT_EQ(m.totalScoreBooster, saved.totalScoreBooster);
    EXPECT_EQ(m.codeHeroUse, saved.codeHeroUse);
    EXPECT_EQ(m.codeSkisUse, saved.codeSkisUse);
    EXPECT_EQ(m.levelUpgradeRocket, 1);
    EXPECT_EQ(m.levelUpgradePower, 2);
    EXPECT_EQ(m.levelUpgradeMagnet, 3);
    EXPECT_EQ(m.levelUpgradeXPoint, 4);
    EXPECT_EQ(m.levelUpgradeCable, 5);
    EXPECT_EQ(m.levelUpgradeSkis, 10);
    EXPECT_EQ(m.listHeroUnlock, saved.listHeroUnlock);
    EXPECT_EQ(m.listSkisUnlock, saved.listSkisUnlock);
    EXPECT_EQ(m.bonusFacebook, "Yes");
    EXPECT_EQ(m.autoCheckLang, 0);
    EXPECT_EQ(m.indexLanguage, 3);
    EXPECT_EQ(m.fbName, AllLanguages::topNoName[3]);
    EXPECT_EQ(m.volumeBackground, 0);
    EXPECT_EQ(m.volumeAction, 0);
    EXPECT_EQ(m.reducedEffect, 2);
    EXPECT_EQ(m.skyEffect, 0);  // stored, never read
    EXPECT_EQ(Verified("SaveSkyEffect"), "1");
    EXPECT_EQ(m.valueSensitivity, 85);
    EXPECT_EQ(m.countryEnemy, 0);
    EXPECT_EQ(m.curvedWorld, 0);
    EXPECT_EQ(m.clickRate, 1);
    EXPECT_EQ(m.coinMaxInvite, 2700);  // same day: the allowance is not renewed
    EXPECT_EQ(m.indexTypeTerrain, 3);
    EXPECT_EQ(m.indexRunTerrain, 12);
    EXPECT_FLOAT_EQ(m.pointRunTerrain, -45.678f);
    EXPECT_FLOAT_EQ(m.pointHeroTerrain, 1.25f);
    EXPECT_EQ(m.listCodeTerrain, saved.listCodeTerrain);
    EXPECT_EQ(m.gameGuide, "NO");
    EXPECT_FALSE(m.newMissions);
    EXPECT_FALSE(m.newChallenge);
    EXPECT_EQ(m.dataMissionsUse, saved.dataMissionsUse);
    EXPECT_EQ(m.dataChallengeUse, saved.dataChallengeUse);
    EXPECT_EQ(m.dataMissionsOld, saved.dataMissionsOld);
    EXPECT_EQ(m.dataChallengeOld, saved.dataChallengeOld);
    EXPECT_EQ(m.namePlayOnline, "Alex99");
    EXPECT_EQ(m.nameRoomOnline, "Room-7.b");
    EXPECT_EQ(m.bonusFirst, 1);
    EXPECT_EQ(m.bonusWin, 3);
    EXPECT_EQ(m.totalWin, 12);
}

TEST_F(ModulesSaveTest, StoredTextsHaveTheirFormats) {
    Modules.LoadDataSave();
    GameModules& m = Modules;
    struct Case {
        float value;
        const char* text;
    };
    for (const Case& c : {Case{-1.234f, "-1234"}, Case{2.5f, "2500"}, Case{-45.678f, "-45678"}, Case{0.0f, "0"},
                          Case{-0.0004f, "0"}, Case{1e9f, "2147483647"} /* kept within 32 bits */}) {
        m.pointRunTerrain = c.value;
        m.SavePointRunTerrain();
        EXPECT_EQ(Verified("SavePointRunTerrain"), c.text) << c.value;
    }
    for (const Case& c : {Case{2.5f, "2"}, Case{3.5f, "4"}, Case{99.6f, "100"}}) {  // halves to even
        m.totalScore = c.value;
        m.SaveScore();
        EXPECT_EQ(Verified("SaveScore"), c.text) << c.value;
    }
    m.listHeroUnlock = {"001", "003"};
    m.SaveListHeroUnlock();
    EXPECT_EQ(Verified("SaveHeroUnlock"), "001;003");
    m.bonusFirst = 1, m.bonusWin = 2, m.totalWin = 30;
    m.SaveBonusWinFirst();
    EXPECT_EQ(Verified("SaveBonusWinFirst"), "1;2;30");
}

TEST_F(ModulesSaveTest, ResumePointReadsSignedThousandths) {
    Modules.LoadDataSave();  // stores the data version, which would otherwise clear the point
    struct Case {
        const char* text;
        float value;
    };
    for (const Case& c : {Case{"-1234", -1.234f}, Case{"2500", 2.5f}, Case{"0", 0.0f}, Case{"-7", -0.007f},
                          Case{"--1-234", -1.234f} /* every "-" goes */, Case{"2147483647", 2147483.647f}}) {
        SaveLoadData::khoaBiMat = SaveLoadData::DeviceKey(device.UniqueIdentifier());
        SaveLoadData::SaveData("SavePointRunTerrain", c.text, true);
        SaveLoadData::SaveData("SavePointHeroTerrain", c.text, true);
        Restart();
        EXPECT_FLOAT_EQ(Modules.pointRunTerrain, c.value) << c.text;
        EXPECT_FLOAT_EQ(Modules.pointHeroTerrain, c.value) << c.text;
    }
}

TEST_F(ModulesSaveTest, NegativeStoredIntegersReadBackWithTheirSign) {
    engine::QuietLog quiet;
    struct Case {
        const char* key;
        const char* text;
        const char* logged;  // what the range check reports it read
    };
    for (const Case& c : {Case{"SaveIndexRunTerrain", "-3", "holds -3,"}, Case{"SaveIndexTypeTerrain", "-1", "holds -1,"},
                          Case{"SaveCoin", "-250", "holds -250,"}, Case{"SaveSensitivity", "-7", "holds -7,"}}) {
        Modules.LoadDataSave();  // the data version, so the resume point is not cleared
        SaveLoadData::khoaBiMat = SaveLoadData::DeviceKey(device.UniqueIdentifier());
        SaveLoadData::SaveData(c.key, c.text, true);
        const int warningsBefore = engine::Log::WarningCount();
        Restart();
        EXPECT_EQ(engine::Log::WarningCount(), warningsBefore + 1) << c.key;
        EXPECT_NE(engine::Log::LastLine().find(c.logged), std::string::npos) << engine::Log::LastLine();
        SaveLoadData::DeleteVar(c.key);
    }
    EXPECT_EQ(Modules.indexRunTerrain, 0);
    EXPECT_EQ(Modules.indexTypeTerrain, 0);
}

TEST_F(ModulesSaveTest, ValueEditedByHandOrCopiedFromAnotherDeviceFallsBackToTheDefault) {
    engine::QuietLog quiet;
    Modules.LoadDataSave();
    Modules.totalCoin = 500, Modules.totalSkis = 9, Modules.totalKey = 33;
    Modules.SaveCoin(), Modules.SaveSkis(), Modules.SaveKey();

    store.SetString("SaveCoin", "999999");  // twin left as it was
    store.DeleteKey("SaveSkismh");          // twin removed
    Restart();
    EXPECT_EQ(Modules.totalCoin, 0);
    EXPECT_EQ(Modules.totalSkis, 5);
    EXPECT_EQ(Modules.totalKey, 33);

    // The same file on a device with another identifier.
    device.SetIdentifier("another-machine-77");
    Restart();
    EXPECT_EQ(Modules.totalKey, 0);
}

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
    Modules.StoreRunTerrain({2.0f, 9.0f, -12.5f, 3.25f}, "P1;P2");
    for (int version : {2, 1}) {
        store.SetInt("SaveVersionCode", version);
        Restart();
        if (version == 2) {
            EXPECT_EQ(Modules.indexTypeTerrain, 2);
            EXPECT_EQ(Modules.indexRunTerrain, 9);
            EXPECT_FLOAT_EQ(Modules.pointRunTerrain, -12.5f);
            EXPECT_EQ(Modules.listCodeTerrain, "P1;P2");
        } else {
            EXPECT_EQ(Modules.indexTypeTerrain, 0);
            EXPECT_EQ(Modules.indexRunTerrain, 0);
            EXPECT_EQ(Modules.pointRunTerrain, 0.0f);
            EXPECT_EQ(Modules.listCodeTerrain, "");
            for (const char* key : {"SaveIndexTypeTerrain", "SaveIndexRunTerrainmh", "SavePointRunTerrain",
                                    "SaveCodeRunTerrainmh"})
                EXPECT_FALSE(store.HasKey(key)) << key;
            EXPECT_EQ(store.GetInt("SaveVersionCode", 0), 2);
        }
        EXPECT_FLOAT_EQ(Modules.pointHeroTerrain, 3.25f) << version;
    }
}

TEST_F(ModulesSaveTest, StoringTheResumePointSavesFiveKeysInOneCommit) {
    Modules.LoadDataSave();
    auto before = store.commitCount();
    Modules.StoreRunTerrain({1.4f, 6.6f, -3.0005f, 0.5f}, "X;Y");
    EXPECT_EQ(store.commitCount() - before, 1u);
    EXPECT_EQ(Verified("SaveIndexTypeTerrain"), "1");
    EXPECT_EQ(Verified("SaveIndexRunTerrain"), "7");
    EXPECT_EQ(Verified("SavePointRunTerrain"), "-3000");
    EXPECT_EQ(Verified("SavePointHeroTerrain"), "500");
    EXPECT_EQ(Verified("SaveCodeRunTerrain"), "X;Y");

    before = store.commitCount();
    Modules.StoreRunTerrain({4.0f, -1.0f, 8.0f, 8.0f}, "Z");  // no piece to resume at: keep the stored one
    EXPECT_EQ(store.commitCount(), before);
    EXPECT_EQ(Verified("SaveIndexRunTerrain"), "7");
}

TEST_F(ModulesSaveTest, SettingsBlockCostsOneCommit) {
    Modules.LoadDataSave();
    const auto before = store.commitCount();
    Modules.SaveSettingValue();
    EXPECT_EQ(store.commitCount() - before, 1u);
    const auto beforeLoad = store.commitCount();
    device.SetLanguage("French");
    Restart();  // writes the language, the settings block and nothing else on the same day
    EXPECT_EQ(store.commitCount() - beforeLoad, 1u);
}

TEST_F(ModulesSaveTest, LanguageChosenOnALaterStartKeepsTheStoredSettings) {
    Modules.LoadDataSave();  // English device: the choice stays open
    ASSERT_EQ(Modules.autoCheckLang, 1);
    Modules.volumeBackground = 0, Modules.volumeAction = 0, Modules.reducedEffect = 1;
    Modules.valueSensitivity = 80, Modules.countryEnemy = 0, Modules.curvedWorld = 0;
    Modules.SaveSettingValue();

    device.SetLanguage("ja_JP.UTF-8");
    Restart();
    EXPECT_EQ(Modules.indexLanguage, 7);
    EXPECT_EQ(Modules.autoCheckLang, 0);
    EXPECT_EQ(Modules.volumeBackground, 0);
    EXPECT_EQ(Modules.volumeAction, 0);
    EXPECT_EQ(Modules.reducedEffect, 1);
    EXPECT_EQ(Modules.valueSensitivity, 80);
    EXPECT_EQ(Modules.countryEnemy, 0);
    EXPECT_EQ(Modules.curvedWorld, 0);
    const std::vector<std::pair<const char*, const char*>> stored = {
        {"SaveCheckLanguage", "0"}, {"SaveSetLanguage", "JP"}, {"SaveSetVolumeBG", "0"}, {"SaveSetVolumeAT", "0"},
        {"SaveReducedEffect", "1"}, {"SaveSensitivity", "80"}, {"SaveCountryEnemy", "0"}, {"SaveCurvedWorld", "0"}};
    for (const auto& [key, value] : stored) EXPECT_EQ(Verified(key), value) << key;

    // Chosen once: a later device language no longer changes it.
    device.SetLanguage("German");
    Restart();
    EXPECT_EQ(Modules.indexLanguage, 7);
}

TEST_F(ModulesSaveTest, NewCalendarDayRenewsMissionsAndTheInviteAllowance) {
    Modules.LoadDataSave();
    Modules.coinMaxInvite = 1200;
    Modules.SaveCheckInviteFB();

    Restart();  // same day
    EXPECT_FALSE(Modules.newMissions);
    EXPECT_FALSE(Modules.newChallenge);
    EXPECT_EQ(Modules.coinMaxInvite, 1200);

    struct Case {
        platform::DateTime when;
        const char* stored;
    };
    for (const Case& c : {Case{{2026, 12, 24, 0, 0, 1}, "24;12;2026"}, Case{{2027, 1, 5, 9, 0, 0}, "5;1;2027"},
                          Case{{2028, 1, 5, 9, 0, 0}, "5;1;2028"} /* same day and month, another year */}) {
        now = c.when;
        Restart();
        EXPECT_TRUE(Modules.newMissions) << c.stored;
        EXPECT_TRUE(Modules.newChallenge) << c.stored;
        EXPECT_EQ(Modules.coinMaxInvite, 5000) << c.stored;
        EXPECT_EQ(Verified("SaveOldDay"), c.stored);
        EXPECT_EQ(Verified("SaveCheckInviteFB"), "5000");
    }
}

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
    EXPECT_EQ(Modules.totalCoin, 0);
    EXPECT_GE(Modules.totalKey, 0);
    EXPECT_EQ(Modules.totalScore, 0.0f);
    EXPECT_EQ(Modules.levelUpgradePower, Modules.maxLevelItem);
    EXPECT_EQ(Modules.volumeBackground, 1);
    EXPECT_EQ(Modules.valueSensitivity, 0);
    EXPECT_EQ(Modules.reducedEffect, 2);
    EXPECT_EQ(Modules.indexRunTerrain, 0);
    EXPECT_EQ(Modules.listHeroUnlock, std::vector<std::string>{"001"});
    EXPECT_EQ(Modules.listSkisUnlock, std::vector<std::string>{"001"});
    EXPECT_EQ(Modules.bonusFirst, 1);
    EXPECT_EQ(Modules.bonusWin, 0);
    EXPECT_EQ(Modules.totalWin, 0);
    EXPECT_EQ(Modules.indexLanguage, 0);
}

}  // namespace
