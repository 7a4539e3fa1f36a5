// The profile's records: each saves and loads through its own key table.
#include "state/profile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "save_fixture.h"
#include "state/text_fields.h"

using namespace zelvaro;

namespace {

using ProfileTest = zelvaro::testing::SaveTest;

// A profile unlike the defaults in every saved value.
PlayerProfile Varied() {
    // The fields that hold several values get different ones, such as 1, 4 and 11 in `race`, so
    // parts read back in the wrong order show up in a comparison.
    PlayerProfile p;
    p.wallet = Wallet{.coins = 4321, .keys = 17, .hoverboards = 9, .headStarts = 6, .scoreBoosters = 2};
    p.progress.bestScore = 98765.0f;
    p.progress.heroCode = "004";
    p.progress.boardCode = "006";
    p.progress.ownedHeroes = {"001", "004"};
    p.progress.ownedBoards = {"001", "003", "006"};
    // The level comes from the enumerator's own value, so a level loaded from another kind's key
    // gives the wrong number. `Level` returns a reference, which is what makes this assignment
    // reach the record.
    for (PowerUp kind : {PowerUp::sneakers, PowerUp::magnet, PowerUp::jetpack, PowerUp::scoreMultiplier, PowerUp::hoverbike,
                         PowerUp::hoverboard})
        p.progress.Level(kind) = 1 + static_cast<int>(kind);
    p.progress.guide = "NO";
    p.progress.race = {.firstBonus = 1, .winBonus = 4, .wins = 11};
    p.settings.language = 5;
    p.settings.autoLanguage = 0;
    p.settings.musicVolume = 0;
    p.settings.soundVolume = 0;
    p.settings.reducedEffect = 1;
    p.settings.sensitivity = 35;
    p.settings.rivalsByCountry = 0;
    p.settings.curvedWorld = 0;
    p.settings.rated = 1;
    p.offers.lastDay = "23;12;2026";  // the fixture's today: no new day on the load
    p.offers.inviteCoinsLeft = 1300;
    // Both floats have short exact decimal forms, so a trip through text does not round them.
    // `pieceCodes` is one string that happens to contain separators, unlike the vectors of owned
    // codes above.
    p.resume = ResumePoint{.scene = 2, .piece = 9, .pieceDepth = -31.5f, .heroGround = 0.75f, .pieceCodes = "A;B;C"};
    return p;
}

// Compares two profiles through their own key tables, so a row added to a table is covered without
// a change here. The rows hold non-const pointers into `a` and `b`, hence the non-const
// references.
void ExpectSame(PlayerProfile& a, PlayerProfile& b) {
    const SavedValues x[] = {a.wallet.Saved(), a.progress.Saved(), a.settings.Saved(), a.offers.Saved(),
                             a.resume.Saved()};
    const SavedValues y[] = {b.wallet.Saved(), b.progress.Saved(), b.settings.Saved(), b.offers.Saved(),
                             b.resume.Saved()};
    for (int r = 0; r < 5; ++r) {
        // Guards the indexing of `y` below. A failed ASSERT returns from this helper alone; the
        // calling test goes on.
        ASSERT_EQ(x[r].size(), y[r].size());
        for (std::size_t i = 0; i < x[r].size(); ++i) {
            // Rows not marked `loaded` are skipped because the load is not expected to restore
            // them. The language row is compared in spite of its mark.
            if (!x[r][i].loaded && std::string(x[r][i].key) != "SaveSetLanguage") continue;
            const auto text = [](const SavedValue::Member& m) {
                return std::visit(
                    [](auto p) -> std::string {
                        using P = decltype(p);
                        // Picks the text form by the pointer type in the variant. Floats go
                        // through `std::to_string`, so differences beyond six decimals go unseen.
                        if constexpr (std::is_same_v<P, int*>)
                            return std::to_string(*p);
                        else if constexpr (std::is_same_v<P, float*>)
                            return std::to_string(*p);
                        else if constexpr (std::is_same_v<P, std::string*>)
                            return *p;
                        else if constexpr (std::is_same_v<P, std::vector<std::string>*>)
                            return JoinText(*p, ';');
                        else {
                            // What remains is a row made of several ints under one key. For the
                            // race record this gives "1;4;11;"; the trailing separator does no
                            // harm, as both sides are built the same way.
                            std::string s;
                            for (int* v : p) s += std::to_string(*v) + ";";
                            return s;
                        }
                    },
                    m);
            };
            EXPECT_EQ(text(x[r][i].member), text(y[r][i].member)) << x[r][i].key;
        }
    }
}

TEST_F(ProfileTest, EveryRecordLoadsWhatItSaved) {
    // The key has to be that of the fixture's device before the save, because the values are read
    // back for the same device.
    SaveLoadData::khoaBiMat = SaveLoadData::DeviceKey(device.UniqueIdentifier());
    PlayerProfile saved = Varied();
    saved.Save();
    store.SetInt("SaveVersionCode", PlayerProfile::kDataVersion);  // the resume point stands
    // `saved` is a separate object, so clearing the global record means that whatever matches
    // afterwards came from the store.
    Profile = PlayerProfile{};
    device.SetLanguage("German");  // the language was chosen: the device's no longer counts
    Modules.LoadDataSave();
    ExpectSame(Profile, saved);
}

TEST_F(ProfileTest, SavingOneValueWritesOnlyItsKeyAndTwin) {
    SaveLoadData::khoaBiMat = SaveLoadData::DeviceKey(device.UniqueIdentifier());
    Profile = Varied();
    // Every row of every record, saved alone through its member.
    struct Record {
        const char* name;
        // A function rather than a stored table, so the rows are built from the global record at
        // the time of the call.
        std::function<SavedValues()> rows;
    };
    const Record records[] = {{"wallet", [] { return Profile.wallet.Saved(); }},
                              {"progress", [] { return Profile.progress.Saved(); }},
                              {"settings", [] { return Profile.settings.Saved(); }},
                              {"offers", [] { return Profile.offers.Saved(); }},
                              {"resume", [] { return Profile.resume.Saved(); }}};
    for (const Record& record : records) {
        for (const SavedValue& row : record.rows()) {
            SCOPED_TRACE(std::string(record.name) + " " + row.key);
            // Emptied for each row, so the count below covers this row's writes alone.
            store.DeleteAll();
            // The row to save is named by the address of its member, not by its key, so the
            // pointer must come from the same live `Profile` the table points into.
            SaveSavedValue(record.rows(),
                           std::visit(
                               [](const auto& m) -> const void* {
                                   // A row of several ints has no single member to point at; the
                                   // address of its first int stands for the whole row.
                                   if constexpr (std::is_same_v<std::decay_t<decltype(m)>, std::vector<int*>>)
                                       return m.front();
                                   else
                                       return m;
                               },
                               row.member));
            // One entry for the key and one for its twin.
            EXPECT_EQ(store.size(), 2u);
            EXPECT_FALSE(SaveLoadData::LoadData(row.key, true).empty());
        }
    }
    // Through the records' own call, as the game saves.
    store.DeleteAll();
    // The member itself is passed, not a copy of its value: 17 alone would not tell which key to
    // write.
    Profile.wallet.Save(Profile.wallet.keys);
    EXPECT_EQ(store.size(), 2u);
    EXPECT_EQ(SaveLoadData::LoadData("SaveKey", true), "17");
    Profile.progress.Save(Profile.progress.Level(PowerUp::jetpack));
    EXPECT_EQ(SaveLoadData::LoadData("SaveLevelRocket", true), std::to_string(1 + static_cast<int>(PowerUp::jetpack)));
    // The three ints share one key and are written as first bonus, win bonus, wins: 1, 4 and 11
    // become "1;4;11".
    Profile.progress.Save(Profile.progress.race);
    EXPECT_EQ(SaveLoadData::LoadData("SaveBonusWinFirst", true), "1;4;11");
    // The store was not emptied between the three saves, so three keys with their twins make six
    // entries.
    EXPECT_EQ(store.size(), 6u);
}

TEST_F(ProfileTest, EachRecordSavesInOneCommit) {
    Profile = Varied();
    // The last entry saves the whole profile and must still cost a single commit, so the records'
    // saves have to share one there instead of committing one by one.
    for (const std::function<void()>& save : std::vector<std::function<void()>>{
             [] { Profile.wallet.Save(); }, [] { Profile.progress.Save(); }, [] { Profile.settings.Save(); },
             [] { Profile.offers.Save(); }, [] { Profile.resume.Save(); }, [] { Profile.Save(); }}) {
        const auto before = store.commitCount();
        save();
        EXPECT_EQ(store.commitCount() - before, 1u);
    }
}

TEST_F(ProfileTest, UpgradeLevelsHaveOneKeyPerKind) {
    SaveLoadData::khoaBiMat = SaveLoadData::DeviceKey(device.UniqueIdentifier());
    const std::pair<PowerUp, const char*> keys[] = {
        {PowerUp::sneakers, "SaveLevelPower"},   {PowerUp::magnet, "SaveLevelMagnet"},
        {PowerUp::jetpack, "SaveLevelRocket"},  {PowerUp::scoreMultiplier, "SaveLevelXPoint"},
        {PowerUp::hoverbike, "SaveLevelCable"}, {PowerUp::hoverboard, "SaveLevelSkis"}};
    // Raises one kind to 7, then reads all six keys. Two kinds sharing a key, or a pair swapped,
    // would put a 7 or a 0 in the wrong place.
    for (const auto& [kind, key] : keys) {
        Profile = PlayerProfile{};
        Profile.progress.Level(kind) = 7;
        // Saves the whole record, so the 7 left by the previous round is overwritten with 0
        // without emptying the store.
        Profile.progress.Save();
        for (const auto& [other, otherKey] : keys)
            EXPECT_EQ(SaveLoadData::LoadData(otherKey, true), other == kind ? "7" : "0")
                << key << " " << otherKey;
    }
}

}  // namespace
