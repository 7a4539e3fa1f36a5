#pragma once
// Children in a row or a column with spacing; optionally sized by the group (to their preferred
// sizes, the rest of the room shared by flexibility) along either axis.
#include <vector>

#include "engine/ui/layout_group.h"

namespace engine::ui {

class LinearLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    /// Last child first.
    bool reverseArrangement = false;

    bool vertical() const { return vertical_; }
    LayoutSizes CalcSizes(const RectTransform& self, int axis, float width) const override;
    void Arrange(RectTransform& self) const override;

protected:
    explicit LinearLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    struct Slot {
        float pos = 0.0f;
        float size = 0.0f;
    };
    bool controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
    bool expands(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }
    LayoutSizes ChildSizes(const RectTransform& child, int axis, float width) const;
    LayoutSizes Totals(const std::vector<LayoutSizes>& sizes, int axis) const;
    /// Where each child goes along `axis` in `size`; `widths` are the children's widths (heights).
    std::vector<Slot> Distribute(const std::vector<RectTransform*>& children, int axis, float size,
                                 const std::vector<float>& widths) const;
    std::vector<float> ChildWidths(const std::vector<RectTransform*>& children, float width) const;

    bool vertical_;
};

}  // namespace engine::ui
