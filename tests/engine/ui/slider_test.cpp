/*
 * Checks how a Slider turns pointer positions into values, and values into the places of its fill
 * and handle. SliderScene builds a track 200 px wide from x 140, so a left-to-right slider from 0
 * to 1 reads (x - 140) / 200. Its callback appends to a list, which lets tests check which changes
 * were announced and in what order.
 */
#include "engine/ui/slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui_scene_support.h"

using namespace uitest;

namespace {

// A slider over canvas x 140–340 with a background, a fill area (fill inside) and a handle area.
struct SliderScene : UiScene {
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    std::vector<float> changes;

    SliderScene() {
        RectTransform* body = Box("Slider", Rect(140, 380, 200, 40));
        body->object().AddComponent<Image>();
        slider = body->object().AddComponent<Slider>();
        RectTransform* fillArea = RectTransform::Create(world, "Fill Area", &body->object());
        // Fill area and handle area both stretch over the whole body, so value 0 lies at x 140 and
        // value 1 at x 340, with no inset.
        fillArea->Stretch();
        fill = RectTransform::Create(world, "Fill", &fillArea->object());
        fill->Stretch();
        fill->object().AddComponent<Image>();
        RectTransform* handleArea = RectTransform::Create(world, "Handle Slide Area", &body->object());
        handleArea->Stretch();
        handle = RectTransform::Create(world, "Handle", &handleArea->object());
        handle->SetSizeDelta(Vec2(20, 40));
        handle->object().AddComponent<Image>();
        slider->fillRect = fill->HandleAs<RectTransform>();
        slider->handleRect = handle->HandleAs<RectTransform>();
        // The callback holds a pointer to this scene, so a scene must not be copied or moved while
        // its slider can still notify.
        slider->onValueChanged = [this](float v) { changes.push_back(v); };
        // Sets the starting value silently, so the list of changes is empty when a test begins.
        slider->SetValueWithoutNotify(0.0f);
        ui.Refresh();
    }
};

}  // namespace

TEST(UiSlider, PressingAndDraggingSetTheValueAlongTheTrack) {
    SliderScene s;
    s.Press(Vec2(190, 400));
    // (190 - 140) / 200 = 0.25, and 290 gives 0.75. At 400 the result would be 1.3 and is clamped
    // to 1. The release at that same place adds no fourth change.
    EXPECT_FLOAT_EQ(s.slider->value(), 0.25f);
    s.MoveTo(Vec2(290, 410));
    EXPECT_FLOAT_EQ(s.slider->value(), 0.75f);
    s.MoveTo(Vec2(400, 410));  // past the end
    EXPECT_FLOAT_EQ(s.slider->value(), 1.0f);
    s.Release(Vec2(400, 410));
    EXPECT_EQ(s.changes, (std::vector<float>{0.25f, 0.75f, 1.0f}));
    // The fill reaches the value and the handle sits at it.
    EXPECT_FLOAT_EQ(s.fill->canvasRect().xMax(), 340.0f);
    s.slider->SetValue(0.5f);
    // No frame runs after SetValue, so the layout is refreshed before the rectangles are read.
    // Half of the track is 140 + 100 = 240.
    s.ui.Refresh();
    EXPECT_FLOAT_EQ(s.fill->canvasRect().xMax(), 240.0f);
    EXPECT_FLOAT_EQ(s.handle->canvasRect().center().x, 240.0f);
}

TEST(UiSlider, GrabbingTheHandleDoesNotMakeItJump) {
    SliderScene s;
    s.slider->SetValueWithoutNotify(0.5f);
    s.ui.Refresh();
    // The handle is 20 wide around 240, so 245 is on it. Taken as a track position it would give
    // 0.525; instead the offset of 5 is kept through the drag, and 265 counts as 260, which is
    // 0.6.
    s.Press(Vec2(245, 400));  // 5 right of the handle's centre
    EXPECT_FLOAT_EQ(s.slider->value(), 0.5f);
    s.MoveTo(Vec2(265, 400));
    EXPECT_FLOAT_EQ(s.slider->value(), 0.6f);
    s.Release(Vec2(265, 400));
}

TEST(UiSlider, WholeNumbersDirectionAndLimits) {
    struct Case {
        const char* name;
        Slider::Direction direction;
        float min, max;
        bool whole;
        Vec2 press;
        float value;
    };
    // At value 0 these presses miss the handle, so they set the value directly. Pressing at 190 on
    // a range of 10 gives 2.5, which rounds to the even 2, while 216 gives 3.8 and so 4. Right to
    // left turns 0.25 into 0.75. Bottom to top uses the height of 40 from y 380: 30 / 40 of 100 is
    // 75.
    const Case cases[] = {
        {"fractional", Slider::Direction::leftToRight, 0, 1, false, {156, 400}, 0.08f},
        {"whole numbers round to even", Slider::Direction::leftToRight, 0, 10, true, {190, 400}, 2},
        {"whole numbers", Slider::Direction::leftToRight, 0, 10, true, {216, 400}, 4},
        {"right to left", Slider::Direction::rightToLeft, 0, 1, false, {190, 400}, 0.75f},
        {"bottom to top", Slider::Direction::bottomToTop, 0, 100, false, {240, 410}, 75},
    };
    for (const Case& c : cases) {
        SliderScene s;
        s.slider->direction = c.direction;
        s.slider->minValue = c.min;
        s.slider->maxValue = c.max;
        s.slider->wholeNumbers = c.whole;
        s.Press(c.press);
        EXPECT_NEAR(s.slider->value(), c.value, 1e-4f) << c.name;
        s.Release(c.press);
    }
}

TEST(UiSlider, SettingTheValueNotifiesOnlyOnChangeAndClamps) {
    SliderScene s;
    // The first call is announced, the repeat is not, the silent 0.2 is not, and 7 is announced as
    // the clamped 1.
    s.slider->SetValue(0.6f);
    s.slider->SetValue(0.6f);
    s.slider->SetValueWithoutNotify(0.2f);
    s.slider->SetValue(7.0f);
    EXPECT_EQ(s.changes, (std::vector<float>{0.6f, 1.0f}));
    // 0.6 has no exact float form, so the percentage is rounded before it is compared.
    EXPECT_EQ(RoundToEven(s.changes[0] * 100.0f), 60) << "the sensitivity setting stores 60";
}

TEST(UiSlider, NotInteractableIgnoresThePointer) {
    SliderScene s;
    s.slider->interactable = false;
    // On an interactable slider this press would give 0.8.
    s.Press(Vec2(300, 400));
    s.MoveTo(Vec2(320, 400));
    s.Release(Vec2(320, 400));
    EXPECT_FLOAT_EQ(s.slider->value(), 0.0f);
    EXPECT_TRUE(s.changes.empty());
}
