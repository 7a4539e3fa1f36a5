#pragma once
// How long a timed power-up lasts: the catalogue's range of seconds grown by its upgrade level,
// and the conversion of a drawn duration into physics steps (the item timer counts steps).
#include "engine/math.h"
#include "state/power_up.h"

namespace zelvaro::PowerUpTime {

/// The player's upgrade level of a power-up (0 for kinds without upgrades).
int UpgradeLevel(PowerUp kind);
/// The (shortest, longest) duration in seconds of a power-up at its current upgrade level;
/// (0, 0) for a kind without a timer.
engine::Vec2 GetTimeItemUse(PowerUp kind);
/// Whole physics steps covering `seconds` (rounded up).
int SecondsToTimePerFrame(int seconds, float stepTime = 0.02f);

}  // namespace zelvaro::PowerUpTime
