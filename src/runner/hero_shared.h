#pragma once

#include <cmath>

#include "engine/math.h"
#include "state/modules.h"
#include "state/profile.h"

// Small checks shared by the hero's source files.
namespace zelvaro::hero_shared {

inline bool FlyOrBonusEffect() {
    return Modules.statusGame == StatusGame::flyScene || Modules.statusGame == StatusGame::bonusEffect;
}
inline bool GuideActive() { return Profile.progress.guide == "YES"; }

// Moves `from` towards `to` by at most `maxStep`.
inline engine::Vec3 MoveTowards(const engine::Vec3& from, const engine::Vec3& to, float maxStep) {
    const engine::Vec3 d = to - from;
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (len <= maxStep || len == 0.0f) return to;
    return from + d * (maxStep / len);
}

}  // namespace zelvaro::hero_shared
