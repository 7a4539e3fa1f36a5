/*
 * Checks the rules a raw value must pass before it can sit in a semicolon-separated line:
 * separators and control characters are taken out of text, malformed UTF-8 is recognised, and
 * integers are accepted only as ASCII digits within given bounds.
 */
#include "score/field_rules.h"

#include <gtest/gtest.h>

namespace score {
namespace {

struct CleanCase {
    const char* raw;
    const char* clean;
};

class CleanTextTest : public ::testing::TestWithParam<CleanCase> {};

TEST_P(CleanTextTest, DropsWhatCouldSplitAFieldOrALine) {
    EXPECT_EQ(FieldRules::CleanText(GetParam().raw), GetParam().clean);
}

// Multi-byte text has to survive whole, so bytes above 0x7f cannot simply be dropped: C2 85 goes
// as one character, while the Vietnamese letters and the emoji stay.
INSTANTIATE_TEST_SUITE_P(
    Cases, CleanTextTest,
    ::testing::Values(CleanCase{"Linh", "Linh"}, CleanCase{"a;b;c", "abc"},
                      CleanCase{"line\nbreak\r", "linebreak"}, CleanCase{"tab\there", "tabhere"},
                      CleanCase{"del\x7f", "del"}, CleanCase{"nul\x01x", "nulx"},
                      CleanCase{"c1 \xc2\x85next", "c1 next"},        // U+0085 NEL
                      CleanCase{"ls\xe2\x80\xa8ps\xe2\x80\xa9", "lsps"},  // U+2028, U+2029
                      CleanCase{"Nguy\xe1\xbb\x85n V\xc4\x83n", "Nguy\xe1\xbb\x85n V\xc4\x83n"},
                      CleanCase{"\xf0\x9f\x8f\x83 run", "\xf0\x9f\x8f\x83 run"},
                      CleanCase{";\n;\r", ""}));

TEST(FieldRulesTest, RecognisesMalformedUtf8) {
    EXPECT_TRUE(FieldRules::IsValidUtf8("plain"));
    EXPECT_TRUE(FieldRules::IsValidUtf8("\xe1\xbb\x85"));
    EXPECT_FALSE(FieldRules::IsValidUtf8("\xff"));
    // C0 BB would decode to 0x3B, a semicolon that a search for that byte does not see.
    EXPECT_FALSE(FieldRules::IsValidUtf8("\xc0\xbb"));          // overlong ";"
    EXPECT_FALSE(FieldRules::IsValidUtf8("\xed\xa0\x80"));      // surrogate
    EXPECT_FALSE(FieldRules::IsValidUtf8("\xe1\xbb"));          // cut short
    EXPECT_FALSE(FieldRules::IsValidUtf8("\xf4\x90\x80\x80"));  // above U+10FFFF
}

TEST(FieldRulesTest, IntegersArePlainDigitsWithinBounds) {
    EXPECT_EQ(FieldRules::ParseInteger("0", 0, 10), 0);
    EXPECT_EQ(FieldRules::ParseInteger("0010", 0, 10), 10);
    EXPECT_EQ(FieldRules::ParseInteger("999999999999999", 0, 999'999'999'999'999),
              999'999'999'999'999);
    // "11" is well formed and fails only on the upper bound of 10; the last entry is a non-ASCII
    // digit.
    for (const char* bad : {"", "11", "-1", "+1", " 1", "1 ", "1.0", "1e3", "0x1", "١"}) {
        EXPECT_FALSE(FieldRules::ParseInteger(bad, 0, 10).has_value()) << bad;
    }
    // At 22 digits the value does not fit in 64 bits, so overflow must be noticed while reading,
    // not by comparing with the maximum afterwards.
    EXPECT_FALSE(FieldRules::ParseInteger("9999999999999999999999", 0, INT64_MAX).has_value());
}

}  // namespace
}  // namespace score
