/*
 * Emits, ages and moves particles held in parallel arrays, where one index means the same particle
 * in each. The manager calls Simulate once a frame; it first steps the living particles, then
 * walks the emission cycle through EmitInCycle, which hands a count to Spawn. Emit goes to Spawn
 * directly, so both routes share the maxParticles cap and one stream of random draws. Spawn, Clear
 * and Simulate raise run_.changes, which tells view() that its cached world positions are stale.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/particles/particle_system_manager.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {

namespace {
// Shortest cycle Simulate works with. A length of 0 would leave its emission loop no interval to
// step over.
constexpr float kMinDuration = 0.05f;
constexpr float kTwoPi = 6.28318530718f;

// Particle draws go through these rather than the maths library's sin, cos and cbrt, whose last
// bits differ between libraries: with only + - * / and square roots, which IEEE 754 rounds the
// same everywhere, a seed gives the same particles in every build.
struct SinCos {
    float sin, cos;
};

SinCos SinCosOf(float angle) {
    // Reduced to [-pi/4, pi/4] around a multiple of pi/2, then Taylor series in double: far
    // below float resolution for the angles drawn here (0 to 2 pi).
    constexpr double kHalfPi = 1.57079632679489661923;
    const double x = angle;
    const double k = std::floor(x / kHalfPi + 0.5);
    const double r = x - k * kHalfPi, r2 = r * r;
    const double s = r * (1 + r2 * (-1.0 / 6 + r2 * (1.0 / 120 + r2 * (-1.0 / 5040 + r2 * (1.0 / 362880 +
                     r2 * (-1.0 / 39916800 + r2 * (1.0 / 6227020800.0)))))));
    const double c = 1 + r2 * (-1.0 / 2 + r2 * (1.0 / 24 + r2 * (-1.0 / 720 + r2 * (1.0 / 40320 +
                     r2 * (-1.0 / 3628800 + r2 * (1.0 / 479001600.0))))));
    // k counts quarter turns, and each one swaps sine and cosine with a sign change. For an angle
    // of pi, k is 2 and r about 0, giving sine -r and cosine -1.
    switch (static_cast<long long>(k) & 3) {
        case 0: return {static_cast<float>(s), static_cast<float>(c)};
        case 1: return {static_cast<float>(c), static_cast<float>(-s)};
        case 2: return {static_cast<float>(-s), static_cast<float>(-c)};
        default: return {static_cast<float>(-c), static_cast<float>(s)};
    }
}

// The negated test sends NaN to 0 along with zero and negatives, so the division by y * y below
// starts from a positive v. For 2^-24, the smallest nonzero draw, e is -23 and the start 2^-7,
// twice the root 2^-8; eight steps settle that.
float CubeRoot01(float v) {
    if (!(v > 0.0f)) return 0.0f;
    // Newton's steps from a power of two near the root (frexp and ldexp are exact).
    int e = 0;
    std::frexp(static_cast<double>(v), &e);
    double y = std::ldexp(1.0, e / 3);
    for (int i = 0; i < 8; ++i) y = (2.0 * y + static_cast<double>(v) / (y * y)) / 3.0;
    return static_cast<float>(y);
}

std::uint64_t SeedState(std::uint32_t seed) {
    // splitmix64 of the seed: nearby seeds give unrelated sequences, and the state is never 0.
    std::uint64_t z = static_cast<std::uint64_t>(seed) + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    // An xorshift state of 0 would stay 0 for good.
    return z ? z : 1;
}
}  // namespace

float ParticleSystem::Random01() {
    // Seeded at the first draw of a play, so a seed set just after the effect was made (and
    // played on enabling) is the one used.
    if (!run_.seeded) {
        run_.rng = SeedState(randomSeed);
        run_.seeded = true;
    }
    // xorshift64*, 24 bits of it: [0, 1).
    std::uint64_t& x = run_.rng;
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    // The shift leaves the top 24 bits, which a float holds exactly, so the largest result is
    // 16777215/16777216 and rounding cannot reach 1.
    return static_cast<float>((x * 0x2545f4914f6cdd1dull) >> 40) / static_cast<float>(1u << 24);
}

// Joins the manager even without playOnEnable, so that particles from a bare Emit() are stepped
// too.
void ParticleSystem::OnEnabled() {
    if (auto* manager = world().FindSystem<ParticleSystemManager>()) manager->Add(*this);
    if (playOnEnable) Play();
}

void ParticleSystem::OnDisabled() { Stop(true); }

// Particles left from an earlier Stop() are kept and count towards maxParticles. Clearing seeded
// makes the next draw start again from randomSeed, which is what repeats the effect.
void ParticleSystem::Play() {
    if (isPlaying() || !isActiveAndEnabled()) return;
    if (auto* manager = world().FindSystem<ParticleSystemManager>()) manager->Add(*this);
    run_.playing = true;
    run_.emitting = true;
    run_.cycleTime = 0.0f;
    run_.pending = 0.0f;
    run_.seeded = false;
}

void ParticleSystem::Stop(bool clear) {
    run_.playing = false;
    run_.emitting = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    run_.positions.clear();
    run_.velocities.clear();
    run_.ages.clear();
    run_.lifetimes.clear();
    run_.sizes.clear();
    run_.colors.clear();
    ++run_.changes;
    // While emission runs the play goes on with no particles; otherwise nothing is left to wait
    // for and it ends here.
    if (!run_.emitting) run_.playing = false;
}

// Leaves playing and emitting as they are; the manager steps the new particles all the same.
void ParticleSystem::Emit(int count) {
    if (!isActiveAndEnabled()) return;
    Spawn(count);
}

// Removes in constant time by moving the last particle into slot i, so order is not kept and a
// loop must look at slot i again. Needs i below the particle count. A new per-particle array has
// to be added here, in Clear and in Spawn, or the indices drift apart.
void ParticleSystem::Kill(std::size_t i) {
    const std::size_t last = run_.positions.size() - 1;
    if (i != last) {
        run_.positions[i] = run_.positions[last];
        run_.velocities[i] = run_.velocities[last];
        run_.ages[i] = run_.ages[last];
        run_.lifetimes[i] = run_.lifetimes[last];
        run_.sizes[i] = run_.sizes[last];
        run_.colors[i] = run_.colors[last];
    }
    run_.positions.pop_back();
    run_.velocities.pop_back();
    run_.ages.pop_back();
    run_.lifetimes.pop_back();
    run_.sizes.pop_back();
    run_.colors.pop_back();
}

// Adds up to count particles and drops those beyond maxParticles. The sequence of draws (shape,
// speed, lifetime, size) is part of the result: reordering them changes what a given seed looks
// like. Range draws even when its ends are equal, so narrowing a range does not shift later draws.
void ParticleSystem::Spawn(int count) {
    const int room = std::max(0, maxParticles) - static_cast<int>(run_.positions.size());
    count = std::min(count, room);
    if (count <= 0) return;
    const bool world = simulationSpace == ParticleSpace::world;
    const Mat4 toWorld = world ? object().localToWorld() : Mat4(1.0f);
    // Directions are only rotated, so the object's scale moves the emission points but does not
    // change the speed.
    const Quat turn = world ? object().rotation() : Quat(1.0f, 0.0f, 0.0f, 0.0f);
    for (int n = 0; n < count; ++n) {
        Vec3 pos(0.0f), dir(0.0f, 0.0f, 1.0f);
        auto sphereDir = [this] {
            // Uniform height with uniform angle covers a sphere evenly. The max below guards the
            // square root against a slightly negative rounding result.
            const float z = 2.0f * Random01() - 1.0f;
            const SinCos phi = SinCosOf(kTwoPi * Random01());
            const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            return Vec3(r * phi.cos, r * phi.sin, z);
        };
        switch (shape) {
            case ParticleShape::point: dir = sphereDir(); break;
            case ParticleShape::sphere:
                dir = sphereDir();
                // Volume grows with the cube of the distance, so the cube root spreads points
                // evenly: a draw of 0.125 lands at half the radius, which encloses an eighth of
                // the volume.
                pos = dir * (std::max(0.0f, radius) * CubeRoot01(Random01()));
                break;
            case ParticleShape::cone: {
                // From a point of the base disc, tilted outwards in proportion to its distance
                // from the centre; a cone of radius 0 spreads at random within its angle.
                const float u = std::sqrt(Random01());
                const SinCos phi = SinCosOf(kTwoPi * Random01());
                const float r = std::max(0.0f, radius);
                pos = Vec3(r * u * phi.cos, r * u * phi.sin, 0.0f);
                const SinCos tilt = SinCosOf(glm::radians(std::clamp(coneAngle, 0.0f, 90.0f)) * u);
                dir = Vec3(tilt.sin * phi.cos, tilt.sin * phi.sin, tilt.cos);
                break;
            }
            case ParticleShape::box:
                pos = Vec3(Random01() - 0.5f, Random01() - 0.5f, Random01() - 0.5f) * boxSize;
                break;
        }
        const float speed = Range(speedMin, speedMax);
        run_.positions.push_back(world ? Vec3(toWorld * Vec4(pos, 1.0f)) : pos);
        run_.velocities.push_back((world ? turn * dir : dir) * speed);
        run_.ages.push_back(0.0f);
        run_.lifetimes.push_back(Range(lifetimeMin, lifetimeMax));
        run_.sizes.push_back(Range(sizeMin, sizeMax));
        run_.colors.push_back(startColor);
    }
    ++run_.changes;
}

// Emits what is due between two times of one cycle. The fraction is carried over: at rate 10 and
// steps of 0.016 s each step adds 0.16, so the seventh reaches 1.12, emits one and keeps 0.12.
// Whole particles that find no room are dropped, not owed.
void ParticleSystem::EmitInCycle(float from, float to) {
    run_.pending += std::max(0.0f, rateOverTime) * (to - from);
    const float whole = std::floor(run_.pending);
    run_.pending -= whole;
    // Capped before the cast, since converting a float too large for the integer type is
    // undefined.
    long count = static_cast<long>(std::min(whole, 1e6f));
    for (const Burst& b : bursts) {
        // The interval includes its start but not its end, so adjoining steps never fire a burst
        // twice. A burst at 0 fires in the first step; one at or past the cycle's length does not
        // fire.
        if (b.time >= from && b.time < to) count += std::max(0, b.count);
    }
    Spawn(static_cast<int>(std::min<long>(count, maxParticles)));
}

void ParticleSystem::Simulate(float dt, const Vec3& gravity) {
    // Also turns away NaN. A step of 0, as when time is frozen, changes nothing.
    if (!(dt > 0.0f)) return;
    Vec3 g = gravity * gravityModifier;
    // Local particles move in the object's axes, so world gravity is turned into them to keep
    // pulling the same way when the object is rotated.
    if (simulationSpace == ParticleSpace::local && g != Vec3(0.0f)) g = glm::inverse(object().rotation()) * g;
    for (std::size_t i = 0; i < run_.positions.size();) {
        float& age = run_.ages[i];
        age += dt;
        if (age >= run_.lifetimes[i]) {
            // Slot i now holds the former last particle, not yet stepped, so i stays put.
            Kill(i);
            continue;
        }
        run_.velocities[i] += g * dt;
        run_.positions[i] += run_.velocities[i] * dt;
        // Expired particles have left by now, so the lifetime is above 0 and the ratio below 1.
        run_.colors[i] = glm::mix(startColor, endColor, age / run_.lifetimes[i]);
        ++i;
    }
    // Emission follows the movement, so new particles are first shown at their starting point with
    // age 0.
    if (run_.emitting) {
        const float length = std::max(duration, kMinDuration);
        float left = dt;
        // Splits a step that crosses the end of a cycle. With length 1, cycleTime 0.9 and dt 0.3,
        // a looping effect emits for 0.9 to 1.0 and then 0 to 0.2; one without looping stops at
        // 1.0.
        while (left > 0.0f && run_.emitting) {
            const float from = run_.cycleTime;
            const float to = std::min(length, from + left);
            if (!(to > from)) break;  // a step below float resolution
            EmitInCycle(from, to);
            left -= to - from;
            run_.cycleTime = to;
            if (to >= length) {
                if (looping) {
                    run_.cycleTime = 0.0f;
                } else {
                    run_.emitting = false;
                }
            }
        }
    }
    if (!run_.emitting && run_.positions.empty()) run_.playing = false;
    ++run_.changes;
}

// Points straight into the particle arrays, so adding or removing particles can invalidate the
// result. Local-space positions come from a cache rebuilt when the particles or the object's
// transform changed; its counters start at the largest value, which makes the first call fill it.
ParticleView ParticleSystem::view() const {
    ParticleView v;
    v.count = run_.positions.size();
    v.velocities = run_.velocities.data();
    v.ages = run_.ages.data();
    v.lifetimes = run_.lifetimes.data();
    v.sizes = run_.sizes.data();
    v.colors = run_.colors.data();
    if (simulationSpace == ParticleSpace::world) {
        v.positions = run_.positions.data();
        return v;
    }
    const std::uint64_t version = object().transformVersion();
    if (cache_.changes != run_.changes || cache_.transform != version) {
        const Mat4& m = object().localToWorld();
        cache_.worldPositions.resize(v.count);
        for (std::size_t i = 0; i < v.count; ++i) cache_.worldPositions[i] = Vec3(m * Vec4(run_.positions[i], 1.0f));
        cache_.changes = run_.changes;
        cache_.transform = version;
    }
    v.positions = cache_.worldPositions.data();
    return v;
}

}  // namespace engine
