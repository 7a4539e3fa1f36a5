// The run's touches on the real main scene, headless with its UI laid out on a phone's screen:
// the page's swipes and double taps come through the input system and its gesture recogniser,
// wherever on the screen they start.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "content/cast_hero.h"
#include "content/main_scene.h"
#include "engine/animation/animation_system.h"
#include "engine/input/input_event.h"
#include "engine/input/input_system.h"
#include "engine/particles/particle_system_manager.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "pages/page_hooks.h"
#include "pages/page_main_game.h"
#include "runner/hero_controller.h"
#include "state/game_random.h"
#include "state/profile.h"
#include "support/main_scene_fixture.h"

namespace zelvaro {
namespace {

using engine::InputEvent;
using engine::Vec2;

// 390 x 844: a swipe needs more than 40.6 pixels across and 52.75 up or down.
class RunGesturesTest : public testing::MainSceneTest {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        SkipGuide();
        ScreenSize(Vec2(390.0f, 844.0f));
        Build(true);
        PlayToRun();
        if (HasFatalFailure()) return;
        hero = PageMainGame::Hero();
        ASSERT_NE(hero, nullptr);
        hero->onUseSkis = [this] { ++boards; };
    }
    void Push(const InputEvent& e) { input.input().Push(e); }
    /// Where an object's picture is drawn now, in screen pixels.
    std::optional<Vec2> Drawn(const engine::SceneObject* o) {
        ui.Update();
        for (const engine::ui::UiDrawItem& item : ui.drawList()) {
            if (item.graphic && &item.graphic->object() == o) return item.screenRect.center();
        }
        return std::nullopt;
    }

    engine::ui::UISystem ui{world, input.input()};
    HeroController* hero = nullptr;
    int boards = 0;
};

TEST_F(RunGesturesTest, ASwipeThatStartsOnThePauseButtonMovesTheHero) {
    const std::optional<Vec2> at = Drawn(page->buttonPause.get());
    ASSERT_TRUE(at) << "the pause button is not drawn";
    ASSERT_EQ(ui.Raycast(*at) ? &ui.Raycast(*at)->object() : nullptr, page->buttonPause.get());
    Push(InputEvent::PointerDown(*at));
    Frames(1);
    Push(InputEvent::PointerMove(*at + Vec2(100.0f, 0.0f)));
    Frames(1);
    EXPECT_EQ(hero->numberLaneNew, 1) << "the swipe went right";
    Push(InputEvent::PointerUp(*at + Vec2(100.0f, 0.0f)));
    Frames(5);
    EXPECT_EQ(Modules.statusGame, StatusGame::play);
    EXPECT_EQ(world.time().timeScale, 1.0f) << "the finger left the button: no pause";
}

TEST_F(RunGesturesTest, ADoubleTapOnTheStreetCallsTheHoverboardAndASecondFingerIsNotATap) {
    const Vec2 street(195.0f, 300.0f);
    auto tap = [&](Vec2 p) {
        Push(InputEvent::PointerDown(p));
        Frames(1);
        Push(InputEvent::PointerUp(p));
        Frames(1);
    };
    tap(street);
    tap(street + Vec2(6.0f, 0.0f));  // within 10 reference pixels: 8.1 pixels here
    EXPECT_EQ(boards, 1);
    Frames(30);
    // A finger resting on the screen while another taps twice: only the first finger counts.
    Push(InputEvent::PointerDown(Vec2(50.0f, 100.0f), 1));
    Frames(1);
    tap(street);
    tap(street);
    EXPECT_EQ(boards, 1);
    // The second finger swipes: nothing either.
    Push(InputEvent::PointerDown(street, 2));
    Frames(1);
    Push(InputEvent::PointerMove(street + Vec2(-120.0f, 0.0f), 2));
    Frames(1);
    EXPECT_EQ(hero->numberLaneNew, 0);
    EXPECT_FALSE(hero->mesStartMove);
}

}  // namespace
}  // namespace zelvaro
