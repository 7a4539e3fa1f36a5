/*
 * Computes linear fog coverage and restores the process-wide look to its defaults.
 */
#include "engine/render/render_settings.h"

#include <algorithm>

#include "engine/render/material.h"

namespace engine {

float RenderSettings::FogAmount(float distance) {
    if (!fog) return 0.0f;
    const float span = fogEndDistance - fogStartDistance;
    // With start and end nearly equal, fog becomes a hard step instead of a division by almost
    // zero.
    if (span <= 1e-6f) return distance >= fogEndDistance ? 1.0f : 0.0f;
    // From 70 to 130, a point 100 away gets 30 / 60 = 0.5.
    return std::clamp((distance - fogStartDistance) / span, 0.0f, 1.0f);
}

// Repeats the initial values of the header's fields by hand, so the two must be changed together.
void RenderSettings::Reset() {
    fog = false;
    fogColor = Color(0.75f, 0.8f, 0.9f, 1.0f);
    fogStartDistance = 70.0f;
    fogEndDistance = 130.0f;
    ambientLight = Color(0.45f, 0.47f, 0.52f, 1.0f);
    groundAmbientLight.reset();
    rimLight = 0.0f;
    skybox.reset();
}

}  // namespace engine
