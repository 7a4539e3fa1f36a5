/*
 * Checks that the UI system picks up changes made anywhere in the scene, and does no layout or
 * list building when nothing has changed. Most tests let a scene settle for a few frames, change a
 * field or an object, run a frame and then look at sizes, the draw list or the running counters.
 * Column supplies a self-sizing layout for this, while the tests on drawing order use overlapping
 * buttons and see which one a tap reaches.
 */
#include "engine/ui/ui_system.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/vertical_layout_group.h"
#include "ui_scene_support.h"

using namespace uitest;

namespace {

// A column that sizes itself to its rows, with a label row and a spacer row.
struct Column {
    // Owns the world that the raw pointers below point into, so they are valid just as long as
    // this scene.
    UiScene s;
    RectTransform* column = nullptr;
    Label* label = nullptr;
    LayoutElement* spacer = nullptr;
    Image* back = nullptr;

    Column() {
        column = s.Box("Column", Rect(40, 100, 200, 10));
        // With the pivot at the top the column grows downwards. The height of 10 given above is a
        // placeholder that the size fitter replaces.
        column->SetPivot(Vec2(0.5f, 1.0f));
        back = column->object().AddComponent<Image>();
        auto* group = column->object().AddComponent<VerticalLayoutGroup>();
        // Rows keep their preferred heights instead of sharing spare space, so a change in one row
        // shows up in the column's height by the same amount.
        group->childForceExpandHeight = false;
        column->object().AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::preferredSize;
        RectTransform* text = RectTransform::Create(s.world, "Text", &column->object());
        label = text->object().AddComponent<Label>();
        label->text = "one line";
        label->fontSize = 20;
        RectTransform* gap = RectTransform::Create(s.world, "Gap", &column->object());
        spacer = gap->object().AddComponent<LayoutElement>();
        spacer->preferredHeight = 30;
        s.ui.Refresh();
    }
};

TEST(UiChangeTracking, FramesWithoutChangesLayOutAndRebuildNothing) {
    Column c;
    // Lets the work caused by building the scene finish before the counters are read.
    c.s.Frames(3);
    const UISystem::Stats before = c.s.ui.stats();
    c.s.Frames(20);
    // The counters are running totals, so equal values mean that none of the 20 frames did this
    // work.
    EXPECT_EQ(c.s.ui.stats().fullLayouts, before.fullLayouts);
    EXPECT_EQ(c.s.ui.stats().partialLayouts, before.partialLayouts);
    EXPECT_EQ(c.s.ui.stats().drawListBuilds, before.drawListBuilds);
    // The spacer has no graphic, so it takes up room without adding an entry.
    EXPECT_EQ(c.s.ui.drawList().size(), 2u) << "the column's image and the label";
}

TEST(UiChangeTracking, PlainFieldChangesReachTheLayoutOnTheNextFrame) {
    Column c;
    c.s.Frames(2);
    const float h0 = c.column->size().y;
    // A plain field write calls no setter, so the system has to notice the new value by itself in
    // the next frame. Going from 30 to 80 adds 50.
    c.spacer->preferredHeight = 80;
    c.s.Frame();
    EXPECT_FLOAT_EQ(c.column->size().y, h0 + 50) << "a layout element's preferred height";
    c.label->text = "one line\nand a second";
    c.s.Frame();
    // The exact line height depends on the font, so the test asks just for more than 10 extra.
    EXPECT_GT(c.column->size().y, h0 + 50 + 10) << "a label's text";
    c.spacer->object().SetActive(false);
    c.s.Frame();
    // Compared with the start, the column has gained a text line but lost the spacer's original
    // 30, which is more than the line needs.
    EXPECT_LT(c.column->size().y, h0) << "a row switched off";
    const UISystem::Stats st = c.s.ui.stats();
    EXPECT_GT(st.partialLayouts, 0u);
}

TEST(UiChangeTracking, ColoursTintsAndAlphaAreFreshWithoutARebuild) {
    Column c;
    c.s.Frames(2);
    // Taken before the colour changes, to show that entries get new colours while the list itself
    // is kept.
    const std::uint64_t builds = c.s.ui.stats().drawListBuilds;
    c.back->color = Color(1, 0, 0, 1);
    c.back->tint = Color(1, 1, 1, 0.5f);
    c.s.Frame();
    ASSERT_FALSE(c.s.ui.drawList().empty());
    // The entry's colour is colour times tint, so the alpha is 1 × 0.5.
    EXPECT_EQ(c.s.ui.drawList().front().color, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(c.s.ui.stats().drawListBuilds, builds);
    // A group's alpha is part of the list: it is rebuilt.
    c.column->object().AddComponent<CanvasGroup>()->alpha = 0.5f;
    c.s.Frame();
    // The group's alpha multiplies in as well: 0.5 × 0.5 = 0.25. Setting it back to 1 below
    // restores 0.5.
    EXPECT_EQ(c.s.ui.drawList().front().color, Color(1, 0, 0, 0.25f));
    c.column->GetComponent<CanvasGroup>()->alpha = 1.0f;
    c.s.Frame();
    EXPECT_EQ(c.s.ui.drawList().front().color, Color(1, 0, 0, 0.5f));
}

TEST(UiChangeTracking, MovedScaledAndDestroyedObjectsUpdateTheDrawList) {
    UiScene s;
    Image* box = s.Panel("Box", Rect(0, 0, 100, 100));
    Image* other = s.Panel("Other", Rect(200, 0, 100, 100));
    s.Frames(2);
    // An animation writes the local position straight to the object: taken over as placement.
    box->object().SetLocalPosition(Vec3(150, 250, 0));
    s.Frame();
    EXPECT_EQ(box->rectTransform().anchoredPosition(), Vec2(150, 250));
    // The list is in drawing order, back to front, so the earlier sibling Box is its first entry.
    EXPECT_EQ(s.ui.drawList().front().canvasRect.center(), Vec2(150, 250));
    box->object().SetLocalScale(Vec3(2, 2, 1));
    s.Frame();
    EXPECT_EQ(s.ui.drawList().front().canvasRect.size(), Vec2(200, 200));
    // Scaled about its centre (150, 250), the box covers x 50–250 and y 150–350. The point lies
    // inside that but outside the unscaled 100–200 by 200–300.
    EXPECT_EQ(s.ui.Raycast(Vec2(245, 345)), box) << "hits see the scaled rectangle";
    s.world.Destroy(&other->object());
    s.Frames(2);
    ASSERT_EQ(s.ui.drawList().size(), 1u);
    // A new object where the old one was is listed, not mistaken for it.
    Image* again = s.Panel("Again", Rect(200, 0, 100, 100));
    s.Frame();
    ASSERT_EQ(s.ui.drawList().size(), 2u);
    EXPECT_EQ(s.ui.drawList().back().graphic.get(), again);
}

// Canvases of equal sorting order draw in the order of the scene tree, whatever order they were
// switched on in, so what a tap hits never depends on history or addresses.
TEST(UiChangeTracking, EqualSortingOrdersDrawAndHitInTreeOrder) {
    UiScene s;
    RectTransform* second = RectTransform::Create(s.world, "Second", nullptr);
    second->object().AddComponent<Canvas>();
    int under = 0, over = 0;
    // Under fills the first canvas and Over lies on the second, so a tap at (150, 150) is inside
    // both, and the counters tell which canvas was in front.
    s.MakeButton("Under", Rect(0, 0, 480, 800), &under);
    s.MakeButton("Over", Rect(100, 100, 100, 100), &over, &second->object());
    s.Frame();
    s.root().SetActive(false);  // the first canvas goes off and on again: it registers last
    // A frame has to run while the canvas is off, or the system would never see it leave and
    // register again.
    s.Frame();
    s.root().SetActive(true);
    s.Frame();
    s.Tap(Vec2(150, 150));
    EXPECT_EQ(over, 1) << "the later canvas in the tree is in front";
    EXPECT_EQ(under, 0);
    // Puts Second ahead of the first canvas in the tree, so it is now drawn first and lies behind.
    second->object().SetSiblingIndex(0);
    s.Frame();
    s.Tap(Vec2(150, 150));
    EXPECT_EQ(under, 1) << "moved in front of it in the tree";
}

TEST(UiChangeTracking, SiblingOrderAndSortingOrderChangesAreSeen) {
    UiScene s;
    int back = 0, front = 0;
    Button* a = s.MakeButton("Back", Rect(0, 0, 200, 200), &back);
    s.MakeButton("Front", Rect(100, 100, 200, 200), &front);
    s.Frames(2);
    // Both buttons cover the area from 100 to 200 on each axis, so this tap goes to whichever is
    // in front.
    s.Tap(Vec2(150, 150));
    EXPECT_EQ(front, 1) << "the later sibling is in front";
    a->object().SetSiblingIndex(1);
    // No frame runs between the reordering and the tap, so the frame that handles the press must
    // already use the new order.
    s.Tap(Vec2(150, 150));
    EXPECT_EQ(back, 1) << "moved to the end, it is in front";
    s.canvas->sortingOrder = 3;
    s.Frame();
    ASSERT_FALSE(s.ui.drawList().empty());
    EXPECT_EQ(s.ui.drawList().front().sortingOrder, 3);
}

}  // namespace
