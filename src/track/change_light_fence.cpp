/*
 * Steps one mesh through its light materials: a timer call picks the next phase from two flags,
 * then schedules itself again.
 */
#include "track/change_light_fence.h"

#include "engine/render/mesh_renderer.h"
#include "engine/scene_object.h"
#include "state/game_random.h"

namespace zelvaro {

void ChangeLightFence::Start() {
    lightRedNow = true;
    myMesh_ = object().GetComponentInChildren<engine::MeshRenderer>(true);
    Invoke(&ChangeLightFence::UpdateNewLight, LookRandom::Range(timeChange.x, timeChange.y));
}

void ChangeLightFence::Show(const std::shared_ptr<engine::Material>& m) {
    // UpdateNewLight is public and may run before Start, so the mesh is looked up here too.
    if (!myMesh_) myMesh_ = object().GetComponentInChildren<engine::MeshRenderer>(true);
    if (myMesh_ && m) myMesh_->material = m;
}

std::shared_ptr<engine::Material> ChangeLightFence::current() const {
    // Red is tested first because lightYellowNow stays true through a red phase that follows
    // yellow; line order decides.
    if (lightRedNow) return lightRed;
    if (lightYellowNow) return lightYellow;
    return lightGreen;
}

void ChangeLightFence::UpdateNewLight() {
    if (lightRedNow) {
        Show(lightGreen);
        lightRedNow = false;
        // Cleared here so the next call can reach yellow.
        lightYellowNow = false;
    } else if (lightYellow && !lightYellowNow) {
        Show(lightYellow);
        lightYellowNow = true;
    } else {
        Show(lightRed);
        lightRedNow = true;
    }
    Invoke(&ChangeLightFence::UpdateNewLight, LookRandom::Range(timeChange.x, timeChange.y));
}

}  // namespace zelvaro
