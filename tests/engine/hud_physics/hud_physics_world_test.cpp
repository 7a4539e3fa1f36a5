/*
 * Drops widgets into a container with a floor, lets the HUD physics run for some frames and reads
 * the result back from the widgets' own rectangles. StackScene builds the container and floor,
 * Drop adds a falling widget, and Settle passes the time. Heights are measured from the floor
 * line, so a 50-high widget at rest there reads 25, half its height.
 */
#include "engine/hud_physics/hud_physics_world.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/hud_physics/hud_body.h"
#include "../ui/ui_scene_support.h"

using namespace uitest;

namespace {

// A stack container whose local origin is the middle of its floor line, a static floor below that
// line, and widgets of 100 × 50 dropped into it.
struct StackScene : UiScene {
    HudPhysicsWorld physics{world};
    RectTransform* stack = nullptr;

    StackScene() {
        // Local origin at canvas (240, 100).
        stack = RectTransform::Create(world, "containMesItems", &root());
        stack->SetPivot(Vec2(0.5f, 0.0f));
        stack->SetPlacement(Vec2(0.0f), Vec2(0.0f), Vec2(300, 600), Vec2(240, 100));
        RectTransform* floor = RectTransform::Create(world, "Floor", &stack->object());
        floor->SetAnchors(Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f));
        // Pivoting on the top edge hangs the floor below the line, so its upper face lies at
        // height 0.
        floor->SetPivot(Vec2(0.5f, 1.0f));
        floor->SetSizeDelta(Vec2(300, 20));
        floor->object().AddComponent<HudBody>()->type = HudBody::Type::staticBody;
        ui.Refresh();
    }
    // Without a container given, the widget joins the main stack. Its sideways movement is frozen,
    // so a column cannot topple and only heights need checking.
    RectTransform* Drop(const char* name, float y, RectTransform* into = nullptr) {
        RectTransform* w = RectTransform::Create(world, name, &(into ? into : stack)->object());
        w->SetAnchors(Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f));
        w->SetSizeDelta(Vec2(100, 50));
        w->SetAnchoredPosition(Vec2(0, y));
        w->object().AddComponent<Image>();
        w->object().AddComponent<HudBody>()->freezeX = true;
        return w;
    }
    // The cast drops any fraction of a frame.
    void Settle(float seconds) { Frames(static_cast<int>(seconds / dt)); }
};

}  // namespace

TEST(HudPhysics, AColumnRestsOnTheFloorAndClosesTheGapOfARemovedWidget) {
    StackScene s;
    // Starting heights 90 apart leave gaps of 40 between widgets 50 high, so all three really have
    // to fall.
    std::vector<RectTransform*> w = {s.Drop("A", 40), s.Drop("B", 130), s.Drop("C", 220)};
    s.Settle(2.0f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(w[i]->anchoredPosition().y, 25.0f + 50.0f * i, 0.25f) << "widget " << i << " rests on the one below";
        EXPECT_NEAR(w[i]->anchoredPosition().x, 0.0f, 1e-4f);
    }
    // The top widget's middle rests at 125, its lower edge at 100, and the container's origin adds
    // another 100.
    EXPECT_NEAR(w[2]->canvasRect().y, 200.0f, 1.0f) << "the widget's rectangle follows its body";
    s.world.Destroy(&w[1]->object());
    s.Settle(2.0f);
    EXPECT_EQ(s.physics.bodyCount(), 3u) << "floor and two widgets";
    EXPECT_NEAR(w[0]->anchoredPosition().y, 25.0f, 0.25f);
    EXPECT_NEAR(w[2]->anchoredPosition().y, 75.0f, 0.25f) << "the top one dropped into the gap";
}

TEST(HudPhysics, APushChangesTheVelocityByImpulseOverMass) {
    StackScene s;
    s.physics.gravity = Vec2(0.0f);
    RectTransform* w = s.Drop("A", 300);
    auto* body = w->object().GetComponent<HudBody>();
    body->mass = 2.0f;
    s.Frames(3);  // the body exists and floats without gravity
    EXPECT_FLOAT_EQ(w->anchoredPosition().y, 300.0f);
    body->ApplyImpulse(Vec2(0, -1000));
    // Physics steps need not match frames one to one, so the expected distance is worked out from
    // the steps actually taken.
    const auto stepsBefore = s.world.time().stepCount;
    s.Frames(6);
    const auto steps = s.world.time().stepCount - stepsBefore;
    ASSERT_GT(steps, 0);
    EXPECT_NEAR(body->velocity().y, -500.0f, 1e-2f);
    // An impulse of -1000 on mass 2 gives -500 per second, which is 10 units down in each 0.02 s
    // step.
    EXPECT_NEAR(w->anchoredPosition().y, 300.0f - 500.0f * 0.02f * static_cast<float>(steps), 1e-2f);
}

TEST(HudPhysics, StacksOfDifferentContainersDoNotTouch) {
    StackScene s;
    RectTransform* other = RectTransform::Create(s.world, "containButtonBuy", &s.stack->object());
    other->Stretch();
    RectTransform* a = s.Drop("Panel", 40);
    RectTransform* b = s.Drop("Button", 40, other);  // the same place, another stack
    s.Settle(1.0f);
    EXPECT_NEAR(a->anchoredPosition().y, 25.0f, 1.0f);
    // Bodies meet only within their own container, so this widget passes the floor that stops the
    // other one.
    EXPECT_LT(b->canvasRect().y, 0.0f) << "no floor in its own stack: it fell through";
}

TEST(HudPhysics, AWidgetMovedByCodeTakesItsBodyAlong) {
    StackScene s;
    RectTransform* w = s.Drop("A", 40);
    s.Settle(1.0f);
    w->SetAnchoredPosition(Vec2(0, 200));  // a panel moved up a slot
    s.Frame();
    // The bound is a little under 200 because gravity may already act in this frame; a body that
    // ignored the move would pull the widget back to about 25.
    EXPECT_GT(w->anchoredPosition().y, 190.0f);
    s.Settle(2.0f);
    EXPECT_NEAR(w->anchoredPosition().y, 25.0f, 1.0f) << "and falls back onto the floor";
}

TEST(HudPhysics, PausedGameFreezesTheStack) {
    StackScene s;
    RectTransform* w = s.Drop("A", 300);
    // Set before the first frame runs, so the widget must stay at exactly its starting height.
    s.world.time().timeScale = 0.0f;
    s.Settle(1.0f);
    EXPECT_FLOAT_EQ(w->anchoredPosition().y, 300.0f);
}
