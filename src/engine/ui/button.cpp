/*
 * Tracks a press, runs the click handler and tints the target graphic by state. Pointer events
 * only change the pressed flag or click; the tint follows at the next UpdateVisual.
 */
#include "engine/ui/button.h"

#include "engine/ui/copy_remap.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

Graphic* Button::target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    if (onClick) {
        auto handler = onClick;  // the handler may replace onClick
        handler();
    }
    return true;
}

void Button::OnPointerDown(const PointerEvent&) { pressed_ = IsInteractable(); }

void Button::OnPointerUp(const PointerEvent&) { pressed_ = false; }

void Button::OnPointerClick(const PointerEvent&) { Click(); }

void Button::UpdateVisual() {
    if (transition != Transition::colorTint) return;
    Graphic* g = target();
    if (!g) return;
    // Disabled is tested first, so it wins over a press still held.
    if (!IsInteractable()) {
        g->tint = disabledColor;
    } else {
        g->tint = pressed_ ? pressedColor : normalColor;
    }
}

// Lets a copied button refer to its own copy's graphic.
void Button::OnCopied(const CopyMap& map) { targetGraphic = RemapComponent(map, targetGraphic); }

}  // namespace engine::ui
