/*
 * Checks the catalog of daily missions and challenges, from single record to daily choice. Each
 * record is a semicolon-separated line that is validated on its own; loading applies those checks
 * to two JSON lists, keeps their order and throws on the first document it cannot use. A day
 * number is then mapped to an index, so the order and the distinctness of the records decide what
 * is offered on which day.
 */
#include "score/offer_catalog.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace score {
namespace {

struct RecordCase {
    const char* record;
    bool mission;  // else a challenge
    bool usable;
};

class OfferRecordTest : public ::testing::TestWithParam<RecordCase> {};

TEST_P(OfferRecordTest, OnlyRecordsTheGameCanUseAndStorePass) {
    const RecordCase& item = GetParam();
    // Both checks return the fault as text, or nothing for a usable record, so the failure message
    // can show why a record was refused.
    const auto fault = item.mission ? OfferCatalog::CheckMission(item.record)
                                    : OfferCatalog::CheckChallenge(item.record);
    EXPECT_EQ(!fault.has_value(), item.usable) << item.record << ": " << fault.value_or("");
}

// The accepted cases sit on the edges of the rules: reward kind 4 passes where 5 fails, a range of
// "1,1" shows that min may equal max, and "run" shows that lower case is allowed.
INSTANTIATE_TEST_SUITE_P(
    Cases, OfferRecordTest,
    ::testing::Values(RecordCase{"M1;2024-05;0;10;0;200", true, true},
                      RecordCase{"a.b;c/d;3;1;4;1", true, true},
                      RecordCase{"M1;1;0;10;0", true, false},           // 5 fields
                      RecordCase{"M1;1;0;10;0;200;9", true, false},     // 7 fields
                      RecordCase{"M1;1;0;0;0;200", true, false},        // collect nothing
                      RecordCase{"M1;1;x;10;0;200", true, false},       // kind not a number
                      RecordCase{"M1;1;0;10;5;200", true, false},       // reward kind 5
                      RecordCase{"M1;1;0;10;0;9999999999", true, false},  // beyond 32 bits
                      RecordCase{"M1;;0;10;0;200", true, false},        // empty field
                      RecordCase{"M 1;1;0;10;0;200", true, false},      // space
                      RecordCase{"M1;1;0;10;0;200\n", true, false},     // line feed
                      RecordCase{"M\xc3\xa9;1;0;10;0;200", true, false},  // non-Latin letter
                      RecordCase{"C1;1;RUN;0;100,300", false, true},
                      RecordCase{"C1;1;run;4;1,1", false, true},
                      RecordCase{"C1;1;RUN;0;100", false, false},       // no max
                      RecordCase{"C1;1;RUN;0;300,100", false, false},   // min above max
                      RecordCase{"C1;1;RUN;0;1,2,3", false, false},
                      RecordCase{"C1;1;R-N;0;1,2", false, false},       // word not letters
                      RecordCase{"C1;1;RUN;7;1,2", false, false},
                      RecordCase{"C1;1;RUN;0;1,2;x", false, false}));

TEST(OfferCatalogTest, ReadsBothListsInOrder) {
    const OfferCatalog catalog = OfferCatalog::FromJsonText(
        R"({"missions": ["M2;1;0;1;0;1", "M1;1;0;1;0;1"], "challenges": ["C1;1;GO;0;1,2"]})");
    // M2 stands before M1 in the input and must stay there, since sorting would change which day
    // gets which record.
    EXPECT_EQ(catalog.missions(), (std::vector<std::string>{"M2;1;0;1;0;1", "M1;1;0;1;0;1"}));
    EXPECT_EQ(catalog.challenges(), (std::vector<std::string>{"C1;1;GO;0;1,2"}));
}

TEST(OfferCatalogTest, NamesTheFaultyRecord) {
    try {
        OfferCatalog::FromJsonText(R"({"missions": ["M1;1;0;1;0;1", "bad"], "challenges": []})");
        FAIL() << "accepted a bad record";
    } catch (const std::runtime_error& e) {
        // The position counts from zero, so the second mission is missions[1]; whoever edits the
        // list can find the record from the message.
        EXPECT_NE(std::string(e.what()).find("missions[1]"), std::string::npos) << e.what();
    }
    // Three more kinds of unusable input end in the same exception type: an entry that is not a
    // string, a top-level array instead of an object, and a file that does not exist.
    EXPECT_THROW(OfferCatalog::FromJsonText(R"({"missions": [], "challenges": [3]})"),
                 std::runtime_error);
    EXPECT_THROW(OfferCatalog::FromJsonText(R"(["M1;1;0;1;0;1"])"), std::runtime_error);
    EXPECT_THROW(OfferCatalog::Load("/nonexistent/seed.json"), std::runtime_error);
}

TEST(OfferCatalogTest, ShippedSeedIsUsable) {
    // The macro has to be defined as a string literal by the build, as it is joined to the path by
    // literal concatenation.
    const OfferCatalog catalog = OfferCatalog::Load(ZELVARO_SOURCE_DIR "/data/missions.json");
    // With a single record every day would offer the same one; two distinct ones are enough for
    // neighbouring days to differ.
    EXPECT_GE(catalog.missions().size(), 2u);
    EXPECT_GE(catalog.challenges().size(), 2u);
    // Identical records would offer "the same set" on different days.
    EXPECT_EQ(std::set<std::string>(catalog.missions().begin(), catalog.missions().end()).size(),
              catalog.missions().size());
    EXPECT_EQ(std::set<std::string>(catalog.challenges().begin(), catalog.challenges().end()).size(),
              catalog.challenges().size());
}

TEST(OfferCatalogTest, EachDayTakesTheNextRecord) {
    EXPECT_EQ(OfferCatalog::PickIndex(0, 7), 0u);
    EXPECT_EQ(OfferCatalog::PickIndex(19844, 7), 19844u % 7);
    // 19844 leaves 6 when divided by 7, the last index, so the following day wraps round to 0.
    EXPECT_EQ(OfferCatalog::PickIndex(19845, 7), (19844u % 7 + 1) % 7);
    // The % operator of C++ gives -1 here, which is no index; days before the epoch must wrap to
    // the end of the list.
    EXPECT_EQ(OfferCatalog::PickIndex(-1, 7), 6u);
}

}  // namespace
}  // namespace score
