#include "engine/ui/selectable.h"

#include "engine/scene_object.h"
#include "engine/ui/canvas_group.h"

namespace engine::ui {

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    for (const SceneObject* o = &object(); o; o = o->parent()) {
        for (const auto& c : o->components()) {
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled() && !g->interactable) return false;
        }
    }
    return true;
}

}  // namespace engine::ui
