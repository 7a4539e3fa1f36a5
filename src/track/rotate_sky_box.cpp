/*
 * Sets the sky material's angle from the total game time on each update, so no rounding error
 * builds up.
 */
#include "track/rotate_sky_box.h"

#include "engine/render/material.h"
#include "engine/world.h"
#include "state/modules.h"
#include "state/profile.h"

namespace zelvaro {

void RotateSkyBox::Update() {
    if (Profile.settings.reducedEffect >= 2 || !myMatSky) return;
    myMatSky->SetFloat("_Rotation", static_cast<float>(world().time().time) * speed);
}

}  // namespace zelvaro
