#include "engine/ui/canvas.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ui_scene_support.h"

using namespace uitest;

TEST(UiCanvas, ScalesTheReferenceCanvasToA540By900Window) {
    UiScene s(Vec2(540, 900));
    EXPECT_FLOAT_EQ(s.canvas->scaleFactor(), 1.125f);
    EXPECT_EQ(s.canvas->size(), Vec2(480, 800));
    RectTransform* box = s.Box("Box", Rect(190, 350, 100, 100));
    const Rect screen = box->screenRect();
    EXPECT_FLOAT_EQ(screen.x, 213.75f);
    EXPECT_FLOAT_EQ(screen.y, 393.75f);
    EXPECT_FLOAT_EQ(screen.width, 112.5f);
    // A tap at the widget's screen centre hits it.
    int clicks = 0;
    s.MakeButton("Button", Rect(190, 350, 100, 100), &clicks);
    s.Tap(Vec2(270, 450));
    EXPECT_EQ(clicks, 1);
    s.Tap(Vec2(200, 450));  // canvas x 177.8: left of the button
    EXPECT_EQ(clicks, 1);
}

TEST(UiCanvas, MatchWidthOrHeightBlendsForOtherAspects) {
    struct Case {
        float match;
        float scale;
        Vec2 size;
    };
    const Case cases[] = {
        {0.0f, 1.25f, {480, 640}},  // keeps the width
        {1.0f, 1.0f, {600, 800}},   // keeps the height
        {0.5f, std::sqrt(1.25f), {600 / std::sqrt(1.25f), 800 / std::sqrt(1.25f)}},
    };
    for (const Case& c : cases) {
        UiScene s(Vec2(600, 800));
        s.canvas->matchWidthOrHeight = c.match;
        s.ui.Refresh();
        EXPECT_NEAR(s.canvas->scaleFactor(), c.scale, 1e-5f) << c.match;
        EXPECT_NEAR(s.canvas->size().x, c.size.x, 1e-3f) << c.match;
        EXPECT_NEAR(s.canvas->size().y, c.size.y, 1e-3f) << c.match;
        // A full-screen child follows the canvas size.
        RectTransform* full = RectTransform::Create(s.world, "Full", &s.root());
        full->Stretch();
        EXPECT_NEAR(full->screenRect().width, 600.0f, 1e-3f);
        EXPECT_NEAR(full->screenRect().height, 800.0f, 1e-3f);
    }
}

TEST(UiCanvas, FollowsAResizedWindow) {
    UiScene s;
    RectTransform* full = RectTransform::Create(s.world, "Full", &s.root());
    full->Stretch();
    s.input.Push(InputEvent::Resize(Vec2(960, 1600)));
    s.Frame();
    EXPECT_FLOAT_EQ(s.canvas->scaleFactor(), 2.0f);
    EXPECT_EQ(full->screenRect().size(), Vec2(960, 1600));
}

TEST(UiCanvas, HigherSortingOrderDrawsLaterAndIsHitFirst) {
    UiScene s;
    RectTransform* second = RectTransform::Create(s.world, "Overlay", nullptr);
    Canvas* overlay = second->object().AddComponent<Canvas>();
    overlay->sortingOrder = 5;
    int under = 0, over = 0;
    s.MakeButton("Under", Rect(0, 0, 480, 800), &under);
    s.MakeButton("Over", Rect(100, 100, 100, 100), &over, &second->object());
    s.canvas->sortingOrder = 1;
    s.ui.Refresh();
    ASSERT_EQ(s.ui.drawList().size(), 2u);
    EXPECT_EQ(s.ui.drawList().back().sortingOrder, 5);
    s.Tap(Vec2(150, 150));
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
}
