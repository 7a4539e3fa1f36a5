/*
 * Keeps the spare board's visibility in step with the ridden board and the wallet, restarts the
 * sparks of one board side, and adds a model's look as a child copy at start. The spare check runs
 * on each fixed step, so no other code has to report a change.
 */
#include "runner/hoverboard_helpers.h"

#include "engine/particles/particle_system.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "state/modules.h"
#include "state/profile.h"

namespace zelvaro {

void CheckUseSkis::FixedUpdate() {
    engine::SceneObject* spare = meshShowSkis.get();
    if (!spare) return;
    const engine::SceneObject* bone = boneControllSkis.get();
    const bool riding = bone && GameModules::GetChildObject(const_cast<engine::SceneObject*>(bone), "Skis") != nullptr;
    const bool show = !riding && Profile.wallet.hoverboards > 0;
    // SetActive is called on a change of state, not on each step.
    if (spare->activeSelf() != show) spare->SetActive(show);
}

// A copied board sparks from its own edges.
void PlaySparksSkis::OnCopied(const engine::CopyMap& map) {
    parLeft = map.Remap(parLeft);
    parRight = map.Remap(parRight);
}

void PlaySparksSkis::PlayParticle(bool leftSide) {
    engine::SceneObject* o = (leftSide ? parLeft : parRight).get();
    if (!o) return;
    if (auto* ps = o->GetComponent<engine::ParticleSystem>()) {
        // Stopping first lets a repeated call restart sparks that are still playing.
        ps->Stop(true);
        ps->Play();
    }
}

void AddChangeMesh::Start() {
    if (engine::SceneObject* original = objectCheck.get()) world().Instantiate(*original, &object());
}

}  // namespace zelvaro
