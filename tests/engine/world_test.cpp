/*
 * Drives World through whole frames and reads journals, counters and handles afterwards to see
 * which hooks ran, and when. Small component types override just the hooks a test watches.
 * Destruction has two steps that many tests depend on: Destroy marks an object or component, and a
 * later sweep, at the end of a frame or through SweepDestroyed, removes it and empties the handles
 * to it. Between the two, marked objects can still be reached and moved. Other tests cover
 * copying, searching, the physics accumulator, system order, and changes made to the tree or the
 * world while it is being walked or run.
 */
#include "engine/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"

using namespace engine;

namespace {

// Records every hook call into a shared journal.
struct Probe : Component {
    // Null is allowed: Log then records nothing and the counters still run.
    std::vector<std::string>* journal = nullptr;
    std::string tag;
    int updates = 0, fixed = 0, lates = 0;
    Probe(std::vector<std::string>* j, std::string t) : journal(j), tag(std::move(t)) {}
    // Entries read tag:hook, such as a:start, so probes sharing a journal can be told apart.
    void Log(const char* hook) {
        if (journal) journal->push_back(tag + ":" + hook);
    }
    void OnCreated() override { Log("created"); }
    void Start() override { Log("start"); }
    void OnEnabled() override { Log("enabled"); }
    void OnDisabled() override { Log("disabled"); }
    void Update() override { ++updates; Log("update"); }
    // This hook and LateUpdate count without logging, because extra entries would break the tests
    // that compare a whole journal.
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
    // Both hooks run inside AddComponent, while start waits for the first frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:created", "a:enabled"}));
    world.Frame(0.016f);
    world.Frame(0.016f);
    obj->SetActive(false);
    obj->SetActive(true);
    world.Destroy(obj);
    EXPECT_EQ(journal.back(), "a:enabled") << "destruction waits for the end of the frame";
    EXPECT_TRUE(obj->isDestroying());
    world.Frame(0.016f);
    // The second a:disabled comes from the sweep, which disables a component before destroying it.
    // Switching the object off and on did not repeat a:start, and the third frame added no
    // a:update because the object was already marked.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:created", "a:enabled", "a:start", "a:update", "a:update",
                                                 "a:disabled", "a:enabled", "a:disabled", "a:destroyed"}));
}

TEST(World, ComponentsOnInactiveObjectsWaitForActivation) {
    std::vector<std::string> journal;  // outlives the world, whose teardown still logs
    World world;
    SceneObject* parent = world.CreateObject("P");
    SceneObject* child = world.CreateObject("C", parent);
    parent->SetActive(false);
    // Under an inactive parent no hook runs here, not even OnCreated. Both missed hooks follow
    // when the parent is switched on.
    Probe* p = child->AddComponent<Probe>(&journal, "c");
    world.Frame(0.016f);
    EXPECT_TRUE(journal.empty());
    // The child's own flag is untouched. It is inactive in the hierarchy because P is off.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:created", "c:enabled"}));
    world.Frame(0.016f);
    // Start and the first Update happen in the same frame, in that order.
    EXPECT_EQ(p->updates, 1);
    EXPECT_EQ(journal[2], "c:start");
}

TEST(World, ObjectsCreatedDuringAFrameStartOnTheNext) {
    struct Spawner : Component {
        std::vector<std::string>* journal;
        Probe* spawned = nullptr;
        explicit Spawner(std::vector<std::string>* j) : journal(j) {}
        void Update() override {
            // The check limits this to one spawn. Without it the second frame would put a fresh
            // probe in spawned, and its update count would be 0 where the test expects 1.
            if (!spawned) spawned = world().CreateObject("New")->AddComponent<Probe>(journal, "n");
        }
    };
    std::vector<std::string> journal;  // outlives the world, whose teardown still logs
    World world;
    auto* s = world.CreateObject("S")->AddComponent<Spawner>(&journal);
    world.Frame(0.016f);
    ASSERT_NE(s->spawned, nullptr);
    // The probe was created and enabled in the middle of this frame, but its start and first
    // update belong to the next one.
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
    // Until the sweep the handle still resolves, so the destroying mark can be read through it.
    EXPECT_TRUE(h);
    EXPECT_TRUE(h->isDestroying());
    world.Frame(0.016f);
    // Destroying the root also takes its child and the child's component, so all three handles
    // become empty together.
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
    // Passing a component destroys that component alone: its object stays among the roots with an
    // empty component list.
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
        // The plain value field arrives in the copy without help. A handle needs this hook, or it
        // would go on naming the template's own item.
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
    // The path starts below the object it is called on, so the copy's own name is not part of it.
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
    // The X under A would report A as its parent, so this shows that FindChild returned the direct
    // child.
    EXPECT_EQ(root->FindChild("X")->parent(), root);
}

TEST(World, FindLooksAtRootsFirstThenDepthFirstSkippingInactiveBranches) {
    World world;
    SceneObject* first = world.CreateObject("First");
    SceneObject* hidden = world.CreateObject("Hidden", first);
    hidden->SetActive(false);
    SceneObject* inHidden = world.CreateObject("Item", hidden);
    SceneObject* branch = world.CreateObject("Branch", first);
    SceneObject* deep = world.CreateObject("Item", world.CreateObject("Mid", branch));
    SceneObject* later = world.CreateObject("Later");
    world.CreateObject("Item", later);
    SceneObject* rootItem = world.CreateObject("Mid");  // a root wins over any child
    struct Case {
        const char* name;
        bool includeInactive;
        SceneObject* expected;
    };
    // No root is called Item, so the search goes down from First: Hidden is skipped, then Branch
    // and Mid lead to deep before Later is reached. With inactive objects included, Hidden comes
    // earlier in the same walk and inHidden wins. For Mid the root is found first, although it was
    // created after the nested one.
    const std::vector<Case> table = {{"Item", false, deep},     {"Item", true, inHidden}, {"Mid", false, rootItem},
                                     {"Hidden", false, nullptr}, {"Hidden", true, hidden}, {"None", true, nullptr}};
    for (const Case& c : table) {
        EXPECT_EQ(world.Find(c.name, c.includeInactive), c.expected) << c.name << " " << c.includeInactive;
    }
}

TEST(World, PhysicsStepsComeFromAnAccumulatorWithACap) {
    World world;
    auto* counter = world.CreateObject("S")->AddComponent<StepCounter>();
    // A frame of zero length lets the counter start without adding time, so the sums below begin
    // from an empty accumulator.
    world.Frame(0.0f);  // start
    struct Case {
        float frame;
        int expectedSteps;
    };
    // 0.01 + 0.01 make one step; 0.05 makes 2 and carries 0.01; a 1 s stall is capped.
    for (const Case& c : {Case{0.01f, 0}, Case{0.01f, 1}, Case{0.05f, 2}, Case{0.01f, 1}, Case{1.0f, 5}}) {
        const int before = counter->steps;
        world.Frame(c.frame);
        // With steps of 0.02 s, the 0.01 carried out of the third frame completes a step in the
        // fourth. The last frame owes 50 steps and runs 5.
        EXPECT_EQ(counter->steps - before, c.expectedSteps) << "frame of " << c.frame;
    }
}

TEST(World, TimeScaleZeroFreezesStepsAndScaledClock) {
    World world;
    auto* counter = world.CreateObject("S")->AddComponent<StepCounter>();
    world.time().timeScale = 0.0f;
    for (int i = 0; i < 10; ++i) world.Frame(0.02f);
    EXPECT_EQ(counter->steps, 0);
    // Each frame adds 0.02 * 0 to the scaled clock, which stays exactly zero. The unscaled clock
    // sums ten times 0.02 and needs a tolerance for float rounding.
    EXPECT_DOUBLE_EQ(world.time().time, 0.0);
    EXPECT_NEAR(world.time().unscaledTime, 0.2, 1e-6);
}

TEST(World, ComponentsWithoutTickHooksLeaveTheTickLists) {
    World world;
    for (int i = 0; i < 10; ++i) world.CreateObject("S")->AddComponent<StepCounter>();
    world.Frame(0.02f);
    world.Frame(0.02f);
    // A component whose type does not override a hook is not kept in that hook's list, so these
    // ten cost the Update pass nothing.
    EXPECT_EQ(world.tickingCount(0), 0u);   // no Update override
    EXPECT_EQ(world.tickingCount(1), 10u);  // FixedUpdate overridden
}

// What is under a destroyed object at sweep time goes with it; what was moved out lives.
TEST(World, ADestroyedParentTakesWhatIsUnderItAtTheSweep) {
    struct Counter : Component {
        int* destroyed = nullptr;
        int* updates = nullptr;
        void OnDestroyed() override { ++*destroyed; }
        void Update() override { ++*updates; }
    };
    World world;
    int destroyed = 0, updates = 0;
    // The counter pointers are set after AddComponent returns. That works because adding runs
    // neither OnDestroyed nor Update; a Counter with OnCreated or OnEnabled could not use them
    // there.
    auto counted = [&](const char* name, SceneObject* parent) {
        SceneObject* o = world.CreateObject(name, parent);
        auto* c = o->AddComponent<Counter>();
        c->destroyed = &destroyed;
        c->updates = &updates;
        return o;
    };
    // The pool carries no Counter, so it never adds to the totals below.
    SceneObject* pool = world.CreateObject("Pool");
    SceneObject* piece = counted("Piece", nullptr);
    SceneObject* coin = counted("Coin", piece);
    SceneObject* holder = counted("Holder", piece);
    SceneObject* gem = counted("Gem", holder);
    SceneObject* bomb = counted("Bomb", piece);
    // This frame gets the five counters started. Their updates are then cleared, so that later
    // totals cover just the frames of interest.
    world.Frame(0.016f);
    updates = 0;

    world.Destroy(piece);
    // Bomb is now doomed twice, as part of Piece and by its own call. Leaving Piece lifts the
    // first reason but not the second.
    world.Destroy(bomb);
    EXPECT_TRUE(coin->isDestroying());
    coin->SetParent(pool);    // handed back to its pool in the frame its piece dies
    // Gem moves along under Holder, so it loses its mark without being moved itself.
    holder->SetParent(pool);  // a whole branch moved out
    bomb->SetParent(pool);    // destroyed itself: goes wherever it is
    EXPECT_FALSE(coin->isDestroying());
    EXPECT_FALSE(gem->isDestroying());
    EXPECT_TRUE(bomb->isDestroying());
    Handle<SceneObject> hPiece = piece->handle(), hCoin = coin->handle(), hGem = gem->handle(),
                        hBomb = bomb->handle();
    world.Frame(0.016f);
    EXPECT_FALSE(hPiece);
    EXPECT_FALSE(hBomb);
    ASSERT_TRUE(hCoin);
    ASSERT_TRUE(hGem);
    // Piece and Bomb are the two. Coin, Holder and Gem had left Piece before the sweep.
    EXPECT_EQ(destroyed, 2);
    // Coin and Holder are the direct children. Gem hangs under Holder and is not counted here.
    EXPECT_EQ(pool->childCount(), 2u);
    updates = 0;
    world.Frame(0.016f);
    // Coin, Holder and Gem each add one update.
    EXPECT_EQ(updates, 3) << "the saved ones go on ticking";

    // Moved under a destroyed object before the sweep: goes with it, and so does a new child.
    SceneObject* bag = world.CreateObject("Bag");
    world.Destroy(bag);
    Handle<SceneObject> hg = gem->handle();
    gem->SetParent(bag);
    // Creating under a marked object is allowed and gives a working handle, but the new object
    // lasts only until the sweep.
    Handle<SceneObject> hNew = world.CreateObject("New", bag)->handle();
    world.Frame(0.016f);
    EXPECT_FALSE(hg);
    EXPECT_FALSE(hNew);

    // Saved and then put back before the sweep: goes after all.
    SceneObject* crate = world.CreateObject("Crate");
    SceneObject* key = world.CreateObject("Key", crate);
    Handle<SceneObject> hk = key->handle();
    world.Destroy(crate);
    key->SetParent(pool);
    // What counts is where Key is at the sweep, so the short stay in the pool does not save it.
    key->SetParent(crate);
    world.Frame(0.016f);
    EXPECT_FALSE(hk);
}

TEST(World, SystemsRunByPlaceAndThenByTheOrderAdded) {
    struct Recorder : WorldSystem {
        std::vector<std::string>* log;
        std::string name;
        Recorder(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
        void FrameBegin(const Time&) override { log->push_back("begin:" + name); }
        void PhysicsStep(float) override { log->push_back("step:" + name); }
        void FrameUpdate(const Time&) override { log->push_back("update:" + name); }
        void LateFrame(const Time&) override { log->push_back("late:" + name); }
    };
    std::vector<std::string> log;
    World world;
    Recorder audio(&log, "audio"), input(&log, "input"), physics(&log, "physics"), anim(&log, "anim"),
        game(&log, "game"), ui(&log, "ui");
    world.AddSystem(&audio, SystemPlace::audio);
    world.AddSystem(&anim, SystemPlace::animation);
    // A place need not be a named value: the expected order puts 450 after physics and before
    // animation.
    world.AddSystem(&game, static_cast<SystemPlace>(450));
    world.AddSystem(&physics, SystemPlace::physics);
    world.AddSystem(&ui, SystemPlace::input);  // same place as input, added first: runs first
    world.AddSystem(&input, SystemPlace::input);
    // 0.02 s is exactly one physics step, so each system logs one step entry.
    world.Frame(0.02f);
    const std::vector<std::string> order = {"ui", "input", "physics", "game", "anim", "audio"};
    std::vector<std::string> expected;
    // The log is grouped by hook first: all six systems finish one hook before the next hook
    // begins, which gives 4 * 6 = 24 entries.
    for (const char* hook : {"begin:", "step:", "update:", "late:"}) {
        for (const auto& n : order) expected.push_back(hook + n);
    }
    EXPECT_EQ(log, expected);
    // All six systems are Recorders, so the lookup has several matches. It returns the first in
    // running order, ui, and not audio, which was added first.
    EXPECT_EQ(world.FindSystem<Recorder>(), &ui);
    world.RemoveSystem(&ui);
    log.clear();
    // A frame of zero length still calls FrameBegin, and with ui gone the next system at that
    // place leads.
    world.Frame(0.0f);
    EXPECT_EQ(log.front(), "begin:input");
}

TEST(World, CopyRemapsHandlesOfEveryKindIntoTheCopy) {
    struct Part : Component {
        int id = 0;
    };
    struct Holder : Component {
        Handle<Part> own, inChild, outside;
        Handle<Component> asBase;
        Handle<SceneObject> child, outsideObject;
        // Every handle goes through the map, whether or not its target was copied. Remap gives
        // back the matching copy for a target inside the template and leaves a handle to anything
        // outside as it was.
        void OnCopied(const CopyMap& map) override {
            own = map.Remap(own);
            inChild = map.Remap(inChild);
            outside = map.Remap(outside);
            asBase = map.Remap(asBase);
            child = map.Remap(child);
            outsideObject = map.Remap(outsideObject);
        }
    };
    World world;
    SceneObject* elsewhere = world.CreateObject("Elsewhere");
    Part* far = elsewhere->AddComponent<Part>();
    SceneObject* tpl = world.CreateObject("Obstacle");
    tpl->SetActive(false);
    Part* ownPart = tpl->AddComponent<Part>();
    ownPart->id = 1;
    SceneObject* tplChild = world.CreateObject("Mesh", tpl);
    // This first Part, with id 7, is a decoy: a map that matched by type alone would land on it
    // instead of the second Part.
    tplChild->AddComponent<Part>()->id = 7;
    Part* childPart = tplChild->AddComponent<Part>();  // the second of its kind on that object
    childPart->id = 2;
    auto* holder = tpl->AddComponent<Holder>();
    holder->own = ownPart->HandleAs<Part>();
    holder->inChild = childPart->HandleAs<Part>();
    holder->outside = far->HandleAs<Part>();
    // Here the handle is typed by the base class, so the map has to find the right Part without
    // its exact type.
    holder->asBase = childPart->handle();
    holder->child = tplChild->handle();
    holder->outsideObject = elsewhere->handle();

    SceneObject* copy = world.Instantiate(*tpl);
    auto* h = copy->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    SceneObject* copyChild = copy->FindChild("Mesh");
    EXPECT_EQ(h->own.get(), copy->GetComponent<Part>());
    // Index 1 is the second Part on the copied child, matching the position of childPart in the
    // template.
    EXPECT_EQ(h->inChild.get(), copyChild->GetComponents<Part>()[1]);
    EXPECT_EQ(h->inChild->id, 2);
    EXPECT_EQ(h->asBase.get(), copyChild->GetComponents<Part>()[1]);
    EXPECT_EQ(h->child.get(), copyChild);
    EXPECT_EQ(h->outside.get(), far) << "outside the copy: kept";
    EXPECT_EQ(h->outsideObject.get(), elsewhere);
    // The copy's handles live and die with the copy, not the template.
    world.Destroy(tpl);
    // Called between frames, the sweep takes effect at once and needs no Frame.
    world.SweepDestroyed();
    EXPECT_TRUE(h->own);
    EXPECT_TRUE(h->inChild);
}

TEST(World, EmptyHandleDereferenceIsCaught) {
    World world;
    SceneObject* o = world.CreateObject("Gone");
    Handle<SceneObject> h = o->handle();
    world.Destroy(o);
    // Without this sweep the handle would still resolve to the marked object and nothing would be
    // caught.
    world.SweepDestroyed();
    // EXPECT_DEATH runs the statement in a child process, so the test itself carries on after the
    // stop.
    EXPECT_DEATH((void)h->name(), "empty handle");
    // A handle that never had a target is caught in the same way as one whose target was swept.
    Handle<Component> none;
    EXPECT_DEATH((void)*none, "empty handle");
}

TEST(World, ChangingTheTreeWhileItIsWalkedIsReported) {
    // A component that leaves its parent when enabled: the parent's activation walk would skip
    // the next sibling.
    struct Leaver : Component {
        SceneObject* to = nullptr;
        void OnEnabled() override { object().SetParent(to); }
    };
    struct Count : Component {
        int* enabled = nullptr;
        void OnEnabled() override { ++*enabled; }
    };
    World world;
    SceneObject* other = world.CreateObject("Other");
    SceneObject* box = world.CreateObject("Box");
    // The box is off while it is filled, so OnEnabled cannot run before the pointers it uses have
    // been set.
    box->SetActive(false);
    world.CreateObject("Leaving", box)->AddComponent<Leaver>()->to = other;
    int enabled = 0;
    world.CreateObject("Next", box)->AddComponent<Count>()->enabled = &enabled;
#ifdef NDEBUG
    // Builds with NDEBUG log one warning and carry on, while other builds end the process with the
    // same message. The warning is measured as a difference because the count is shared by the
    // whole program.
    QuietLog quiet;
    const int before = Log::WarningCount();
    box->SetActive(true);
    EXPECT_EQ(Log::WarningCount(), before + 1);
    EXPECT_NE(Log::LastLine().find("changed while it is walked"), std::string::npos) << Log::LastLine();
#else
    // The activation happens in the child process, so in this build box stays inactive in the
    // test's own world.
    EXPECT_DEATH(box->SetActive(true), "changed while it is walked");
#endif

    // Adding while walked is fine, and so is moving outside a walk.
    struct Adder : Component {
        // This grows the child list that is being walked. It must raise no warning, unlike the
        // leaving above.
        void OnEnabled() override { world().CreateObject("Added", object().parent()); }
    };
    SceneObject* crate = world.CreateObject("Crate");
    crate->SetActive(false);
    world.CreateObject("A", crate)->AddComponent<Adder>();
    const int quietBefore = Log::WarningCount();
    crate->SetActive(true);
    // The activation walk is over, so this move is an ordinary one. Crate held A and Added, and
    // one of them remains.
    crate->child(0)->SetParent(other);
    EXPECT_EQ(Log::WarningCount(), quietBefore);
    EXPECT_EQ(crate->childCount(), 1u);
}

TEST(World, SweepAskedForInsideAFrameWaitsForTheFrameEnd) {
    struct Sweeper : Component {
        bool sweep = false;
        Task Run() {
            // Waiting once makes the rest run inside a frame. A sweep carried out on the spot
            // would destroy the component whose coroutine is still running, so the request has to
            // be held back.
            co_await NextFrame();
            if (sweep) {
                world().Destroy(&object());
                world().SweepDestroyed();  // a scene change started from a task
            }
            // After asking for the sweep the coroutine still gets this far, so it must stay alive
            // until the end of the frame.
            co_await NextFrame();
        }
        Task Idle() {
            // This never finishes by itself, so it leaves the coroutine count only when it is
            // ended from outside, as when its component goes.
            for (;;) co_await NextFrame();
        }
    };
    World world;
    auto* keep = world.CreateObject("Keep")->AddComponent<Sweeper>();
    auto* gone = world.CreateObject("Gone")->AddComponent<Sweeper>();
    gone->sweep = true;
    Handle<SceneObject> h = gone->object().handle();
    gone->StartCoroutine(gone->Run());
    // A second component on the doomed object adds two coroutines, which must end with it although
    // they asked for nothing.
    auto* idle = gone->object().AddComponent<Sweeper>();
    idle->StartCoroutine(idle->Idle());
    idle->StartCoroutine(idle->Idle());
    keep->StartCoroutine(keep->Idle());
    world.Frame(0.016f);
    world.Frame(0.016f);
    EXPECT_FALSE(h) << "swept at the end of the frame that asked";
    // Four coroutines were started. The three on Gone ended with it, which leaves the one on Keep.
    EXPECT_EQ(world.coroutineCount(), 1u);
}
