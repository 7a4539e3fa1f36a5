// A pick-up as its piece places it: whether it shows, how a coin stays hidden until the hero is
// near, and the looks of challenge letters and mission items.
#include "runner/item_information.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/physics/box_collider.h"
#include "runner/barrier_controller.h"
#include "state/profile.h"
#include "support/run_fixture.h"

namespace zelvaro {
namespace {

using engine::Vec3;

// Items are made switched off and put through CallStart by hand, so a test can first set Modules,
// Profile or the item's own fields and then read the verdict.
class ItemShowTest : public testing::RunTest {
protected:
    /// A pooled pick-up as a piece holds it: off, one visible child, a trigger box.
    ItemInformation* Item(TypeItems kind, float z, bool sky = false) {
        engine::SceneObject* o = world.CreateObject("Item");
        o->SetActive(false);
        o->SetLocalPosition(Vec3(0.0f, sky ? 27.0f : 0.0f, z));
        auto* item = o->AddComponent<ItemInformation>();
        item->typeItem = kind;
        item->heightItem = sky;
        o->AddComponent<engine::BoxCollider>(Vec3(1.0f))->SetTrigger(true);
        // meshShow names the item's one child, so what a test reads through child(0) is the object
        // that the item hides, reveals or swaps.
        item->meshShow = world.CreateObject("Model", o)->handle();
        return item;
    }
    /// Switched on and started, as the piece population does.
    static bool Shown(ItemInformation& item) {
        item.object().SetActive(true);
        // CallStart runs after the switch-on and may turn the item down, so the active flag is
        // read only afterwards; a shown item must be both still on and marked startNow.
        item.CallStart();
        return item.object().activeSelf() && item.startNow;
    }
    /// A look for the day's lists, kept off like a template.
    ObjectRef Look(const char* name) {
        engine::SceneObject* o = world.CreateObject(name);
        o->SetActive(false);
        return o->handle();
    }
};

TEST_F(ItemShowTest, WhetherAPickUpShowsDependsOnTheRunTheFlightAndItsChance) {
    struct Case {
        const char* name;
        std::function<void()> set;
        TypeItems kind;
        float z;
        bool sky;
        bool shown;
    };
    // The rows at 30 and 31 bracket the clearing distance at a run start: 30 still goes, 31 stays.
    // The sky road row sits at 5, well inside that distance, and shows all the same.
    const Case cases[] = {
        {"in play", [] {}, TypeItems::key, 10, false, true},
        {"the tutorial clears the road", [] { Profile.progress.guide = "YES"; }, TypeItems::key, 60, false, false},
        {"run start: close items are cleared", [] { Modules.statusGame = StatusGame::start; }, TypeItems::key, 30, false, false},
        {"run start: farther ones stay", [] { Modules.statusGame = StatusGame::start; }, TypeItems::key, 31, false, true},
        {"after a balloon flight likewise", [] { Modules.statusGame = StatusGame::flyScene; }, TypeItems::coin, 20, false, false},
        {"a run that is over places nothing", [] { Modules.statusGame = StatusGame::over; }, TypeItems::key, 60, false, false},
        {"on the sky road", [] { Modules.statusGame = StatusGame::bonusEffect; Modules.useBonus = true; }, TypeItems::boxBonus, 5, false, true},
        {"ground items under a jetpack", [] { Modules.powerUps.Set(PowerUp::jetpack, true); }, TypeItems::coin, 40, false, false},
        {"sky items under a hoverbike", [] { Modules.powerUps.Set(PowerUp::hoverbike, true); }, TypeItems::coin, 40, true, true},
        {"a mission item without a mission", [] {}, TypeItems::missions, 40, false, false},
        {"a challenge letter without a challenge", [] {}, TypeItems::challenge, 40, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Modules and Profile are globals, so both go back to their defaults before a row's own
        // change; otherwise a jetpack or useBonus set by one row would decide the next.
        Modules = GameModules{};
        Profile = PlayerProfile{};
        Profile.progress.guide = "NO";
        Modules.statusGame = StatusGame::play;
        c.set();
        EXPECT_EQ(Shown(*Item(c.kind, c.z, c.sky)), c.shown);
    }
}

TEST_F(ItemShowTest, AnItemThatDoesNotShowStartsItsAlternativeInstead) {
    Modules.statusGame = StatusGame::play;
    ItemInformation* item = Item(TypeItems::magnet, 40);
    ItemInformation* other = Item(TypeItems::key, 40);
    // A chance of 0 or 100 leaves nothing to luck, so both halves of the test have one possible
    // outcome.
    item->percentShow = 0;
    item->objectOther = other->object().handle();
    EXPECT_FALSE(Shown(*item));
    EXPECT_TRUE(other->object().activeSelf() && other->startNow) << "the key shows in the magnet's place";
    item->percentShow = 100;
    // The first half left the alternative on and started; both marks are cleared so that the last
    // check can tell whether it was started again.
    other->object().SetActive(false);
    other->startNow = false;
    EXPECT_TRUE(Shown(*item));
    EXPECT_FALSE(other->object().activeSelf());
}

TEST_F(ItemShowTest, ACoinIsRevealedOnlyOnceItIsWithin50AheadOfTheHero) {
    MakeHero();
    engine::SceneObject* mover = world.CreateObject("Piece");
    ItemInformation* coin = Item(TypeItems::coin, 70);
    // The mover stands at the origin, so moving it by z - 70 puts the coin at z, the way a moving
    // piece carries its items.
    coin->object().SetParent(mover, true);
    ASSERT_TRUE(Shown(*coin));
    const engine::SceneObject* look = coin->object().child(0);
    EXPECT_FALSE(look->activeSelf()) << "hidden when placed";
    // The last hidden step is 52 and the next position is 70 - 21 = 49, so the two bracket the
    // limit of 50.
    for (float z = 70.0f; z > 51.0f; z -= 1.0f) {
        mover->SetPosition(Vec3(0.0f, 0.0f, z - 70.0f));
        world.Frame(kFrame);
        ASSERT_FALSE(look->activeSelf()) << "still " << z << " ahead";
    }
    mover->SetPosition(Vec3(0.0f, 0.0f, -21.0f));  // 49 ahead
    world.Frame(kFrame);
    EXPECT_TRUE(look->activeSelf());
    // A coin under a jetpack stays hidden, and sky coins show only in flight.
    Modules.powerUps.Set(PowerUp::jetpack, true);
    ItemInformation* ground = Item(TypeItems::coin, 20);
    ItemInformation* sky = Item(TypeItems::coin, 20, true);
    // The flag goes off for the placement, because a ground coin is refused outright under a
    // jetpack, and comes back before the next frame, so that the reveal and not the placement is
    // what is tested.
    Modules.powerUps.Set(PowerUp::jetpack, false);
    ASSERT_TRUE(Shown(*ground) && Shown(*sky));
    Modules.powerUps.Set(PowerUp::jetpack, true);
    Frames(3);
    EXPECT_FALSE(ground->object().child(0)->activeSelf());
    EXPECT_TRUE(sky->object().child(0)->activeSelf());
}

TEST_F(ItemShowTest, AChallengeLetterTakesTheLookOfTheLetterWantedNextAndAMissionItemThatOfTheMission) {
    Modules.statusGame = StatusGame::play;
    Modules.dataChallengeUse = "ZV";
    Modules.listTextRequire = {"Z", "V"};
    // The looks are listed in the opposite order to the letters wanted, so getting LetterZ first
    // shows that a look is found by its text and not by its place in the list.
    Modules.listChallenge = {{"V", Look("LetterV")}, {"Z", Look("LetterZ")}};
    ItemInformation* letter = Item(TypeItems::challenge, 40);
    const ObjectRef placeholder = letter->meshShow;
    ASSERT_TRUE(Shown(*letter));
    EXPECT_EQ(letter->valueText, "Z");
    EXPECT_EQ(letter->indexText, 0);
    ASSERT_NE(letter->meshShow.get(), nullptr);
    EXPECT_EQ(letter->meshShow->name(), "LetterZ");
    EXPECT_EQ(letter->meshShow->parent(), &letter->object());
    EXPECT_TRUE(letter->meshShow->activeSelf());
    world.SweepDestroyed();
    EXPECT_FALSE(placeholder) << "the old look goes";
    EXPECT_EQ(letter->object().childCount(), 1u);

    // Once Z is in, the same pooled item comes back as V; eaten, it completes the challenge.
    Modules.listTextColect = {"Z"};
    letter->object().SetActive(false);
    // The letter wanted is the first of listTextRequire not yet collected: with Z in, that is V at
    // index 1.
    ASSERT_TRUE(Shown(*letter));
    EXPECT_EQ(letter->meshShow->name(), "LetterV");
    EXPECT_EQ(letter->indexText, 1);
    MakeHero();
    hero->EatItem(*letter);
    EXPECT_EQ(Modules.listTextColect, (std::vector<std::string>{"Z", "V"}));
    EXPECT_TRUE(Modules.dataChallengeUse.empty());

    // A letter with no look, or with every letter in, stays off.
    Modules.dataChallengeUse = "ZQ";
    // Q is wanted next, but listChallenge holds looks for V and Z only. Once Q is collected too,
    // no letter is left to want.
    Modules.listTextRequire = {"Z", "Q"};
    Modules.listTextColect = {"Z"};
    EXPECT_FALSE(Shown(*Item(TypeItems::challenge, 40)));
    Modules.listTextColect = {"Z", "Q"};
    EXPECT_FALSE(Shown(*Item(TypeItems::challenge, 40)));

    Modules.dataMissionsUse = "mission";
    Modules.listMissions = {{nullptr, Look("Gem")}, {nullptr, Look("Star")}};
    // indexItemMissions picks the look by position: 1 is Star, while 5 lies past the two entries
    // and has to keep the item off.
    Modules.indexItemMissions = 1;
    ItemInformation* mission = Item(TypeItems::missions, 40);
    ASSERT_TRUE(Shown(*mission));
    EXPECT_EQ(mission->meshShow->name(), "Star");
    Modules.indexItemMissions = 5;
    EXPECT_FALSE(Shown(*Item(TypeItems::missions, 40))) << "a mission without a look";
}

}  // namespace
}  // namespace zelvaro
