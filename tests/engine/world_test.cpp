#include "engine/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"

using namespace engine;

namespace {

// Records every hook call into a shared journal.
struct Probe : Component {
    std::vector<std::string>* journal = nullptr;
    std::string tag;
    int updates = 0, fixed = 0, lates = 0;
    Probe(std::vector<std::string>* j, std::string t) : journal(j), tag(std::move(t)) {}
    void Log(const char* hook) {
        if (journal) journal->push_back(tag + ":" + hook);
    }
    void OnCreated() override { Log("created"); }
    void Start() override { Log("start"); }
    void OnEnabled() override { Log("enabled"); }
    void OnDisabled() override { Log("disabled"); }
    void Update() override { ++updates; Log("update"); }
    void FixedUpdate() override { ++fixed; }
    void LateUpdate() override { ++lates; }
    void OnDestroyed() override { Log("destroyed"); }
};

// Counts only physics steps; has no Update override.
struct StepCounter : Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

}  // namespace

TEST(World, HookOrderFromCreationToDestruction) {
    std::vector<std::string> journal;  // outlives the world, whose teardown still logs
    World world;
    SceneObject* obj = world.CreateObject("A");
    obj->AddComponent<Probe>(&journal, "a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a:created", "a:enabled"}));
    world.Frame(0.016f);
    world.Frame(0.016f);
    obj->SetActive(false);
    obj->SetActive(true);
    world.Destroy(obj);
    EXPECT_EQ(journal.back(), "a:enabled") << "destruction waits for the end of the frame";
    EXPECT_TRUE(obj->isDestroying());
    world.Frame(0.016f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:created", "a:enabled", "a:start", "a:update", "a:update",
                                                 "a:disabled", "a:enabled", "a:disabled", "a:destroyed"}));
}

TEST(World, ComponentsOnInactiveObjectsWaitForActivation) {
    std::vector<std::string> journal;  // outlives the world, whose teardown still logs
    World world;
    SceneObject* parent = world.CreateObject("P");
    SceneObject* child = world.CreateObject("C", parent);
    parent->SetActive(false);
    Probe* p = child->AddComponent<Probe>(&journal, "c");
    world.Frame(0.016f);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:created", "c:enabled"}));
    world.Frame(0.016f);
    EXPECT_EQ(p->updates, 1);
    EXPECT_EQ(journal[2], "c:start");
}

TEST(World, ObjectsCreatedDuringAFrameStartOnTheNext) {
    struct Spawner : Component {
        std::vector<std::string>* journal;
        Probe* spawned = nullptr;
        explicit Spawner(std::vector<std::string>* j) : journal(j) {}
        void Update() override {
            if (!spawned) spawned = world().CreateObject("New")->AddComponent<Probe>(journal, "n");
        }
    };
    std::vector<std::string> journal;  // outlives the world, whose teardown still logs
    World world;
    auto* s = world.CreateObject("S")->AddComponent<Spawner>(&journal);
    world.Frame(0.016f);
    ASSERT_NE(s->spawned, nullptr);
    EXPECT_EQ(s->spawned->updates, 0);
    world.Frame(0.016f);
    EXPECT_EQ(s->spawned->updates, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"n:created", "n:enabled", "n:start", "n:update"}));
}

TEST(World, HandlesReportDestroyedTargetsAfterTheSweep) {
    World world;
    SceneObject* obj = world.CreateObject("A");
    SceneObject* child = world.CreateObject("B", obj);
    Probe* probe = child->AddComponent<Probe>(nullptr, "b");
    Handle<SceneObject> h = obj->handle();
    Handle<SceneObject> hc = child->handle();
    Handle<Probe> hp = probe->HandleAs<Probe>();
    world.Destroy(obj);
    EXPECT_TRUE(h);
    EXPECT_TRUE(h->isDestroying());
    world.Frame(0.016f);
    EXPECT_FALSE(h);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hp);
    EXPECT_TRUE(world.roots().empty());
}

TEST(World, DestroyingOneComponentKeepsTheObject) {
    std::vector<std::string> journal;  // outlives the world, whose teardown still logs
    World world;
    SceneObject* obj = world.CreateObject("A");
    Probe* p = obj->AddComponent<Probe>(&journal, "a");
    world.Destroy(p);
    world.Frame(0.016f);
    EXPECT_TRUE(obj->components().empty());
    EXPECT_EQ(journal.back(), "a:destroyed");
    EXPECT_EQ(world.roots().size(), 1u);
}

TEST(World, InstantiateDeepCopiesTemplateWithComponents) {
    struct Holder : Component {
        int value = 0;
        Handle<SceneObject> target;
        void OnCopied(const CopyMap& map) override { target = map.Remap(target); }
    };
    World world;
    SceneObject* tmpl = world.CreateObject("Piece");
    tmpl->SetActive(false);
    tmpl->SetLocalPosition({1, 2, 3});
    SceneObject* content = world.CreateObject("Content", tmpl);
    SceneObject* item = world.CreateObject("Item", content);
    item->SetLayer(9);
    auto* holder = tmpl->AddComponent<Holder>();
    holder->value = 42;
    holder->target = item->handle();

    SceneObject* copy = world.Instantiate(*tmpl);
    copy->SetActive(true);
    ASSERT_NE(copy, tmpl);
    EXPECT_EQ(copy->name(), "Piece");
    EXPECT_EQ(copy->localPosition(), Vec3(1, 2, 3));
    SceneObject* copiedItem = copy->FindPath("Content/Item");
    ASSERT_NE(copiedItem, nullptr);
    EXPECT_NE(copiedItem, item);
    EXPECT_EQ(copiedItem->layer(), 9);
    auto* copiedHolder = copy->GetComponent<Holder>();
    ASSERT_NE(copiedHolder, nullptr);
    EXPECT_NE(copiedHolder, holder);
    EXPECT_EQ(copiedHolder->value, 42);
    EXPECT_EQ(copiedHolder->target.get(), copiedItem) << "handles inside the copy point into the copy";
    EXPECT_FALSE(tmpl->activeSelf()) << "the template stays inactive";
}

TEST(World, FindDescendantIsPreOrderDepthFirst) {
    World world;
    SceneObject* root = world.CreateObject("Root");
    SceneObject* a = world.CreateObject("A", root);
    SceneObject* deep = world.CreateObject("X", a);
    world.CreateObject("X", root);  // a later sibling: the deeper, earlier match wins
    EXPECT_EQ(root->FindDescendant("X"), deep);
    EXPECT_EQ(root->FindDescendant("Missing"), nullptr);
    EXPECT_EQ(root->FindChild("X")->parent(), root);
}

TEST(World, PhysicsStepsComeFromAnAccumulatorWithACap) {
    World world;
    auto* counter = world.CreateObject("S")->AddComponent<StepCounter>();
    world.Frame(0.0f);  // start
    struct Case {
        float frame;
        int expectedSteps;
    };
    // 0.01 + 0.01 make one step; 0.05 makes 2 and carries 0.01; a 1 s stall is capped.
    for (const Case& c : {Case{0.01f, 0}, Case{0.01f, 1}, Case{0.05f, 2}, Case{0.01f, 1}, Case{1.0f, 5}}) {
        const int before = counter->steps;
        world.Frame(c.frame);
        EXPECT_EQ(counter->steps - before, c.expectedSteps) << "frame of " << c.frame;
    }
}

TEST(World, TimeScaleZeroFreezesStepsAndScaledClock) {
    World world;
    auto* counter = world.CreateObject("S")->AddComponent<StepCounter>();
    world.time().timeScale = 0.0f;
    for (int i = 0; i < 10; ++i) world.Frame(0.02f);
    EXPECT_EQ(counter->steps, 0);
    EXPECT_DOUBLE_EQ(world.time().time, 0.0);
    EXPECT_NEAR(world.time().unscaledTime, 0.2, 1e-6);
}

TEST(World, ComponentsWithoutTickHooksLeaveTheTickLists) {
    World world;
    for (int i = 0; i < 10; ++i) world.CreateObject("S")->AddComponent<StepCounter>();
    world.Frame(0.02f);
    world.Frame(0.02f);
    EXPECT_EQ(world.tickingCount(0), 0u);   // no Update override
    EXPECT_EQ(world.tickingCount(1), 10u);  // FixedUpdate overridden
}

TEST(World, ChildMovedOutOfADestroyedParentIsStillSwept) {
    struct Counter : Component {
        int* destroyed = nullptr;
        void OnDestroyed() override { ++*destroyed; }
    };
    World world;
    SceneObject* pool = world.CreateObject("Pool");
    SceneObject* piece = world.CreateObject("Piece");
    SceneObject* coin = world.CreateObject("Coin", piece);
    int destroyed = 0;
    coin->AddComponent<Counter>()->destroyed = &destroyed;
    Handle<SceneObject> h = coin->handle();
    world.Destroy(piece);
    coin->SetParent(pool);  // handed back to its pool in the same frame
    world.Frame(0.016f);
    EXPECT_FALSE(h);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(pool->childCount(), 0u);

    // Moving a live object under one being destroyed takes it along.
    SceneObject* bag = world.CreateObject("Bag");
    SceneObject* gem = world.CreateObject("Gem");
    Handle<SceneObject> hg = gem->handle();
    world.Destroy(bag);
    gem->SetParent(bag);
    world.Frame(0.016f);
    EXPECT_FALSE(hg);
}

TEST(World, SweepAskedForInsideAFrameWaitsForTheFrameEnd) {
    struct Sweeper : Component {
        bool sweep = false;
        Task Run() {
            co_await NextFrame();
            if (sweep) {
                world().Destroy(&object());
                world().SweepDestroyed();  // a scene change started from a task
            }
            co_await NextFrame();
        }
        Task Idle() {
            for (;;) co_await NextFrame();
        }
    };
    World world;
    auto* keep = world.CreateObject("Keep")->AddComponent<Sweeper>();
    auto* gone = world.CreateObject("Gone")->AddComponent<Sweeper>();
    gone->sweep = true;
    Handle<SceneObject> h = gone->object().handle();
    gone->StartCoroutine(gone->Run());
    auto* idle = gone->object().AddComponent<Sweeper>();
    idle->StartCoroutine(idle->Idle());
    idle->StartCoroutine(idle->Idle());
    keep->StartCoroutine(keep->Idle());
    world.Frame(0.016f);
    world.Frame(0.016f);
    EXPECT_FALSE(h) << "swept at the end of the frame that asked";
    EXPECT_EQ(world.coroutineCount(), 1u);
}
