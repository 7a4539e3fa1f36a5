#pragma once
// Something the UI draws (image, label, texture image): a colour and whether it catches pointers.
#include "engine/colorable.h"
#include "engine/component.h"
#include "engine/math.h"

namespace engine::ui {

class RectTransform;

class Graphic : public Component, public Colorable {
public:
    Color color{1.0f};
    /// Pointers hitting it stop here (and go to the nearest handler above it). A fully
    /// transparent graphic still catches them: invisible touch surfaces rely on that.
    bool raycastTarget = true;
    /// Multiplied into `color` by a button's colour states; kept apart so `color` stays the
    /// game's own.
    Color tint{1.0f};

    RectTransform& rectTransform() const;

    // Colour and alpha tracks of animations drive `color`.
    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }
};

}  // namespace engine::ui
