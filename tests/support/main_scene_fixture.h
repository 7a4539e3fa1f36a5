#pragma once
// The real main scene, headless: a launch's save and page hooks, the scene built from the shipped
// street in data/track, fixed frames, key presses, the tap to play and the wait for the run.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/cast.h"
#include "content/main_scene.h"
#include "engine/animation/animation_system.h"
#include "engine/input/input_event.h"
#include "engine/input/input_system.h"
#include "engine/particles/particle_system_manager.h"
#include "engine/physics/physics_world.h"
#include "pages/page_hooks.h"
#include "pages/page_main_game.h"
#include "runner/hero_controller.h"
#include "state/game_random.h"
#include "state/profile.h"
#include "state/run_events.h"
#include "state/save_fixture.h"

namespace zelvaro::testing {

class MainSceneTest : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        Modules.LoadDataSave();
        GameRandom::Seed(7);
        InstallPageHooks(Modules);
    }
    void TearDown() override {
        RunEvents::sink = nullptr;
        SaveTest::TearDown();
    }

    /// Another launch on the same store: the scene gone, the global record and the profile
    /// loaded afresh and the page hooks installed again (Build makes the scene anew).
    void StartOver() {
        for (const auto& root : world.roots()) world.Destroy(root.get());
        world.SweepDestroyed();
        Modules = GameModules{};
        Profile = PlayerProfile{};
        Modules.LoadDataSave();
        InstallPageHooks(Modules);
    }

    /// The first run's guide is skipped, as after a player's first run.
    static void SkipGuide() { Profile.progress.guide = "NO"; }
    void ScreenSize(engine::Vec2 size) { input.input().SetScreenSize(size); }
    /// Every run event line from now on lands in `events`.
    void CaptureEvents() {
        RunEvents::sink = [this](std::string_view line) { events.emplace_back(line); };
    }

    /// The scene as a launch finds it; `look` builds what is only seen as well (the camera's
    /// lens, sky, bend). Two frames start the page: the reset, the menu.
    void Build(bool look = false) {
        static const TrackContent content = TrackContent::Load(std::string(ZELVARO_SOURCE_DIR) + "/data/track");
        MainScene::Options options;
        options.look = look;
        scene = MainScene::Build(world, SharedCast(), content, options);
        page = scene->page;
        Frames(2);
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
    /// A key down and up, a frame each, then `settle` more frames after the first one up.
    void PressKey(engine::Key key, int settle = 1) {
        input.input().Push(engine::InputEvent::KeyDown(key));
        Frames(1);
        input.input().Push(engine::InputEvent::KeyUp(key));
        Frames(settle);
    }
    /// Tap to play, wait for the run, then `settle` frames.
    void PlayToRun(int settle = 30) {
        page->ButtonTapToPlay();
        ASSERT_TRUE(FramesUntil([] { return Modules.statusGame == StatusGame::play; }, 6.0f)) << "no run";
        Frames(settle);
    }
    static HeroController* Hero() { return PageMainGame::Hero(); }

    static constexpr float kFrame = 1.0f / 60.0f;
    engine::InputSystem input{world};
    engine::PhysicsWorld physics{world};
    engine::AnimationSystem animation{world};
    engine::ParticleSystemManager particles{world};
    std::optional<MainScene> scene;
    PageMainGame* page = nullptr;
    std::vector<std::string> events;
};

}  // namespace zelvaro::testing
