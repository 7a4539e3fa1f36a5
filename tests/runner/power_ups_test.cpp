/*
 * Runs the hero's pick-ups and power-ups in a test world and checks what they leave in Modules,
 * the state of the run, and in Profile, the player's stock and upgrade levels. Effects start
 * directly through RunFunctionItem or through EatItem with a placed item, and end through
 * EndPowerUp, a flight's own end or another flight. The hero and the tests share both globals, so
 * the tables set up their state afresh before a row. Other tests check the catalogue, the coin
 * line in the sky and two small helper components on their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/ui/label.h"
#include "runner/hero_controller.h"
#include "runner/high_items_controller.h"
#include "runner/hoverboard_helpers.h"
#include "runner/item_information.h"
#include "runner/magnet_controller.h"
#include "runner/power_up_catalog.h"
#include "runner/power_up_time.h"
#include "state/profile.h"
#include "support/run_fixture.h"
#include "track/change_height_fog.h"

namespace zelvaro {
namespace {

using engine::Vec3;

// SetUp puts a hero in the world before a test body runs, so the tests can feed items to him at
// once and read the result from him and the globals.
class PowerUpTest : public testing::RunTest {
protected:
    void SetUp() override { MakeHero(); }

    /// A live pick-up with one visible child and a trigger box, as the track places them.
    ItemInformation* AddItem(TypeItems kind, const Vec3& at) {
        engine::SceneObject* o = world.CreateObject("Item");
        o->SetLocalPosition(at);
        auto* item = o->AddComponent<ItemInformation>();
        item->typeItem = kind;
        o->AddComponent<engine::BoxCollider>(Vec3(1.0f))->SetTrigger(true);
        world.CreateObject("Model", o);
        // Setting startNow by hand makes the item live without a call to CallStart, so the checks
        // on whether it shows do not have to pass first and EatItem can take it straight away.
        item->startNow = true;
        return item;
    }
    // The slot is a reference into Modules, so storing the handle there is what lets the game code
    // find this label; the caller keeps the label itself to read the text written to it.
    engine::ui::Label* HudLabel(ObjectRef& slot) {
        engine::SceneObject* o = world.CreateObject("Text");
        slot = o->handle();
        return o->AddComponent<engine::ui::Label>();
    }
};

TEST_F(PowerUpTest, XPointDoublesTheMultiplierOnceAndItsEndTakesBackOnlyWhatItAdded) {
    engine::ui::Label* text = HudLabel(Modules.textXPointPlay);
    // The multiplier starts at 1 and a used booster adds one, so two of them give 3. The last
    // argument true marks a booster as used and not picked up, which is why the wallet stays at 0
    // at the end.
    hero->RunFunctionItem(TypeItems::scoreBooster, 0.0f, true);
    hero->RunFunctionItem(TypeItems::scoreBooster, 0.0f, true);
    ASSERT_EQ(Modules.xPointPlayer, 3);
    hero->RunFunctionItem(TypeItems::xpoint, 0.0f, false);
    EXPECT_EQ(Modules.xPointPlayer, 6);
    // numberXpoint keeps the share the x-point added, here 3, apart from the total. The end can
    // then subtract that share instead of halving a total that may have changed meanwhile.
    EXPECT_EQ(Modules.numberXpoint, 3);
    EXPECT_TRUE(Modules.powerUps.On(PowerUp::scoreMultiplier));
    hero->RunFunctionItem(TypeItems::xpoint, 0.0f, false);
    EXPECT_EQ(Modules.xPointPlayer, 6) << "a second x-point while active does not double again";
    hero->RunFunctionItem(TypeItems::scoreBooster, 0.0f, true);
    EXPECT_EQ(Modules.xPointPlayer, 7);
    EXPECT_EQ(text->text, "x7");
    // The total is 7 by now and the remembered share is 3, so 4 is left: the 3 from before plus
    // the booster used in between. Halving 7 would lose part of that booster.
    hero->EndPowerUp(PowerUp::scoreMultiplier, true);
    EXPECT_EQ(Modules.xPointPlayer, 4) << "the booster used during the x-point stays";
    EXPECT_FALSE(Modules.powerUps.On(PowerUp::scoreMultiplier));
    EXPECT_EQ(text->text, "x4");
    hero->EndPowerUp(PowerUp::scoreMultiplier, true);
    EXPECT_EQ(Modules.xPointPlayer, 4) << "ending twice takes nothing more";
    EXPECT_EQ(Profile.wallet.scoreBoosters, 0) << "a used booster is not a picked-up one";
}

TEST_F(PowerUpTest, ReviveStripsTheModelsAndUndoesTheXPoint) {
    hero->RunFunctionItem(TypeItems::sneaker, 0.0f, false);
    hero->RunFunctionItem(TypeItems::magnet, 0.0f, false);
    hero->RunFunctionItem(TypeItems::xpoint, 0.0f, false);
    ASSERT_EQ(Modules.xPointPlayer, 2);
    // ResetItemUse has to end the effects as well as drop the models: the multiplier was doubled
    // from 1 to 2 and must be back at 1, or the revived run would keep a bonus with no power-up
    // behind it.
    hero->ResetItemUse();
    for (const char* name : {"ShoeLeft", "ShoeRight", "Magnet"}) EXPECT_EQ(hero->FindModel(name), nullptr) << name;
    EXPECT_EQ(Modules.xPointPlayer, 1);
}

// The x and y of a duration are its shortest and longest time in seconds, and both move by 3 a
// level. The hoverboard's 10 to 12 becomes 22 to 24 at level 4 and 40 to 42 at level 10.
TEST_F(PowerUpTest, DurationsGrowThreeSecondsALevelAndBecomePhysicsSteps) {
    struct Case {
        PowerUp kind;
        int* level;
        float lo0, hi0;
    };
    const Case cases[] = {
        {PowerUp::hoverboard, &Profile.progress.Level(PowerUp::hoverboard), 10, 12}, {PowerUp::sneakers, &Profile.progress.Level(PowerUp::sneakers), 5, 10},
        {PowerUp::magnet, &Profile.progress.Level(PowerUp::magnet), 5, 10},    {PowerUp::jetpack, &Profile.progress.Level(PowerUp::jetpack), 5, 10},
        {PowerUp::scoreMultiplier, &Profile.progress.Level(PowerUp::scoreMultiplier), 5, 10}, {PowerUp::hoverbike, &Profile.progress.Level(PowerUp::hoverbike), 5, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(PowerUpName(c.kind).data());
        Modules = GameModules{};
        Profile = PlayerProfile{};
        EXPECT_EQ(PowerUpTime::GetTimeItemUse(c.kind), engine::Vec2(c.lo0, c.hi0));
        *c.level = 10;
        EXPECT_EQ(PowerUpTime::GetTimeItemUse(c.kind), engine::Vec2(c.lo0 + 30, c.hi0 + 30));
        // In the hoverboard's own row this 10 is overwritten by the 4 that follows. In the other
        // rows the hoverboard stands at 0 while the row's kind goes to 4, so a gain of 12 can only
        // come from the kind's own level.
        Profile.progress.Level(PowerUp::hoverboard) = c.kind == PowerUp::hoverboard ? 10 : 0;
        *c.level = 4;
        EXPECT_EQ(PowerUpTime::GetTimeItemUse(c.kind), engine::Vec2(c.lo0 + 12, c.hi0 + 12)) << "only its own level counts";
    }
    // Kinds without a timer answer with a zero range and not with a default length, so a caller
    // can tell them apart.
    for (PowerUp untimed : {PowerUp::trampoline, PowerUp::balloon}) EXPECT_EQ(PowerUpTime::GetTimeItemUse(untimed), engine::Vec2(0, 0));
    // A step is 0.02 s unless another is given, so 35 s make 35 / 0.02 = 1750 steps.
    EXPECT_EQ(PowerUpTime::SecondsToTimePerFrame(35), 1750);
    // A part of a step counts as a whole one: 1 / 0.3 is about 3.33 and gives 4, so a time is not
    // cut short by the rounding.
    EXPECT_EQ(PowerUpTime::SecondsToTimePerFrame(1, 0.3f), 4);
    EXPECT_EQ(PowerUpTime::SecondsToTimePerFrame(0), 0);
}

// The shipped catalogue: each kind's pick-up, shop row, timer, flight and clip suffix as the game
// has them, the upgrade prices doubling from 500 to 256000 and the level-10 durations.
TEST(PowerUpCatalogue, TheShippedCatalogueHoldsEachKindsPickUpTimerUpgradesAndFlight) {
    const PowerUpCatalog& catalog = PowerUpCatalog::Shared();
    // The two kinds without a timer, trampoline and balloon, have code -1, no icon and zero
    // seconds. Of those two only the trampoline flies, with a speed of 1.5 against 2 for the
    // jetpack and the hoverbike.
    const struct {
        PowerUp kind;
        TypeItems item;
        int code;
        const char* icon;
        float lo, hi;
        bool flies;
        float flySpeed;
        const char* clip;
        std::vector<std::string> models;
    } cases[] = {
        {PowerUp::hoverboard, TypeItems::hoverboard, 5, "icon_hoverboard", 10, 12, false, 0, "Skis", {"Skis"}},
        {PowerUp::sneakers, TypeItems::sneaker, 1, "icon_shoes", 5, 10, false, 0, "Power", {"ShoeLeft", "ShoeRight"}},
        {PowerUp::magnet, TypeItems::magnet, 2, "icon_magnet", 5, 10, false, 0, "Magnet", {"Magnet"}},
        {PowerUp::jetpack, TypeItems::jetpack, 0, "icon_jetpack", 5, 10, true, 2.0f, "Rocket", {"Rocket"}},
        {PowerUp::scoreMultiplier, TypeItems::xpoint, 3, "icon_xpoint", 5, 10, false, 0, "", {}},
        {PowerUp::hoverbike, TypeItems::hoverbike, 4, "icon_hoverbike", 5, 10, true, 2.0f, "Cable", {"Cable"}},
        {PowerUp::trampoline, TypeItems::trampoline, -1, "", 0, 0, true, 1.5f, "Jumper", {}},
        {PowerUp::balloon, TypeItems::balloon, -1, "", 0, 0, false, 0, "", {}},
    };
    // The sizes must agree, so a kind added to the catalogue fails here until it gets a row in the
    // table above.
    ASSERT_EQ(catalog.entries().size(), std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(PowerUpName(c.kind).data());
        const PowerUpInfo* info = catalog.Find(c.kind);
        ASSERT_NE(info, nullptr);
        // Comparing the pointers shows that the lookup by pick-up and the lookup by kind reach the
        // same entry, not two that merely look alike.
        EXPECT_EQ(catalog.FindItem(c.item), info);
        EXPECT_EQ(info->code, c.code);
        EXPECT_EQ(info->icon, c.icon);
        EXPECT_EQ(info->seconds, engine::Vec2(c.lo, c.hi));
        EXPECT_EQ(info->flies, c.flies);
        EXPECT_FLOAT_EQ(info->flySpeed, c.flySpeed);
        EXPECT_EQ(info->clip, c.clip);
        std::vector<std::string> models;
        for (const PowerUpInfo::Model& m : info->models) models.push_back(m.item);
        EXPECT_EQ(models, c.models);
        // An untimed kind has nothing to upgrade, so its price list must be empty and the checks
        // on levels, prices and durations below do not apply to it.
        if (!info->timed()) {
            EXPECT_TRUE(info->prices.empty());
            continue;
        }
        EXPECT_FLOAT_EQ(info->secondsPerLevel, 3.0f);
        ASSERT_EQ(info->maxLevel, 10);
        // Price(level) is the cost of the step up from that level: 250 << 1 = 500 at level 0, and
        // 250 << 10 = 256000 at level 9, where the doubling just meets the cap.
        for (int level = 0; level < 10; ++level) EXPECT_EQ(info->Price(level), std::min(250 << (level + 1), 256000)) << level;
        EXPECT_EQ(info->Price(10), 256000) << "the top level still shows the last price";
        EXPECT_EQ(info->Duration(10), engine::Vec2(c.lo + 30, c.hi + 30));
    }
}

TEST_F(PowerUpTest, InventoryPickUpsStopAtTheirLimits) {
    struct Case {
        TypeItems kind;
        int* count;
        int start, after;
    };
    // The limits seen here are 9999 hoverboards, 7 score boosters and 10 head starts. A kind with
    // two rows is tried at its limit and below it: 9999 stays 9999, while 5 becomes 6.
    const Case cases[] = {
        {TypeItems::hoverboard, &Profile.wallet.hoverboards, 9999, 9999}, {TypeItems::hoverboard, &Profile.wallet.hoverboards, 5, 6},
        {TypeItems::scoreBooster, &Profile.wallet.scoreBoosters, 7, 7}, {TypeItems::scoreBooster, &Profile.wallet.scoreBoosters, 2, 3},
        {TypeItems::headStart, &Profile.wallet.headStarts, 10, 10},     {TypeItems::key, &Profile.wallet.keys, 3, 4},
        {TypeItems::mysteryBox, &Modules.totalMysteryBox, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TypeItemsName(c.kind).data());
        *c.count = c.start;
        // The item stands 20 ahead, away from the hero's collider, so the direct call to EatItem
        // is what takes it. It disappears even when the count is already full and nothing is
        // added.
        ItemInformation* item = AddItem(c.kind, Vec3(0, 0, 20));
        hero->EatItem(*item);
        EXPECT_EQ(*c.count, c.after);
        EXPECT_FALSE(item->object().activeSelf()) << "eaten items go";
    }
    EXPECT_FALSE(Modules.powerUps.On(PowerUp::hoverboard)) << "a picked-up hoverboard is stock, not a ride";
}

TEST_F(PowerUpTest, AChallengeLetterCountsOnlyInItsTurn) {
    Modules.dataChallengeUse = "AB";
    Modules.listTextRequire = {"A", "B"};
    // The lambda fills in the text and index that an item works out for itself when it is placed,
    // which lets the test offer letters out of order. The item is used up whether or not its
    // letter counts.
    auto letter = [&](const char* text, int index) {
        ItemInformation* item = AddItem(TypeItems::challenge, Vec3(0, 0, 20));
        item->valueText = text;
        item->indexText = index;
        hero->EatItem(*item);
        EXPECT_FALSE(item->object().activeSelf()) << "eaten in any case";
    };
    // A letter counts when its index matches the number already collected. B has index 1 while
    // nothing is in yet, so it is refused; later a second A has index 0 with one letter in, and is
    // refused as well.
    letter("B", 1);
    EXPECT_TRUE(Modules.listTextColect.empty()) << "out of order: not counted";
    letter("A", 0);
    ASSERT_EQ(Modules.listTextColect, std::vector<std::string>{"A"});
    letter("A", 0);
    EXPECT_EQ(Modules.listTextColect.size(), 1u) << "the same letter twice counts once";
    letter("B", 1);
    EXPECT_EQ(Modules.listTextColect, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(Modules.dataChallengeUse.empty()) << "the challenge is done";
    // The finished challenge moves from dataChallengeUse to dataChallengeOld, so it is no longer
    // active but can still be recognised.
    EXPECT_EQ(Modules.dataChallengeOld, "AB");
}

TEST_F(PowerUpTest, ACoinTouchedCountsOnceAndAHiddenOneNotAtAll) {
    engine::ui::Label* text = HudLabel(Modules.textCoinPlay);
    ItemInformation* coin = AddItem(TypeItems::coin, heroObject->position() + Vec3(0, 0.5f, 0));
    ASSERT_TRUE(FramesUntil([&] { return !coin->object().activeSelf(); }, 30)) << "the hero's collider eats it";
    // The extra frames give a second contact time to happen: a coin that could be counted twice
    // would show here as 2.
    Frames(5);
    EXPECT_EQ(Modules.coinPlayer, 1);
    EXPECT_EQ(text->text, "1");
    ItemInformation* hidden = AddItem(TypeItems::coin, Vec3(0, 0, 20));
    // The visible child is what decides. With it off, EatItem must leave the item active and
    // uncounted, so the coin can still be taken once it is revealed.
    hidden->object().child(0)->SetActive(false);
    hero->EatItem(*hidden);
    EXPECT_EQ(Modules.coinPlayer, 1) << "a coin not yet shown is not eaten";
    EXPECT_TRUE(hidden->object().activeSelf());
}

TEST_F(PowerUpTest, AMagnetPullsACoinThatCountsOnceWhenItArrives) {
    hero->RunFunctionItem(TypeItems::magnet, 0.0f, false);
    ASSERT_NE(hero->FindModel("Magnet"), nullptr);
    ItemInformation* coin = AddItem(TypeItems::coin, Vec3(3.0f, 0.5f, 6.0f));
    ItemInformation* far = AddItem(TypeItems::coin, Vec3(0.0f, 0.5f, 40.0f));
    // Once pulled is set the magnet owns the coin. Both the touch and the arrival could count it,
    // so EatItem has to ignore a pulled coin and leave the one count to the arrival.
    ASSERT_TRUE(FramesUntil([&] { return coin->pulled; }, 30));
    hero->EatItem(*coin);
    EXPECT_EQ(Modules.coinPlayer, 0) << "a pulled coin is not collected by touch";
    ASSERT_TRUE(FramesUntil([&] { return !coin->object().activeSelf(); }, 600));
    Frames(30);
    EXPECT_EQ(Modules.coinPlayer, 1);
    // The mark must be cleared when the coin arrives, because EatItem passes over a pulled coin
    // and this one could otherwise not be collected again on a later use.
    EXPECT_FALSE(coin->pulled);
    EXPECT_FALSE(far->pulled) << "out of the magnet's reach";
    EXPECT_TRUE(far->object().activeSelf());
}

TEST_F(PowerUpTest, EachPowerUpSetsItsFlagsAndModelsAndItsRemovalUndoesThem) {
    struct Case {
        const char* name;
        std::function<void()> start;
        std::vector<const char*> models;
        std::function<bool()> flag;
        float speed;
        std::function<void()> remove;
    };
    // The speed column is the factor expected in Modules.speedAddMoreUse: 2 or 1.5 for the kinds
    // that fly, as in the catalogue, and 1 for those that leave the hero on the road.
    const Case cases[] = {
        {"sneaker", [&] { hero->RunFunctionItem(TypeItems::sneaker, 0, false); }, {"ShoeLeft", "ShoeRight"},
         [] { return Modules.powerUps.On(PowerUp::sneakers); }, 1.0f, [&] { hero->EndPowerUp(PowerUp::sneakers, true); }},
        {"magnet", [&] { hero->RunFunctionItem(TypeItems::magnet, 0, false); }, {"Magnet"}, [] { return Modules.powerUps.On(PowerUp::magnet); }, 1.0f,
         [&] { hero->EndPowerUp(PowerUp::magnet, true); }},
        {"jetpack", [&] { hero->RunFunctionItem(TypeItems::jetpack, 0, false); }, {"Rocket"}, [] { return Modules.powerUps.On(PowerUp::jetpack); }, 2.0f,
         [&] { hero->EndPowerUp(PowerUp::jetpack, true); }},
        {"hoverbike", [&] { hero->RunFunctionItem(TypeItems::hoverbike, 0, false); }, {"Cable"}, [] { return Modules.powerUps.On(PowerUp::hoverbike); },
         2.0f, [&] { hero->EndPowerUp(PowerUp::hoverbike, true); }},
        {"trampoline", [&] { hero->RunFunctionItem(TypeItems::trampoline, 0, false); }, {}, [] { return Modules.powerUps.On(PowerUp::trampoline); }, 1.5f,
         [&] { hero->EndPowerUp(PowerUp::trampoline, true); }},
        {"hoverboard", [&] { hero->UseSkisItem(); }, {"Skis"}, [] { return Modules.powerUps.On(PowerUp::hoverboard); }, 1.0f, [&] { hero->EndPowerUp(PowerUp::hoverboard, true); }},
        {"xpoint", [&] { hero->RunFunctionItem(TypeItems::xpoint, 0, false); }, {}, [] { return Modules.powerUps.On(PowerUp::scoreMultiplier); }, 1.0f,
         [&] { hero->EndPowerUp(PowerUp::scoreMultiplier, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ReStart and half a second or so of frames bring the hero back to a plain run, so a flag,
        // model or speed left by one row cannot pass for the work of the next.
        hero->ReStart();
        Frames(30);
        c.start();
        EXPECT_TRUE(c.flag());
        for (const char* m : c.models) EXPECT_NE(hero->FindModel(m), nullptr) << m;
        EXPECT_FLOAT_EQ(Modules.speedAddMoreUse, c.speed);
        c.remove();
        EXPECT_FALSE(c.flag());
        for (const char* m : c.models) EXPECT_EQ(hero->FindModel(m), nullptr) << m;
        EXPECT_FLOAT_EQ(Modules.speedAddMoreUse, 1.0f);
        // Ending a flight by hand leaves the hero in the air, so a rocket, cable or jumper style
        // is accepted here besides the normal run.
        EXPECT_TRUE(hero->typeAniRun == TypeAniRun::runNormal || hero->typeAniRun == TypeAniRun::runJumper ||
                    hero->typeAniRun == TypeAniRun::runRocket || hero->typeAniRun == TypeAniRun::runCable)
            << "no magnet or hoverboard style left";
        Frames(200);  // lands
        EXPECT_EQ(Modules.xPointPlayer, 1);
    }
}

TEST_F(PowerUpTest, FlightsSnapToTheItemsLaneAndCancelEachOther) {
    // The item's x decides the lane. With lanes 5 apart, as the sky coins show, 3.7 is nearer to
    // lane 1 than to the middle, and the later -0.4 belongs to lane 0.
    hero->RunFunctionItem(TypeItems::jetpack, 3.7f, false);
    EXPECT_EQ(hero->numberLaneOld, 1);
    EXPECT_EQ(hero->numberLaneNew, 1);
    // No frame has run yet, so the hero must have been put on the lane at once and not be gliding
    // towards it.
    EXPECT_FLOAT_EQ(X(), hero->moveLeftRight);
    EXPECT_EQ(Modules.distanceEnemy, 2) << "the chaser falls back";
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runRocket);
    hero->RunFunctionItem(TypeItems::trampoline, -0.4f, false);
    EXPECT_FALSE(Modules.powerUps.On(PowerUp::jetpack)) << "the trampoline cancels the jetpack";
    EXPECT_EQ(hero->FindModel("Rocket"), nullptr);
    EXPECT_TRUE(Modules.powerUps.On(PowerUp::trampoline));
    EXPECT_EQ(hero->numberLaneOld, 0);
    // The jetpack's factor of 2 has to be taken back before the trampoline's is set; the two
    // multiplied together would give 3 instead of 1.5.
    EXPECT_FLOAT_EQ(Modules.speedAddMoreUse, 1.5f);
}

TEST_F(PowerUpTest, TheBonusRoadItemSnapsToItsLaneAndStartsTheClimbWhichTheRewardBoxEnds) {
    // Power-ups under way when the item is taken.
    hero->RunFunctionItem(TypeItems::scoreBooster, 0.0f, true);
    hero->RunFunctionItem(TypeItems::xpoint, 0.0f, false);
    hero->RunFunctionItem(TypeItems::magnet, 0.0f, false);
    hero->RunFunctionItem(TypeItems::sneaker, 0.0f, false);
    // One booster takes the multiplier from 1 to 2 and the x-point doubles it to 4. Its share is
    // therefore 2, and that is what has to go when the bonus road begins.
    ASSERT_EQ(Modules.xPointPlayer, 4);
    ASSERT_NE(hero->FindModel("Magnet"), nullptr);
    std::vector<std::string> events;
    // The sink receives the run's event lines, so the test can check that a power-up cut short by
    // the bonus road is also reported as ended, just like one that runs out.
    RunEvents::sink = [&](std::string_view line) { events.emplace_back(line); };

    ItemInformation* road = AddItem(TypeItems::roadBonus, Vec3(3.7f, 0.0f, 0.0f));
    hero->EatItem(*road);
    EXPECT_EQ(hero->numberLaneNew, 1) << "snapped to the item's lane";
    EXPECT_TRUE(Modules.useBonus);
    EXPECT_EQ(Modules.statusGame, StatusGame::bonusEffect);
    EXPECT_FALSE(road->startNow) << "spent, but left in place";
    // Nothing comes along onto the sky road: no flag, no model (the magnet's pull goes with its
    // model) and the multiplier without the x-point's share.
    EXPECT_FALSE(Modules.powerUps.On(PowerUp::magnet) || Modules.powerUps.On(PowerUp::sneakers) || Modules.powerUps.On(PowerUp::scoreMultiplier));
    EXPECT_EQ(hero->FindModel("Magnet"), nullptr);
    EXPECT_EQ(hero->FindModel("ShoeLeft"), nullptr);
    EXPECT_EQ(Modules.xPointPlayer, 2) << "the booster stays, the x-point goes";
    for (const char* kind : {"magnet", "sneaker", "xpoint"})
        EXPECT_NE(std::find(events.begin(), events.end(), std::string("power_up end kind=") + kind), events.end()) << kind;

    Modules.statusGame = StatusGame::play;  // on the sky road
    const int keys = Profile.wallet.keys, skis = Profile.wallet.hoverboards, starts = Profile.wallet.headStarts,
              boosters = Profile.wallet.scoreBoosters;
    hero->EatItem(*AddItem(TypeItems::boxBonus, Vec3(0.0f)));
    // The prize may land in any of four stocks, so they are compared together as one tuple: it is
    // enough that one of them differs from the values noted before the box was taken.
    EXPECT_NE(std::make_tuple(Profile.wallet.keys, Profile.wallet.hoverboards, Profile.wallet.headStarts, Profile.wallet.scoreBoosters),
              std::make_tuple(keys, skis, starts, boosters))
        << "the reward box grants one of its prizes";
}

TEST_F(PowerUpTest, TheHoverboardIsRefusedInFlightOnTheBonusRoadAndWithAnEmptyStock) {
    struct Case {
        const char* name;
        std::function<void()> set;
    };
    const Case cases[] = {
        {"jetpack", [] { Modules.powerUps.Set(PowerUp::jetpack, true); }},   {"trampoline", [] { Modules.powerUps.Set(PowerUp::trampoline, true); }},
        {"hoverbike", [] { Modules.powerUps.Set(PowerUp::hoverbike, true); }},  {"bonus road", [] { Modules.useBonus = true; }},
        {"no stock", [] { Profile.wallet.hoverboards = 0; }},     {"already riding", [] { Modules.powerUps.Set(PowerUp::hoverboard, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A row changes a single condition, so the flags, the bonus road and the stock are put
        // back first. Otherwise a refusal could come from the row before it.
        for (PowerUp k : {PowerUp::jetpack, PowerUp::trampoline, PowerUp::hoverbike, PowerUp::hoverboard}) Modules.powerUps.Set(k, false);
        Modules.useBonus = false;
        Profile.wallet.hoverboards = 3;
        c.set();
        // The stock is read after the row's change because one row sets it to 0. A refused board
        // must cost nothing, whatever the stock was.
        const int stock = Profile.wallet.hoverboards;
        hero->UseSkisItem();
        EXPECT_EQ(Profile.wallet.hoverboards, stock);
        EXPECT_EQ(hero->FindModel("Skis"), nullptr);
    }
    // The last row leaves the hoverboard marked as ridden, which alone would refuse a new one. The
    // stock is still 3 from that row, so the ride that follows brings it to 2.
    for (PowerUp k : {PowerUp::jetpack, PowerUp::trampoline, PowerUp::hoverbike, PowerUp::hoverboard}) Modules.powerUps.Set(k, false);
    Modules.useBonus = false;
    hero->UseSkis();  // the double tap
    EXPECT_TRUE(Modules.powerUps.On(PowerUp::hoverboard));
    EXPECT_EQ(Profile.wallet.hoverboards, 2);
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runSkis);
}

TEST_F(PowerUpTest, AFlightEndsAtItsApexAndTakesItsSpeedUpAndWideColliderAway) {
    engine::SceneObject* collider = hero->myCollider.get();
    // The width is noted before the flight and compared again afterwards: the doubling must be
    // undone exactly, or the hero would go on catching things from beside him on the road.
    const float width = collider->localScale().x;
    hero->RunFunctionItem(TypeItems::jetpack, 0.0f, false);
    EXPECT_FLOAT_EQ(collider->localScale().x, 2.0f * width) << "wider, to catch the sky coins";
    ASSERT_TRUE(FramesUntil([&] { return !Modules.powerUps.On(PowerUp::jetpack); }, 1200)) << "without a panel holding it, it falls at the apex";
    // The power-up is over while the hero is still high up. Model, speed and width go at that
    // moment, and the fall that follows is no longer part of the flight.
    EXPECT_GT(Y(), 10.0f);
    EXPECT_EQ(hero->FindModel("Rocket"), nullptr);
    EXPECT_FLOAT_EQ(Modules.speedAddMoreUse, 1.0f);
    EXPECT_FLOAT_EQ(collider->localScale().x, width);
    EXPECT_FALSE(hero->flight.has_value());
    ASSERT_TRUE(FramesUntil([&] { return Y() < 0.5f; }, 1200)) << "falls back to the road";
}

// With the timers on (they come with the in-run timer panels), a timed power-up lasts a draw
// of its level's duration; its time stands still during a flight, while the flight's own time
// runs and holds the hero at the top of the climb until it is up.
TEST_F(PowerUpTest, WithTheTimersOnAPowerUpLastsItsLevelsTimeAndAFlightHoversUntilItsTimeIsUp) {
    // Timers have to be on before an item is taken here, since the length is drawn when the
    // power-up starts.
    hero->powerUps.timersRun = true;
    hero->jumpRocketHeight = 3.0f;  // a short climb: the hover is what is timed
    Profile.progress.Level(PowerUp::magnet) = 2;  // 11 to 16 s
    hero->RunFunctionItem(TypeItems::magnet, 0.0f, false);
    // At level 2 the range is 5 + 6 = 11 to 10 + 6 = 16 s, which at 0.02 s a step makes 550 to
    // 800. The draw is random, so only its limits can be checked.
    const int magnet = hero->powerUps.StepsLeft(PowerUp::magnet);
    EXPECT_GE(magnet, 550);
    EXPECT_LE(magnet, 800);
    // ShareLeft measures against the length actually drawn and not the longest possible one, so it
    // starts at exactly 1 whatever the draw was.
    EXPECT_FLOAT_EQ(hero->powerUps.ShareLeft(PowerUp::magnet), 1.0f);
    Frames(30);
    EXPECT_LT(hero->powerUps.ShareLeft(PowerUp::magnet), 1.0f);
    // This count is taken right before the jetpack starts. Comparing it for equality during the
    // hover shows that not a single step was lost to the flight.
    const int ran = hero->powerUps.StepsLeft(PowerUp::magnet);
    EXPECT_LT(ran, magnet) << "it runs in play";

    hero->RunFunctionItem(TypeItems::jetpack, 0.0f, false);
    const int jetpack = hero->powerUps.StepsLeft(PowerUp::jetpack);
    EXPECT_GE(jetpack, 250);  // 5 to 10 s at level 0
    EXPECT_LE(jetpack, 500);
    ASSERT_TRUE(FramesUntil([&] { return Y() >= 2.9f; }, 600)) << "climbs";
    Frames(60);
    EXPECT_TRUE(Modules.powerUps.On(PowerUp::jetpack)) << "hovers at the top while its time runs";
    EXPECT_GT(Y(), 2.5f);
    EXPECT_EQ(hero->powerUps.StepsLeft(PowerUp::magnet), ran) << "the magnet's time stands still during the flight";
    EXPECT_LT(hero->powerUps.StepsLeft(PowerUp::jetpack), jetpack);
    // The wait is a little longer than the longest draw, 10 s for the jetpack here and 16 s for
    // the magnet below, so even an unlucky draw ends within it.
    ASSERT_TRUE(FramesUntil([&] { return !Modules.powerUps.On(PowerUp::jetpack); }, 60 * 11)) << "comes down when its time is up";
    EXPECT_EQ(hero->FindModel("Rocket"), nullptr);

    ASSERT_TRUE(FramesUntil([&] { return !Modules.powerUps.On(PowerUp::magnet); }, 60 * 17)) << "the magnet's time runs out";
    EXPECT_EQ(hero->FindModel("Magnet"), nullptr);
    EXPECT_EQ(hero->powerUps.StepsLeft(PowerUp::magnet), 0);
    EXPECT_EQ(hero->powerUps.ShareLeft(PowerUp::magnet), 0.0f);
}

TEST_F(PowerUpTest, TheBalloonRisesHoversDropsTheHeroAndTheRunGoesOnWhereHeLands) {
    // The main camera's height fog, switched off on the street as the main page leaves it.
    auto* fog = world.CreateObject("MainCamera")->AddComponent<ChangeHeightFog>();
    fog->SetEnabled(false);
    // A low climb and a short hover keep the flight brief. The height of 6 comes back below as the
    // level at which the hero must be hovering.
    hero->balloonHeight = 6.0f;
    hero->speedBalloonFly = 4.0f;
    hero->timeFlying = 0.5f;
    ItemInformation* item = AddItem(TypeItems::balloon, Vec3(4.2f, 0.0f, 0.0f));
    hero->EatItem(*item);
    EXPECT_EQ(Modules.statusGame, StatusGame::flyScene);
    EXPECT_EQ(hero->numberLaneOld, 1);
    engine::SceneObject* balloon = hero->myHotAirBalloon.get();
    ASSERT_NE(balloon, nullptr);
    // During the flight the balloon is a child of the hero and so moves with him. On landing it
    // passes to the road, and from then on it stays behind while he runs on.
    EXPECT_EQ(balloon->parent(), heroObject) << "the balloon carries the hero";
    EXPECT_TRUE(hero->mesFlyBalloon) << "without a rising clip the flight starts at once";
    EXPECT_TRUE(fog->enabled());
    // The stages follow one another: mesFlyBalloon is set from the start, isFlying joins it once
    // the top is reached, and both are cleared when the hover ends and checkFalling takes over.
    ASSERT_TRUE(FramesUntil([&] { return hero->isFlying; }, 600));
    EXPECT_NEAR(Y(), 6.0f, 1e-3f);
    ASSERT_TRUE(FramesUntil([&] { return !hero->mesFlyBalloon; }, 600));
    EXPECT_FALSE(hero->isFlying);
    EXPECT_TRUE(hero->checkFalling) << "the hero drops";

    // The state stays at flyScene through the whole fall and turns to play only at the landing, so
    // waiting for it also waits for the hero to touch down.
    ASSERT_TRUE(FramesUntil([] { return Modules.statusGame == StatusGame::play; }, 600)) << "landed, the run goes on";
    EXPECT_FALSE(hero->checkFalling);
    EXPECT_NEAR(Y(), 0.05f, 0.2f);
    EXPECT_EQ(balloon->parent(), world.Find("Road")) << "left behind on the road landed on";
    EXPECT_FALSE(fog->enabled()) << "the street's fog again";
    hero->MoveLeft(false);
    EXPECT_TRUE(hero->mesStartMove) << "the hero answers the swipes again";
    // The wait of 3.2 s passes the 3 s by a small margin. The sweep then removes what was
    // destroyed, so that the search by name cannot still find it.
    Frames(static_cast<int>(3.2f / kFrame));
    world.SweepDestroyed();
    EXPECT_EQ(world.Find("Parasol"), nullptr) << "the balloon goes 3 s after the landing";
}

// Moves its object one unit towards the hero every physics step, as the track does.
class Conveyor : public engine::Component {
protected:
    void FixedUpdate() override { object().Translate(Vec3(0, 0, -1.0f)); }
};

TEST_F(PowerUpTest, SkyCoinsFlyAtHeight27FiveApartWithAHalfWayCoinAtALaneSwitch) {
    engine::SceneObject* holder = world.CreateObject("PoolOthers");
    holder->AddComponent<Conveyor>();
    auto* sky = holder->AddComponent<HighItemsController>();
    // The pool is filled with coins that are switched off. The controller switches on those it
    // needs, so in the checks below an active coin is one that it has placed.
    for (int i = 0; i < 20; ++i) {
        engine::SceneObject* c = world.CreateObject("SkyCoin", holder);
        auto* info = c->AddComponent<ItemInformation>();
        info->heightItem = true;
        world.CreateObject("Model", c);
        c->SetActive(false);
        sky->listCoins.push_back(c->handle());
    }
    sky->totalCoinLane = 6;
    Modules.powerUps.Set(PowerUp::jetpack, true);
    // A frame of 0.02 s holds one physics step and the conveyor moves 1 a step, so 46 frames bring
    // the road 46 nearer. With a coin every 5 that is enough for the nine expected below.
    for (int step = 0; step < 5 * 9 + 1; ++step) world.Frame(0.02f);
    std::vector<engine::SceneObject*> live;
    for (const auto& h : sky->listCoins) {
        if (h->activeSelf()) live.push_back(h.get());
    }
    // Pool order says nothing about the order on the road, so the coins are sorted by distance
    // before neighbours are compared.
    std::sort(live.begin(), live.end(), [](auto* a, auto* b) { return a->position().z < b->position().z; });
    ASSERT_GE(live.size(), 9u);
    int halfWay = -1;
    for (std::size_t i = 0; i < live.size(); ++i) {
        EXPECT_FLOAT_EQ(live[i]->position().y, 27.0f);
        if (i > 0) {
            EXPECT_FLOAT_EQ(live[i]->position().z - live[i - 1]->position().z, 5.0f) << i;
        }
        // Lanes are 5 apart, so a coin at 2.5 on either side lies half-way between two of them and
        // marks the switch.
        if (std::fabs(std::fabs(live[i]->position().x) - 2.5f) < 1e-4f) {
            EXPECT_EQ(halfWay, -1) << "one half-way coin";
            halfWay = static_cast<int>(i);
        }
    }
    // Counting from 0, the first coin is 0 and the line of totalCoinLane = 6 takes 1 to 6, which
    // puts the half-way coin at 7.
    ASSERT_EQ(halfWay, 7) << "after the first coin and a line of six";
    for (int i = 0; i < halfWay; ++i) EXPECT_FLOAT_EQ(live[static_cast<std::size_t>(i)]->position().x, 0.0f);
    // The line may turn to either side from the middle lane, so the side is read from the half-way
    // coin and the coins after it must keep to it.
    const float side = live[static_cast<std::size_t>(halfWay)]->position().x > 0 ? 1.0f : -1.0f;
    for (std::size_t i = static_cast<std::size_t>(halfWay) + 1; i < live.size(); ++i) EXPECT_FLOAT_EQ(live[i]->position().x, 5.0f * side);

    Modules.powerUps.Set(PowerUp::jetpack, false);
    world.Frame(0.02f);
    for (const auto& h : sky->listCoins) EXPECT_FALSE(h->activeSelf()) << "the flight's end clears the sky";
}

}  // namespace
}  // namespace zelvaro

namespace zelvaro {
namespace {

// The component looks for a board named Skis under the bone and at the stock in the wallet. The
// riding row creates just that object and leaves the power-up flag alone, so the model is what
// tells it that the hero rides.
TEST_F(PowerUpTest, TheSpareBoardShowsOnlyWhileOwnedAndNotRidden) {
    engine::SceneObject* body = world.CreateObject("BodyLook", heroObject);
    engine::SceneObject* bone = world.CreateObject("Root", body);
    engine::SceneObject* spare = world.CreateObject("SkisBack", body);
    auto* check = body->AddComponent<CheckUseSkis>();
    check->boneControllSkis = bone->handle();
    check->meshShowSkis = spare->handle();
    struct Case {
        const char* name;
        int stock;
        bool riding;
        bool shown;
    };
    const Case cases[] = {{"owned", 2, false, true}, {"none owned", 0, false, false}, {"riding", 2, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Profile.wallet.hoverboards = c.stock;
        engine::SceneObject* board = c.riding ? world.CreateObject("Skis", bone) : nullptr;
        Frames(3);
        EXPECT_EQ(spare->activeSelf(), c.shown);
        if (board) {
            // The board has to be gone, and a frame passed, before another row could start; left
            // under the bone it would keep the spare hidden.
            world.Destroy(board);
            Frames(1);
        }
    }
}

TEST_F(PowerUpTest, AddChangeMeshAddsItsCopyOnStart) {
    engine::SceneObject* look = world.CreateObject("Look");
    engine::SceneObject* holder = world.CreateObject("Holder");
    auto* add = holder->AddComponent<AddChangeMesh>();
    add->objectCheck = look->handle();
    // The copy is made when the component starts, so frames have to run before the holder has a
    // child. The copy keeps the name of the look, which matters to code that finds models by name.
    Frames(2);
    ASSERT_EQ(holder->childCount(), 1u);
    EXPECT_EQ(holder->child(0)->name(), "Look");
}

}  // namespace
}  // namespace zelvaro
