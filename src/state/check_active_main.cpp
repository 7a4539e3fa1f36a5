/*
 * Mirrors this component's enabled state onto the object held in Modules.poolTerrains; while that
 * reference is empty, both handlers do nothing.
 */
#include "state/check_active_main.h"

#include "engine/scene_object.h"
#include "state/modules.h"

namespace zelvaro {

void CheckActiveMain::OnEnabled() {
    if (engine::SceneObject* pool = Modules.poolTerrains.get()) pool->SetActive(true);
}

void CheckActiveMain::OnDisabled() {
    if (engine::SceneObject* pool = Modules.poolTerrains.get()) pool->SetActive(false);
}

}  // namespace zelvaro
