#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/particles/particle_system_manager.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {

namespace {
constexpr float kMinDuration = 0.05f;

std::uint64_t SeedState(std::uint32_t seed) {
    // splitmix64 of the seed: nearby seeds give unrelated sequences, and the state is never 0.
    std::uint64_t z = static_cast<std::uint64_t>(seed) + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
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
    return static_cast<float>((x * 0x2545f4914f6cdd1dull) >> 40) / static_cast<float>(1u << 24);
}

void ParticleSystem::OnEnabled() {
    if (auto* manager = world().FindSystem<ParticleSystemManager>()) manager->Add(*this);
    if (playOnEnable) Play();
}

void ParticleSystem::OnDisabled() { Stop(true); }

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
    if (!run_.emitting) run_.playing = false;
}

void ParticleSystem::Emit(int count) {
    if (!isActiveAndEnabled()) return;
    Spawn(count);
}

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

void ParticleSystem::Spawn(int count) {
    const int room = std::max(0, maxParticles) - static_cast<int>(run_.positions.size());
    count = std::min(count, room);
    if (count <= 0) return;
    const bool world = simulationSpace == ParticleSpace::world;
    const Mat4 toWorld = world ? object().localToWorld() : Mat4(1.0f);
    const Quat turn = world ? object().rotation() : Quat(1.0f, 0.0f, 0.0f, 0.0f);
    // Per-particle draws use only + - * / and square roots, which IEEE 754 rounds the same way
    // everywhere, so a seed gives the same particles whatever maths library the build has.
    // Points in the unit ball (and disc) come by rejection: uniform, and free of sin, cos, cbrt.
    auto inBall = [this] {
        for (;;) {
            const Vec3 p(2.0f * Random01() - 1.0f, 2.0f * Random01() - 1.0f, 2.0f * Random01() - 1.0f);
            const float r2 = glm::dot(p, p);
            if (r2 <= 1.0f && r2 > 1e-12f) return p;
        }
    };
    auto inDisc = [this] {
        for (;;) {
            const Vec3 p(2.0f * Random01() - 1.0f, 2.0f * Random01() - 1.0f, 0.0f);
            if (p.x * p.x + p.y * p.y <= 1.0f) return p;
        }
    };
    // The cone's edge as a slope: one tangent per emission, not per particle.
    const float slope = shape == ParticleShape::cone
                            ? std::min(std::tan(glm::radians(std::clamp(coneAngle, 0.0f, 89.9f))), 1e3f)
                            : 0.0f;
    for (int n = 0; n < count; ++n) {
        Vec3 pos(0.0f), dir(0.0f, 0.0f, 1.0f);
        switch (shape) {
            case ParticleShape::point: dir = glm::normalize(inBall()); break;
            case ParticleShape::sphere: {
                const Vec3 p = inBall();
                dir = glm::normalize(p);
                pos = p * std::max(0.0f, radius);
                break;
            }
            case ParticleShape::cone: {
                // From a point of the base disc, aimed through the same point of a disc one unit
                // up whose edge is the cone's angle: tilted outwards in proportion to the distance
                // from the centre. A cone of radius 0 spreads at random within its angle.
                const Vec3 d = inDisc();
                pos = d * std::max(0.0f, radius);
                dir = glm::normalize(Vec3(d.x * slope, d.y * slope, 1.0f));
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

void ParticleSystem::EmitInCycle(float from, float to) {
    run_.pending += std::max(0.0f, rateOverTime) * (to - from);
    const float whole = std::floor(run_.pending);
    run_.pending -= whole;
    long count = static_cast<long>(std::min(whole, 1e6f));
    for (const Burst& b : bursts) {
        if (b.time >= from && b.time < to) count += std::max(0, b.count);
    }
    Spawn(static_cast<int>(std::min<long>(count, maxParticles)));
}

void ParticleSystem::Simulate(float dt, const Vec3& gravity) {
    if (!(dt > 0.0f)) return;
    Vec3 g = gravity * gravityModifier;
    if (simulationSpace == ParticleSpace::local && g != Vec3(0.0f)) g = glm::inverse(object().rotation()) * g;
    for (std::size_t i = 0; i < run_.positions.size();) {
        float& age = run_.ages[i];
        age += dt;
        if (age >= run_.lifetimes[i]) {
            Kill(i);
            continue;
        }
        run_.velocities[i] += g * dt;
        run_.positions[i] += run_.velocities[i] * dt;
        run_.colors[i] = glm::mix(startColor, endColor, age / run_.lifetimes[i]);
        ++i;
    }
    if (run_.emitting) {
        const float length = std::max(duration, kMinDuration);
        float left = dt;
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
