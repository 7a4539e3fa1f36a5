/*
 * Steps the particle effects of one world each frame through a list of handles. An effect's
 * managed flag mirrors its place in that list, so Add needs no search, and each path that drops a
 * living effect must clear the flag or it could not join again.
 */
#include "engine/particles/particle_system_manager.h"

namespace engine {

ParticleSystemManager::ParticleSystemManager(World& world) : world_(world) {
    world_.AddSystem(this, SystemPlace::particles);
    for (ParticleSystem* s : world_.FindComponents<ParticleSystem>()) {
        if (s->isActiveAndEnabled()) Add(*s);
    }
}

ParticleSystemManager::~ParticleSystemManager() {
    for (const auto& h : systems_) {
        // Lets the surviving effects join a manager made later.
        if (ParticleSystem* s = h.get()) s->run_.managed = false;
    }
    world_.RemoveSystem(this);
}

void ParticleSystemManager::Add(ParticleSystem& system) {
    if (system.run_.managed) return;
    system.run_.managed = true;
    systems_.push_back(system.HandleAs<ParticleSystem>());
}

std::size_t ParticleSystemManager::particleCount() const {
    std::size_t n = 0;
    for (const auto& h : systems_) {
        if (const ParticleSystem* s = h.get()) n += s->particleCount();
    }
    return n;
}

void ParticleSystemManager::FrameUpdate(const Time& time) {
    std::size_t kept = 0;
    // Compacts the list in place while stepping it, keeping its order. Destroyed effects are
    // skipped; disabled ones leave, and OnEnabled adds them back.
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        ParticleSystem* s = systems_[i].get();
        if (!s) continue;
        if (!s->isActiveAndEnabled()) {
            s->run_.managed = false;
            continue;
        }
        s->Simulate(time.deltaTime, gravity);
        if (kept != i) systems_[kept] = std::move(systems_[i]);
        ++kept;
    }
    systems_.resize(kept);
}

}  // namespace engine
