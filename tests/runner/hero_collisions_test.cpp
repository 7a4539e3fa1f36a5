// Short scripted runs on purpose-built obstacles: what the hero's contacts mean and what follows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/collision.h"
#include "runner/barrier_controller.h"
#include "runner/barrier_information.h"
#include "runner/bonus_road_down.h"
#include "runner/hero_controller.h"
#include "runner/item_information.h"
#include "state/profile.h"
#include "support/run_fixture.h"

namespace zelvaro {
namespace {

using engine::Vec3;

// Shared fixture for contact tests. Callbacks and the event sink are recorded in the counters and
// `events`, so a test can tell what a contact set off as well as what state it left. Obstacles are
// either driven into the hero through real physics or turned into a hand-made contact with
// ContactAt.
class CollideTest : public testing::RunTest {
protected:
    void SetUp() override {
        MakeHero();
        // Fills the roles that have no clip yet, starting at 1, so that the tests can compare
        // mesAniRunNow and wait for a death clip to end. The filler clips last 0.5 seconds.
        for (int role = 1; role < kTypeAniRunCount; ++role) {
            if (hero->clips[role].empty())
                hero->SetClip(static_cast<TypeAniRun>(role), std::make_shared<engine::AnimationClip>("role" + std::to_string(role), 0.5f));
        }
        hero->onShowSaveMe = [this] { ++saveMe; };
        hero->onLoseSkis = [this] { ++skisLost; };
        RunEvents::sink = [this](std::string_view line) { events.emplace_back(line); };
        // The chaser's distance starts at 2. A stumble brings it to 1 and a catch to 0, so the
        // tests read this number as the outcome of a contact.
        Modules.distanceEnemy = 2;
        Modules.speedGame = 0.5f;
    }
    /// An obstacle box (centre, size) with its record.
    BarrierInformation* Obstacle(const Vec3& centre, const Vec3& size, TypeBarrier type = TypeBarrier::normal) {
        // The box reaches half its size to each side of the centre: centre y 1 with height 2
        // stands on the ground and has its top at 2.
        engine::SceneObject* o = world.CreateObject("Obstacle");
        o->SetLayer(GameLayers::kBarrier);
        o->SetLocalPosition(centre);
        o->AddComponent<engine::BoxCollider>(size);
        auto* bar = o->AddComponent<BarrierInformation>();
        bar->typeBarrier = type;
        return bar;
    }
    /// Moves `o` towards the hero (-z) `speed` units a second until `done` or the limit.
    template <class F>
    bool Drive(engine::SceneObject& o, float speed, F done, int limit = 400) {
        for (int i = 0; i < limit; ++i) {
            // The condition is tested before each move, so the obstacle stops where the outcome
            // appeared. At speed 30 it advances 0.5 units a frame.
            if (done()) return true;
            Vec3 p = o.position();
            p.z -= speed * kFrame;
            o.SetPosition(p);
            world.Frame(kFrame);
        }
        // Asks once more, because the last frame of the loop may have brought the outcome.
        return done();
    }
    bool Saw(const std::string& prefix) const {
        // Matches from the start of a line, so "crash" finds "crash kind=front" but not a line
        // that mentions it further on.
        for (const auto& e : events)
            if (e.rfind(prefix, 0) == 0) return true;
        return false;
    }
    /// A contact at world point `c` with the collider of `bar`.
    engine::Collision ContactAt(BarrierInformation& bar, const Vec3& c) const {
        // Built by hand without a physics step. Only the other object, its collider and a single
        // point are filled in, so the classification has to come from these, the obstacle's record
        // and the hero's own state.
        engine::Collision col;
        col.other = bar.object().handle();
        col.otherCollider = bar.object().GetComponent<engine::Collider>();
        engine::ContactPoint p;
        p.point = c;
        col.contacts.push_back(p);
        return col;
    }

    int saveMe = 0;
    int skisLost = 0;
    std::vector<std::string> events;
};

// The hero's collider spans x -0.4..0.4, y 0.05..2.05 (its centre at y 1.05) at z 0.
TEST_F(CollideTest, ContactsAreClassifiedByWhereTheyTouchTheHero) {
    struct Case {
        const char* name;
        Vec3 centre, size;
        TypeBarrier type;
        Vec3 point;
        // Becomes the x of oldPointBefore, the lane the hero is coming from. The same touch on the
        // right is a side contact when this is 0, but a frontal one when it is 5, the lane of the
        // obstacle itself.
        float oldX;
        TypeCollider expected;
        bool wallLeft = false;
        /// Where the hero's feet are; the other points are relative to them.
        float heroY = -1.0f;
    };
    // The two rows at 1.5 pin the limit for standing on a top. The box is 3.2 high: feet at 1.7
    // are 1.5 below the top and count as a landing, feet at 1.6 are 1.6 below it and count as a
    // crash. The neverFall rows show that a walkable record overrides this limit, and the
    // slowSpeed and alwaysFall rows that the record can also override where the touch happened.
    const Case cases[] = {
        {"landing on a low top", {0, 1, 0}, {3, 2, 4}, TypeBarrier::normal, {0, 2.05f, 0}, 0, TypeCollider::bottom, false, 2.0f},
        {"low on the hero but far below a tall top", {0, 3, 3}, {3, 6, 4}, TypeBarrier::normal, {0, 0.1f, 1}, 0, TypeCollider::front},
        {"exactly 1.5 below the top", {0, 1.6f, 0}, {3, 3.2f, 4}, TypeBarrier::normal, {0, 1.75f, 0}, 0, TypeCollider::bottom, false, 1.7f},
        {"just more than 1.5 below the top", {0, 1.6f, 0}, {3, 3.2f, 4}, TypeBarrier::normal, {0, 1.65f, 0}, 0, TypeCollider::front, false, 1.6f},
        {"a walkable top however tall", {0, 3, 3}, {3, 6, 4}, TypeBarrier::neverFall, {0, 0.1f, 1}, 0, TypeCollider::bottom},
        {"head-on", {0, 3, 3}, {3, 6, 4}, TypeBarrier::normal, {0, 1.0f, 0.4f}, 0, TypeCollider::front},
        {"head-on with something behind", {0, 1, -3}, {3, 2, 4}, TypeBarrier::normal, {0, 1.0f, -0.4f}, 0, TypeCollider::bottom},
        {"head-on with a walkable top in the lane", {0, 3, 3}, {3, 6, 4}, TypeBarrier::neverFall, {0, 1.0f, 0.4f}, 0, TypeCollider::bottom},
        {"left side in the lane aimed at", {-5, 1, 0}, {3, 2, 4}, TypeBarrier::normal, {-0.4f, 1.0f, 0}, 0, TypeCollider::left},
        {"right side in the lane aimed at", {5, 1, 0}, {3, 2, 4}, TypeBarrier::normal, {0.4f, 1.0f, 0}, 0, TypeCollider::right},
        {"right side in the lane being left", {5, 1, 0}, {3, 2, 4}, TypeBarrier::normal, {0.4f, 1.0f, 0}, 5, TypeCollider::front},
        {"a stumble obstacle anywhere", {0, 3, 3}, {3, 6, 4}, TypeBarrier::slowSpeed, {0, 1.0f, 0.4f}, 0, TypeCollider::slower},
        {"always fatal even from the side", {-5, 1, 0}, {3, 2, 4}, TypeBarrier::alwaysFall, {-0.4f, 1.0f, 0}, 0, TypeCollider::front},
        {"a wall turns head-on into a side", {0, 3, 3}, {3, 6, 4}, TypeBarrier::normal, {0, 1.0f, 0.4f}, 0, TypeCollider::left, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BarrierInformation* bar = Obstacle(c.centre, c.size, c.type);
        bar->isWallLeft = c.wallLeft;
        hero->oldPointBefore = Vec3(c.oldX, 0, 0);
        const BarrierInformation* seen = nullptr;
        if (c.heroY >= 0.0f) heroObject->SetPosition(Vec3(0, c.heroY, 0));
        // A negative heroY leaves the hero where the previous row put him, so the point is shifted
        // by his current height. In the second row he still stands at 2.0, and the point at 0.1
        // becomes 2.1.
        const Vec3 point = c.heroY >= 0.0f ? c.point : Vec3(c.point.x, c.point.y + Y(), c.point.z);
        const engine::Collision col = ContactAt(*bar, point);
        EXPECT_EQ(hero->ClassifyContact(col, seen), c.expected);
        EXPECT_EQ(seen, bar);
        // Removes the box before the next row, so that two obstacles never stand in the scene at
        // once while a contact is judged.
        world.Destroy(&bar->object());
        world.SweepDestroyed();
    }
    // Without contact points only the record counts; a rolling hero's low band is smaller.
    BarrierInformation* bar = Obstacle({0, 1, 3}, {3, 2, 4}, TypeBarrier::normal);
    engine::Collision none = ContactAt(*bar, Vec3(0));
    none.contacts.clear();
    const BarrierInformation* seen = nullptr;
    EXPECT_EQ(hero->ClassifyContact(none, seen), TypeCollider::front);
    bar->typeBarrier = TypeBarrier::slowSpeed;
    EXPECT_EQ(hero->ClassifyContact(none, seen), TypeCollider::slower);
}

TEST_F(CollideTest, LandingOnAnObstacleTopIsFloorAndRunningIntoItLowIsACrash) {
    // A box 2 high: the hero dropped onto it stands on it.
    BarrierInformation* low = Obstacle({0, 1, 0}, {3, 2, 6});
    heroObject->SetPosition(Vec3(0, 2.6f, 0));
    hero->checkFalling = true;
    // checkFalling drops to false when the hero finds a floor. He starts 0.6 above the top, so the
    // landing comes from the physics and not from his placement.
    ASSERT_TRUE(FramesUntil([&] { return !hero->checkFalling; }, 120));
    EXPECT_EQ(hero->checkEnterExitCol.get(), &low->object());
    EXPECT_EQ(Modules.statusGame, StatusGame::play);
    EXPECT_NEAR(Y(), 2.05f, 0.2f);
    // Takes the floor away and gives the hero a second to come down to the road before the tall
    // box arrives.
    world.Destroy(&low->object());
    Frames(60);
    // A tall one coming down the lane.
    BarrierInformation* tall = Obstacle({0, 3, 20}, {3, 6, 4});
    tall->typeFalling = TypeFalling::front;
    // The front face starts at z 18 and the hero's collider ends at 0.4, so contact comes after
    // about 35 frames, well inside the limit of Drive.
    ASSERT_TRUE(Drive(tall->object(), 30.0f, [] { return Modules.statusGame == StatusGame::over; }));
    EXPECT_EQ(hero->typeCollider, TypeCollider::front);
    EXPECT_EQ(hero->statusHero, StatusHero::fallA);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::dieFront);
    EXPECT_TRUE(Saw("crash kind=front"));
}

TEST_F(CollideTest, ACrashEndsTheRunAndOpensTheSaveMeBoxAfterItsDelay) {
    struct Case {
        TypeFalling kind;
        StatusHero status;
        TypeAniRun clip;
        float delay;
    };
    const Case cases[] = {
        {TypeFalling::front, StatusHero::fallA, TypeAniRun::dieFront, 1.0f},
        {TypeFalling::back, StatusHero::fallA, TypeAniRun::dieBack, 1.0f},
        {TypeFalling::backScene, StatusHero::fallB, TypeAniRun::dieBackScene, 2.0f},
        {TypeFalling::policeCatch, StatusHero::fallC, TypeAniRun::dieCatch, 3.0f},
    };
    engine::SceneObject* box = world.CreateObject("SaveMeBox");
    box->SetActive(false);
    Modules.mesSaveMeBox = box->handle();
    int farCalls = 0;
    hero->onFarEnemy = [&] { ++farCalls; };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // Each row needs a running game and a restarted hero, since the crash before it ended the
        // run. The box is hidden again because that crash opened it.
        Modules.statusGame = StatusGame::play;
        hero->ReStart();
        box->SetActive(false);
        saveMe = farCalls = 0;
        hero->ColliderWithBarrier(c.kind);
        EXPECT_EQ(Modules.statusGame, StatusGame::over);
        EXPECT_EQ(hero->statusHero, c.status);
        EXPECT_EQ(hero->mesAniRunNow, c.clip);
        // Stops three frames short of the delay, and the ten frames after that cross it. For a
        // delay of 1 second, this is about frame 57 and then frame 67.
        const int before = static_cast<int>(c.delay / kFrame) - 3;
        Frames(before);
        EXPECT_EQ(saveMe, 0) << "not yet";
        EXPECT_FALSE(box->activeSelf());
        Frames(10);
        EXPECT_EQ(saveMe, 1);
        EXPECT_TRUE(box->activeSelf());
        // More than six seconds, longer than the chaser takes to fall back after a stumble, so a
        // recovery still pending would fire within it. It also shows that the box isn't opened a
        // second time.
        Frames(400);
        EXPECT_EQ(farCalls, 0) << "the crash cancelled the chaser's recovery";
        EXPECT_EQ(saveMe, 1);
    }
    // Holds because the last row is policeCatch; the order of the table matters to this line.
    EXPECT_EQ(Modules.distanceEnemy, 0) << "a catch puts the chaser on the hero";
}

TEST_F(CollideTest, TheCrackedGlassShowsOnceAfterTheFallIntoTheSceneryClipEnds) {
    engine::SceneObject* crack = world.CreateObject("CrackGlass");
    crack->SetActive(false);
    Modules.panelCrackGlass = crack->handle();
    hero->ColliderWithBarrier(TypeFalling::front);
    // One second is twice the length of a filler clip, so a glass tied to just any death clip
    // would have appeared by now.
    Frames(60);
    EXPECT_FALSE(crack->activeSelf()) << "only after a fall into the scenery";
    Modules.statusGame = StatusGame::play;
    hero->ReStart();
    hero->ColliderWithBarrier(TypeFalling::backScene);
    // The camera's follow time is cut to almost nothing while the hero flies into the scenery, and
    // goes back to its origin value once the glass shows.
    EXPECT_FLOAT_EQ(hero->cameraFollowTime, 0.01f);
    Frames(2);
    EXPECT_FALSE(crack->activeSelf()) << "the death clip is still playing";
    ASSERT_TRUE(FramesUntil([&] { return crack->activeSelf(); }, 120));
    EXPECT_FLOAT_EQ(hero->cameraFollowTime, hero->cameraFollowOrigin);
}

TEST_F(CollideTest, AfterACrashDuringARaceTheRaceIsCancelledAndAStoppedHeroIgnoresCrashes) {
    int cancelled = 0;
    hero->onCancelRoom = [&] { ++cancelled; };
    Modules.startViewOnline = true;
    hero->ColliderWithBarrier(TypeFalling::front);
    // A frontal crash waits one second, and 90 frames are 1.5. The delayed step has run by then
    // and has chosen the race callback over the save-me box.
    Frames(90);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(saveMe, 0);

    Modules.startViewOnline = false;
    Modules.statusGame = StatusGame::play;
    hero->ReStart();
    hero->SetStopGame();
    EXPECT_EQ(Modules.statusGame, StatusGame::stop);
    EXPECT_EQ(hero->statusHero, StatusHero::fallB);
    // Both calls must leave a stopped game as it is. A crash that got through would set the status
    // to over, and the box would raise saveMe.
    hero->ColliderWithBarrier(TypeFalling::front);
    hero->ShowBoxSaveMe();
    EXPECT_EQ(Modules.statusGame, StatusGame::stop);
    EXPECT_EQ(saveMe, 0);
}

TEST_F(CollideTest, ASideTouchInTheLaneAimedAtIsAStumbleWithABounceBack) {
    // A block beside the hero in the left lane; the hero steers into it.
    Obstacle({-5, 1, 0}, {3, 2, 6});
    hero->MoveLeft(true);
    // The block covers x -6.5 to -3.5 and the hero is 0.4 wide on each side, so they touch near x
    // -3.1, before he reaches the lane.
    ASSERT_TRUE(FramesUntil([&] { return Saw("stumble"); }, 120));
    EXPECT_EQ(Modules.distanceEnemy, 1) << "the chaser comes near";
    EXPECT_EQ(Modules.speedAddMoreUse, 0.0f) << "the track halts";
    EXPECT_FALSE(hero->doneBackHero);
    // Until the hero is back in his lane, doneBackHero stays false and the track stands still;
    // both are released together.
    ASSERT_TRUE(FramesUntil([&] { return hero->doneBackHero; }, 240));
    EXPECT_NEAR(X(), 0.0f, 1e-3f) << "back in the lane it came from";
    EXPECT_EQ(Modules.speedAddMoreUse, 1.0f);
    EXPECT_EQ(Modules.statusGame, StatusGame::play);
}

// The parameter tells whether the hero rides the hoverboard: false is on foot, true is on the
// board.
class BounceTest : public CollideTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BounceTest, BeingPushedBackIntoAnObstacleIsFatalUnlessOnTheHoverboard) {
    const bool skis = GetParam();
    Modules.powerUps.Set(PowerUp::hoverboard, skis);
    Obstacle({-5, 1, 0}, {3, 2, 6});
    // Near enough to be collected when the bounce-back starts.
    BarrierInformation* other = Obstacle({-1.7f, 1, 12}, {0.4f, 2, 6});
    other->object().GetComponent<engine::Collider>()->SetTrigger(true);  // only the bounce-back's own check sees it
    hero->MoveLeft(true);
    ASSERT_TRUE(FramesUntil([&] { return !hero->doneBackHero; }, 120));
    // The list is gathered as the bounce-back begins and holds the block he hit and the second
    // box. The box has to be in it now, because it is moved onto the hero only afterwards.
    EXPECT_EQ(hero->listCollCheck.size(), 2u);
    // It slides round the hero on his way back.
    other->object().SetPosition(Vec3(X(), 0.5f, 0));
    // A single frame is enough, since the overlap with the collected obstacles is tested while he
    // slides back.
    Frames(1);
    if (skis) {
        EXPECT_EQ(Modules.statusGame, StatusGame::play);
        EXPECT_FALSE(Modules.powerUps.On(PowerUp::hoverboard));
        EXPECT_EQ(skisLost, 1);
        EXPECT_FALSE(other->object().activeSelf()) << "cleared";
    } else {
        EXPECT_EQ(Modules.statusGame, StatusGame::over);
        EXPECT_EQ(hero->statusHero, StatusHero::fallB);
        EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::dieBackScene);
        // The death ends the bounce-back, so the hero isn't pulled on towards his lane while the
        // death clip plays.
        EXPECT_FALSE(hero->mesStartBack);
    }
}

INSTANTIATE_TEST_SUITE_P(OnFootAndHoverboard, BounceTest, ::testing::Bool());

TEST_F(CollideTest, TwoStumblesBeforeTheChaserFallsBackAreACatchUnlessOnTheHoverboard) {
    struct Case {
        const char* name;
        bool skis;
        int waitFrames;
        StatusGame status;
        int distance;
    };
    // Half a second after the first stumble the chaser is still near, and a second one is a catch,
    // or costs the hoverboard and puts the distance back to 2. After 330 frames, 5.5 seconds, the
    // chaser has fallen back, so the second stumble counts as a first one and leaves the distance
    // at 1.
    const Case cases[] = {
        {"on foot, at once", false, 30, StatusGame::over, 0},
        {"hoverboard, at once", true, 30, StatusGame::play, 2},
        {"on foot, after the chaser fell back", false, 330, StatusGame::play, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Modules.statusGame = StatusGame::play;
        hero->ReStart();
        Modules.distanceEnemy = 2;
        Modules.powerUps.Set(PowerUp::hoverboard, c.skis);
        skisLost = 0;
        for (int hit = 0; hit < 2; ++hit) {
            BarrierInformation* bar = Obstacle({0, 0.5f, 15}, {3, 1, 1}, TypeBarrier::slowSpeed);
            const std::size_t before = events.size();
            ASSERT_TRUE(Drive(bar->object(), 30.0f, [&] { return events.size() > before && Saw("stumble"); }));
            world.Destroy(&bar->object());
            world.SweepDestroyed();
            // Without this the first stumble would still be found during the second drive, which
            // would then end at the next line of any kind, before the contact.
            events.clear();
            if (hit == 0) {
                EXPECT_EQ(Modules.distanceEnemy, 1);
                Frames(c.waitFrames);
            }
        }
        EXPECT_EQ(Modules.statusGame, c.status);
        EXPECT_EQ(Modules.distanceEnemy, c.distance);
        if (c.status == StatusGame::over) {
            EXPECT_EQ(hero->statusHero, StatusHero::fallC);
        }
        EXPECT_EQ(skisLost, c.skis ? 1 : 0);
        // Off in each row, for different reasons: on foot it was never switched on, and on the
        // hoverboard the second stumble used it up.
        EXPECT_EQ(Modules.powerUps.On(PowerUp::hoverboard), false);
    }
}

TEST_F(CollideTest, AHeadOnCrashOnTheHoverboardClearsTheRangeInsteadOfEndingTheRun) {
    Modules.powerUps.Set(PowerUp::hoverboard, true);
    // 100 x 0.5 = 50 units around the hero are cleared; a lasting obstacle and far ones stay.
    BarrierInformation* near1 = Obstacle({5, 1, 20}, {3, 2, 4});
    BarrierInformation* near2 = Obstacle({-5, 1, 40}, {3, 2, 4});
    // A moving obstacle has to be stopped as well as hidden, which is why startNow is checked
    // after the crash.
    auto* controller = near1->object().AddComponent<BarrierController>();
    controller->startNow = true;
    BarrierInformation* lasting = Obstacle({5, 1, 30}, {3, 2, 4});
    lasting->neverDestroy = true;
    // At z 70 it lies beyond the 50 units, while the boxes at 20 and 40 lie within them.
    BarrierInformation* far = Obstacle({0, 1, 70}, {3, 2, 4});
    engine::SceneObject* coin = world.CreateObject("Coin");
    coin->SetLocalPosition(Vec3(0, 1, 25));
    coin->AddComponent<engine::BoxCollider>(Vec3(1))->SetTrigger(true);
    coin->AddComponent<ItemInformation>()->typeItem = TypeItems::coin;
    engine::SceneObject* gate = world.CreateObject("Gate");
    gate->SetLocalPosition(Vec3(0, 1, 26));
    gate->AddComponent<engine::BoxCollider>(Vec3(1))->SetTrigger(true);
    // Lies inside the range like the coin at 25, but its item type keeps it in place, so clearing
    // goes by the kind of item and not by distance alone.
    gate->AddComponent<ItemInformation>()->typeItem = TypeItems::nextGate;

    BarrierInformation* hit = Obstacle({0, 3, 10}, {3, 6, 4});
    ASSERT_TRUE(Drive(hit->object(), 30.0f, [&] { return skisLost > 0; }, 120));
    EXPECT_EQ(Modules.statusGame, StatusGame::play);
    EXPECT_FALSE(Modules.powerUps.On(PowerUp::hoverboard));
    // The lost hoverboard pays for the whole crash: the chaser doesn't come nearer as he would
    // after a stumble.
    EXPECT_EQ(Modules.distanceEnemy, 2);
    EXPECT_FALSE(hit->object().activeSelf());
    EXPECT_FALSE(near1->object().activeSelf());
    EXPECT_FALSE(controller->startNow);
    EXPECT_FALSE(near2->object().activeSelf());
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_TRUE(lasting->object().activeSelf());
    EXPECT_TRUE(far->object().activeSelf());
    EXPECT_TRUE(gate->activeSelf());
}

TEST_F(CollideTest, NothingTouchedDuringAFlightHasAnEffect) {
    struct Case {
        const char* name;
        PowerUp flight;
    };
    const Case cases[] = {{"trampoline", PowerUp::trampoline}, {"jetpack", PowerUp::jetpack}, {"hoverbike", PowerUp::hoverbike}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Modules.powerUps.Set(c.flight, true);
        for (const TypeBarrier type : {TypeBarrier::normal, TypeBarrier::slowSpeed, TypeBarrier::alwaysFall}) {
            BarrierInformation* bar = Obstacle({0, 3, 10}, {3, 6, 4}, type);
            // Used as a marker. The contact overwrites it, so the drive ends when the obstacle has
            // really touched the hero. Without it, the checks below would also pass if the
            // obstacle had missed him.
            hero->typeCollider = TypeCollider::top;
            ASSERT_TRUE(Drive(bar->object(), 30.0f, [&] { return hero->typeCollider != TypeCollider::top; }, 120));
            world.Destroy(&bar->object());
            world.SweepDestroyed();
        }
        EXPECT_EQ(Modules.statusGame, StatusGame::play);
        EXPECT_EQ(Modules.distanceEnemy, 2);
        EXPECT_EQ(Modules.speedAddMoreUse, 1.0f);
        EXPECT_TRUE(hero->doneBackHero);
        // Ends the flight and sets the hero down on the road, so that the next power-up starts
        // from the same place and isn't mixed with the last.
        Modules.powerUps.Set(c.flight, false);
        heroObject->SetPosition(Vec3(0, 0.05f, 0));
        Frames(20);
    }
}

TEST_F(CollideTest, ASideContactWithAWallOnTheHoverboardStartsAWallRide) {
    Modules.powerUps.Set(PowerUp::hoverboard, true);
    BarrierInformation* wall = Obstacle({-5, 2, 0}, {3, 4, 8});
    // With this flag and the hoverboard, the side contact that would otherwise be a stumble
    // becomes a ride.
    wall->supportSkis = true;
    hero->MoveLeft(true);
    ASSERT_TRUE(FramesUntil([&] { return hero->handleJumpSkisWall != 0; }, 120));
    EXPECT_EQ(hero->handleJumpSkisWall, 1);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::wallLeftSkis);
    EXPECT_TRUE(hero->mesStartJump) << "lifted up the wall";
    EXPECT_EQ(Modules.distanceEnemy, 2) << "no stumble";
    hero->MoveLeft(false);
    EXPECT_EQ(hero->numberLaneNew, hero->numberLaneOld) << "a swipe towards the wall is ignored";
    // Waits for three things, as the ride ends in stages: he leaves the wall, returns to his lane
    // and lands. Checking x any earlier could catch him between lanes.
    ASSERT_TRUE(FramesUntil([&] { return hero->handleJumpSkisWall == 0 && hero->doneBackHero && !hero->checkFalling; }, 600));
    EXPECT_NEAR(X(), 0.0f, 1e-3f);
    EXPECT_EQ(Modules.statusGame, StatusGame::play);
    EXPECT_TRUE(Modules.powerUps.On(PowerUp::hoverboard));
}

TEST_F(CollideTest, TheBonusRoadIsEnteredRunOnAndLeftByFallingAndByCrashingWithoutLosingTheRun) {
    int scenes = 0;
    hero->onBonusScene = [&] { ++scenes; };
    hero->speedJumpBonus = 10.0f;
    // Keeps the pointer to the road, because the fall round switches that object off and has to
    // switch it on again later.
    engine::SceneObject* street = world.Find("Road");
    ASSERT_NE(street, nullptr);
    Modules.coinPlayer = 17;
    Modules.powerUps.Set(PowerUp::magnet, true);
    Modules.powerUps.Set(PowerUp::hoverboard, true);
    // Both ways out of the bonus road must lead back to the same street run, so the checks after
    // the branch are shared.
    for (const bool crash : {false, true}) {
        SCOPED_TRACE(crash ? "crash" : "fall");
        hero->EnterBonusRoad();
        EXPECT_EQ(Modules.statusGame, StatusGame::bonusEffect);
        EXPECT_TRUE(Modules.useBonus);
        EXPECT_FALSE(Modules.powerUps.On(PowerUp::magnet) || Modules.powerUps.On(PowerUp::hoverboard)) << "power-ups do not come along";
        ASSERT_TRUE(FramesUntil([&] { return scenes > 0; }, 300)) << "the climb reaches its apex and the scene switches";
        EXPECT_NEAR(Y(), hero->jumpBonusHeight, 1e-3f);
        Frames(20);
        // startBonusRoad isn't set yet, so the hero must hang at the apex. If he dropped now,
        // there would be no sky road under him.
        EXPECT_EQ(Modules.statusGame, StatusGame::bonusEffect) << "held until the sky road is built";
        EXPECT_NEAR(Y(), hero->jumpBonusHeight, 1e-3f);
        // The sky road.
        engine::SceneObject* road = world.CreateObject("SkyRoad");
        road->SetLayer(GameLayers::kTerrain);
        // The collider sits 6.5 above its object and is 1 thick, so the surface is at y 7. That is
        // why the hero should rest near 7.05.
        road->AddComponent<engine::BoxCollider>(Vec3(20, 1, 200), Vec3(0, 6.5f, 0));
        Modules.startBonusRoad = true;
        ASSERT_TRUE(FramesUntil([&] { return Modules.statusGame == StatusGame::play && !hero->checkFalling && hero->doneJumpHero; }, 300));
        EXPECT_NEAR(Y(), 7.05f, 0.3f) << "on the sky road";
        Frames(30);
        EXPECT_TRUE(Modules.useBonus);
        if (crash) {
            // Centre 10 and height 6 put the box on the sky road, from y 7 to 13, right in the
            // hero's way.
            BarrierInformation* bar = Obstacle({0, 10, 15}, {3, 6, 4});
            ASSERT_TRUE(Drive(bar->object(), 30.0f, [] { return Modules.statusGame != StatusGame::play; }, 120));
            EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::dieBack);
            world.Destroy(&bar->object());
        } else {
            world.Destroy(road);  // the tiles fall away, and no street lies under the sky road
            street->SetActive(false);
            ASSERT_TRUE(FramesUntil([] { return Modules.statusGame != StatusGame::play; }, 300));
            EXPECT_LT(Y(), -5.0f);
        }
        // Either way out leads to bonusEffect and not to over, so the run goes on after a short
        // transition.
        EXPECT_EQ(Modules.statusGame, StatusGame::bonusEffect);
        // The fall round has already destroyed its road. The road must be gone and the street
        // active before play resumes, so that the hero comes down on the street.
        if (crash) world.Destroy(road);  // the street scene comes back
        street->SetActive(true);
        ASSERT_TRUE(FramesUntil([] { return Modules.statusGame == StatusGame::play; }, 60));
        EXPECT_FALSE(Modules.useBonus);
        ASSERT_TRUE(FramesUntil([&] { return !hero->checkFalling; }, 300)) << Y() << " status " << static_cast<int>(Modules.statusGame) << " last " << events.back() << " col " << static_cast<int>(hero->typeCollider) << " floor " << (hero->checkEnterExitCol ? hero->checkEnterExitCol->name() : "none");
        Frames(30);
        EXPECT_NEAR(Y(), 0.05f, 0.2f) << "back on the street";
        EXPECT_EQ(Modules.coinPlayer, 17);
        EXPECT_TRUE(Modules.runAffterDownBonus);
        // Clears the destroyed sky road before the second round creates its own, and `scenes` then
        // returns to 0, or that round's wait for the climb would end at once.
        world.SweepDestroyed();
        scenes = 0;
    }
    EXPECT_FALSE(Saw("crash"));
}

TEST_F(CollideTest, ABonusTileSinksSpringsBackAndFallsAwayUnderTheHero) {
    for (const int percent : {0, 100}) {
        SCOPED_TRACE(percent);
        // The road would catch the hero and hide what the tile does, so the tile is made the only
        // floor. Its top lies at y 0.
        world.Find("Road")->SetActive(false);
        engine::SceneObject* tile = world.CreateObject("Tile");
        tile->SetLayer(GameLayers::kTerrain);
        tile->SetLocalPosition(Vec3(0, -0.5f, 0));
        tile->AddComponent<engine::BoxCollider>(Vec3(4, 1, 20));
        auto* down = tile->AddComponent<BonusRoadDown>();
        down->percentPlay = percent;
        heroObject->SetPosition(Vec3(0, 1.0f, 0));
        hero->checkFalling = true;
        ASSERT_TRUE(FramesUntil([&] { return !hero->checkFalling; }, 120));
        if (percent == 0) {
            // At 0 percent the tile must stay inert even with the hero standing on it, so two
            // seconds of contact are allowed to pass.
            Frames(120);
            EXPECT_FALSE(down->statusRun) << "inert";
            EXPECT_FLOAT_EQ(tile->position().y, -0.5f);
            world.Destroy(tile);
            // The second argument lets the search find the road while it is switched off. The hero
            // needs it as a floor before the next round removes it again.
            world.Find("Road", true)->SetActive(true);
            Frames(30);
            continue;
        }
        ASSERT_TRUE(down->statusRun);
        float lowest = 0.0f;
        // Samples the height in each frame while it waits, since the lowest point lies between the
        // sinking and the springing back and would be missed by a check at the end.
        ASSERT_TRUE(FramesUntil([&] {
            lowest = std::min(lowest, tile->position().y);
            return !down->startRunStart && !down->startRunEnd;
        }, 120));
        EXPECT_NEAR(lowest, -0.5f - 3.2f, 0.4f) << "sank";
        EXPECT_NEAR(tile->position().y, -0.5f, 0.4f) << "sprang back";
        EXPECT_FALSE(down->GetStatusTrap());
        // GetStatusTrap turns true once the tile gives way for good. It was still false right
        // after the spring-back, so there are two separate phases with a wait between them.
        ASSERT_TRUE(FramesUntil([&] { return down->GetStatusTrap(); }, 60)) << "falls after a short wait";
        ASSERT_TRUE(FramesUntil([&] { return hero->checkFalling; }, 60)) << "no ground under the hero";
        Frames(150);
        EXPECT_LT(tile->position().y, -100.0f);
    }
}

TEST_F(CollideTest, TheRewardBoxGrantsAPrizeAndEndsTheBonusRoad) {
    // Read before the first call, so a prize granted outside the bonus road would also show up in
    // the sum below.
    const int keys = Profile.wallet.keys, skis = Profile.wallet.hoverboards, starts = Profile.wallet.headStarts, boosters = Profile.wallet.scoreBoosters;
    hero->EatBonusBox();
    EXPECT_EQ(Modules.statusGame, StatusGame::play) << "only on the bonus road";
    // Setting the flag is enough here; no sky road is built, since the reward depends on the flag
    // and not on the scene.
    Modules.useBonus = true;
    hero->EatBonusBox();
    const int gained = (Profile.wallet.keys - keys) + (Profile.wallet.hoverboards - skis) + (Profile.wallet.headStarts - starts) +
                       (Profile.wallet.scoreBoosters - boosters);
    // The prize may go to any of the four counters, so their gains are added up. The test accepts
    // each of the three amounts, as it doesn't control which prize is drawn.
    EXPECT_TRUE(gained == 15 || gained == 10 || gained == 7) << gained;
    EXPECT_EQ(Modules.statusGame, StatusGame::bonusEffect);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::idleMenu);
    ASSERT_TRUE(FramesUntil([] { return Modules.statusGame == StatusGame::play; }, 60));
    EXPECT_FALSE(Modules.useBonus);
}

}  // namespace
}  // namespace zelvaro
