#pragma once
// Nine-way alignment of text in its rectangle and of children in a layout group.
#include "engine/math.h"

namespace engine::ui {

enum class Alignment {
    upperLeft, upperCenter, upperRight,
    middleLeft, middleCenter, middleRight,
    lowerLeft, lowerCenter, lowerRight,
};

/// Horizontal fraction: 0 left, 0.5 centre, 1 right.
inline float AlignmentX(Alignment a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
/// Vertical fraction measured upwards: 0 lower, 0.5 middle, 1 upper.
inline float AlignmentY(Alignment a) { return 1.0f - static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

}  // namespace engine::ui
