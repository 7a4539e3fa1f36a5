/*
 * Checks where a RectTransform ends up on the canvas, given its anchors, pivot, size and position,
 * and how that place holds when something around it changes. Setters on the transform or its
 * parent show in canvasRect() at once, while a local position written on the object is taken over
 * by a Refresh. Most expected rectangles follow from two facts: Box makes a rectangle that resizes
 * about its centre, and a new child is anchored to the centre of its parent.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "ui_scene_support.h"

using namespace uitest;

namespace {

// Compares each number with a tolerance, since the rectangles come out of float arithmetic, and
// names the case in the message.
void ExpectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

}  // namespace

// The parent covers canvas (40, 100)–(440, 300); each row places a child in it.
TEST(RectTransform, AnchorsPivotSizeAndPositionPlaceTheRectangle) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        Vec3 scale;
        Rect canvas;
    };
    // The size is the anchors' share of the parent plus sizeDelta: with insets, 400 - 20 = 380 by
    // 200 - 10 = 190. The pivot lies at the anchor point plus the anchored position: for the
    // top-left corner (40 + 10, 300 - 5) = (50, 295), and the rectangle hangs 50 below it, from y
    // 245. A negative scale flips the rectangle to the other side of the pivot, yet its width
    // stays positive.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, Vec3(1), {190, 175, 100, 50}},
        {"moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {30, -20}, Vec3(1), {220, 155, 100, 50}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, Vec3(1), {40, 100, 400, 200}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0}, Vec3(1), {50, 105, 380, 190}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {100, 50}, {10, -5}, Vec3(1), {50, 245, 100, 50}},
        {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {60, 30}, {-10, 10}, Vec3(1), {370, 110, 60, 30}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 40}, {0, 0}, Vec3(1), {40, 260, 400, 40}},
        {"scaled about the pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 20}, {0, 0}, Vec3(2, 2, 1), {240, 200, 100, 40}},
        {"mirrored", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 20}, {0, 0}, Vec3(-1, 1, 1), {190, 200, 50, 20}},
    };
    for (const Case& c : cases) {
        UiScene s;
        RectTransform* parent = s.Box("Parent", Rect(40, 100, 400, 200));
        RectTransform* child = RectTransform::Create(s.world, "Child", &parent->object());
        child->object().SetLocalScale(c.scale);
        child->SetAnchors(c.anchorMin, c.anchorMax);
        child->SetPivot(c.pivot);
        child->SetSizeDelta(c.sizeDelta);
        child->SetAnchoredPosition(c.anchored);
        ExpectRect(child->canvasRect(), c.canvas, c.name);
    }
}

TEST(RectTransform, ResizingTheParentReplacesStretchedChildrenAtOnce) {
    UiScene s;
    RectTransform* parent = s.Box("Parent", Rect(0, 0, 200, 100));
    RectTransform* child = RectTransform::Create(s.world, "Child", &parent->object());
    child->Stretch(Vec2(10, 10), Vec2(10, 10));
    ExpectRect(child->canvasRect(), Rect(10, 10, 180, 80), "before");
    // No Refresh follows: the child has to be right as soon as it is read. The parent now spans x
    // -50 to 250, and insets of 10 leave -40 to 240.
    parent->SetSizeDelta(Vec2(300, 100));
    ExpectRect(child->canvasRect(), Rect(-40, 10, 280, 80), "after: the parent grew about its centre");
}

TEST(RectTransform, ALocalPositionWrittenDirectlyBecomesTheAnchoredPosition) {
    UiScene s;
    RectTransform* parent = s.Box("Parent", Rect(100, 100, 200, 200));
    RectTransform* child = RectTransform::Create(s.world, "Child", &parent->object());
    child->SetSizeDelta(Vec2(20, 20));
    // As an animation or a copy placed by code would do it.
    child->object().SetLocalPosition(Vec3(0, 120, 0));
    // The takeover of the written position happens here. The parent's centre is (200, 200), so the
    // child's centre moves to (200, 320) and its corner to (190, 310).
    s.ui.Refresh();
    EXPECT_EQ(child->anchoredPosition(), Vec2(0, 120));
    ExpectRect(child->canvasRect(), Rect(190, 310, 20, 20), "taken over");
    // And moving the parent keeps the child's anchored place.
    parent->SetAnchoredPosition(parent->anchoredPosition() + Vec2(50, 0));
    ExpectRect(child->canvasRect(), Rect(240, 310, 20, 20), "moved with its parent");
}

TEST(RectTransform, ReparentingKeepsTheAnchoredPlaceInTheNewParent) {
    UiScene s;
    RectTransform* a = s.Box("A", Rect(0, 0, 100, 100));
    RectTransform* b = s.Box("B", Rect(300, 500, 200, 100));
    RectTransform* child = RectTransform::Create(s.world, "Child", &a->object());
    child->SetAnchors(Vec2(0.0f), Vec2(0.0f));
    child->SetSizeDelta(Vec2(10, 10));
    child->SetAnchoredPosition(Vec2(5, 5));
    // Only the anchored values carry over, not the place on the canvas: the child's centre stays 5
    // units in from the lower-left corner, now that of the new parent.
    child->object().SetParent(&b->object());
    s.ui.Refresh();
    ExpectRect(child->canvasRect(), Rect(300, 500, 10, 10), "5 units in from B's lower-left corner");
}

TEST(RectTransform, CopiesKeepTheirPlacement) {
    UiScene s;
    RectTransform* parent = s.Box("Parent", Rect(0, 0, 480, 800));
    RectTransform* tpl = RectTransform::Create(s.world, "Template", &parent->object());
    tpl->SetAnchors(Vec2(0, 1), Vec2(1, 1));
    tpl->SetPivot(Vec2(0.5f, 1));
    // Stretched across the top, the strip is 480 - 40 = 440 wide and starts at x 20; it hangs 80
    // below the top edge, from y 720.
    tpl->SetSizeDelta(Vec2(-40, 80));
    SceneObject* copy = s.world.Instantiate(tpl->object(), &parent->object());
    s.ui.Refresh();
    ExpectRect(copy->GetComponent<RectTransform>()->canvasRect(), Rect(20, 720, 440, 80), "copy");
}

TEST(RectTransform, ThreeDObjectsInsideTheUiAreLeftAlone) {
    UiScene s;
    RectTransform* cell = s.Box("Cell", Rect(0, 0, 100, 100));
    // Made with CreateObject and not RectTransform::Create, so it is a plain object with a depth
    // of its own that the layout must not touch.
    SceneObject* model = s.world.CreateObject("HeroThumb", &cell->object());  // default layer, no graphic
    SceneObject* joint = s.world.CreateObject("Arm", model);
    model->SetLocalPosition(Vec3(5, 6, -50));
    joint->SetLocalPosition(Vec3(1, 2, 3));
    // Resizing the cell would move anchored children, so this gives the layout a reason to run
    // over the model and its joint.
    cell->SetSizeDelta(Vec2(300, 300));
    s.Frame();
    EXPECT_EQ(model->GetComponent<RectTransform>(), nullptr);
    EXPECT_EQ(joint->GetComponent<RectTransform>(), nullptr);
    EXPECT_EQ(model->localPosition(), Vec3(5, 6, -50));
    EXPECT_EQ(joint->localPosition(), Vec3(1, 2, 3));
}
