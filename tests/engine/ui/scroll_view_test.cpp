/*
 * Drives a ScrollView with simulated pointer input and checks where its content ends up.
 * ScrollScene builds the viewport and its taller column, and the tests read the column's anchored
 * y, which is 0 at the top and 400 at the bottom. The pointer helpers push one event and run one
 * frame, so the number of moves sets the pointer speed that the inertia tests depend on.
 */
#include "engine/ui/scroll_view.h"

#include <gtest/gtest.h>

#include "engine/ui/rect_mask.h"
#include "ui_scene_support.h"

using namespace uitest;

namespace {

// A 200 × 200 viewport over canvas (140, 300)–(340, 500) showing the top of a 200 × 600 column.
struct ScrollScene : UiScene {
    ScrollView* scroll = nullptr;
    RectTransform* content = nullptr;

    ScrollScene() {
        RectTransform* view = Box("View", Rect(140, 300, 200, 200));
        view->object().AddComponent<Image>();
        view->object().AddComponent<RectMask>();
        scroll = view->object().AddComponent<ScrollView>();
        scroll->horizontal = false;
        content = RectTransform::Create(world, "Content", &view->object());
        // Anchored to the viewport's top edge with the pivot at its own top, the column has an
        // anchored y that tells how far it has been scrolled up. The largest in-bounds value is
        // 600 - 200 = 400. The zero width delta keeps it as wide as the viewport.
        content->SetAnchors(Vec2(0, 1), Vec2(1, 1));
        content->SetPivot(Vec2(0.5f, 1));
        content->SetSizeDelta(Vec2(0, 600));
        scroll->content = content->HandleAs<RectTransform>();
        ui.Refresh();
    }
    float y() const { return content->anchoredPosition().y; }
};

}  // namespace

TEST(UiScrollView, ContentFollowsTheDragFromWhereTheDragBegan) {
    ScrollScene s;
    s.DragTo(Vec2(240, 400), Vec2(240, 510), 11);  // 10 px per frame; the drag starts at 10
    // The pointer moved 110 in all, but the content counts from where the drag began, at 410: 510
    // - 410 = 100. Moving back to 470 leaves 60 in the same way.
    EXPECT_FLOAT_EQ(s.y(), 100.0f);
    EXPECT_TRUE(s.scroll->isDragging());
    s.MoveTo(Vec2(300, 470));  // sideways movement does not scroll a vertical view
    EXPECT_FLOAT_EQ(s.y(), 60.0f);
    EXPECT_FLOAT_EQ(s.content->anchoredPosition().x, 0.0f);
    s.Release(Vec2(300, 470));
    EXPECT_FALSE(s.scroll->isDragging());
}

TEST(UiScrollView, PulledPastTheEndItStretchesLessAndSpringsBack) {
    ScrollScene s;
    s.DragTo(Vec2(240, 400), Vec2(240, 290), 11);  // pulls the top of the content down by 100
    EXPECT_LT(s.y(), 0.0f);
    EXPECT_GT(s.y(), -100.0f) << "the rubber band gives less than the pull";
    s.Release(Vec2(240, 290));
    // Sixty frames are one second. By then the position may be a hair off, but the velocity has to
    // be exactly zero.
    s.Frames(60);
    EXPECT_NEAR(s.y(), 0.0f, 0.05f);
    EXPECT_EQ(s.scroll->velocity(), Vec2(0.0f));
}

TEST(UiScrollView, AFlickGlidesOnThenStops) {
    ScrollScene s;
    s.Press(Vec2(240, 300));
    // Moves 15 px per frame, or 900 px per second. The release takes a further frame at the same
    // spot, so the glide relies on speed kept from the earlier moves.
    for (int i = 1; i <= 5; ++i) s.MoveTo(Vec2(240, 300 + 15.0f * i));
    s.Release(Vec2(240, 375));
    const float atRelease = s.y();
    s.Frames(5);
    EXPECT_GT(s.y(), atRelease + 5.0f) << "inertia carries the content on";
    EXPECT_GT(s.scroll->velocity().y, 0.0f);
    s.Frames(600);
    // Exact zero matters: a velocity that merely kept shrinking would go on nudging the content
    // and dirtying the layout.
    EXPECT_EQ(s.scroll->velocity(), Vec2(0.0f));
    const float rest = s.y();
    s.Frames(10);
    EXPECT_EQ(s.y(), rest) << "it has stopped";
    EXPECT_GE(rest, 0.0f);
    EXPECT_LE(rest, 400.0f) << "and stays within its bounds";
}

TEST(UiScrollView, WithoutDecelerationItStopsAtRelease) {
    ScrollScene s;
    // The same flick as in the test above, but at rate zero no speed outlives the release.
    s.scroll->decelerationRate = 0.0f;
    s.Press(Vec2(240, 300));
    for (int i = 1; i <= 5; ++i) s.MoveTo(Vec2(240, 300 + 15.0f * i));
    s.Release(Vec2(240, 375));
    const float atRelease = s.y();
    s.Frames(3);
    EXPECT_FLOAT_EQ(s.y(), atRelease);
}

TEST(UiScrollView, ClampedMovementNeverLeavesTheBounds) {
    ScrollScene s;
    s.scroll->movementType = ScrollView::MovementType::clamped;
    s.DragTo(Vec2(240, 400), Vec2(240, 290), 11);
    EXPECT_FLOAT_EQ(s.y(), 0.0f);
    s.Release(Vec2(240, 290));
    // The pull of 590 is longer than the 400 of scroll range, so the far bound is reached as well.
    s.DragTo(Vec2(240, 310), Vec2(240, 900), 20);
    EXPECT_FLOAT_EQ(s.y(), 400.0f);
    s.Release(Vec2(240, 900));
}

TEST(UiScrollView, NormalizedPositionAndTheWheel) {
    ScrollScene s;
    s.scroll->movementType = ScrollView::MovementType::clamped;
    s.Frame();
    // Normalized y runs opposite to anchored y: 1 is the top (y 0), 0 is the bottom (y 400), and
    // 0.5 is y 200.
    EXPECT_FLOAT_EQ(s.scroll->normalizedPosition().y, 1.0f) << "showing the top";
    s.scroll->SetNormalizedPosition(Vec2(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(s.y(), 400.0f);
    s.scroll->SetNormalizedPosition(Vec2(0.0f, 0.5f));
    EXPECT_FLOAT_EQ(s.y(), 200.0f);
    // The move puts the pointer over the view before the wheel event, and both are handled in one
    // frame. One notch then takes y from 200 to 240.
    s.input.Push(InputEvent::PointerMove(Vec2(240, 400)));
    s.input.Push(InputEvent::Wheel(Vec2(240, 400), Vec2(0, -1)));  // wheel down
    s.Frame();
    EXPECT_FLOAT_EQ(s.y(), 240.0f) << "wheel down shows what lies below";
}
