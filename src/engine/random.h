#pragma once
// Seeded random numbers that mean the same on every platform: the PCG32 generator (O'Neill's
// pcg32, XSH-RR output on a 64-bit LCG) with distributions of our own, because the standard
// library's distributions are free to differ between implementations.
#include <cstdint>

namespace engine {

class Random {
public:
    /// The stream PCG's reference code uses when none is given.
    static constexpr std::uint64_t kDefaultStream = 0xda3e39cb94b95bdbULL;

    Random() { Seed(0x853c49e6748fea9bULL, kDefaultStream); }
    explicit Random(std::uint64_t seed, std::uint64_t stream = kDefaultStream) { Seed(seed, stream); }

    /// pcg32_srandom: the same (seed, stream) always gives the same sequence.
    void Seed(std::uint64_t seed, std::uint64_t stream = kDefaultStream) {
        state_ = 0;
        inc_ = (stream << 1u) | 1u;
        Next();
        state_ += seed;
        Next();
    }

    /// The next 32 random bits.
    std::uint32_t Next() {
        const std::uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + inc_;
        const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }

    /// Uniform in [0, bound) without modulo bias: draws below 2^32 mod bound are rejected
    /// (pcg32_boundedrand). bound 0 gives 0.
    std::uint32_t Below(std::uint32_t bound) {
        if (bound == 0) return 0;
        const std::uint32_t threshold = (0u - bound) % bound;
        for (;;) {
            const std::uint32_t r = Next();
            if (r >= threshold) return r % bound;
        }
    }

    /// Uniform integer in [minInclusive, maxExclusive); equal or crossed bounds give the minimum.
    int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
        return static_cast<int>(static_cast<std::int64_t>(minInclusive) + Below(span));
    }

    /// Uniform in [0, 1] from the top 24 bits of one draw (every value a float holds exactly).
    float Unit() { return static_cast<float>(static_cast<double>(Next() >> 8u) / 16777215.0); }

    /// Uniform float in [minInclusive, maxInclusive]; crossed bounds give the minimum. The sum is
    /// formed in double, whose rounding IEEE fixes, so it is the same everywhere.
    float Range(float minInclusive, float maxInclusive) {
        if (!(maxInclusive > minInclusive)) return minInclusive;
        const double u = static_cast<double>(Next() >> 8u) / 16777215.0;
        const double v = static_cast<double>(minInclusive) +
                         (static_cast<double>(maxInclusive) - static_cast<double>(minInclusive)) * u;
        const auto f = static_cast<float>(v);
        return f > maxInclusive ? maxInclusive : (f < minInclusive ? minInclusive : f);
    }

    bool operator==(const Random&) const = default;

private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 0;
};

}  // namespace engine
