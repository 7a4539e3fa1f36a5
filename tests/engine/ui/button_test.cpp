/*
 * Drives buttons with simulated pointer input and checks which of them count a click, which colour
 * they show and what the pointer is reported to be over. MakeButton ties a button to an int that
 * its clicks raise, and Press, MoveTo, Release and Tap then send the input, in units that serve as
 * both screen and canvas here. Rectangles are x, y, width and height with y growing upwards, and a
 * child's rectangle starts at its parent's lower-left corner. Later siblings lie in front, so the
 * order in which widgets are made decides which one a press reaches first.
 */
#include "engine/ui/button.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_view.h"
#include "ui_scene_support.h"

using namespace uitest;

// The button covers canvas (100, 100)–(200, 150); the screen is the canvas.
TEST(Button, ClickedWhenPressedAndReleasedOnIt) {
    struct Case {
        const char* name;
        Vec2 press, release;
        int clicks;
    };
    const Case cases[] = {
        {"on it", {150, 125}, {150, 125}, 1},
        {"slid within it", {110, 110}, {190, 140}, 1},
        {"outside", {300, 300}, {300, 300}, 0},
        {"released elsewhere", {150, 125}, {300, 300}, 0},
        {"pressed elsewhere, released on it", {300, 300}, {150, 125}, 0},
        {"on the edge", {100, 100}, {100, 100}, 1},
    };
    for (const Case& c : cases) {
        // A new scene for each row keeps a press or a count from one case out of the next.
        UiScene s;
        int clicks = 0;
        s.MakeButton("Button", Rect(100, 100, 100, 50), &clicks);
        s.Press(c.press);
        s.MoveTo(c.release);
        s.Release(c.release);
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }
}

TEST(Button, NotInteractableIsNotPressedButStillCatchesThePress) {
    UiScene s;
    int back = 0, clicks = 0;
    // Made first, so it lies behind the button and would count the tap if the disabled button let
    // it through.
    s.MakeButton("Surface", Rect(0, 0, 480, 800), &back);
    Button* b = s.MakeButton("Button", Rect(100, 100, 100, 50), &clicks);
    b->interactable = false;
    s.Tap(Vec2(150, 125));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(back, 0) << "a disabled button still covers what lies behind it";
    EXPECT_EQ(b->target()->tint, b->disabledColor);
    // Disabling holds for a click made from code too: Click() returns false and the counter stays
    // as it was.
    EXPECT_FALSE(b->Click());
    b->interactable = true;
    s.Tap(Vec2(150, 125));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b->target()->tint, b->normalColor);
}

TEST(Button, ACanvasGroupCanDisableOrLetPressesThrough) {
    UiScene s;
    int back = 0, clicks = 0;
    s.MakeButton("Back", Rect(0, 0, 480, 800), &back);
    RectTransform* group = s.Box("Group", Rect(0, 0, 480, 800));
    auto* g = group->object().AddComponent<CanvasGroup>();
    // The button is a child of the group while "Back" is not, so the group's flags bear on the
    // button alone.
    s.MakeButton("Button", Rect(100, 100, 100, 50), &clicks, &group->object());
    g->interactable = false;
    s.Tap(Vec2(150, 125));
    // Neither count can go below zero, so a sum of 0 shows that neither button was clicked: the
    // disabled group still catches the press.
    EXPECT_EQ(clicks + back, 0);
    g->interactable = true;
    g->blocksRaycasts = false;
    s.Tap(Vec2(150, 125));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(back, 1) << "the group's widgets are transparent to the pointer";
    g->alpha = 0.25f;
    s.ui.Refresh();
    // The button is drawn last, so the back of the draw list is its entry; the group's alpha of
    // 0.25 arrives there multiplied into the colour.
    EXPECT_FLOAT_EQ(s.ui.drawList().back().color.a, 0.25f);
}

TEST(Button, TheFrontMostOfTwoOverlappingGetsTheClick) {
    UiScene s;
    int under = 0, over = 0;
    // "Under" covers (100, 100)–(300, 300) and "Over" (150, 150)–(350, 350), so (200, 200) lies in
    // both and (120, 120) in "Under" alone.
    s.MakeButton("Under", Rect(100, 100, 200, 200), &under);
    Button* top = s.MakeButton("Over", Rect(150, 150, 200, 200), &over);
    s.Tap(Vec2(200, 200));  // in both
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    s.Tap(Vec2(120, 120));  // only in the lower one
    EXPECT_EQ(under, 1);
    // Put the lower one in front by sibling order.
    top->object().SetSiblingIndex(0);
    s.Tap(Vec2(200, 200));
    EXPECT_EQ(under, 2);
    EXPECT_EQ(over, 1);
    // A graphic that is not a raycast target lets the press through.
    s.world.Find("Under")->GetComponent<Image>()->raycastTarget = false;
    s.Tap(Vec2(200, 200));
    EXPECT_EQ(over, 2);
}

TEST(Button, PressesOnItsChildrenReachIt) {
    UiScene s;
    int clicks = 0;
    Button* b = s.MakeButton("Button", Rect(100, 100, 200, 100), &clicks);
    // An icon image and a caption label on top of the button.
    s.Panel("Icon", Rect(10, 10, 40, 40), &b->object());
    RectTransform* caption = s.Box("Caption", Rect(0, 0, 200, 100), &b->object());
    auto* label = caption->object().AddComponent<Label>();
    label->text = "PLAY";
    // Lets the caption itself catch the press, which then has to pass up from the child to the
    // button.
    label->raycastTarget = true;
    s.Tap(Vec2(125, 125));  // on the icon
    s.Tap(Vec2(250, 150));  // on the caption
    EXPECT_EQ(clicks, 2);
}

TEST(Button, ShowsThePressedColourWhileHeld) {
    UiScene s;
    int clicks = 0;
    Button* b = s.MakeButton("Button", Rect(100, 100, 100, 50), &clicks);
    s.Press(Vec2(150, 125));
    EXPECT_TRUE(b->isPressed());
    EXPECT_EQ(b->target()->tint, b->pressedColor);
    // The drawn colour is the product of the image's colour and the tint, so the state colours
    // never have to overwrite the image's own colour.
    EXPECT_EQ(s.ui.drawList().back().color, b->target()->color * b->pressedColor);
    s.Release(Vec2(150, 125));
    EXPECT_FALSE(b->isPressed());
    EXPECT_EQ(b->target()->tint, b->normalColor);
    EXPECT_EQ(b->target()->color, Color(1.0f)) << "the image's own colour is left alone";
}

TEST(Button, DraggingAScrollViewCancelsTheClickOfTheButtonUnderIt) {
    UiScene s;
    RectTransform* view = s.Box("View", Rect(100, 100, 200, 300));
    view->object().AddComponent<Image>();
    view->object().AddComponent<RectMask>();
    auto* scroll = view->object().AddComponent<ScrollView>();
    RectTransform* content = s.Box("Content", Rect(0, 0, 200, 300), &view->object());
    scroll->content = content->HandleAs<RectTransform>();
    scroll->horizontal = false;
    int clicks = 0;
    // The view covers (100, 100)–(300, 400), so the row at 200 above the content's lower edge
    // rests at y 300–350 and the tap at y 320 falls on it.
    s.MakeButton("Row", Rect(0, 200, 200, 50), &clicks, &content->object());
    s.Tap(Vec2(200, 320));
    EXPECT_EQ(clicks, 1) << "a tap on the row clicks it";
    s.DragTo(Vec2(200, 320), Vec2(200, 280), 4);
    s.Release(Vec2(200, 280));
    EXPECT_EQ(clicks, 1) << "a drag scrolls instead";
    // A row scrolled out of the viewport is clipped: its old screen place is no longer it.
    content->SetAnchoredPosition(content->anchoredPosition() + Vec2(0, 150));
    // Unrestricted movement and a stopped scroll leave the content where it was just put, instead
    // of letting it be pulled back. From its resting place the row rises by 150 to y 450–500, past
    // the viewport's top at 400.
    scroll->movementType = ScrollView::MovementType::unrestricted;
    scroll->StopMovement();
    s.ui.Refresh();
    s.Tap(Vec2(200, 470));  // where the row is now: above the viewport
    EXPECT_EQ(clicks, 1);
}

TEST(Button, ReportsWhetherThePointerIsOverAWidget) {
    UiScene s;
    int clicks = 0;
    s.MakeButton("Button", Rect(100, 100, 100, 50), &clicks);
    s.Press(Vec2(150, 125));
    EXPECT_TRUE(s.ui.IsPointerOverWidget());
    EXPECT_EQ(s.ui.PressedObject(), s.world.Find("Button"));
    s.Release(Vec2(150, 125));
    s.Press(Vec2(400, 700));
    EXPECT_FALSE(s.ui.IsPointerOverWidget());
    s.Release(Vec2(400, 700));
}
