/*
 * Checks that a grid with a fixed number of columns fills its rows from the top left and that a
 * size fitter makes it as tall as those rows.
 */
#include "engine/ui/grid_layout_group.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/content_size_fitter.h"
#include "ui_scene_support.h"

using namespace uitest;

TEST(UiLayout, GridFillsRowsFromTheCornerAndGrowsByRows) {
    UiScene s;
    RectTransform* grid = s.Box("Grid", Rect(0, 200, 200, 10));
    auto* g = grid->object().AddComponent<GridLayoutGroup>();
    g->cellSize = Vec2(50, 50);
    g->spacing = Vec2(10, 10);
    g->padding = {5, 5, 5, 5};
    g->constraint = GridLayoutGroup::Constraint::fixedColumnCount;
    g->constraintCount = 2;
    grid->object().AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::preferredSize;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(RectTransform::Create(s.world, "Cell", &grid->object()));
    s.ui.Refresh();
    // Five cells in two columns make three rows with two gaps, so the height is 180. The fifth
    // cell starts at 5 + 2 × (50 + 10) = 125 from the top.
    EXPECT_FLOAT_EQ(grid->size().y, 5 + 3 * 50 + 2 * 10 + 5);
    const float left = grid->canvasRect().x, top = grid->canvasRect().yMax();
    const Vec2 want[] = {{5, 5}, {65, 5}, {5, 65}, {65, 65}, {5, 125}};  // (from left, from top)
    for (int i = 0; i < 5; ++i) {
        const Rect r = cells[i]->canvasRect();
        EXPECT_FLOAT_EQ(r.x - left, want[i].x) << i;
        EXPECT_FLOAT_EQ(top - r.yMax(), want[i].y) << i;
        EXPECT_EQ(r.size(), Vec2(50, 50));
    }
}
