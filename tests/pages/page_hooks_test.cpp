/*
 * Checks that changes made through Modules reach the page objects once InstallPageHooks has run.
 * The fixture installs the hooks first, and each test then builds its own objects and calls
 * Modules. One test follows the hoverbike flag to the lock image and chain under a button, the
 * other follows the sensitivity to the swipe thresholds.
 */
#include "pages/page_hooks.h"

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "pages/button_item_buy.h"
#include "pages/page_main_game.h"
#include "state/state_fixture.h"

using namespace zelvaro;

namespace {

class PageHooksTest : public zelvaro::testing::StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        InstallPageHooks(Modules);
    }
};

}  // namespace

TEST_F(PageHooksTest, HoverbikeLockTouchesOnlyHeadStartButtonsAndOnlyOnChange) {
    engine::SceneObject* container = world.CreateObject("ContainButtonBuy");
    Modules.containButtonBuy = container->handle();
    // Each button starts unlocked, with its lock image disabled and its chain inactive. The code
    // serves as both object name and codeItem.
    auto makeButton = [&](const char* code) {
        engine::SceneObject* b = world.CreateObject(code, container);
        b->AddComponent<ButtonItemBuy>()->codeItem = code;
        engine::SceneObject* lock = world.CreateObject("IconLock", b);
        auto* image = lock->AddComponent<engine::ui::Image>();
        image->SetEnabled(false);
        world.CreateObject("Chain", lock)->SetActive(false);
        return image;
    };
    auto* headStart = makeButton("headStart");
    auto* booster = makeButton("scoreBooster");

    headStart->SetEnabled(true);  // a hand-set state that a no-op call must leave alone
    Modules.SetAllowHoverbike(true);
    EXPECT_TRUE(headStart->enabled());

    // This is a real change, so the headStart lock and chain appear, while scoreBooster keeps its
    // disabled image.
    Modules.SetAllowHoverbike(false);
    EXPECT_TRUE(headStart->enabled());
    EXPECT_TRUE(headStart->object().FindChild("Chain")->activeSelf());
    EXPECT_FALSE(booster->enabled());
    Modules.SetAllowHoverbike(true);
    EXPECT_FALSE(headStart->enabled());
    EXPECT_FALSE(headStart->object().FindChild("Chain")->activeSelf());
}

TEST_F(PageHooksTest, SensitivityShiftsTheMainPageThresholds) {
    auto* page = world.CreateObject("MainCamera")->AddComponent<PageMainGame>();
    page->originSwipeDistX = 30;
    page->originSwipeDistY = 40;
    Modules.UpdateValueSensitivity();
    // With the sensitivity left as the fixture has it, both thresholds move by the same -2: 30
    // gives 28 and 40 gives 38.
    EXPECT_FLOAT_EQ(page->minSwipeDistX, 28);
    EXPECT_FLOAT_EQ(page->minSwipeDistY, 38);
}

