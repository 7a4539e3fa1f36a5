/*
 * Works out how much room a grid of equal cells needs and places the children in it. Measuring and
 * placing both take their column and row counts from Cells, and the children's own sizes play no
 * part, just their number. Arrange reads the group's current rectangle, so that must be set first;
 * it turns each child's index into a column and row and passes the offsets to SetChild.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

namespace {
// Rounds up, so 7 children in lines of 3 need 3 lines; a divisor of zero or less returns a
// unchanged.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }
}  // namespace

void GridLayoutGroup::Cells(int count, float width, int& columns, int& rows) const {
    const int fixed = std::max(1, constraintCount);
    if (constraint == Constraint::fixedColumnCount) {
        columns = fixed;
        rows = CeilDiv(count, columns);
    } else if (constraint == Constraint::fixedRowCount) {
        rows = fixed;
        columns = CeilDiv(count, rows);
    } else {
        const float step = cellSize.x + spacing.x;
        // Columns have one gap fewer than cells, so one spacing is added before dividing: width
        // 320 without padding, cells of 100 and spacing 10 give 330 / 110 = 3. The 0.001 keeps an
        // exact fit from being floored to one column less.
        columns = step > 0.0f ? static_cast<int>(std::floor((width - padding.along(0) + spacing.x + 0.001f) / step)) : 1;
        columns = std::max(1, columns);
        rows = CeilDiv(count, columns);
    }
}

LayoutSizes GridLayoutGroup::CalcSizes(const RectTransform& self, int axis, float width) const {
    const int n = static_cast<int>(LayoutUtility::Children(self.object()).size());
    LayoutSizes s;
    if (axis == 0) {
        int minColumns = 1, preferredColumns;
        if (constraint == Constraint::fixedColumnCount) {
            minColumns = preferredColumns = std::max(1, constraintCount);
        } else if (constraint == Constraint::fixedRowCount) {
            minColumns = preferredColumns = CeilDiv(n, std::max(1, constraintCount));
        } else {
            // Aims at a square block: 7 children prefer 3 columns, while the minimum stays at one.
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        }
        auto extent = [&](int cols) {
            // An empty grid still asks for one cell plus padding.
            cols = std::max(cols, 1);
            return padding.along(0) + cellSize.x * cols + spacing.x * (cols - 1);
        };
        s.min = extent(minColumns);
        s.preferred = extent(std::max(preferredColumns, minColumns));
    } else {
        int columns = 1, rows = 1;
        Cells(n, width, columns, rows);
        rows = std::max(rows, 1);
        s.min = s.preferred = padding.along(1) + cellSize.y * rows + spacing.y * (rows - 1);
    }
    return s;
}

void GridLayoutGroup::Arrange(RectTransform& self) const {
    const std::vector<RectTransform*> children = LayoutUtility::Children(self.object());
    const int n = static_cast<int>(children.size());
    // From here n is at least 1, which keeps perLine above zero and the clamp ranges below valid.
    if (n == 0) return;
    const Rect r = self.rect();
    int columns = 1, rows = 1;
    Cells(n, r.width, columns, rows);
    if (startAxis == Axis::vertical && constraint == Constraint::flexible) {
        // Filling columns first: as many rows as fit the height.
        const float step = cellSize.y + spacing.y;
        rows = step > 0.0f ? std::max(1, static_cast<int>(std::floor((r.height - padding.along(1) + spacing.y + 0.001f) / step))) : 1;
        columns = CeilDiv(n, rows);
    }
    const int perLine = startAxis == Axis::horizontal ? columns : rows;
    const int usedColumns = startAxis == Axis::horizontal ? std::clamp(columns, 1, n) : std::clamp(columns, 1, CeilDiv(n, perLine));
    // Lines without children don't count towards alignment: 5 children in a fixed 4 rows, filled
    // horizontally, make 2 columns and use 3 rows.
    const int usedRows = startAxis == Axis::horizontal ? std::clamp(rows, 1, CeilDiv(n, perLine)) : std::clamp(rows, 1, n);
    const Vec2 required(usedColumns * cellSize.x + (usedColumns - 1) * spacing.x,
                        usedRows * cellSize.y + (usedRows - 1) * spacing.y);
    const Vec2 start(StartOffset(0, required.x, r.width), StartOffset(1, required.y, r.height));
    const bool right = startCorner == Corner::upperRight || startCorner == Corner::lowerRight;
    const bool lower = startCorner == Corner::lowerLeft || startCorner == Corner::lowerRight;
    for (int i = 0; i < n; ++i) {
        int x = startAxis == Axis::horizontal ? i % perLine : i / perLine;
        int y = startAxis == Axis::horizontal ? i / perLine : i % perLine;
        // Mirrors within the used cells, so a partly filled line gathers at the starting corner.
        if (right) x = usedColumns - 1 - x;
        if (lower) y = usedRows - 1 - y;
        SetChild(*children[i], 0, start.x + (cellSize.x + spacing.x) * x, cellSize.x);
        SetChild(*children[i], 1, start.y + (cellSize.y + spacing.y) * y, cellSize.y);
    }
}

}  // namespace engine::ui
