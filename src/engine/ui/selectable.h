#pragma once
// Base of the widgets the player operates (button, slider, text input): the interactable flag,
// honoured together with the CanvasGroups above.
#include "engine/component.h"
#include "engine/ui/pointer_handler.h"

namespace engine::ui {

class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;

    /// Interactable itself, active and enabled, and no CanvasGroup above says otherwise.
    bool IsInteractable() const;
    /// Brings the look up to date (colour states, slider parts, shown text); the UI system
    /// calls it every frame before drawing.
    virtual void UpdateVisual() {}
};

}  // namespace engine::ui
