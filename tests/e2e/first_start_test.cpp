// The real game binary on a data folder: what a first start leaves in the store, and a later
// start in another process reading what was saved.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/key_value_store.h"
#include "platform/device.h"
#include "state/game_context.h"
#include "state/modules.h"
#include "state/profile.h"
#include "state/save_load_data.h"
#include "state/save_settings.h"

using namespace zelvaro;

namespace {

class FirstStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("zv-e2e-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The game derives the same identifier on this machine for this user.
        SaveLoadData::UseSettings(SaveSettings{});
        SaveLoadData::khoaBiMat = SaveLoadData::DeviceKey(platform::Device().UniqueIdentifier());
    }
    void TearDown() override {
        GameContext::store = nullptr;
        Modules = GameModules{};
        Profile = PlayerProfile{};
        SaveLoadData::UseSettings(SaveSettings{});
        std::filesystem::remove_all(dir);
    }

    int RunGame(const std::string& language) {
        const std::string command = std::string("env -u ZELVARO_SAVE_KEY '") + ZELVARO_BINARY_DIR +
                                    "/src/app/zelvaro' --headless --data-dir '" + dir.string() +
                                    "' --seconds 8 --frame-time 0.05 --lang " + language + " >'" +
                                    (dir / "out.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    /// Opens the store the game wrote; values are checked with the game's device key.
    void OpenStore() {
        ASSERT_TRUE(store.Open((dir / "progress.db").string()));
        GameContext::store = &store;
    }

    std::filesystem::path dir;
    engine::KeyValueStore store;
};

std::string DayText(const platform::DateTime& t) {
    return std::to_string(t.day) + ";" + std::to_string(t.month) + ";" + std::to_string(t.year);
}

TEST_F(FirstStartTest, FreshFolderHoldsTheVersionTheDayAndTheInviteAllowance) {
    const platform::DateTime before = platform::Device::SystemNow();
    ASSERT_EQ(RunGame("en"), 0);
    const platform::DateTime after = platform::Device::SystemNow();
    OpenStore();
    EXPECT_EQ(store.GetInt("SaveVersionCode", 0), 2);
    const std::string day = SaveLoadData::LoadData("SaveOldDay", true);  // only with a matching twin
    EXPECT_TRUE(day == DayText(before) || day == DayText(after)) << day;
    EXPECT_EQ(SaveLoadData::LoadData("SaveCheckInviteFB", true), "5000");
    // An English device leaves the language choice for a later start.
    EXPECT_FALSE(store.HasKey("SaveCheckLanguage"));
    EXPECT_FALSE(store.HasKey("SaveSetLanguage"));
}

TEST_F(FirstStartTest, LaterStartReadsTheSavedProgressAndStoresTheDeviceLanguageWithIt) {
    ASSERT_EQ(RunGame("en"), 0);
    OpenStore();
    // What the player changed since, saved as the game saves it.
    Profile.settings.musicVolume = 0, Profile.settings.soundVolume = 0, Profile.settings.reducedEffect = 1;
    Profile.settings.sensitivity = 80, Profile.settings.rivalsByCountry = 0, Profile.settings.curvedWorld = 0;
    Profile.settings.Save();
    Profile.wallet.coins = 1234;
    Profile.wallet.Save(Profile.wallet.coins);
    store.Close();

    ASSERT_EQ(RunGame("ru_RU.UTF-8"), 0);
    OpenStore();
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"SaveCheckLanguage", "0"}, {"SaveSetLanguage", "RU"},   {"SaveSetVolumeBG", "0"},
        {"SaveSetVolumeAT", "0"},   {"SaveReducedEffect", "1"},  {"SaveSensitivity", "80"},
        {"SaveCountryEnemy", "0"},  {"SaveCurvedWorld", "0"},    {"SaveCoin", "1234"}};
    for (const auto& [key, value] : expected) EXPECT_EQ(SaveLoadData::LoadData(key, true), value) << key;
}

}  // namespace
