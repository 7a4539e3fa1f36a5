/*
 * Sets the sky's rotation from total game time, not by adding up frames, so the frame rate cannot
 * change its pace.
 */
#include "track/rotate_sky_box.h"

#include "engine/render/material.h"
#include "engine/world.h"
#include "state/modules.h"

namespace zelvaro {

void RotateSkyBox::Update() {
    if (Modules.reducedEffect >= 2 || !myMatSky) return;
    myMatSky->SetFloat("_Rotation", static_cast<float>(world().time().time) * speed);
}

}  // namespace zelvaro
