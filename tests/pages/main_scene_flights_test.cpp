// Flights, the bonus road and the head start on the real main scene and the shipped street,
// headless, at a fixed frame time: what the player meets after each of them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "content/cast.h"
#include "content/cast_hero.h"
#include "content/main_scene.h"
#include "engine/animation/animation_system.h"
#include "engine/input/input_system.h"
#include "engine/particles/particle_system_manager.h"
#include "engine/physics/physics_world.h"
#include "engine/scene_object.h"
#include "pages/button_item_buy.h"
#include "pages/page_hooks.h"
#include "pages/page_main_game.h"
#include "runner/hero_controller.h"
#include "state/game_random.h"
#include "state/run_events.h"
#include "state/save_fixture.h"

namespace zelvaro {
namespace {

class MainSceneFlightsTest : public testing::SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        Modules.LoadDataSave();
        Modules.gameGuide = "NO";
        GameRandom::Seed(7);
        InstallPageHooks(Modules);
        RunEvents::sink = [this](std::string_view line) { events.emplace_back(line); };
    }
    void TearDown() override {
        RunEvents::sink = nullptr;
        SaveTest::TearDown();
    }
    /// The main scene as a launch builds it, then a tap to play and the run.
    void BuildAndRun() {
        static const TrackContent content = TrackContent::Load(std::string(ZELVARO_SOURCE_DIR) + "/data/track");
        MainScene::Options options;
        options.look = false;
        scene = MainScene::Build(world, SharedCast(), content, options);
        page = scene->page;
        Frames(2);
        page->ButtonTapToPlay();
        ASSERT_TRUE(FramesUntil([] { return Modules.statusGame == StatusGame::play; }, 6.0f)) << "no run";
        Frames(30);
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
    /// Events seen since `from` that start with `prefix`.
    int Count(const std::string& prefix, std::size_t from = 0) const {
        int n = 0;
        for (std::size_t i = from; i < events.size(); ++i) n += events[i].rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    bool Saw(const std::string& prefix, std::size_t from = 0) const { return Count(prefix, from) > 0; }
    std::string Dump() const {
        std::string all;
        for (const auto& e : events) all += "\n" + e;
        return all;
    }
    HeroController& Hero() const { return *PageMainGame::Hero(); }
    /// Back on the street on its feet, no flight, no bonus road.
    static bool Running(const HeroController& h) {
        return Modules.statusGame == StatusGame::play && !Modules.useRocket && !Modules.useJumper && !Modules.useCable &&
               !Modules.useBonus && h.doneJumpHero && !h.checkFalling && h.statusHero == StatusHero::run;
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    engine::InputSystem input{world};
    engine::PhysicsWorld physics{world};
    engine::AnimationSystem animation{world};
    engine::ParticleSystemManager particles{world};
    std::optional<MainScene> scene;
    PageMainGame* page = nullptr;
    std::vector<std::string> events;
};


// The bonus road's pick-up in the real game: the cream backdrop covers the climb, goes, the hero
// lands on the sky road, and the way down covers the screen again and leaves the street in play.
TEST_F(MainSceneFlightsTest, TheBonusRoadIsReachedRunOnAndLeftBackToTheStreet) {
    BuildAndRun();
    HeroController& hero = Hero();
    const ObjectRef backdrop = Modules.panelBGEffectBonus;
    ASSERT_TRUE(backdrop);
    hero.RunFunctionItem(TypeItems::roadBonus, 0.0f, false);
    EXPECT_TRUE(backdrop->activeSelf()) << "the climb is covered";
    ASSERT_TRUE(FramesUntil([&] { return Saw("bonus_road ready"); }, 12.0f)) << "the sky road never came";
    ASSERT_TRUE(FramesUntil([&] { return Saw("land ") && Modules.useBonus && Modules.statusGame == StatusGame::play; }, 6.0f))
        << "no landing on the sky road";
    EXPECT_FALSE(backdrop->activeSelf()) << "the backdrop stays over the sky road";
    const float skyScore = Modules.scorePlayer;
    Frames(60);
    EXPECT_GT(Modules.scorePlayer, skyScore) << "the sky road runs";

    const std::size_t down = events.size();
    hero.SetDownBonusRoad(2);  // the reward box's way down
    EXPECT_TRUE(backdrop->activeSelf());
    ASSERT_TRUE(FramesUntil([&] { return Saw("bonus_road back", down); }, 6.0f)) << "the way down never covered the screen";
    ASSERT_TRUE(FramesUntil([&] { return Running(hero); }, 6.0f)) << "not back on the street";
    ASSERT_TRUE(FramesUntil([&] { return !backdrop->activeSelf(); }, 3.0f)) << "the backdrop stays over the street";
    const float streetScore = Modules.scorePlayer;
    Frames(10);
    EXPECT_GT(Modules.scorePlayer, streetScore) << "the street runs";
}

}  // namespace
}  // namespace zelvaro
