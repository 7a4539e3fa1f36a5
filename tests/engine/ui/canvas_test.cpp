#include "engine/ui/canvas.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/safe_area.h"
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
        s.canvas->screenMatchMode = Canvas::ScreenMatchMode::matchWidthOrHeight;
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

// The default keeps the whole reference rectangle on screen at every shape, from a 9:21 phone to
// a 16:9 landscape window; shrink fills the screen with it instead.
TEST(UiCanvas, ExpandKeepsTheReferenceOnScreenShrinkCoversIt) {
    struct Case {
        Vec2 screen;
        Canvas::ScreenMatchMode mode;
        Vec2 size;
    };
    using Mode = Canvas::ScreenMatchMode;
    const Case cases[] = {
        {{360, 840}, Mode::expand, {480, 1120}},  // 9:21: the width is kept, the canvas grows taller
        {{390, 844}, Mode::expand, {480, 844 * 480.0f / 390}},
        {{1280, 720}, Mode::expand, {800 * 1280.0f / 720, 800}},  // 16:9: the height is kept
        {{1080, 1920}, Mode::expand, {480, 1920 * 480.0f / 1080}},
        {{900, 540}, Mode::shrink, {480, 288}},
        {{360, 840}, Mode::shrink, {342.857f, 800}},
    };
    for (const Case& c : cases) {
        UiScene s(c.screen);
        s.canvas->screenMatchMode = c.mode;
        s.ui.Refresh();
        EXPECT_NEAR(s.canvas->size().x, c.size.x, 1e-2f) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(s.canvas->size().y, c.size.y, 1e-2f) << c.screen.x << "x" << c.screen.y;
        // Pinned to the top right by its anchors, a widget stays in the corner.
        RectTransform* corner = RectTransform::Create(s.world, "Corner", &s.root());
        corner->SetAnchors(Vec2(1), Vec2(1));
        corner->SetPivot(Vec2(1));
        corner->SetSizeDelta(Vec2(50));
        s.Frame();
        EXPECT_NEAR(corner->screenRect().xMax(), c.screen.x, 1e-2f);
        EXPECT_NEAR(corner->screenRect().yMax(), c.screen.y, 1e-2f);
    }
}

TEST(UiCanvas, SafeAreaObjectsKeepOutOfTheInsets) {
    UiScene s(Vec2(390, 844));
    RectTransform* safe = RectTransform::Create(s.world, "Safe", &s.root());
    safe->object().AddComponent<SafeArea>();
    RectTransform* bar = RectTransform::Create(s.world, "Bar", &safe->object());
    bar->SetAnchors(Vec2(0, 1), Vec2(1, 1));
    bar->SetPivot(Vec2(0.5f, 1));
    bar->SetSizeDelta(Vec2(0, 48));
    s.Frame();
    EXPECT_NEAR(bar->screenRect().yMax(), 844.0f, 1e-2f) << "no insets: the whole screen";
    // A notch on top and a home bar below, as a phone reports them (screen pixels).
    s.ui.SetSafeAreaInsets(Insets{10, 34, 20, 47});
    s.Frame();
    const Rect r = safe->screenRect();
    EXPECT_NEAR(r.x, 10.0f, 1e-2f);
    EXPECT_NEAR(r.y, 34.0f, 1e-2f);
    EXPECT_NEAR(r.xMax(), 370.0f, 1e-2f);
    EXPECT_NEAR(r.yMax(), 797.0f, 1e-2f);
    EXPECT_NEAR(bar->screenRect().yMax(), 797.0f, 1e-2f) << "the bar hangs below the notch";
    // Insets larger than the screen leave an empty safe area, never a negative one.
    s.ui.SetSafeAreaInsets(Insets{300, 0, 300, 0});
    s.Frame();
    EXPECT_GE(safe->screenRect().width, 0.0f);
    EXPECT_LE(safe->screenRect().xMax(), 390.0f + 1e-2f);
}
