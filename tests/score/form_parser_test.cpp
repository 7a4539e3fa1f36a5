/*
 * Exercises the decoding of a URL-encoded form body into a map of fields. The parser returns
 * nothing on success and a reason text on refusal, hence the inverted look of the assertions.
 */
#include "score/form_parser.h"

#include <gtest/gtest.h>

namespace score {
namespace {

TEST(FormParserTest, DecodesTheGameForm) {
    FormFields fields;
    ASSERT_FALSE(FormParser::Parse(
        "table=useZelvaro&idUser=ab-12&name=Nguy%E1%BB%85n+V%C4%83n&avatar=https%3A%2F%2Fp%2F1.png"
        "&score=120&country=VN&win=0&lose=0&fail=0&flag&",
        fields));
    EXPECT_EQ(fields.at("table"), "useZelvaro");
    EXPECT_EQ(fields.at("name"), "Nguy\xe1\xbb\x85n V\xc4\x83n");
    EXPECT_EQ(fields.at("avatar"), "https://p/1.png");
    EXPECT_EQ(fields.at("flag"), "");
    // Ten names are sent; the trailing "&" must not add an eleventh, empty one.
    EXPECT_EQ(fields.size(), 10u);
}

TEST(FormParserTest, EmptyBodyHasNoFields) {
    FormFields fields;
    EXPECT_FALSE(FormParser::Parse("", fields));
    EXPECT_TRUE(fields.empty());
}

class MalformedFormTest : public ::testing::TestWithParam<std::string> {};

TEST_P(MalformedFormTest, IsRefusedWithAReason) {
    FormFields fields;
    const auto reason = FormParser::Parse(GetParam(), fields);
    ASSERT_TRUE(reason.has_value()) << GetParam();
    EXPECT_FALSE(reason->empty());
}

// The loop runs to kMaxFields inclusive, giving one field too many. The names differ, so the
// refusal cannot come from the rule against duplicates that "a=1&a=2" tests.
std::string ManyFields() {
    std::string body;
    for (std::size_t i = 0; i <= FormParser::kMaxFields; ++i) body += "f" + std::to_string(i) + "=1&";
    return body;
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedFormTest,
                         ::testing::Values("a=%", "a=%4", "a=%zz", "%g1=2", "a=1&a=2", "=value",
                                           ManyFields()));

}  // namespace
}  // namespace score
