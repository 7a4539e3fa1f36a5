/*
 * Turns alignment and padding into offsets from the upper-left corner, and those into child
 * placements.
 */
#include "engine/ui/layout_group.h"

#include "engine/ui/rect_transform.h"

namespace engine::ui {

float LayoutGroup::AlignmentOnAxis(int axis) const {
    return axis == 0 ? AlignmentX(childAlignment) : 1.0f - AlignmentY(childAlignment);
}

float LayoutGroup::StartOffset(int axis, float required, float available) const {
    // With 300 available, 200 required and 10 padding per side, the surplus is 80, so centred
    // content starts at 50.
    const float surplus = available - (required + padding.along(axis));
    return padding.start(axis) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChild(RectTransform& child, int axis, float pos, float size) {
    Vec2 sizeDelta = child.sizeDelta();
    Vec2 anchored = child.anchoredPosition();
    // Anchors at the upper-left corner: the size delta is the size.
    if (child.anchorMin() != Vec2(0.0f, 1.0f) || child.anchorMax() != Vec2(0.0f, 1.0f)) sizeDelta = child.size();
    const Vec2 pivot = child.pivot();
    sizeDelta[axis] = size;
    anchored[axis] = axis == 0 ? pos + size * pivot.x : -pos - size * (1.0f - pivot.y);
    child.SetPlacement(Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f), sizeDelta, anchored);
}

}  // namespace engine::ui
