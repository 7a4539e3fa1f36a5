/*
 * Works out how far the bend moves a point and picks the settings a world is drawn with, taking
 * the first usable component in root order and zeros when there is none.
 */
#include "engine/render/world_bend.h"

#include <algorithm>

#include "engine/world.h"

namespace engine {

Vec2 BendSettings::Offset(float distance) const {
    // Bend 2 with bias 10 at distance 30 gives 2 * 20 * 20 * 0.001 = 0.8; short of the bias, the
    // clamp gives 0.
    const float dx = std::max(0.0f, distance - horizontalBias);
    const float dy = std::max(0.0f, distance - verticalBias);
    return Vec2(horizontalBend * dx * dx * WorldBend::kScale, -verticalBend * dy * dy * WorldBend::kScale);
}

BendSettings WorldBend::Current(const World& world) {
    for (const auto& root : world.roots()) {
        for (WorldBend* bend : root->GetComponentsInChildren<WorldBend>()) {
            // The search already skips inactive objects but not disabled components.
            if (bend->isActiveAndEnabled()) return bend->settings();
        }
    }
    return {};
}

}  // namespace engine
