/*
 * Answers whether a widget may respond to input, checking its own state before walking up its
 * parent rectangles.
 */
#include "engine/ui/selectable.h"

#include "engine/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    for (const RectTransform* rt = object().GetComponent<RectTransform>(); rt; rt = rt->parentRect()) {
        // The widget's own group counts too; a disabled group has no say.
        if (const CanvasGroup* g = rt->parts().canvasGroup.get(); g && g->enabled() && !g->interactable) return false;
    }
    return true;
}

}  // namespace engine::ui
