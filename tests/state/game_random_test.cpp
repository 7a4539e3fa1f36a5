/*
 * Pins the numbers the shared random stream gives after seeding, and checks that a copy of the
 * stream stays in step with the static calls.
 */
#include "state/game_random.h"

#include <gtest/gtest.h>

#include <vector>

using zelvaro::GameRandom;

namespace {
std::vector<float> Draw() {
    std::vector<float> out;
    for (int i = 0; i < 6; ++i) out.push_back(static_cast<float>(GameRandom::Range(0, 1000)));
    // Float bounds pick the other Range overload, so both kinds of draw are pinned.
    for (int i = 0; i < 4; ++i) out.push_back(GameRandom::Range(-1.0f, 1.0f));
    return out;
}
}  // namespace

// These values are what seed 1234 means in every build of the game: a change here breaks every
// recorded run.
TEST(GameRandom, SeedGivesTheSameValuesEverywhere) {
    GameRandom::Seed(1234u);
    const std::vector<float> golden = {154.0f, 470.0f, 977.0f, 42.0f, 286.0f, 329.0f,
                                       -0.365245193f, 0.43859157f, -0.314003915f, 0.276170939f};
    const std::vector<float> drawn = Draw();
    ASSERT_EQ(drawn.size(), golden.size());
    for (std::size_t i = 0; i < golden.size(); ++i) EXPECT_FLOAT_EQ(drawn[i], golden[i]) << "draw " << i;
    GameRandom::Seed(1234u);
    EXPECT_EQ(Draw(), drawn);
}

TEST(GameRandom, TheSharedStreamCanBePassedIn) {
    GameRandom::Seed(5u);
    // Held by value, so drawing from the copy does not advance the shared stream; both sides must
    // then draw in the same order.
    engine::Random copy = GameRandom::Stream();
    const int a = copy.Range(0, 1 << 20);
    const float v = copy.Unit();
    EXPECT_EQ(GameRandom::Range(0, 1 << 20), a);
    EXPECT_EQ(GameRandom::value(), v);
}
