#pragma once
// Keeps the street as wide on a narrow portrait screen as on the 480 x 800 reference: where the
// screen is narrower than the reference shape, the camera's vertical field of view grows until
// the horizontal one matches, so the menu's hero, chaser and police car keep clear of the
// buttons at the screen's sides and the run keeps all three lanes in view. On the reference
// shape and wider ones the field of view stays as set.
#include "engine/component.h"
#include "engine/math.h"

namespace zelvaro {

class KeepStreetWidth : public engine::Component {
public:
    /// The vertical field of view on the reference shape and wider screens, degrees.
    float baseFieldOfView = 60.0f;
    /// Width over height of the reference screen.
    float referenceAspect = 480.0f / 800.0f;

    /// The vertical field of view for a screen of this size.
    static float FieldOfViewFor(engine::Vec2 screen, float baseFieldOfView, float referenceAspect);

protected:
    void Start() override;
    void LateUpdate() override;
};

}  // namespace zelvaro
