// The order of physics events and query results depends on what the scene is, never on where the
// heap happened to put its objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/sphere_collider.h"
#include "engine/physics/physics_fixture.h"

using namespace engine;

namespace {

// Writes every hook it hears into one shared log, in the order heard.
struct EventRecorder : Component {
    std::vector<std::string>* log = nullptr;
    explicit EventRecorder(std::vector<std::string>* l) : log(l) {}
    void Note(const char* what, const SceneObject& other) { log->push_back(object().name() + " " + what + " " + other.name()); }
    void OnContactBegin(const Collision& c) override { Note("begin", *c.other); }
    void OnContactEnd(const Collision& c) override { Note("end", *c.other); }
    void OnTriggerEnter(Collider& other) override { Note("enter", other.object()); }
    void OnTriggerExit(Collider& other) override { Note("exit", other.object()); }
};

// Sixty boxes in a crowd on a floor, with a trigger zone in the middle; after they settle every
// box is thrown up at once (all contacts end in one step) and lands again. `scatter` puts
// allocations of varied sizes between the objects, so each run lays the heap out differently.
std::vector<std::string> RunCrowd(PhysicsWorld::Broadphase broadphase, int scatter) {
    std::vector<std::unique_ptr<char[]>> junk;
    auto spread = [&](int i) {
        for (int k = 0; k < scatter; ++k) junk.push_back(std::make_unique<char[]>(16 + ((i * 7919 + k * 104729) % 4096)));
        if (scatter > 0 && i % 3 == 0 && !junk.empty()) junk.erase(junk.begin() + (i % junk.size()));
    };
    std::vector<std::string> log;
    World world;
    PhysicsWorld::Settings settings;
    settings.broadphase = broadphase;
    settings.worldMin = Vec3(-100.0f);
    settings.worldMax = Vec3(100.0f);
    PhysicsWorld physics(world, settings);
    SceneObject* floor = world.CreateObject("Floor");
    floor->AddComponent<BoxCollider>(Vec3(40, 1, 40));
    floor->AddComponent<EventRecorder>(&log);
    SceneObject* zone = world.CreateObject("Zone");
    zone->SetPosition(Vec3(0, 1.5f, 0));
    zone->AddComponent<BoxCollider>(Vec3(3, 2, 3))->SetTrigger(true);
    zone->AddComponent<EventRecorder>(&log);
    std::vector<RigidBody*> bodies;
    for (int i = 0; i < 60; ++i) {
        spread(i);
        SceneObject* box = world.CreateObject("Box" + std::to_string(i));
        // Close rows at staggered heights, so boxes meet each other as well as the floor.
        box->SetPosition(Vec3(-4.5f + (i % 10) * 1.02f, 1.0f + (i / 10) * 1.1f + (i % 3) * 0.2f, -3.0f + (i / 10) * 1.1f));
        box->AddComponent<BoxCollider>(Vec3(1.0f));
        bodies.push_back(box->AddComponent<RigidBody>());
        box->AddComponent<EventRecorder>(&log);
    }
    for (int i = 0; i < 60; ++i) world.Frame(0.02f);
    for (std::size_t i = 0; i < bodies.size(); ++i) bodies[i]->AddVelocityChange(Vec3(0.0f, 6.0f + 0.01f * i, 0.0f));
    for (int i = 0; i < 120; ++i) world.Frame(0.02f);
    for (Collider* c : physics.OverlapSphere(Vec3(0, 1, 0), 6.0f)) log.push_back("overlap " + c->object().name());
    return log;
}

using PhysicsOrder = engine::testing::PhysicsTest;

TEST_P(PhysicsOrder, TheSameCrowdHearsTheSameEventsInTheSameOrderWhateverTheHeap) {
    const std::vector<std::string> first = RunCrowd(GetParam(), 0);
    int ends = 0, exits = 0;
    for (const std::string& line : first) {
        ends += line.find(" end ") != std::string::npos;
        exits += line.find(" exit ") != std::string::npos;
    }
    ASSERT_GT(ends, 60) << "the throw ends many contacts in one step";
    ASSERT_GT(exits, 0);
    for (int scatter : {1, 3, 8}) {
        const std::vector<std::string> again = RunCrowd(GetParam(), scatter);
        ASSERT_EQ(again.size(), first.size()) << "scatter " << scatter;
        for (std::size_t i = 0; i < first.size(); ++i) {
            ASSERT_EQ(again[i], first[i]) << "event " << i << " of " << first.size() << ", scatter " << scatter;
        }
    }
}

TEST_P(PhysicsOrder, NumbersFollowEntryAndOrderPairsQueriesAndSides) {
    // Created in one order, made active in another: the numbers follow entering.
    SceneObject* b = world.CreateObject("B");
    b->SetActive(false);
    b->SetPosition(Vec3(2, 0, 0));
    b->AddComponent<BoxCollider>(Vec3(10, 1, 10));
    SceneObject* a = StaticBox("A", Vec3(-2, 0, 0), Vec3(10, 1, 10));
    b->SetActive(true);
    const auto* ca = a->GetComponent<Collider>();
    const auto* cb = b->GetComponent<Collider>();
    EXPECT_EQ(ca->physicsId(), 1u);
    EXPECT_EQ(cb->physicsId(), 2u);
    b->SetActive(false);
    b->SetActive(true);
    EXPECT_EQ(cb->physicsId(), 2u) << "kept while switched off";

    const auto found = physics.OverlapSphere(Vec3(0), 1.0f);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], ca);
    EXPECT_EQ(found[1], cb);
    // Both tops at the same height: the ray's tie goes to the lower number.
    for (float x : {-1.0f, 0.0f, 1.0f}) {
        const auto hit = physics.Raycast(Vec3(x, 5, 0), Vec3(0, -1, 0));
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, ca) << x;
    }

    // The hero lands on both at once: the pair with the lower numbers goes first, and in each
    // pair the side with the lower number hears first.
    std::vector<std::string> log;
    a->AddComponent<EventRecorder>(&log);
    b->AddComponent<EventRecorder>(&log);
    SceneObject* hero = DynamicBox("Hero", Vec3(0, 1.2f, 0));
    hero->AddComponent<EventRecorder>(&log);
    Steps(30);
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0], "A begin Hero");
    EXPECT_EQ(log[1], "Hero begin A");
    EXPECT_EQ(log[2], "B begin Hero");
    EXPECT_EQ(log[3], "Hero begin B");
}

ZV_PHYSICS_SUITE(PhysicsOrder);

}  // namespace
