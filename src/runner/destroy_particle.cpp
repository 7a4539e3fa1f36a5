#include "runner/destroy_particle.h"

#include "engine/particles/particle_system.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "state/game_random.h"
#include "state/modules.h"

namespace zelvaro {

// Start runs once per component, so an effect switched off and on again stays silent.
void DestroyParticle::Start() {
    if (!listSound.empty()) sound = listSound[static_cast<std::size_t>(GameRandom::Range(0, static_cast<int>(listSound.size())))];
    // A coin's glint takes part in the rising pitch of coins collected in a row.
    const bool coinSound = sound && sound->name == "EatCoin";
    Modules.PlayAudioClipFree(sound, coinSound);
    if (timeMore < 0.0f) return;
    float delay = timeMore;
    if (const auto* particles = GetComponent<engine::ParticleSystem>()) delay += particles->duration;
    world().Destroy(&object(), delay);
}

}  // namespace zelvaro
