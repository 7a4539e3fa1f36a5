#pragma once
// An axis-aligned rectangle: lower-left corner and size, y up.
#include <algorithm>

#include "engine/math.h"

namespace engine::ui {

struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    Rect() = default;
    Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    static Rect MinMax(Vec2 min, Vec2 max) { return Rect(min.x, min.y, max.x - min.x, max.y - min.y); }

    Vec2 min() const { return Vec2(x, y); }
    Vec2 max() const { return Vec2(x + width, y + height); }
    Vec2 size() const { return Vec2(width, height); }
    Vec2 center() const { return Vec2(x + width * 0.5f, y + height * 0.5f); }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }

    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    /// The common part (empty, with zero size, when they do not overlap).
    Rect Intersect(const Rect& o) const {
        const Vec2 lo = glm::max(min(), o.min());
        const Vec2 hi = glm::max(lo, glm::min(max(), o.max()));
        return MinMax(lo, hi);
    }
    /// The point at normalised coordinates (0,0 lower-left … 1,1 upper-right).
    Vec2 At(Vec2 normalized) const { return min() + normalized * size(); }

    bool operator==(const Rect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
    bool operator!=(const Rect& o) const { return !(*this == o); }
};

/// Distances in from the four edges of a rectangle.
struct Insets {
    float left = 0.0f, bottom = 0.0f, right = 0.0f, top = 0.0f;

    Vec2 min() const { return Vec2(left, bottom); }
    Vec2 max() const { return Vec2(right, top); }
    bool operator==(const Insets&) const = default;
};

}  // namespace engine::ui
