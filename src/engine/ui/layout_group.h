#pragma once
// Base of the layout groups: they place and size their children inside their own rectangle (less
// the padding) and tell their parent how much room the children need. Children are anchored to
// the group's upper-left corner when placed.
#include "engine/component.h"
#include "engine/ui/alignment.h"
#include "engine/ui/layout_sizes.h"

namespace engine::ui {

class RectTransform;

struct Padding {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    float along(int axis) const { return axis == 0 ? left + right : top + bottom; }
    float start(int axis) const { return axis == 0 ? left : top; }
};

class LayoutGroup : public Component {
public:
    Padding padding;
    Alignment childAlignment = Alignment::upperLeft;

    /// What the group needs along `axis`; for the height, `width` is the group's width.
    virtual LayoutSizes CalcSizes(const RectTransform& self, int axis, float width) const = 0;
    /// Places the children in the group's current rectangle.
    virtual void Arrange(RectTransform& self) const = 0;

protected:
    /// Fraction along the axis measured from the start edge (left, top).
    float AlignmentOnAxis(int axis) const;
    /// Where content of `required` extent (padding excluded) starts in `available`.
    float StartOffset(int axis, float required, float available) const;
    /// Puts the child at `pos` from the start edge (left / top) with `size` along the axis.
    static void SetChild(RectTransform& child, int axis, float pos, float size);
};

}  // namespace engine::ui
