// The main page on the real main scene, headless: the reset, the road from a tap to the run, the
// first-run guide, the rating prompt, the menu counters and the boxes that hold the back key.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "content/cast.h"
#include "content/cast_hero.h"
#include "content/main_scene.h"
#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/input/input_event.h"
#include "engine/input/input_system.h"
#include "engine/particles/particle_system_manager.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "pages/page_hooks.h"
#include "pages/page_main_game.h"
#include "pages/ui_components.h"
#include "runner/hero_controller.h"
#include "state/game_layers.h"
#include "state/game_random.h"
#include "state/save_fixture.h"

namespace zelvaro {
namespace {

using engine::Key;

class MainPageTest : public testing::SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        Modules.LoadDataSave();
        GameRandom::Seed(7);
        InstallPageHooks(Modules);
    }
    /// The scene as a first launch finds it unless the test said otherwise before.
    void Build() {
        static const TrackContent content = TrackContent::Load(std::string(ZELVARO_SOURCE_DIR) + "/data/track");
        MainScene::Options options;
        options.look = false;
        scene = MainScene::Build(world, SharedCast(), content, options);
        page = scene->page;
        Frames(2);  // the page starts: the reset, the menu
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    template <class F>
    bool FramesUntil(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            world.Frame(kFrame);
        }
        return done();
    }
    void Press(Key key) {
        input.input().Push(engine::InputEvent::KeyDown(key));
        Frames(1);
        input.input().Push(engine::InputEvent::KeyUp(key));
        Frames(1);
    }
    HeroController* Hero() const { return PageMainGame::Hero(); }
    /// Tap to play and wait for the run.
    void PlayToRun() {
        ASSERT_TRUE(page->containUIMenu->activeSelf());
        page->ButtonTapToPlay();
        ASSERT_TRUE(FramesUntil([] { return Modules.statusGame == StatusGame::play; }, 6.0f)) << "no run";
    }
    std::string Text(const ObjectRef& o) const { return o->GetComponent<engine::ui::Label>()->text; }

    static constexpr float kFrame = 1.0f / 60.0f;
    engine::InputSystem input{world};
    engine::PhysicsWorld physics{world};
    engine::AnimationSystem animation{world};
    engine::ParticleSystemManager particles{world};
    std::optional<MainScene> scene;
    PageMainGame* page = nullptr;
};

TEST_F(MainPageTest, ATapStartsTheAnimationThenTheRun) {
    Modules.gameGuide = "NO";
    Build();
    EXPECT_EQ(Modules.statusGame, StatusGame::menu);
    EXPECT_TRUE(page->containUIMenu->activeSelf());
    EXPECT_FALSE(page->containUIPlay->activeSelf());
    page->ButtonTapToPlay();
    EXPECT_FALSE(page->containUIMenu->activeSelf()) << "the menu leaves at the tap";
    EXPECT_EQ(Modules.statusGame, StatusGame::menu) << "the play animation runs first";
    ASSERT_TRUE(FramesUntil([] { return Modules.statusGame == StatusGame::start; }, 3.0f)) << "StartMainGame at the animation's end";
    EXPECT_TRUE(page->mesAniStart);
    EXPECT_GT(page->timeAniStart, 0.0f);
    ASSERT_TRUE(FramesUntil([] { return Modules.statusGame == StatusGame::play; }, 3.0f));
    EXPECT_FALSE(page->mesAniStart);
    EXPECT_TRUE(page->containUIPlay->activeSelf());
    EXPECT_TRUE(page->buttonPause->GetComponent<ButtonStatus>()->isEnabled());
    EXPECT_NEAR(Hero()->object().position().x, page->pointHeroTarget.x, 1e-3f);
    EXPECT_TRUE(page->mainCamera->GetComponent<engine::Animator>()->IsInState("CameraMenuRun") ||
                !page->mainCamera->GetComponent<engine::Animator>()->enabled());
    EXPECT_EQ(Hero()->statusHero, StatusHero::run);
}

}  // namespace
}  // namespace zelvaro
