#pragma once
// The state fixture with the save store's key put back to the installation default and a
// device whose language is fixed; Restart() is a new launch on the same data folder.
#include <string>

#include "state/save_load_data.h"
#include "state/save_settings.h"
#include "state_fixture.h"

namespace zelvaro::testing {

/// Calls every saving operation of the record.
inline void SaveEverything(GameModules& m) {
    m.SaveScore(), m.SaveCoin(), m.SaveKey(), m.SaveSkis(), m.SaveHeadStart(), m.SaveScoreBooster();
    m.SaveBodyHero(), m.SaveSkisHero();
    m.SaveLevelRocket(), m.SaveLevelPower(), m.SaveLevelMagnet(), m.SaveLevelXPoint(), m.SaveLevelCable(),
        m.SaveLevelSkis();
    m.SaveListHeroUnlock(), m.SaveListSkisUnlock(), m.SaveBonusFacebook(), m.SaveCheckLanguage();
    m.SaveSettingValue(), m.SaveRateGame(), m.SaveCheckInviteFB();
    m.SaveIndexTypeTerrain(), m.SaveIndexRunTerrain(), m.SavePointRunTerrain(), m.SavePointHeroTerrain(),
        m.SaveCodeRunTerrain();
    m.SaveGameGuide(), m.SaveDataMissions(), m.SaveDataChallenge(), m.SaveDataMissionsOld(),
        m.SaveDataChallengeOld();
    m.SaveNetworkNamePlay(), m.SaveNetworkNameRoom(), m.SaveBonusWinFirst();
}

class SaveTest : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        SaveLoadData::UseSettings(SaveSettings{});
        device.SetLanguage("English");
    }
    void TearDown() override {
        SaveLoadData::UseSettings(SaveSettings{});
        StateTest::TearDown();
    }
    /// A new process: a fresh record, the store reopened from disk, the initial key, the load.
    void Restart() {
        Modules = GameModules{};
        store.Close();
        store.Open((dir / "progress.db").string());
        SaveLoadData::UseSettings(SaveSettings{});
        Modules.LoadDataSave();
    }
    /// The verified value under `key` with the key of the device in use.
    std::string Verified(const std::string& key) {
        SaveLoadData::khoaBiMat = SaveLoadData::DeviceKey(device.UniqueIdentifier());
        return SaveLoadData::LoadData(key, true);
    }
};

}  // namespace zelvaro::testing
