/*
 * Checks how a reply with a list is told from one without, and how it is split into lines of name,
 * avatar and score. Shape() writes the parsed lines as short texts, so a whole reply is compared
 * in one step.
 */
#include "online/score_list_reply.h"

#include <gtest/gtest.h>

#include "engine/log.h"

namespace zelvaro {
namespace {

TEST(ScoreListReplyTest, NullAndEmptyHoldNoList) {
    EXPECT_FALSE(ScoreListReply::HasList(""));
    EXPECT_FALSE(ScoreListReply::HasList("null"));
    // Only the exact text "null" means no list; a line feed after it or a capital letter is enough
    // to make it one.
    EXPECT_TRUE(ScoreListReply::HasList("null\n"));
    EXPECT_TRUE(ScoreListReply::HasList("Null"));
    EXPECT_TRUE(ScoreListReply::HasList("A;Null;1"));
}

// Each line as "name|avatar|score", or "-" for a position without a row.
std::vector<std::string> Shape(const std::string& reply) {
    std::vector<std::string> out;
    for (const auto& line : ScoreListReply::Lines(reply)) {
        // Lines without a row keep their place: "\nBob;Null;800" gives "-" and then Bob.
        out.push_back(line ? line->name + "|" + line->avatar + "|" + line->score : "-");
    }
    return out;
}

TEST(ScoreListReplyTest, LinesKeepTheirPositions) {
    engine::QuietLog quiet;
    struct Case {
        std::string reply;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases{
        {"Ann;http://p/a.png;900\nBob;Null;800", {"Ann|http://p/a.png|900", "Bob|Null|800"}},
        {"Ann;Null;900\n", {"Ann|Null|900"}},                                  // final line feed: no extra row
        {"Ann;Null;900\n\nCid;Null;700", {"Ann|Null|900", "-", "Cid|Null|700"}},  // gap kept
        {"\nBob;Null;800", {"-", "Bob|Null|800"}},
        {"Ann;Null;900;extra;more", {"Ann|Null|900"}},                         // extra fields ignored
        {"Ann;Null\nBob;Null;800", {"-", "Bob|Null|800"}},                     // too few fields
        {"Ann;;", {"Ann||"}},
        {"Ann;Null;0012", {"Ann|Null|0012"}},                                  // score as received
        {"\n", {"-"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Shape(c.reply), c.lines) << c.reply;
}

TEST(ScoreListReplyTest, AShortLineIsLogged) {
    engine::QuietLog quiet;
    const int before = engine::Log::WarningCount();
    ScoreListReply::Lines("Ann;Null\nBob;Null;800");
    // One of the two lines is short, so the count grows by one, whatever was logged before.
    EXPECT_EQ(engine::Log::WarningCount(), before + 1);
}

}  // namespace
}  // namespace zelvaro
