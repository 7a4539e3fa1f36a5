/*
 * Checks how saved values are protected against edits. A value is stored as plain text beside a
 * scrambled twin under the same name plus "mh", and a verified load returns the value only if the
 * two agree, otherwise empty text. The first tests cover the scrambling and the device key on
 * their own, with worked results; the later ones use a real store on disk to check verification,
 * commits and deletion. The key in use is static state, so tests that depend on it set it
 * themselves and the settings are put back afterwards.
 */
#include "state/save_load_data.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/log.h"
#include "save_fixture.h"

using namespace zelvaro;
using zelvaro::testing::SaveTest;

namespace {

// Positions in the alphabet: '0'..'9' 0..9, 'a'..'z' 10..35, 'A'..'Z' 36..61, ";-.,/" 62..66.
TEST(SaveLoadDataCipher, AlphabetHoldsEachCharacterOnce) {
    const std::string_view a = SaveLoadData::banKyTu;
    ASSERT_EQ(a.size(), 67u);
    for (char c = '0'; c <= '9'; ++c) EXPECT_EQ(a.find(c), a.rfind(c)) << c;
    for (char c : std::string("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789;-.,/"))
        EXPECT_NE(a.find(c), std::string_view::npos) << c;
    // Foreign characters include the space, the underscore and any byte of a multi-byte UTF-8
    // character, shown here by \xc3.
    for (char c : std::string(" _:\"'\t\n\xc3")) EXPECT_EQ(a.find(c), std::string_view::npos) << int(c);
}

// The key is repeated to the length of the text and turned into alphabet positions. Foreign key
// characters are skipped without leaving a gap, and the unused places at the end stay 0. For four
// characters "a b" stretches to "a ba", which gives 10, 11, 10 and then 0.
TEST(SaveLoadDataCipher, KeyPositionsStretchTheKeyAndSkipForeignCharacters) {
    struct Case {
        const char* text;
        const char* key;
        std::vector<int> expected;
    };
    for (const Case& c : {Case{"12345", "ab", {10, 11, 10, 11, 10}},
                          Case{"1", "abc", {10}},
                          Case{"", "abc", {}},
                          Case{"1234567", "abc", {10, 11, 12, 10, 11, 12, 10}},
                          Case{"1234", "a b", {10, 11, 10, 0}},  // the space writes nothing
                          Case{"123", "  ", {0, 0, 0}},
                          Case{"123", "", {0, 0, 0}},
                          Case{"12", "Z/", {61, 66}}}) {
        EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa(c.text, c.key), c.expected) << c.text << " / " << c.key;
    }
}

// Each character moves forward by the key position at its own index, modulo 67. For "123" with
// "ab" that is 1 + 10 = 11 'b', 2 + 11 = 13 'd', 3 + 10 = 13 'd'. The slash at 66 moved by 1 wraps
// to '0'.
TEST(SaveLoadDataCipher, ScramblesByAlphabetPositionAndDropsForeignCharacters) {
    struct Case {
        const char* plain;
        const char* key;
        const char* scrambled;
    };
    for (const Case& c : {Case{"00", "b", "bb"}, Case{"123", "ab", "bdd"}, Case{"/", "1", "0"} /* wraps */,
                          Case{"1 2", "ab", "bc"}, Case{"000", "a b", "ab0"}, Case{"", "abc", ""},
                          Case{"5000", "q7zk2", "v7zk"}}) {
        EXPECT_EQ(SaveLoadData::MaHoaVigenere(c.plain, c.key), c.scrambled) << c.plain;
    }
    // A dropped character still uses up its key position. In "b c" the 'c' is at index 2 and is
    // moved back by 10, giving '2'. Without the space it would be at index 1 and move back by 11,
    // giving '1', so the scrambled "bc" does not lead back to "12".
    EXPECT_EQ(SaveLoadData::GiaiMaVigenere("b c", "ab"), "12");
    EXPECT_EQ(SaveLoadData::GiaiMaVigenere("", "ab"), "");
}

TEST(SaveLoadDataCipher, RoundTripsEveryAlphabetTextAndLosesEverythingElse) {
    // The seed is fixed, so a failing combination comes back on every run.
    std::mt19937 rng(20261223);
    const std::string_view a = SaveLoadData::banKyTu;
    auto pick = [&](std::string_view from, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)];
        return s;
    };
    // The whole alphabet under every one-character key, so every shift and wrap occurs.
    for (char k : a) {
        const std::string key(1, k);
        EXPECT_EQ(SaveLoadData::GiaiMaVigenere(SaveLoadData::MaHoaVigenere(a, key), key), a) << k;
    }
    // Keys may contain foreign characters, unlike the texts. Picking goes byte by byte, so a key
    // can even hold half of the two-byte character; such bytes are skipped alike in both
    // directions and the round trip still works.
    const std::string withForeign = std::string(a) + " _é:";
    for (int i = 0; i < 500; ++i) {
        const std::string plain = pick(a, std::uniform_int_distribution<int>(0, 80)(rng));
        const std::string key = pick(withForeign, std::uniform_int_distribution<int>(1, 8)(rng));
        const std::string scrambled = SaveLoadData::MaHoaVigenere(plain, key);
        // Unscrambling stretches the key to the length of the scrambled text, so both directions
        // use the same positions only while the lengths are equal.
        ASSERT_EQ(scrambled.size(), plain.size());
        EXPECT_EQ(SaveLoadData::GiaiMaVigenere(scrambled, key), plain) << plain << " / " << key;
        // A character outside the alphabet is dropped, so the text no longer comes back.
        if (!plain.empty()) {
            const std::string spoilt = plain.substr(0, plain.size() / 2) + " " + plain.substr(plain.size() / 2);
            EXPECT_NE(SaveLoadData::GiaiMaVigenere(SaveLoadData::MaHoaVigenere(spoilt, key), key), spoilt);
        }
    }
}

// The identifier gives up to five characters, and the start of the initial key fills what is
// missing: "ab" takes "q7z" and becomes "abq7z". If both together are too short, the key stays
// shorter, as with an empty identifier and "k0".
TEST(SaveLoadDataKey, DeviceKeyIsFiveCharactersCompletedFromTheInitialKey) {
    struct Case {
        const char* identifier;
        const char* initial;
        const char* key;
    };
    for (const Case& c : {Case{"3fa9c0d1e2", "q7zk2m", "3fa9c"}, Case{"3fa9c", "q7zk2m", "3fa9c"},
                          Case{"ab", "q7zk2m", "abq7z"}, Case{"", "q7zk2m", "q7zk2"},
                          Case{"xyz1", "k0", "xyz1k"}, Case{"", "k0", "k0"}}) {
        SaveSettings settings;
        settings.initialKey = c.initial;
        SaveLoadData::UseSettings(settings);
        EXPECT_EQ(SaveLoadData::DeviceKey(c.identifier), c.key) << '"' << c.identifier << '"';
    }
    // The settings are shared by all tests in the process, so the last case must not stay in
    // force.
    SaveLoadData::UseSettings(SaveSettings{});
}

class SaveLoadDataTest : public SaveTest {};

TEST_F(SaveLoadDataTest, ValueReadsBackOnlyWithAMatchingTwin) {
    engine::QuietLog quiet;
    SaveLoadData::khoaBiMat = "dev01";
    SaveLoadData::SaveData("SaveCoin", "1234", true);
    EXPECT_EQ(store.GetString("SaveCoin"), "1234");
    EXPECT_EQ(store.GetString("SaveCoinmh"), SaveLoadData::MaHoaVigenere("1234", "dev01"));
    EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "1234");

    struct Case {
        const char* what;
        const char* plain;  // null: missing
        const char* twin;   // null: missing
    };
    // Under "dev01" the twin of "1234" is "egy4", under "xev02" it is "ygy4". Only the first key
    // character matters here, since the fifth is never reached by a four-character value. The
    // twins are kept in named strings because the cases below hold bare pointers into them.
    const std::string otherDevice = SaveLoadData::MaHoaVigenere("1234", "xev02");
    const std::string ownTwin = SaveLoadData::MaHoaVigenere("1234", "dev01");
    const std::string shortTwin = ownTwin.substr(0, 3);
    for (const Case& c : {Case{"edited by hand, twin left", "99999", ownTwin.c_str()},
                          Case{"written by hand without twin", "1234", nullptr},
                          Case{"twin from another device", "1234", otherDevice.c_str()},
                          Case{"twin cut short", "1234", shortTwin.c_str()},
                          Case{"empty value with a twin", "", ownTwin.c_str()},
                          Case{"twin only", nullptr, ownTwin.c_str()}}) {
        store.DeleteAll();
        // The store is written directly, past SaveData, which would otherwise create a matching
        // twin.
        if (c.plain) store.SetString("K", c.plain);
        if (c.twin) store.SetString("Kmh", c.twin);
        EXPECT_EQ(SaveLoadData::LoadData("K", true), "") << c.what;
    }
    // Without scrambling the plain value is taken as it stands.
    store.SetString("K", "7");
    // The mismatching twin of the last case is still in the store, so this also shows that an
    // unverified load does not look at it.
    EXPECT_EQ(SaveLoadData::LoadData("K", false), "7");
}

TEST_F(SaveLoadDataTest, ValueWithASpaceCannotBeVerified) {
    engine::QuietLog quiet;
    // Scrambling drops the space, so the twin can never stand for the full name. Saving still
    // succeeds and keeps the plain text; only the verified load comes back empty.
    SaveLoadData::SaveData("NetworkNamePlay", "Max Power", true);
    EXPECT_EQ(store.GetString("NetworkNamePlay"), "Max Power");
    EXPECT_EQ(SaveLoadData::LoadData("NetworkNamePlay", true), "");
}

TEST_F(SaveLoadDataTest, SaveIsOnDiskWhenTheCallReturnsInOneCommit) {
    const auto before = store.commitCount();
    SaveLoadData::SaveData("SaveKey", "42", true);
    // With two commits, an interruption between them could leave a value without its matching
    // twin, which would then load as empty.
    EXPECT_EQ(store.commitCount() - before, 1u);  // value and twin together
    engine::KeyValueStore other;  // a second connection sees only what is committed
    ASSERT_TRUE(other.Open((dir / "progress.db").string()));
    EXPECT_EQ(other.GetString("SaveKey"), "42");
    EXPECT_EQ(other.GetString("SaveKeymh"), store.GetString("SaveKeymh"));
}

TEST_F(SaveLoadDataTest, BatchCommitsOnceAtItsEnd) {
    const auto before = store.commitCount();
    {
        // The batch holds back the commits of all saves made while it lives; leaving the block
        // ends it and writes the ten values and their twins together.
        SaveLoadData::Batch batch;
        for (int i = 0; i < 10; ++i) SaveLoadData::SaveData("K" + std::to_string(i), std::to_string(i), true);
        EXPECT_EQ(store.commitCount(), before);
    }
    EXPECT_EQ(store.commitCount() - before, 1u);
}

TEST_F(SaveLoadDataTest, DeleteVarTakesTheTwinAndDeleteAllEverything) {
    SaveLoadData::SaveData("A", "1", true);
    SaveLoadData::SaveData("B", "2", true);
    store.SetInt("SaveTotalUseGame", 3);
    SaveLoadData::DeleteVar("A");
    EXPECT_FALSE(store.HasKey("A"));
    EXPECT_FALSE(store.HasKey("Amh"));
    EXPECT_TRUE(store.HasKey("Bmh"));
    // The argument does not limit what is deleted: the remaining pair and the plain integer both
    // go.
    SaveLoadData::DeleteAllVar("ignored");
    EXPECT_EQ(store.size(), 0u);
    store.Close();
    // Reopening the file shows that the deletion reached the disk and not just the open
    // connection.
    store.Open((dir / "progress.db").string());
    EXPECT_EQ(store.size(), 0u);
}

}  // namespace
