// A store a player already has: fixtures/progress_main.db was written by the game as it was
// before the saved values had records of their own (two automatic runs in Russian, then a
// varied profile through the saving operations of that day; fixtures/README.md). It must load
// into the same values and save back to the same keys and texts, twins included.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "save_fixture.h"

using namespace zelvaro;

namespace {

// The identifier of the machine that wrote the fixture: its first five characters are the key
// of the scrambled twins.
constexpr const char* kWriterDevice = "8556b22d693224f923c7a6a7885fe744cc05f380";

// Every row of the key-value file: key -> (integer or text, as stored).
using Rows = std::map<std::string, std::string>;

Rows ReadRows(const std::filesystem::path& file) {
    Rows rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key, type, ival, sval FROM kv", -1, &st, nullptr), SQLITE_OK);
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const bool integer = sqlite3_column_int(st, 1) == 0;
        const unsigned char* text = sqlite3_column_text(st, 3);
        rows[key] = integer ? "int:" + std::to_string(sqlite3_column_int(st, 2))
                            : "text:" + std::string(text ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// Key by key, so that a difference names its key.
void ExpectSameRows(const Rows& actual, const Rows& expected) {
    for (const auto& [key, value] : expected) {
        const auto it = actual.find(key);
        EXPECT_TRUE(it != actual.end() && it->second == value)
            << key << ": " << (it == actual.end() ? "missing" : it->second) << ", expected " << value;
    }
    for (const auto& [key, value] : actual)
        EXPECT_TRUE(expected.contains(key)) << key << " written: " << value;
}

// Keys only the start-up writes: the launch counter, the data version and the reward timers.
bool StartUpKey(const std::string& key) {
    return key.starts_with("GetKey") || key.starts_with("GetSkis") || key == "SaveVersionCode" ||
           key == "SaveTotalUseGame";
}

class SavedProfileTest : public zelvaro::testing::SaveTest {
  protected:
    void SetUp() override {
        SaveTest::SetUp();
        store.Close();
        file = dir / "progress.db";
        std::filesystem::copy_file(
            std::filesystem::path(ZELVARO_SOURCE_DIR) / "tests/state/fixtures/progress_main.db", file,
            std::filesystem::copy_options::overwrite_existing);
        written = ReadRows(file);
        ASSERT_EQ(written.size(), 98u);
        store.Open(file.string());
        device.SetIdentifier(kWriterDevice);
        device.SetLanguage("Russian");
        now = platform::DateTime{2027, 1, 4, 3, 50, 0};  // the day it was written
    }

    std::filesystem::path file;
    Rows written;
};

TEST_F(SavedProfileTest, LoadsIntoTheValuesThatWereSaved) {
    Modules.LoadDataSave();
    const GameModules& m = Modules;
    EXPECT_EQ(Profile.wallet.coins, 18211);
    EXPECT_EQ(Profile.wallet.keys, 37);
    EXPECT_EQ(Profile.wallet.hoverboards, 12);
    EXPECT_EQ(Profile.wallet.headStarts, 4);
    EXPECT_EQ(Profile.wallet.scoreBoosters, 3);
    EXPECT_EQ(Profile.progress.bestScore, 6510.0f);
    EXPECT_EQ(Profile.progress.heroCode, "003");
    EXPECT_EQ(Profile.progress.boardCode, "005");
    EXPECT_EQ(Profile.progress.ownedHeroes, (std::vector<std::string>{"001", "003", "004"}));
    EXPECT_EQ(Profile.progress.ownedBoards, (std::vector<std::string>{"001", "002", "005"}));
    EXPECT_EQ(Profile.progress.Level(PowerUp::sneakers), 1);
    EXPECT_EQ(Profile.progress.Level(PowerUp::magnet), 7);
    EXPECT_EQ(Profile.progress.Level(PowerUp::jetpack), 3);
    EXPECT_EQ(Profile.progress.Level(PowerUp::scoreMultiplier), 10);
    EXPECT_EQ(Profile.progress.Level(PowerUp::hoverbike), 2);
    EXPECT_EQ(Profile.progress.Level(PowerUp::hoverboard), 5);
    EXPECT_EQ(Profile.progress.guide, "NO");
    EXPECT_EQ(Profile.progress.race.firstBonus, 1);
    EXPECT_EQ(Profile.progress.race.winBonus, 2);
    EXPECT_EQ(Profile.progress.race.wins, 5);
    EXPECT_EQ(m.bonusFacebook, "Yes");
    EXPECT_EQ(AllLanguages::listLangShort[Profile.settings.language], "RU");
    EXPECT_EQ(Profile.settings.autoLanguage, 0);
    EXPECT_EQ(Profile.settings.musicVolume, 0);
    EXPECT_EQ(Profile.settings.soundVolume, 1);
    EXPECT_EQ(Profile.settings.reducedEffect, 2);
    EXPECT_EQ(Profile.settings.sensitivity, 75);
    EXPECT_EQ(Profile.settings.rivalsByCountry, 0);
    EXPECT_EQ(Profile.settings.curvedWorld, 0);
    EXPECT_EQ(Profile.settings.rated, 1);
    EXPECT_EQ(Profile.offers.inviteCoinsLeft, 4100);
    EXPECT_EQ(Profile.resume.scene, 2);
    EXPECT_EQ(Profile.resume.piece, 3);
    EXPECT_FLOAT_EQ(Profile.resume.pieceDepth, -12.345f);
    EXPECT_FLOAT_EQ(Profile.resume.heroGround, 0.5f);
    EXPECT_EQ(Profile.resume.pieceCodes, "A01;A02;B07");
    EXPECT_EQ(m.dataMissionsUse, "3;12;0;1;250");
    EXPECT_EQ(m.dataChallengeUse, "ZELVARO;2;500");
    EXPECT_EQ(m.dataMissionsOld, "2;8;8;1;150");
    EXPECT_EQ(m.dataChallengeOld, "RUN;3;300");
    EXPECT_EQ(m.namePlayOnline, "Play417");
    EXPECT_EQ(m.nameRoomOnline, "Room88");
    EXPECT_FALSE(m.newMissions);  // same day
    // The load itself changes nothing in the file.
    ExpectSameRows(ReadRows(file), written);
}

TEST_F(SavedProfileTest, SavingItAgainWritesTheSameKeysAndTexts) {
    Modules.LoadDataSave();
    zelvaro::testing::SaveEverything(Modules);
    ExpectSameRows(ReadRows(file), written);
}

TEST_F(SavedProfileTest, SavingIntoAnEmptyStoreWritesEverySavedKeyAsTheGameDid) {
    Modules.LoadDataSave();
    store.DeleteAll();
    zelvaro::testing::SaveEverything(Modules);
    Rows expected;
    for (const auto& [key, value] : written) {
        if (!StartUpKey(key)) expected.emplace(key, value);
    }
    ExpectSameRows(ReadRows(file), expected);
}

}  // namespace
