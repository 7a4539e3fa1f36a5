#include "engine/random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>

using engine::Random;

// The first outputs of pcg32_srandom(42, 54) as printed by PCG's own reference demo.
TEST(Random, MatchesThePcg32Reference) {
    Random r(42u, 54u);
    const std::array<std::uint32_t, 6> expected = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                                   0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    for (std::uint32_t e : expected) EXPECT_EQ(r.Next(), e);
}

TEST(Random, DistributionsAreOurOwnAndFixed) {
    // Worked by hand from the reference draws: 0xa15c02b7 = 2707161783, 2707161783 % 100 = 83
    // (above the rejection threshold 96); its top 24 bits 10574850 / 16777215 for the unit.
    Random a(42u, 54u);
    EXPECT_EQ(a.Range(0, 100), 83);
    Random b(42u, 54u);
    EXPECT_FLOAT_EQ(b.Unit(), static_cast<float>(10574850.0 / 16777215.0));
    Random c(42u, 54u);
    EXPECT_EQ(c.Range(-50, 50), 83 - 50);
}

TEST(Random, RangeEdges) {
    Random r(7u);
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
    EXPECT_FLOAT_EQ(r.Range(3.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(r.Range(3.0f, 1.0f), 3.0f);
    for (int i = 0; i < 10000; ++i) {
        const int v = r.Range(INT_MIN, INT_MAX);  // the whole span fits the 32-bit draw
        EXPECT_LT(v, INT_MAX);
        const int w = r.Range(-3, 4);
        ASSERT_GE(w, -3);
        ASSERT_LT(w, 4);
        const float f = r.Range(-2.5f, 0.5f);
        ASSERT_GE(f, -2.5f);
        ASSERT_LE(f, 0.5f);
    }
}

TEST(Random, BoundedDrawsCarryNoModuloBias) {
    // 2^32 is not a multiple of 3 * 2^30 + 1: taking draws modulo it would give the low third
    // of the values twice as often as the rest.
    Random r(2024u);
    const std::uint32_t bound = 3u * (1u << 30) + 1u;
    int low = 0;
    constexpr int kDraws = 60000;
    for (int i = 0; i < kDraws; ++i) low += r.Below(bound) < bound / 3;
    EXPECT_NEAR(static_cast<double>(low) / kDraws, 1.0 / 3.0, 0.02);
}

TEST(Random, SameSeedSameSequenceOtherSeedOther) {
    Random a(99u), b(99u), c(100u);
    int differ = 0;
    for (int i = 0; i < 100; ++i) {
        const std::uint32_t x = a.Next();
        EXPECT_EQ(x, b.Next());
        differ += x != c.Next();
    }
    EXPECT_GT(differ, 95);
    a.Seed(99u);
    EXPECT_EQ(a, Random(99u));
}
