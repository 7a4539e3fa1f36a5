#pragma once
// The state fixture with the save store's key put back to the installation default and a
// device whose language is fixed; Restart() is a new launch on the same data folder.
#include <string>

#include "state/profile.h"
#include "state/save_load_data.h"
#include "state/save_settings.h"
#include "state_fixture.h"

namespace zelvaro::testing {

/// Saves the whole profile and every value the record still saves itself.
inline void SaveEverything(GameModules& m) {
    Profile.Save();
    m.SaveBonusFacebook();
    m.SaveDataMissions(), m.SaveDataChallenge(), m.SaveDataMissionsOld(), m.SaveDataChallengeOld();
    m.SaveNetworkNamePlay(), m.SaveNetworkNameRoom();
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
        Profile = PlayerProfile{};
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
