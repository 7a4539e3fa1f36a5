/*
 * Works out how long a power-up runs from the settings and upgrade levels held in Modules, and
 * turns seconds into physics steps.
 */
#include "runner/power_up_time.h"

#include <cmath>

#include "state/modules.h"

namespace zelvaro::PowerUpTime {

engine::Vec2 GetTimeItemUse(TypeItems codeItem) {
    // Kinds without a case below keep these values.
    engine::Vec2 t = Modules.timeUseSkis;
    int level = Modules.levelUpgradeSkis;
    switch (codeItem) {
    case TypeItems::sneaker: t = Modules.timeUsePower, level = Modules.levelUpgradePower; break;
    case TypeItems::magnet: t = Modules.timeUseMagnet, level = Modules.levelUpgradeMagnet; break;
    case TypeItems::jetpack: t = Modules.timeUseRocket, level = Modules.levelUpgradeRocket; break;
    case TypeItems::xpoint: t = Modules.timeUseXPoint, level = Modules.levelUpgradeXPoint; break;
    case TypeItems::hoverbike: t = Modules.timeUseCable, level = Modules.levelUpgradeCable; break;
    default: break;
    }
    const float add = Modules.timeAddPerLevel * static_cast<float>(level);
    // Both ends shift alike: (10, 15) at level 3 with 2 s per level gives (16, 21).
    return engine::Vec2(t.x + add, t.y + add);
}

int SecondsToTimePerFrame(int seconds, float stepTime) {
    // Guards the division; no step time means no steps.
    if (stepTime <= 0.0f) return 0;
    // In float, as the step time is held: 35 s of 0.02 s steps is 1750 steps, not 1751.
    return static_cast<int>(std::ceil(static_cast<float>(seconds) / stepTime));
}

}  // namespace zelvaro::PowerUpTime
