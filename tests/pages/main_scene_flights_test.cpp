// Flights, the bonus road and the head start on the real main scene and the shipped street,
// headless, at a fixed frame time: what the player meets after each of them.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "content/cast.h"
#include "content/cast_hero.h"
#include "content/main_scene.h"
#include "engine/animation/animation_system.h"
#include "engine/input/input_system.h"
#include "engine/particles/particle_system_manager.h"
#include "engine/physics/physics_world.h"
#include "engine/scene_object.h"
#include "engine/ui/label.h"
#include "pages/button_item_buy.h"
#include "pages/page_hooks.h"
#include "pages/page_main_game.h"
#include "runner/hero_controller.h"
#include "state/game_random.h"
#include "state/profile.h"
#include "state/run_events.h"
#include "support/main_scene_fixture.h"

namespace zelvaro {
namespace {

class MainSceneFlightsTest : public testing::MainSceneTest {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        SkipGuide();
        CaptureEvents();
    }
    /// The main scene as a launch builds it, then a tap to play and the run.
    void BuildAndRun() {
        Build();
        PlayToRun();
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
        return Modules.statusGame == StatusGame::play && !Modules.powerUps.On(PowerUp::jetpack) && !Modules.powerUps.On(PowerUp::trampoline) && !Modules.powerUps.On(PowerUp::hoverbike) &&
               !Modules.useBonus && h.doneJumpHero && !h.checkFalling && h.statusHero == StatusHero::run;
    }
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

// ---- flights --------------------------------------------------------------------------------------

struct FlightCase {
    TypeItems flight;
    const char* name;
};

std::string Name(const FlightCase& c) { return c.name; }
void PrintTo(const FlightCase& c, std::ostream* os) { *os << c.name; }

const FlightCase kFlights[] = {{TypeItems::balloon, "balloon"},
                               {TypeItems::jetpack, "jetpack"},
                               {TypeItems::hoverbike, "hoverbike"},
                               {TypeItems::trampoline, "trampoline"}};

/// Fresh runs that take one flight.
class FlightRunTest : public MainSceneFlightsTest {
protected:
    virtual const FlightCase& Flight() const = 0;
    /// Frames until the flight taken at event `from` is over and the hero runs on the street.
    bool UntilLanded(std::size_t from) {
        const std::string end = "power_up end kind=" + std::string(Flight().name);
        const bool balloon = Flight().flight == TypeItems::balloon;
        return FramesUntil([&] { return Saw(end, from) && (!balloon || Saw("balloon land", from)) && Running(Hero()); }, 40.0f);
    }
    void Take() {
        HeroController& hero = Hero();
        hero.RunFunctionItem(Flight().flight, hero.object().position().x, false);
    }
};

/// A flight taken during a lane change (false) or a bounce-back (true).
class FlightMidMoveTest : public FlightRunTest, public ::testing::WithParamInterface<std::tuple<FlightCase, bool>> {
protected:
    const FlightCase& Flight() const override { return std::get<0>(GetParam()); }
};

class FlightBoardTest : public FlightRunTest, public ::testing::WithParamInterface<FlightCase> {
protected:
    const FlightCase& Flight() const override { return GetParam(); }
};

// A flight taken in the middle of a lane change, or of the bounce-back of a side hit, leaves the
// hero free to change lanes, jump and roll once he is back on his feet.
TEST_P(FlightMidMoveTest, TakenMidMoveItLeavesTheHeroFreeToMoveAfterItsLanding) {
    const bool bounce = std::get<1>(GetParam());
    BuildAndRun();
    HeroController& hero = Hero();
    hero.MoveRight(true);
    Frames(3);
    ASSERT_TRUE(hero.mesStartMove) << "no lane change under way";
    if (bounce) {
        hero.HandleBackHero(1.0f);  // what a side hit does
        Frames(1);
        ASSERT_FALSE(hero.doneBackHero) << "no bounce-back under way";
    }
    const std::size_t from = events.size();
    Take();
    ASSERT_TRUE(UntilLanded(from)) << "the flight never ended on the street";

    const std::size_t after = events.size();
    if (hero.numberLaneOld > -1) {
        hero.MoveLeft(false);
    } else {
        hero.MoveRight(false);
    }
    hero.MoveUp(false);
    EXPECT_TRUE(Saw("lane_change", after)) << "no lane change after the landing";
    EXPECT_TRUE(Saw("jump kind=normal", after)) << "no jump after the landing";
    hero.MoveDown(false);
    EXPECT_TRUE(Saw("roll ", after)) << "no roll after the landing";
}

// A hoverboard hidden while the hero flies is under his feet again when he lands, as long as it
// still counts.
TEST_P(FlightBoardTest, TheHoverboardHiddenForTheFlightShowsAgainAfterIt) {
    Profile.wallet.hoverboards = 2;
    BuildAndRun();
    HeroController& hero = Hero();
    hero.UseSkis();
    Frames(30);
    ASSERT_TRUE(Modules.powerUps.On(PowerUp::hoverboard));
    engine::SceneObject* board = hero.FindModel("Skis");
    ASSERT_TRUE(board && board->activeSelf()) << "no board under the hero";
    const std::size_t from = events.size();
    Take();
    Frames(2);
    EXPECT_FALSE(board->activeSelf()) << "the board shows in flight";
    ASSERT_TRUE(UntilLanded(from)) << "the flight never ended on the street";
    ASSERT_TRUE(Modules.powerUps.On(PowerUp::hoverboard)) << "the board was lost";
    EXPECT_EQ(hero.FindModel("Skis"), board);
    EXPECT_TRUE(board->activeSelf()) << "the board still counts but is not shown";
    EXPECT_EQ(hero.skisNow.get(), board);
}

// ---- the head start -------------------------------------------------------------------------------

// A head start pressed while one is under way would give nothing: it is kept for later, and the
// next press after the ride starts a new one.
TEST_F(MainSceneFlightsTest, ASecondHeadStartDuringTheRideIsKeptForTheNextOne) {
    Profile.wallet.headStarts = 2;
    BuildAndRun();
    ButtonItemBuy* button = nullptr;
    for (ButtonItemBuy* b : page->containButtonBuy->GetComponentsInChildren<ButtonItemBuy>())
        if (b->codeItem == "headStart") button = b;
    ASSERT_NE(button, nullptr) << "no head start button";
    const auto count = [&] { return button->object().FindChild("Number")->GetComponent<engine::ui::Label>()->text; };
    ASSERT_TRUE(FramesUntil([] { return Modules.allowUseHoverbike; }, 3.0f)) << "the head start stays locked";

    const std::size_t first = events.size();
    button->ClickButton();
    ASSERT_EQ(Count("power_up start kind=hoverbike", first), 1);
    EXPECT_EQ(Profile.wallet.headStarts, 1);
    Frames(10);
    ASSERT_TRUE(Modules.powerUps.On(PowerUp::hoverbike)) << "the ride is already over";
    button->ClickButton();
    EXPECT_EQ(Profile.wallet.headStarts, 1) << "spent on a ride under way";
    EXPECT_EQ(count(), "1");
    EXPECT_TRUE(button->object().activeSelf());

    ASSERT_TRUE(FramesUntil([&] { return Saw("power_up end kind=hoverbike", first) && !Modules.powerUps.On(PowerUp::hoverbike) && Modules.allowUseHoverbike; },
                            20.0f))
        << "the ride never ended";
    const std::size_t second = events.size();
    button->ClickButton();
    EXPECT_EQ(Count("power_up start kind=hoverbike", second), 1) << "the kept head start gives no ride";
    EXPECT_EQ(Profile.wallet.headStarts, 0);
}

INSTANTIATE_TEST_SUITE_P(Flights, FlightMidMoveTest, ::testing::Combine(::testing::ValuesIn(kFlights), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<FlightCase, bool>>& info) {
                             return Name(std::get<0>(info.param)) + (std::get<1>(info.param) ? "DuringABounceBack" : "DuringALaneChange");
                         });
INSTANTIATE_TEST_SUITE_P(Flights, FlightBoardTest, ::testing::ValuesIn(kFlights),
                         [](const ::testing::TestParamInfo<FlightCase>& info) { return Name(info.param); });

}  // namespace
}  // namespace zelvaro
