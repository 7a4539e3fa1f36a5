#include "runner/power_up_time.h"

#include <cmath>

#include "state/modules.h"
#include "state/profile.h"

namespace zelvaro::PowerUpTime {

engine::Vec2 GetTimeItemUse(TypeItems codeItem) {
    engine::Vec2 t = Modules.timeUseSkis;
    int level = Profile.progress.Level(UpgradeKind::hoverboard);
    switch (codeItem) {
    case TypeItems::sneaker: t = Modules.timeUsePower, level = Profile.progress.Level(UpgradeKind::sneaker); break;
    case TypeItems::magnet: t = Modules.timeUseMagnet, level = Profile.progress.Level(UpgradeKind::magnet); break;
    case TypeItems::jetpack: t = Modules.timeUseRocket, level = Profile.progress.Level(UpgradeKind::jetpack); break;
    case TypeItems::xpoint: t = Modules.timeUseXPoint, level = Profile.progress.Level(UpgradeKind::xpoint); break;
    case TypeItems::hoverbike: t = Modules.timeUseCable, level = Profile.progress.Level(UpgradeKind::hoverbike); break;
    default: break;
    }
    const float add = Modules.timeAddPerLevel * static_cast<float>(level);
    return engine::Vec2(t.x + add, t.y + add);
}

int SecondsToTimePerFrame(int seconds, float stepTime) {
    if (stepTime <= 0.0f) return 0;
    // In float, as the step time is held: 35 s of 0.02 s steps is 1750 steps, not 1751.
    return static_cast<int>(std::ceil(static_cast<float>(seconds) / stepTime));
}

}  // namespace zelvaro::PowerUpTime
