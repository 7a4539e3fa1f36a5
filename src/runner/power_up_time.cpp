#include "runner/power_up_time.h"

#include <cmath>

#include "runner/power_up_catalog.h"
#include "state/modules.h"
#include "state/profile.h"

namespace zelvaro::PowerUpTime {

int UpgradeLevel(PowerUp kind) { return Profile.progress.Level(kind); }

engine::Vec2 GetTimeItemUse(PowerUp kind) {
    const PowerUpInfo* info = PowerUpCatalog::Shared().Find(kind);
    if (!info || !info->timed()) return engine::Vec2(0.0f, 0.0f);
    return info->Duration(UpgradeLevel(kind));
}

int SecondsToTimePerFrame(int seconds, float stepTime) {
    // Guards the division; no step time means no steps.
    if (stepTime <= 0.0f) return 0;
    // In float, as the step time is held: 35 s of 0.02 s steps is 1750 steps, not 1751.
    return static_cast<int>(std::ceil(static_cast<float>(seconds) / stepTime));
}

}  // namespace zelvaro::PowerUpTime
