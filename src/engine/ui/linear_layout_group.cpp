/*
 * Measures and places the children of a row or a column. CalcSizes and Arrange both turn each
 * child into a LayoutSizes with ChildSizes and add these up with Totals, CalcSizes to report the
 * group's own needs and Arrange, by way of Distribute, to get a position and size for each child.
 * Widths are settled before heights, since a child's height may depend on the width it is given.
 * The methods keep nothing between calls, so each works from the children as they are then.
 */
#include "engine/ui/linear_layout_group.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

// An axis the group does not control reports the current size as both minimum and preferred, so
// shortage cannot shrink that child's cell. Forced expansion raises the flexibility to at least 1,
// which lets the cell grow even where the child keeps its own size.
LayoutSizes LinearLayoutGroup::ChildSizes(const RectTransform& child, int axis, float width) const {
    LayoutSizes s;
    if (controls(axis)) {
        s = LayoutUtility::Sizes(child, axis, width);
    } else {
        s.min = s.preferred = child.size()[axis];
    }
    if (expands(axis)) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

// Along the row or column sizes add up; across it the largest child decides. With padding 20,
// spacing 10 and preferred sizes 30 and 50, the preferred total is 20 + 40 + 60 - 10 = 110 along
// and 50 + 20 = 70 across.
LayoutSizes LinearLayoutGroup::Totals(const std::vector<LayoutSizes>& sizes, int axis) const {
    const float pad = padding.along(axis);
    LayoutSizes t{pad, pad, 0.0f};
    const bool across = vertical_ != (axis == 1);
    for (const LayoutSizes& s : sizes) {
        if (across) {
            t.min = std::max(t.min, s.min + pad);
            t.preferred = std::max(t.preferred, s.preferred + pad);
            t.flexible = std::max(t.flexible, s.flexible);
        } else {
            t.min += s.min + spacing;
            t.preferred += s.preferred + spacing;
            t.flexible += s.flexible;
        }
    }
    // The loop added spacing after the last child too. An empty group added none, so nothing may
    // be taken back.
    if (!across && !sizes.empty()) {
        t.min -= spacing;
        t.preferred -= spacing;
    }
    // Keeps preferred - min from going negative, as Distribute divides by it.
    t.preferred = std::max(t.preferred, t.min);
    return t;
}

// The slots are in the order of `children`, also when the arrangement is reversed. `widths` is
// read for axis 1 only and then needs one entry per child.
std::vector<LinearLayoutGroup::Slot> LinearLayoutGroup::Distribute(const std::vector<RectTransform*>& children,
                                                                   int axis, float size,
                                                                   const std::vector<float>& widths) const {
    std::vector<LayoutSizes> sizes;
    sizes.reserve(children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        sizes.push_back(ChildSizes(*children[i], axis, axis == 1 ? widths[i] : 0.0f));
    }
    const LayoutSizes total = Totals(sizes, axis);
    const float align = AlignmentOnAxis(axis);
    std::vector<Slot> slots(children.size());
    const bool across = vertical_ != (axis == 1);
    if (across) {
        const float inner = size - padding.along(axis);
        for (std::size_t i = 0; i < children.size(); ++i) {
            const LayoutSizes& s = sizes[i];
            // With size 100, padding 20 and a child of minimum 10 and preferred 50, a flexible
            // child gets 80 and an inflexible one 50.
            const float required = std::clamp(inner, s.min, s.flexible > 0.0f ? size : s.preferred);
            const float start = StartOffset(axis, required, size);
            if (controls(axis)) {
                slots[i] = {start, required};
            } else {
                const float own = children[i]->size()[axis];
                slots[i] = {start + (required - own) * align, own};
            }
        }
        return slots;
    }
    float pos = padding.start(axis);
    float perFlexible = 0.0f;
    const float surplus = size - total.preferred;
    if (surplus > 0.0f) {
        if (total.flexible == 0.0f) {
            // With nobody to take the surplus, the cells keep their preferred sizes and the block
            // is aligned as a whole; the padding is taken out of the total first.
            pos = StartOffset(axis, total.preferred - padding.along(axis), size);
        } else {
            perFlexible = surplus / total.flexible;
        }
    }
    float minToPreferred = 0.0f;
    if (total.min != total.preferred) {
        // How far cells get from minimum to preferred: with totals 60 and 100 and a size of 80 it
        // is 0.5. Below the minimum it stays 0, so the cells then run past the end.
        minToPreferred = std::clamp((size - total.min) / (total.preferred - total.min), 0.0f, 1.0f);
    }
    for (std::size_t k = 0; k < children.size(); ++k) {
        const std::size_t i = reverseArrangement ? children.size() - 1 - k : k;
        const LayoutSizes& s = sizes[i];
        // With size 150 and a preferred total of 110, two children of flexibility 1 each get 20 on
        // top of their preferred size.
        const float cell = s.min + (s.preferred - s.min) * minToPreferred + s.flexible * perFlexible;
        if (controls(axis)) {
            slots[i] = {pos, cell};
        } else {
            const float own = children[i]->size()[axis];
            slots[i] = {pos + (cell - own) * align, own};
        }
        pos += cell + spacing;
    }
    return slots;
}

std::vector<float> LinearLayoutGroup::ChildWidths(const std::vector<RectTransform*>& children, float width) const {
    const std::vector<Slot> slots = Distribute(children, 0, width, {});
    std::vector<float> widths;
    widths.reserve(slots.size());
    for (const Slot& s : slots) widths.push_back(s.size);
    return widths;
}

LayoutSizes LinearLayoutGroup::CalcSizes(const RectTransform& self, int axis, float width) const {
    const std::vector<RectTransform*> children = LayoutUtility::Children(self.object());
    std::vector<float> widths;
    if (axis == 1) widths = ChildWidths(children, width);
    std::vector<LayoutSizes> sizes;
    sizes.reserve(children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        sizes.push_back(ChildSizes(*children[i], axis, axis == 1 ? widths[i] : 0.0f));
    }
    return Totals(sizes, axis);
}

void LinearLayoutGroup::Arrange(RectTransform& self) const {
    const std::vector<RectTransform*> children = LayoutUtility::Children(self.object());
    if (children.empty()) return;
    const Rect r = self.rect();
    const std::vector<Slot> across = Distribute(children, 0, r.width, {});
    std::vector<float> widths;
    widths.reserve(children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        SetChild(*children[i], 0, across[i].pos, across[i].size);
        widths.push_back(across[i].size);
    }
    // Must follow the width pass: the heights are worked out from the widths just given.
    const std::vector<Slot> down = Distribute(children, 1, r.height, widths);
    for (std::size_t i = 0; i < children.size(); ++i) SetChild(*children[i], 1, down[i].pos, down[i].size);
}

}  // namespace engine::ui
