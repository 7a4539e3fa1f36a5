/*
 * Sets up the end of a run on bare page objects with real controllers attached. MakeHero puts a
 * hero in play, CrashUntilOffer then brings up the save-me offer, and the frame helpers step the
 * world while a test watches the pages. Handles in the global Modules and the raw pointers kept
 * here name the same world objects.
 */
#pragma once
// The save store and a world with the systems a run needs, the page hooks, an interstitial
// counter, and the run-end boxes and pages as plain named objects with their controllers.
#include <gtest/gtest.h>

#include "engine/animation/animation_system.h"
#include "engine/input/input_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "pages/handle_game_over.h"
#include "pages/message_bonus_first.h"
#include "pages/message_save_me.h"
#include "pages/page_high_score.h"
#include "pages/page_hooks.h"
#include "pages/run_scene.h"
#include "runner/hero_controller.h"
#include "state/game_layers.h"
#include "state/game_random.h"
#include "state/profile.h"
#include "state/save_fixture.h"

namespace zelvaro::testing {

class RunEndTest : public SaveTest {
  protected:
    void SetUp() override {
        SaveTest::SetUp();
        Modules.LoadDataSave();
        // Set after the load, so that loading cannot put another value back.
        Profile.progress.guide = "NO";
        GameLayers::Define();
        GameRandom::Seed(99);
        InstallPageHooks(Modules);
        // Comes after InstallPageHooks so that the installation cannot replace the counter. The
        // lambda holds this fixture's address and must not be called once the fixture is gone.
        Modules.pageHooks.showInterstitial = [this] { ++interstitials; };

        // Pages start inactive; Modules gets a handle and the caller the raw pointer, to add
        // components or switch the page on.
        auto page = [&](const char* name, ObjectRef& ref) {
            engine::SceneObject* o = world.CreateObject(name);
            o->SetActive(false);
            ref = o->handle();
            return o;
        };
        page("ContainMainGame", Modules.containMainGame)->SetActive(true);
        page("ContainAchievement", Modules.containAchievement);
        page("ContainOpenBox", Modules.containOpenBox);
        engine::SceneObject* high = page("ContainHighScore", Modules.containHighScore);
        engine::SceneObject* camera = world.CreateObject("MainCamera", high);
        highScore = camera->AddComponent<PageHighScore>();
        scoreText = world.CreateObject("TextHighScore", high)->AddComponent<engine::ui::Label>();
        highScore->textHighScore = scoreText->HandleAs<engine::ui::Label>();

        engine::SceneObject* saveBox = page("MesSaveMeBox", Modules.mesSaveMeBox);
        saveMe = saveBox->AddComponent<MessageSaveMe>();
        ring = world.CreateObject("IconCooldown", saveBox)->AddComponent<engine::ui::Image>();
        saveMe->iconCooldown = ring->HandleAs<engine::ui::Image>();
        priceText = world.CreateObject("TextKey", saveBox)->AddComponent<engine::ui::Label>();
        saveMe->textKey = priceText->HandleAs<engine::ui::Label>();
        buyKeys = page("MesNotEnoughKey", Modules.mesNotEnoughKey)->AddComponent<MessageBuyKeys>();
        bonusBox = page("BonusFirstBox", Modules.bonusFirstBox)->AddComponent<MessageBonusFirst>();
    }

    /// The run's hero on a flat road, in play.
    HeroController& MakeHero() {
        engine::SceneObject* road = world.CreateObject("Road");
        road->SetLayer(GameLayers::kTerrain);
        // A height of 1 centred at -0.5 puts the road's top at y = 0.
        road->AddComponent<engine::BoxCollider>(engine::Vec3(40.0f, 1.0f, 400.0f),
                                                engine::Vec3(0.0f, -0.5f, 0.0f));
        engine::SceneObject* object = RunScene::BuildHero(world);
        hero = object->GetComponent<HeroController>();
        RunEnd::ConnectHero(*hero);
        Modules.mainCharacter = object->handle();
        Modules.statusGame = StatusGame::play;
        Frames(1);
        hero->ReStart();
        Frames(30);
        return *hero;
    }
    /// A fatal crash, then frames until the save-me offer runs.
    void CrashUntilOffer() {
        // Needs MakeHero first, as hero is null until then. A failed ASSERT returns from this
        // helper only, so the calling test carries on.
        hero->ColliderWithBarrier(TypeFalling::front);
        ASSERT_EQ(Modules.statusGame, StatusGame::over);
        ASSERT_TRUE(FramesUntil([&] { return saveMe->mesShow; })) << "no save-me offer after the crash";
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    template <class F>
    bool FramesUntil(F done, int limit = 1200) {
        // A condition already met costs no frame, and the check after the loop catches one met by
        // the last frame. The default limit is 1200 / 60 = 20 seconds. Because done is called
        // again for the result, it must bear repeated calls.
        for (int i = 0; i < limit && !done(); ++i) world.Frame(kFrame);
        return done();
    }
    // An empty handle counts as not shown.
    static bool Shown(const ObjectRef& ref) { return ref && ref->activeSelf(); }

    static constexpr float kFrame = 1.0f / 60.0f;
    engine::InputSystem input{world};
    engine::PhysicsWorld physics{world};
    engine::AnimationSystem animation{world};
    int interstitials = 0;
    HeroController* hero = nullptr;
    PageHighScore* highScore = nullptr;
    engine::ui::Label* scoreText = nullptr;
    MessageSaveMe* saveMe = nullptr;
    engine::ui::Image* ring = nullptr;
    engine::ui::Label* priceText = nullptr;
    MessageBuyKeys* buyKeys = nullptr;
    MessageBonusFirst* bonusBox = nullptr;
};

}  // namespace zelvaro::testing
