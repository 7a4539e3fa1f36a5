/*
 * Checks the small UI components one at a time in a bare world, with no game scene loaded. Apart
 * from the angle test, which only calls a static function, each test builds its objects by hand,
 * steps the world a known number of frames and then looks at what the components did. Time moves
 * only through those steps, so a wait is frames multiplied by the frame length. The message box
 * test plays the project's own animation data, while the panel test makes do with a controller
 * without clips.
 */
#include "pages/ui_components.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animation_library.h"
#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "state/profile.h"

namespace zelvaro {
namespace {

using engine::Color;
using engine::Vec2;

class UiComponentsTest : public testing::Test {
protected:
    void SetUp() override {
        // Modules and Profile are globals that outlive a test, so each test starts from fresh ones
        // whatever ran before it.
        Modules = GameModules{};
        Profile = PlayerProfile{};
    }
    void TearDown() override {
        // Runs while the fixture's world still exists, so the globals are reset before the objects
        // of that world are destroyed.
        Modules = GameModules{};
        Profile = PlayerProfile{};
    }
    void Frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) world.Frame(dt);
    }
    static const engine::AnimationLibrary& Library() {
        // Loaded on the first call and then shared by the later ones. The path starts at the
        // source directory, so the working directory of the test run does not matter.
        static const engine::AnimationLibrary library = [] {
            engine::AnimationLibrary l;
            l.LoadFile(std::string(ZELVARO_SOURCE_DIR) + "/data/animations/message_box.json");
            return l;
        }();
        return library;
    }
    engine::SceneObject* Box() {
        auto* box = &engine::ui::RectTransform::Create(world, "mesBox", nullptr)->object();
        box->AddComponent<engine::ui::Image>();
        box->AddComponent<DeactiveMessageBox>();
        box->AddComponent<engine::Animator>(Library().FindController("MessageBox"));
        // Handed out inactive, so a test sees that OpenBox itself activates it.
        box->SetActive(false);
        return box;
    }
    engine::World world;
    // Built from the world, so it has to stay declared after it: members are constructed in this
    // order and destroyed in reverse.
    engine::AnimationSystem animation{world};
};

TEST_F(UiComponentsTest, ABoxOpensActiveAndItsCloseClipDeactivatesItAtTheEnd) {
    engine::SceneObject* box = Box();
    OpenBox(box);
    EXPECT_TRUE(box->activeSelf());
    Frames(10);
    EXPECT_EQ(box->GetComponent<engine::Animator>()->currentStateName(), "Open");
    CloseBox(box);
    // One frame is 0.05 s, too short for the close clip. The ten frames that follow add 0.5 s, by
    // which time the clip must have ended and switched the box off.
    Frames(1);
    EXPECT_TRUE(box->activeSelf()) << "still closing";
    Frames(10);
    EXPECT_FALSE(box->activeSelf());
    // Opened again, it opens from closed.
    OpenBox(box);
    Frames(10);
    EXPECT_TRUE(box->activeSelf());
    EXPECT_EQ(box->GetComponent<engine::Animator>()->currentStateName(), "Open");
}

TEST_F(UiComponentsTest, ABoxWithoutAnimatorClosesAtOnce) {
    engine::SceneObject* box = world.CreateObject("plain");
    // With no close clip to wait for, the box must be inactive as soon as the call returns, so no
    // frame is stepped here.
    CloseBox(box);
    EXPECT_FALSE(box->activeSelf());
    OpenBox(box);
    EXPECT_TRUE(box->activeSelf());
}

TEST_F(UiComponentsTest, ButtonStatusSwitchesClicksAndColours) {
    auto* rt = engine::ui::RectTransform::Create(world, "Button", nullptr);
    auto* background = rt->object().AddComponent<engine::ui::Image>();
    auto* button = rt->object().AddComponent<engine::ui::Button>();
    int clicks = 0;
    button->onClick = [&] { ++clicks; };
    auto* text = engine::ui::RectTransform::Create(world, "Text", &rt->object())->object().AddComponent<engine::ui::Label>();
    auto* status = rt->object().AddComponent<ButtonStatus>();
    // Only the picture and the label are wired up. The button is not, yet Disable must still stop
    // the clicks of the one on the same object.
    status->myBackground = background->HandleAs<engine::ui::Image>();
    status->myText = text->HandleAs<engine::ui::Label>();
    status->enableColorBackground = Color(1, 0.5f, 0, 1);
    status->disableColorBackground = Color(0.5f, 0.5f, 0.5f, 1);
    status->enableColorText = Color(1, 1, 1, 1);
    status->disableColorText = Color(0.2f, 0.2f, 0.2f, 1);

    status->Disable();
    EXPECT_FALSE(button->Click());
    EXPECT_EQ(background->color, status->disableColorBackground);
    EXPECT_EQ(text->color, status->disableColorText);
    status->Enable();
    EXPECT_TRUE(button->Click());
    // One click after two Click calls: the refused one never reached onClick.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(background->color, status->enableColorBackground);
    EXPECT_EQ(text->color, status->enableColorText);

    // A copy paints its own parts, not the template's.
    engine::SceneObject* copy = world.Instantiate(rt->object());
    // The template is in its enabled colours at this point, so a copy still holding the template's
    // handles would show up as a grey template background.
    copy->GetComponent<ButtonStatus>()->Disable();
    EXPECT_EQ(background->color, status->enableColorBackground);
    EXPECT_EQ(copy->GetComponent<engine::ui::Image>()->color, status->disableColorBackground);
}

TEST_F(UiComponentsTest, TheTransitionPanelOpensAndThenLetsGo) {
    engine::AnimatorController controller("Panel");
    controller.AddState("Closed", nullptr);
    controller.AddState("Open", nullptr);
    // The test never sets this trigger itself; reaching Open depends on RunEffectPanel doing so.
    controller.AddTransition("Closed", "Open", "TriOpen");
    auto shared = std::make_shared<engine::AnimatorController>(controller);
    engine::SceneObject* panel = world.CreateObject("EffectPanel");
    auto* animator = panel->AddComponent<engine::Animator>(shared);
    panel->AddComponent<RunEffectPanel>()->timeRun = 0.3f;
    Frames(2);
    EXPECT_EQ(animator->currentStateName(), "Open");
    EXPECT_NE(panel->GetComponent<RunEffectPanel>(), nullptr);
    // The first two frames made 0.1 s, short of timeRun; six more make 0.4 s, past 0.3. The
    // component is looked up again because a pointer kept from before would dangle.
    Frames(6);
    EXPECT_EQ(panel->GetComponent<RunEffectPanel>(), nullptr) << "removed after timeRun";
}

TEST_F(UiComponentsTest, TheLabelBackgroundGrowsWithTheText) {
    auto* background = engine::ui::RectTransform::Create(world, "Background", nullptr);
    background->SetSizeDelta(Vec2(120.0f, 40.0f));
    auto* textRect = engine::ui::RectTransform::Create(world, "Text", &background->object());
    textRect->SetSizeDelta(Vec2(100.0f, 30.0f));
    auto* label = textRect->object().AddComponent<engine::ui::Label>();
    label->text = "ab";
    auto* scale = textRect->object().AddComponent<AutoScaleUILabel>();
    scale->background = background->HandleAs<engine::ui::RectTransform>();
    Frames(1);
    // Two letters at 7 each on a base of 100 give 114. The text then keeps the starting gap of 120
    // - 100 = 20 and becomes 94 wide.
    EXPECT_FLOAT_EQ(background->size().x, 100.0f + 7.0f * 2.0f);
    EXPECT_FLOAT_EQ(textRect->size().x, 114.0f - 20.0f) << "keeps the width difference it started with";
    EXPECT_FLOAT_EQ(textRect->size().y, 40.0f);
    label->text = "<color=#ff0000>Zoë</color> 12";  // markup does not count, letters do
    Frames(1);
    // Six characters, counting the space, give 142. Counting UTF-8 bytes would make it seven, as
    // the ë takes two. The base is still 100 although the text rect was narrowed to 94 by the
    // first pass.
    EXPECT_FLOAT_EQ(background->size().x, 100.0f + 7.0f * 6.0f);
}

TEST_F(UiComponentsTest, TheWaitingMarkerGoesOnceThePictureIsIn) {
    auto* image = engine::ui::RectTransform::Create(world, "Avatar", nullptr)->object().AddComponent<engine::ui::Image>();
    engine::SceneObject* marker = world.CreateObject("Loading");
    marker->AddComponent<AutoDisableMe>()->imageCheck = image->HandleAs<engine::ui::Image>();
    Frames(3);
    EXPECT_TRUE(marker->activeSelf());
    // An empty picture is enough: the marker goes by whether one is set, not by what it holds.
    image->picture = std::make_shared<engine::Picture>();
    Frames(1);
    EXPECT_FALSE(marker->activeSelf());
}

TEST(RotateParticleSpeed, AngleFollowsTheScreenShape) {
    struct Case {
        Vec2 screen;
        float angle;
    };
    // Width over height decides: 0.6 and below gives -135, 1 and above gives -110. The zero height
    // must count as narrow, though a plain division would make it infinitely wide.
    const Case cases[] = {
        {{480, 800}, -135.0f}, {{390, 844}, -135.0f}, {{800, 800}, -110.0f}, {{1280, 720}, -110.0f}, {{480, 0}, -135.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(RotateParticleSpeed::AngleFor(c.screen, 15.0f), c.angle) << c.screen.x << "x" << c.screen.y;
}

TEST_F(UiComponentsTest, QuadsTurnAboutTheirOwnZPerPhysicsStep) {
    engine::SceneObject* quads = world.CreateObject("Quads");
    quads->AddComponent<RotateQuads>()->speedRotate = 100.0f;
    Frames(10, 0.02f);  // ten steps: 20 degrees
    // Each step turns 100 * 0.02 = 2 degrees, so one step missed or doubled falls outside the
    // tolerance.
    EXPECT_NEAR(quads->localEulerAngles().z, 20.0f, 0.5f);
    EXPECT_NEAR(quads->localEulerAngles().x, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace zelvaro
