#pragma once
// The game's random numbers: one seeded generator, so headless runs can be repeated exactly and
// a seed gives the same run on every platform (engine::Random is specified bit for bit).
#include <cstdint>
#include <random>

#include "engine/random.h"

namespace zelvaro {

/// Random numbers for what is only seen (the road's bend drift, the traffic lights): the look is
/// built only when the game is drawn, so it draws from a stream of its own and a run is the same
/// drawn or not. Seeded with the game's seed, on another PCG stream.
class LookRandom {
public:
    static constexpr std::uint64_t kStream = 0x10c4a11d5eedULL;
    static void Seed(unsigned seed) { Stream().Seed(seed, kStream); }
    /// Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive) { return Stream().Range(minInclusive, maxInclusive); }
    static engine::Random& Stream() {
        static engine::Random random(std::random_device{}(), kStream);
        return random;
    }
};

class GameRandom {
public:
    /// Seeds the run's stream and the look's.
    static void Seed(unsigned seed) {
        Stream().Seed(seed);
        LookRandom::Seed(seed);
    }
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
