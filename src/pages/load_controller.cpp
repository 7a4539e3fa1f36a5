/*
 * Runs the loading sequence as a chain of delayed calls. CallStart publishes the two holders in
 * Modules and keeps them across scene loads, CallRun starts the pool, and CheckProgress schedules
 * itself again until Progress reads 1. It then shows the transition panel and leaves the scene
 * change to NextScene.
 */
#include "pages/load_controller.h"

#include <glm/common.hpp>

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/ui/image.h"
#include "engine/world.h"
#include "pages/ui_components.h"
#include "state/scene_list.h"
#include "track/create_pool_terrains.h"

namespace zelvaro {

namespace {

CreatePoolTerrains* PoolOf(const ObjectRef& holder) {
    return holder ? holder->GetComponent<CreatePoolTerrains>() : nullptr;
}

}  // namespace

void LoadController::CallStart() {
    Modules.poolTerrains = poolTerrains;
    Modules.poolOthers = poolOthers;
    // The pools serve every run of the process, long after this screen is gone.
    world().DontDestroyOnLoad(poolTerrains.get());
    // Both holders have to be kept before NextScene replaces the scene, or the handles in Modules
    // would lose their objects.
    world().DontDestroyOnLoad(poolOthers.get());
    CallRun();
}

void LoadController::CallRun() {
    if (CreatePoolTerrains* pool = PoolOf(poolTerrains)) {
        pool->CallStart();
        engine::Log::Info("load", "building ", pool->totalObject, " track pieces");
    }
    Invoke(&LoadController::CheckProgress, kStepDelay);
}

float LoadController::Progress() const {
    const CreatePoolTerrains* pool = PoolOf(poolTerrains);
    // A pool with nothing to build (or none at all) is as good as full: waiting would never end.
    if (!pool || pool->done()) return 1.0f;
    return pool->GetPercent();
}

void LoadController::CheckProgress() {
    const float fill = Progress();
    // The bar is optional: without it the sequence still goes on, because only fill decides.
    if (engine::SceneObject* bar = imgProgress.get()) {
        if (auto* image = bar->GetComponent<engine::ui::Image>()) {
            image->fillAmount = fill;
            image->color = glm::mix(colorStart, colorEnd, fill);
        }
    }
    // Exactly one follow-up is scheduled per check, either another check or NextScene, so the
    // scene load is requested once.
    if (fill < 1.0f) {
        Invoke(&LoadController::CheckProgress, kStepDelay);
        return;
    }
    if (engine::SceneObject* panel = effectPanel.get()) {
        panel->SetActive(true);
        if (auto* effect = panel->GetComponent<RunEffectPanel>()) effect->CallClose();
    }
    Invoke(&LoadController::NextScene, kCloseDelay);
}

void LoadController::NextScene() {
    CancelInvoke();
    SceneList::Load(world(), nameSceneLoad);
}

}  // namespace zelvaro
