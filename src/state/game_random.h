#pragma once
// The game's random numbers: one seeded generator, so headless runs can be repeated exactly.
#include <random>

namespace zelvaro {

class GameRandom {
public:
    static void Seed(unsigned seed) { Engine().seed(seed); }
    /// Uniform integer in [minInclusive, maxExclusive); equal or crossed bounds give the minimum.
    static int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Engine());
    }
    /// Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive) {
        if (maxInclusive <= minInclusive) return minInclusive;
        return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(Engine());
    }
    static std::mt19937& Engine() {
        static std::mt19937 engine(std::random_device{}());
        return engine;
    }
};

}  // namespace zelvaro
