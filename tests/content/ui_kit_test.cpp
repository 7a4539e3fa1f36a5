/*
 * Checks the widgets UiKit builds by running them in a real world without drawing: message boxes,
 * shadowed labels and buttons. Each test makes a canvas, builds one widget on it, changes its
 * state, then steps frames where the change needs time to take effect. Module and profile globals
 * are put back to defaults around each test, so results don't depend on test order.
 */
#include "content/ui_kit.h"

#include <gtest/gtest.h>

#include "engine/animation/animation_system.h"
#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "pages/ui_components.h"
#include "state/modules.h"
#include "state/profile.h"

namespace zelvaro {
namespace {

class UiKitTest : public testing::Test {
protected:
    void SetUp() override {
        Modules = GameModules{};
        Profile = PlayerProfile{};
    }
    void TearDown() override {
        Modules = GameModules{};
        Profile = PlayerProfile{};
    }
    void Frames(int n) {
        // One step is 0.05 s, so Frames(10) gives an animation half a second to finish.
        for (int i = 0; i < n; ++i) world.Frame(0.05f);
    }
    // Declared first because the animation system and the kit are constructed from it; members are
    // destroyed in reverse order, so it also outlives them.
    engine::World world;
    engine::AnimationSystem animation{world};
    UiKit kit{world};
};

TEST_F(UiKitTest, ABoxPopsOpenWhilePausedAndItsCloseButtonHidesIt) {
    engine::SceneObject* canvas = kit.Canvas("Canvas", 0);
    UiKit::Box box = kit.MessageBox("mesPauseGame", canvas, {380.0f, 420.0f}, "PAUSE");
    ASSERT_NE(box.close.button, nullptr);
    ASSERT_NE(box.title, nullptr);
    EXPECT_FALSE(box.box->activeSelf()) << "made closed";
    // With scaled time stopped, the fade can only finish if it runs on unscaled time.
    world.time().timeScale = 0.0f;  // boxes open over a paused run
    OpenBox(box.box);
    Frames(1);
    EXPECT_LT(box.box->GetComponent<engine::ui::CanvasGroup>()->alpha, 1.0f) << "fading in";
    Frames(10);
    EXPECT_FLOAT_EQ(box.box->GetComponent<engine::ui::CanvasGroup>()->alpha, 1.0f);
    EXPECT_FLOAT_EQ(box.panel->object().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(box.box->localScale().x, 1.0f) << "only the panel pops; the backdrop covers the screen";
    ASSERT_TRUE(box.close.button->Click());
    Frames(10);
    EXPECT_FALSE(box.box->activeSelf());
}

TEST_F(UiKitTest, AShadowedLabelsShadowFollowsItsTextAndVisibility) {
    engine::SceneObject* canvas = kit.Canvas("Canvas", 0);
    engine::ui::Label* label = kit.Text("TextScorePlay", canvas, Place::TopRight({-10, -10}, {200, 40}), "0", TextStyle::Title());
    engine::SceneObject* shadowObject = canvas->FindChild("TextScorePlayShadow");
    ASSERT_NE(shadowObject, nullptr);
    auto* shadow = shadowObject->GetComponent<engine::ui::Label>();
    label->text = "1234";
    // The shadow is a label of its own and is compared only after a frame has run since the text
    // changed.
    Frames(1);
    EXPECT_EQ(shadow->text, "1234");
    label->text = "To use <color=lime>HOVERBIKE</color>";
    Frames(1);
    EXPECT_EQ(shadow->text, "To use HOVERBIKE") << "a one-colour shadow, without the markup";
    EXPECT_TRUE(shadow->enabled());
    label->object().SetActive(false);
    Frames(1);
    EXPECT_FALSE(shadow->enabled()) << "a hidden label casts no shadow";
}

TEST_F(UiKitTest, ADisabledButtonTakesNoPress) {
    engine::SceneObject* canvas = kit.Canvas("Canvas", 0);
    int clicks = 0;
    UiKit::ButtonParts b = kit.MakeButton("buttonPause", canvas, Place::TopLeft({10, -10}, {70, 70}), ButtonStyle::Round("glyph_pause"),
                                          [&] { ++clicks; });
    ASSERT_NE(b.glyph, nullptr);
    b.status->Disable();
    EXPECT_FALSE(b.button->Click());
    b.status->Enable();
    EXPECT_TRUE(b.button->Click());
    // The refused press must not reach the callback: had it run there too, the count would be 2.
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace zelvaro
