#pragma once
// The game's random numbers: one seeded generator, so headless runs can be repeated exactly and
// a seed gives the same run on every platform (engine::Random is specified bit for bit).
#include <cstdint>
#include <random>

#include "engine/random.h"

namespace zelvaro {

class GameRandom {
public:
    static void Seed(unsigned seed) { Stream().Seed(seed); }
    /// Uniform integer in [minInclusive, maxExclusive); equal or crossed bounds give the minimum.
    static int Range(int minInclusive, int maxExclusive) { return Stream().Range(minInclusive, maxExclusive); }
    /// Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive) { return Stream().Range(minInclusive, maxInclusive); }
    /// Uniform float in [0, 1].
    static float value() { return Stream().Unit(); }
    /// The shared generator itself, for code that takes an engine::Random& (so a test can pass
    /// its own). Unseeded runs start from the device's entropy.
    static engine::Random& Stream() {
        static engine::Random random(std::random_device{}());
        return random;
    }
};

}  // namespace zelvaro
