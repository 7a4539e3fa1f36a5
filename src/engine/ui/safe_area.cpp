/*
 * Anchors a rectangle to its parent's full extent, then shrinks it by whatever part of the parent
 * lies outside the canvas's safe region.
 */
#include "engine/ui/safe_area.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void SafeArea::Fit(RectTransform& rt) const {
    const Canvas* canvas = rt.canvas();
    const RectTransform* parent = rt.parentRect();
    if (!canvas || !parent) return;
    const Insets in = canvas->safeAreaInsetsInCanvas();
    const Vec2 size = canvas->size();
    const Rect safe = Rect::MinMax(in.min(), size - in.max());
    const Rect outer = parent->canvasRect();
    // Clamped at zero, so a parent edge already inside the safe region adds no inset.
    Vec2 insetMin = glm::max(safe.min() - outer.min(), Vec2(0.0f));
    Vec2 insetMax = glm::max(outer.max() - safe.max(), Vec2(0.0f));
    // The parent's units may differ from the canvas's (a scaled parent).
    const Vec2 perCanvas = parent->rect().size() / glm::max(outer.size(), Vec2(1e-6f));
    insetMin *= perCanvas;
    insetMax *= perCanvas;
    if (!left) insetMin.x = 0.0f;
    if (!bottom) insetMin.y = 0.0f;
    if (!right) insetMax.x = 0.0f;
    if (!top) insetMax.y = 0.0f;
    const Vec2 pivot = rt.pivot();
    // For a parent 100 wide, insets 10 and 30 and pivot 0.5, the size changes by -40 and the
    // position by -10, covering 10 to 70.
    rt.SetPlacement(Vec2(0.0f), Vec2(1.0f), -(insetMin + insetMax), insetMin * (Vec2(1.0f) - pivot) - insetMax * pivot);
}

}  // namespace engine::ui
