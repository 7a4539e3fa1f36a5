// Every trigger entering is matched by exactly one leaving, however the overlap ends.
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/sphere_collider.h"
#include "engine/physics/physics_fixture.h"

using namespace engine;
using engine::testing::HookLog;

namespace {

using PhysicsTriggerExit = engine::testing::PhysicsTest;

// Each case starts from one overlap heard by both sides, ends it in its own way, and then expects
// one exit on each side marked as hearing. An object that is switched off or destroyed is not
// asked; one that only loses its collider or body stays active and must still hear.
TEST_P(PhysicsTriggerExit, EveryWayAnOverlapEndsIsHeardOnceByTheLiveSides) {
    struct Case {
        const char* how;
        std::function<void(World&, SceneObject& hero, SceneObject& coin)> end;
        // False means that side's log is not read, not that it is checked to be empty.
        bool heroHears, coinHears;
        // Pairs still touching at the end: 0 unless the row says otherwise.
        std::size_t pairsAfter = 0;
    };
    const Case cases[] = {
        {"they part", [](World&, SceneObject&, SceneObject& coin) { coin.Translate(Vec3(0, 0, 5)); }, true, true},
        {"the coin is switched off", [](World&, SceneObject&, SceneObject& coin) { coin.SetActive(false); }, true, false},
        {"the coin's collider is disabled",
         [](World&, SceneObject&, SceneObject& coin) { coin.GetComponent<Collider>()->SetEnabled(false); }, true, true},
        {"the coin is destroyed", [](World& w, SceneObject&, SceneObject& coin) { w.Destroy(&coin); }, true, false},
        {"the coin turns solid",
         [](World&, SceneObject&, SceneObject& coin) { coin.GetComponent<Collider>()->SetTrigger(false); }, true, true,
         1},  // now a contact
        {"the hero is switched off", [](World&, SceneObject& hero, SceneObject&) { hero.SetActive(false); }, false, true},
        {"the hero's body is disabled",
         [](World&, SceneObject& hero, SceneObject&) { hero.GetComponent<RigidBody>()->SetEnabled(false); }, true, true},
        {"the hero is destroyed", [](World& w, SceneObject& hero, SceneObject&) { w.Destroy(&hero); }, false, true},
    };
    // Every case gets its own world, since the endings destroy or disable what the next one would
    // need.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        World world;
        PhysicsWorld physics(world, Settings());
        // Without gravity the hero stays in place, so only the case's own action can end the
        // overlap.
        physics.SetGravity(Vec3(0));
        SceneObject* hero = world.CreateObject("Hero");
        hero->AddComponent<BoxCollider>(Vec3(1));
        hero->AddComponent<RigidBody>();
        SceneObject* coin = world.CreateObject("Coin");
        // The coin covers z 0 to 1 and the hero -0.5 to 0.5, so they overlap from the first frame.
        coin->SetPosition(Vec3(0, 0, 0.5f));
        coin->AddComponent<SphereCollider>(0.5f)->SetTrigger(true);
        auto* heroLog = hero->AddComponent<HookLog>();
        auto* coinLog = coin->AddComponent<HookLog>();
        // Fetched before the ending, which may destroy the owner; afterwards the pointers serve
        // only for comparing addresses.
        const Collider* heroCollider = hero->GetComponent<Collider>();
        const Collider* coinCollider = coin->GetComponent<Collider>();
        for (int i = 0; i < 3; ++i) world.Frame(0.02f);
        ASSERT_EQ(heroLog->triggers.size(), 1u);
        ASSERT_EQ(coinLog->triggers.size(), 1u);
        ASSERT_TRUE(heroLog->exits.empty());

        c.end(world, *hero, *coin);
        // Several frames, so that a repeated exit or a new entering would show up in the counts.
        for (int i = 0; i < 5; ++i) world.Frame(0.02f);
        // Logs of destroyed objects went with them; the live side's log is read.
        if (c.heroHears) {
            ASSERT_EQ(heroLog->exits.size(), 1u);
            EXPECT_EQ(heroLog->exits[0], coinCollider);
            EXPECT_EQ(heroLog->triggers.size(), 1u) << "no second entering";
        }
        if (c.coinHears) {
            ASSERT_EQ(coinLog->exits.size(), 1u);
            EXPECT_EQ(coinLog->exits[0], heroCollider);
            EXPECT_EQ(coinLog->triggers.size(), 1u);
        }
        EXPECT_EQ(physics.touchingPairCount(), c.pairsAfter);
    }
}

// The way coins are collected: the coin switches itself off when the hero enters it.
struct SelfCollecting : Component {
    // Switches the object off while the step is still handing out its events, so the pair ends
    // during its own begin.
    void OnTriggerEnter(Collider&) override { object().SetActive(false); }
};

// Hero and both coins sit at the origin, so one step enters both coins. The first removes itself
// in its hook, and its exit must arrive in that same step without disturbing the second.
TEST_P(PhysicsTriggerExit, ACoinCollectedInItsEnterHookIsLeftRightAfter) {
    physics.SetGravity(Vec3(0));
    SceneObject* hero = DynamicBox("Hero", Vec3(0));
    auto* log = hero->AddComponent<HookLog>();
    SceneObject* coin = world.CreateObject("Coin");
    coin->AddComponent<SphereCollider>(0.5f)->SetTrigger(true);
    coin->AddComponent<SelfCollecting>();
    SceneObject* second = world.CreateObject("Second");
    second->AddComponent<SphereCollider>(0.5f)->SetTrigger(true);
    Steps(1);
    EXPECT_FALSE(coin->activeSelf());
    ASSERT_EQ(log->triggers.size(), 2u);
    ASSERT_EQ(log->exits.size(), 1u);
    EXPECT_EQ(log->exits[0], coin->GetComponent<Collider>());
    // More steps must not repeat the exit or enter the second coin again.
    Steps(5);
    EXPECT_EQ(log->triggers.size(), 2u) << "the other coin stays entered";
    EXPECT_EQ(log->exits.size(), 1u);

    coin->SetActive(true);  // back from the pool, still on the hero: entered again
    Steps(1);
    // The third entering is the returned coin, which again switches itself off; that gives the
    // second exit.
    EXPECT_EQ(log->triggers.size(), 3u);
    EXPECT_EQ(log->exits.size(), 2u);
}

ZV_PHYSICS_SUITE(PhysicsTriggerExit);

}  // namespace
