#pragma once
// How long a timed power-up lasts: a range of seconds that grows with its upgrade level, and the
// conversion of a drawn duration into physics steps (the item panel counts steps).
#include "engine/math.h"
#include "runner/type_items.h"

namespace zelvaro::PowerUpTime {

/// The (shortest, longest) duration in seconds of a power-up at its current upgrade level.
engine::Vec2 GetTimeItemUse(TypeItems codeItem);
/// Whole physics steps covering `seconds` (rounded up).
int SecondsToTimePerFrame(int seconds, float stepTime = 0.02f);

}  // namespace zelvaro::PowerUpTime
