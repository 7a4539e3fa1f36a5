/*
 * Derives the global fog distances and the backdrop's alpha from the hero's height on each fixed
 * step of a flight. Outside that state FixedUpdate writes nothing, so the last values stay until
 * ResetValue.
 */
#include "track/change_height_fog.h"

#include <algorithm>

#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/scene_object.h"
#include "state/modules.h"

namespace zelvaro {

void ChangeHeightFog::ResetValue() {
    engine::RenderSettings::fogStartDistance = fogOrigin.x;
    engine::RenderSettings::fogEndDistance = fogOrigin.y;
    if (matBGFakeCity) matBGFakeCity->color = colorOrigin;
}

void ChangeHeightFog::ApplyHeight(float heroHeight) {
    const float h = heroHeight / maxHeight;
    // At height 20 of 50, h is 0.4, so the fog runs from 42 to 78; the far limit of 30 takes over
    // near height 38.5.
    engine::RenderSettings::fogStartDistance = std::max(fogMinValue.x, fogOrigin.x * (1.0f - h));
    engine::RenderSettings::fogEndDistance = std::max(fogMinValue.y, fogOrigin.y * (1.0f - h));
    if (matBGFakeCity) {
        engine::Color c = colorOrigin;
        c.a = std::max(0.0f, 1.0f - h);
        matBGFakeCity->color = c;
    }
}

void ChangeHeightFog::FixedUpdate() {
    const engine::SceneObject* hero = Modules.mainCharacter.get();
    if (!hero || Modules.statusGame != StatusGame::flyScene) return;
    ApplyHeight(hero->position().y);
}

}  // namespace zelvaro
