#pragma once
// Children in a grid of equal cells, filled row by row (or column by column) from a corner.
#include "engine/math.h"
#include "engine/ui/layout_group.h"

namespace engine::ui {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { upperLeft, upperRight, lowerLeft, lowerRight };
    enum class Axis { horizontal, vertical };
    enum class Constraint { flexible, fixedColumnCount, fixedRowCount };

    Vec2 cellSize{100.0f, 100.0f};
    Vec2 spacing{0.0f};
    Corner startCorner = Corner::upperLeft;
    Axis startAxis = Axis::horizontal;
    Constraint constraint = Constraint::flexible;
    int constraintCount = 2;

    LayoutSizes CalcSizes(const RectTransform& self, int axis, float width) const override;
    void Arrange(RectTransform& self) const override;

private:
    /// Columns and rows for `count` children in `width`.
    void Cells(int count, float width, int& columns, int& rows) const;
};

}  // namespace engine::ui
