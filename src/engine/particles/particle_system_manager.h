#pragma once
// Steps every active particle effect of a world once per frame on the scaled clock, and lists
// them for the renderer. Effects join when they are enabled (or when the manager is made).
#include <cstddef>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/world.h"

namespace engine {

class ParticleSystem;

class ParticleSystemManager : public WorldSystem {
public:
    /// Joins the world (and leaves it when destroyed); takes on the effects already enabled.
    explicit ParticleSystemManager(World& world);
    ~ParticleSystemManager() override;
    ParticleSystemManager(const ParticleSystemManager&) = delete;
    ParticleSystemManager& operator=(const ParticleSystemManager&) = delete;

    /// World-space acceleration that an effect's gravityModifier scales.
    Vec3 gravity{0.0f, -9.81f, 0.0f};

    /// Called by ParticleSystem when it is enabled; adding twice is harmless.
    void Add(ParticleSystem& system);
    /// Effects simulated (active and enabled ones; the rest leave at the next frame).
    std::size_t systemCount() const { return systems_.size(); }
    /// Live particles over every effect.
    std::size_t particleCount() const;
    /// Calls `f(const ParticleSystem&)` for every active effect with particles to draw.
    template <class F>
    void ForEachVisible(F&& f) const;

    void FrameUpdate(const Time& time) override;

private:
    World& world_;
    std::vector<Handle<ParticleSystem>> systems_;
};

}  // namespace engine

#include "engine/particles/particle_system.h"

namespace engine {

template <class F>
void ParticleSystemManager::ForEachVisible(F&& f) const {
    for (const auto& h : systems_) {
        const ParticleSystem* s = h.get();
        if (s && s->isActiveAndEnabled() && s->particleCount() > 0) f(*s);
    }
}

}  // namespace engine
