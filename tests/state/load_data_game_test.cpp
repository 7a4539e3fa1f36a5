/*
 * Exercises what happens to saved data when the main scene's loader wakes. Each test prepares the
 * store, often through SavedEarlier, then activates a LoadDataGame component and looks at the
 * globals Modules and Profile and at the store. Since those globals outlive a load, they must be
 * reset before a launch that is meant to read from the store.
 */
#include "state/load_data_game.h"

#include <gtest/gtest.h>

#include <functional>

#include "save_fixture.h"
#include "state/profile.h"

namespace zelvaro {
namespace {

class LoadDataGameTest : public testing::SaveTest {
protected:
    /// What an earlier process saved; this one starts afresh.
    void SavedEarlier(const std::function<void()>& save) {
        // Loading first gives `save` a fully initialised state to change.
        Modules.LoadDataSave();
        save();
        // Wipes the values in memory, so whatever a later launch shows must have come from the
        // store.
        Modules = GameModules{};
        Profile = PlayerProfile{};
        SaveLoadData::UseSettings(SaveSettings{});
    }
    /// The main scene's loader waking up, as a launch does.
    LoadDataGame* Launch(ObjectRef resources = {}) {
        engine::SceneObject* holder = world.CreateObject("Holder");
        // Keeps the component from waking before its fields are set; activation below triggers the
        // load.
        holder->SetActive(false);
        auto* load = holder->AddComponent<LoadDataGame>();
        load->listResources = resources;
        holder->SetActive(true);
        return load;
    }
};

TEST_F(LoadDataGameTest, FirstLaunchStartsBothFreeRewardTimersAndCountsOne) {
    // A missing counter is what marks a first launch.
    ASSERT_FALSE(store.HasKey("SaveTotalUseGame"));
    now = {2026, 12, 24, 9, 8, 7};
    Launch();
    EXPECT_EQ(Profile.settings.launches, 1);
    EXPECT_EQ(store.GetInt("SaveTotalUseGame", -1), 1);
    for (const char* timer : {"GetSkis", "GetKey"}) {
        EXPECT_EQ(store.GetInt(std::string(timer) + "Year", 0), 2026) << timer;
        EXPECT_EQ(store.GetInt(std::string(timer) + "Day", 0), 24) << timer;
        EXPECT_EQ(store.GetInt(std::string(timer) + "Second", 0), 7) << timer;
    }

    // A later launch leaves the timers where they started.
    now = {2026, 12, 25, 20, 0, 0};
    Restart();
    Launch();
    EXPECT_EQ(Profile.settings.launches, 2);
    EXPECT_EQ(store.GetInt("GetKeyDay", 0), 24);
    EXPECT_EQ(store.GetInt("GetSkisHour", 0), 9);
}

TEST_F(LoadDataGameTest, LaunchCounterStopsAtOneThousand) {
    const struct {
        // The row 999 to 1000 reaches the limit and the last row stays there.
        int stored, expected;
    } cases[] = {{1, 2}, {998, 999}, {999, 1000}, {1000, 1000}};
    for (const auto& c : cases) {
        store.SetInt("SaveTotalUseGame", c.stored);
        Launch();
        EXPECT_EQ(Profile.settings.launches, c.expected) << c.stored;
        EXPECT_EQ(store.GetInt("SaveTotalUseGame", -1), c.expected) << c.stored;
        EXPECT_FALSE(store.HasKey("GetSkisYear")) << "only a first launch starts the timers";
    }
}

TEST_F(LoadDataGameTest, ReadsTheSavedProgressAndNamesTheResourceHolder) {
    SavedEarlier([] {
        Profile.wallet.coins = 4321;
        Profile.wallet.Save(Profile.wallet.coins);
    });
    // A stopped clock, as a paused game leaves it, shows that launching sets the scale back to 1.
    world.time().timeScale = 0.0f;
    engine::SceneObject* resources = world.CreateObject("ListResources");
    Launch(resources->handle());
    EXPECT_EQ(Profile.wallet.coins, 4321);
    EXPECT_EQ(Profile.wallet.keys, 0) << "the save store's default, not the record's initial 10";
    EXPECT_EQ(Modules.listResources.get(), resources);
    EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
}

TEST_F(LoadDataGameTest, TheLaunchLanguageWinsOverTheSavedOneForThisRunOnly) {
    SavedEarlier([] {
        Profile.settings.language = 2;
        Profile.settings.Save();
    });
    engine::SceneObject* holder = world.CreateObject("Holder");
    holder->SetActive(false);
    // Must be set before activation. Language 1 is Russian, while the save holds 2, French.
    holder->AddComponent<LoadDataGame>()->languageOverride = 1;
    holder->SetActive(true);
    EXPECT_EQ(Profile.settings.language, 1);
    EXPECT_EQ(Modules.fbName, AllLanguages::topNoName[1]) << "a nameless player is nameless in the run's language";
    // Were the override written back, this would read "RU" instead of "FR".
    EXPECT_EQ(Verified("SaveSetLanguage"), AllLanguages::listLangShort[2]) << "the saved choice stays";
}

}  // namespace
}  // namespace zelvaro
