#pragma once
// Particle effects simulated on the CPU by the world's ParticleSystemManager, on the scaled
// clock (time scale 0 freezes them). Particles live in flat arrays that a renderer draws as
// camera-facing quads through view(). Random draws come from the effect's own seeded
// generator, so an effect plays the same way every time.
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

enum class ParticleShape {
    point,   ///< from the origin in every direction
    sphere,  ///< from inside a sphere of `radius`, outwards
    cone,    ///< from a disc of `radius` along local +Z, spreading up to `coneAngle`
    box,     ///< from inside a box of `boxSize`, along local +Z
};

enum class ParticleSpace {
    local,  ///< particles move with the object
    world,  ///< particles stay where they were emitted
};

/// The live particles, read-only. Arrays are `count` long and valid until the next frame.
struct ParticleView {
    std::size_t count = 0;
    const Vec3* positions = nullptr;   ///< world space
    const Vec3* velocities = nullptr;  ///< in the simulation space
    const float* ages = nullptr;       ///< seconds since emission
    const float* lifetimes = nullptr;
    const float* sizes = nullptr;
    const Color* colors = nullptr;     ///< start colour blended to end colour over each life
};

class ParticleSystem : public Component {
public:
    struct Burst {
        float time = 0.0f;  ///< seconds into each cycle
        int count = 10;
    };

    // ---- main ---------------------------------------------------------------------------
    /// Length of one emission cycle in seconds (at least 0.05).
    float duration = 5.0f;
    bool looping = true;
    /// Play() whenever the object becomes active and the component enabled.
    bool playOnEnable = true;
    int maxParticles = 1000;
    ParticleSpace simulationSpace = ParticleSpace::local;
    /// Every Play starts the effect's draws over from this seed (taken at the play's first draw,
    /// so setting it right after making an effect that plays on enabling counts). Copies share
    /// it: give each copy its own when they should differ.
    std::uint32_t randomSeed = 1;

    // ---- each particle (drawn uniformly from min..max at emission) -----------------------
    float lifetimeMin = 5.0f, lifetimeMax = 5.0f;
    float speedMin = 5.0f, speedMax = 5.0f;
    float sizeMin = 1.0f, sizeMax = 1.0f;
    Color startColor{1.0f};
    Color endColor{1.0f};
    /// Multiplies the manager's gravity.
    float gravityModifier = 0.0f;

    // ---- emission -------------------------------------------------------------------------
    float rateOverTime = 10.0f;
    std::vector<Burst> bursts;

    // ---- shape ----------------------------------------------------------------------------
    ParticleShape shape = ParticleShape::cone;
    float radius = 1.0f;
    float coneAngle = 25.0f;  ///< degrees
    Vec3 boxSize{1.0f};

    /// Starts a cycle from its beginning, unless already playing. Particles left over from a
    /// Stop() stay and finish their lives.
    void Play();
    /// Ends emission. isPlaying() turns false at once; the particles alive finish their lives
    /// unless `clear`.
    void Stop(bool clear = false);
    /// Removes every particle.
    void Clear();
    /// Emits `count` particles now (capped by maxParticles), playing or not.
    void Emit(int count);

    /// From Play() until Stop(), or, without looping, until the cycle ended and the last
    /// particle died.
    bool isPlaying() const { return run_.playing && (run_.emitting || !run_.positions.empty()); }
    bool isEmitting() const { return run_.emitting; }
    /// Emitting or any particle alive.
    bool isAlive() const { return run_.emitting || !run_.positions.empty(); }
    /// Seconds into the current cycle.
    float time() const { return run_.cycleTime; }
    std::size_t particleCount() const { return run_.positions.size(); }
    ParticleView view() const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class ParticleSystemManager;

    // Playback state and particles; a copy of the component (Instantiate) starts afresh.
    struct Run {
        Run() = default;
        Run(const Run&) {}
        Run& operator=(const Run&) = delete;
        bool playing = false;
        bool emitting = false;
        bool managed = false;  // in the manager's list
        float cycleTime = 0.0f;
        float pending = 0.0f;  // fractional particles owed by the emission rate
        std::uint64_t rng = 1;
        bool seeded = false;  // rng drawn from randomSeed since the last Play
        std::uint64_t changes = 0;  // bumps whenever particles change, for the view's cache
        std::vector<Vec3> positions, velocities;
        std::vector<float> ages, lifetimes, sizes;
        std::vector<Color> colors;
    };
    // World positions of a local-space effect, rebuilt when particles or the object moved.
    struct ViewCache {
        ViewCache() = default;
        ViewCache(const ViewCache&) {}
        ViewCache& operator=(const ViewCache&) = delete;
        std::vector<Vec3> worldPositions;
        std::uint64_t changes = ~0ull, transform = ~0ull;
    };

    void Simulate(float dt, const Vec3& gravity);
    void EmitInCycle(float from, float to);
    void Spawn(int count);
    void Kill(std::size_t index);
    float Random01();
    float Range(float lo, float hi) { return lo + (hi - lo) * Random01(); }

    Run run_;
    mutable ViewCache cache_;
};

}  // namespace engine
