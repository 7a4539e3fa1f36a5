// A seeded scene with everything that could bring chance in (physics contacts and triggers,
// timed calls, tasks, animators, particles, objects made and destroyed) runs twice in this
// process and twice more in fresh processes; the digest of every event and every transform of
// every frame must come out the same each time.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_manager.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/random.h"
#include "engine/world.h"

extern char** environ;

using namespace engine;

namespace {

constexpr const char* kOutVariable = "ZELVARO_DETERMINISM_OUT";
constexpr const char* kSeedVariable = "ZELVARO_DETERMINISM_SEED";
constexpr unsigned kSeed = 20261225u;
constexpr int kFrames = 240;

// FIXME: until the physics world numbers its colliders, which side of a pair hears a contact or
// trigger first follows the colliders' addresses, so the hooks of one physics step are compared
// as a set. The numbering lands together with OnTriggerExit (World::SendTriggerExit): from then
// on the order is compared strictly, with no change here.
template <class W>
constexpr bool kNumberedColliders = requires(Component& c, Collider& other) { W::SendTriggerExit(c, other); };
constexpr bool kPhysicsHookOrderFixed = kNumberedColliders<World>;

// Every event and pose of a run, one line each, and their FNV-1a digest.
struct Trace {
    std::vector<std::string> lines;
    std::uint64_t digest = 0xcbf29ce484222325ULL;
    World* world = nullptr;
    std::vector<std::string> physicsGroup;  // hooks of the current physics step

    void AddPhysics(const std::string& line) {
        if (kPhysicsHookOrderFixed) return Add(line);
        if (!physicsGroup.empty() && physicsGroup.front().substr(0, physicsGroup.front().find(' ', 3)) !=
                                         line.substr(0, line.find(' ', 3))) {
            Flush();
        }
        physicsGroup.push_back(line);
    }
    void Flush() {
        std::vector<std::string> group = std::move(physicsGroup);
        physicsGroup.clear();
        std::sort(group.begin(), group.end());
        for (auto& l : group) Write(l);
    }
    void Add(const std::string& line) {
        Flush();
        Write(line);
    }
    void Write(const std::string& line) {
        for (unsigned char ch : line) {
            digest ^= ch;
            digest *= 0x100000001b3ULL;
        }
        digest ^= '\n';
        digest *= 0x100000001b3ULL;
        lines.push_back(line);
    }
    std::string Stamp() const { return "f" + std::to_string(world->time().frameCount) + " s" + std::to_string(world->time().stepCount) + " "; }
};

// Floats by their bits: any difference at all shows.
std::string Bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    char buf[12];
    std::snprintf(buf, sizeof buf, "%08x", u);
    return buf;
}
std::string Bits(const Vec3& v) { return Bits(v.x) + "," + Bits(v.y) + "," + Bits(v.z); }
std::string Bits(const Quat& q) { return Bits(q.w) + "," + Bits(q.x) + "," + Bits(q.y) + "," + Bits(q.z); }

std::string NameOf(const Handle<SceneObject>& h) { return h ? h->name() : std::string("(gone)"); }

// Hears every hook and message of its object.
struct Recorder : Component {
    Trace* trace = nullptr;
    void OnContactBegin(const Collision& c) override {
        std::string line = trace->Stamp() + "begin " + object().name() + " " + NameOf(c.other);
        for (const ContactPoint& p : c.contacts) line += " " + Bits(p.point) + "/" + Bits(p.normal);
        trace->AddPhysics(line);
    }
    void OnContactEnd(const Collision& c) override {
        trace->AddPhysics(trace->Stamp() + "end " + object().name() + " " + NameOf(c.other));
    }
    void OnTriggerEnter(Collider& other) override {
        trace->AddPhysics(trace->Stamp() + "trigger " + object().name() + " " + other.object().name());
    }
    void OnDestroyed() override { trace->Add(trace->Stamp() + "destroyed " + object().name()); }

protected:
    bool ReceiveMessage(std::string_view method) override {
        trace->Add(trace->Stamp() + "message " + object().name() + " " + std::string(method));
        return true;
    }
};

std::shared_ptr<const AnimatorController> DoorController() {
    auto clip = [](const char* name, float length, float from, float to) {
        auto c = std::make_shared<AnimationClip>(name, length);
        c->AddTrack("", TrackProperty::scale).AddKey(0.0f, Vec3(from)).AddKey(length, Vec3(to));
        return c;
    };
    auto opening = clip("Opening", 0.35f, 1.0f, 2.0f);
    opening->AddEventAtEnd("DoorOpened");
    auto closing = clip("Closing", 0.25f, 2.0f, 1.0f);
    closing->AddEvent(0.1f, "DoorClosing");
    auto c = std::make_shared<AnimatorController>("Door");
    c->AddState("Closed", clip("Closed", 0.0f, 1.0f, 1.0f));
    c->AddState("Opening", opening);
    c->AddState("Open", clip("Open", 0.0f, 2.0f, 2.0f));
    c->AddState("Closing", closing);
    c->AddAnyStateTransition("Opening", "TriOpen", false);
    c->AddExitTransition("Opening", "Open");
    c->AddTransition("Open", "Closing", "TriClose");
    c->AddExitTransition("Closing", "Closed");
    return c;
}

// Drives the scene from its own seeded stream: timed pushes, boxes made and destroyed, a task
// that works the door.
struct Director : Component {
    Trace* trace = nullptr;
    Random random;
    SceneObject* boxTemplate = nullptr;
    std::vector<Handle<SceneObject>> boxes;
    Animator* door = nullptr;
    int made = 0;

    SceneObject* MakeBox() {
        SceneObject* box = world().Instantiate(*boxTemplate);
        box->SetName("Box" + std::to_string(made++));
        box->SetPosition(Vec3(random.Range(-3.0f, 3.0f), random.Range(1.0f, 9.0f), random.Range(-3.0f, 3.0f)));
        box->SetActive(true);
        box->GetComponent<Recorder>()->trace = trace;
        boxes.push_back(box->handle());
        return box;
    }
    void Push() {
        Handle<SceneObject> target = boxes[static_cast<std::size_t>(random.Range(0, static_cast<int>(boxes.size())))];
        if (!target) return;
        const Vec3 v(random.Range(-2.0f, 2.0f), random.Range(0.0f, 4.0f), random.Range(-2.0f, 2.0f));
        target->GetComponent<RigidBody>()->SetVelocity(v);
        trace->Add(trace->Stamp() + "push " + target->name() + " " + Bits(v));
    }
    void Spawn() {
        SceneObject* box = MakeBox();
        trace->Add(trace->Stamp() + "spawn " + box->name());
        // The oldest box still there goes a little later.
        for (auto& h : boxes) {
            if (h && !h->isDestroying()) {
                world().Destroy(h.get(), random.Range(0.05f, 0.4f));
                break;
            }
        }
        Invoke(&Director::Spawn, random.Range(0.2f, 0.6f));
    }
    Task WorkTheDoor() {
        for (;;) {
            co_await WaitForSeconds(random.Range(0.1f, 0.5f));
            door->SetTrigger("TriOpen");
            co_await NextPhysicsStep();
            trace->Add(trace->Stamp() + "door open asked");
            co_await WaitUntil([this] { return door->IsInState("Open"); });
            co_await NextFrame();
            door->SetTrigger("TriClose");
        }
    }
};

Trace RunScene(unsigned seed) {
    Trace trace;
    World world;
    trace.world = &world;
    PhysicsWorld physics(world);
    AnimationSystem animation(world);
    ParticleSystemManager particles(world);

    SceneObject* ground = world.CreateObject("Ground");
    ground->SetPosition(Vec3(0.0f, -0.5f, 0.0f));
    ground->AddComponent<BoxCollider>(Vec3(30.0f, 1.0f, 30.0f));
    ground->AddComponent<Recorder>()->trace = &trace;
    SceneObject* zone = world.CreateObject("Zone");
    zone->SetPosition(Vec3(0.0f, 2.0f, 0.0f));
    zone->AddComponent<BoxCollider>(Vec3(3.0f, 1.0f, 3.0f))->SetTrigger(true);
    zone->AddComponent<Recorder>()->trace = &trace;

    SceneObject* boxTemplate = world.CreateObject("BoxTemplate");
    boxTemplate->SetActive(false);
    boxTemplate->AddComponent<BoxCollider>(Vec3(0.8f));
    boxTemplate->AddComponent<RigidBody>();
    boxTemplate->AddComponent<Recorder>();
    SceneObject* ballTemplate = world.CreateObject("Ball", boxTemplate);
    ballTemplate->SetLocalPosition(Vec3(0.0f, 0.6f, 0.0f));
    ballTemplate->AddComponent<SphereCollider>(0.3f);

    SceneObject* doorObject = world.CreateObject("Door");
    doorObject->AddComponent<Recorder>()->trace = &trace;
    auto* door = doorObject->AddComponent<Animator>(DoorController());

    SceneObject* sparks = world.CreateObject("Sparks");
    auto* fx = sparks->AddComponent<ParticleSystem>();
    fx->randomSeed = seed;
    fx->rateOverTime = 40.0f;
    fx->lifetimeMin = 0.3f;
    fx->lifetimeMax = 1.2f;
    fx->speedMin = 1.0f;
    fx->speedMax = 4.0f;
    fx->gravityModifier = 1.0f;
    fx->simulationSpace = ParticleSpace::world;

    auto* director = world.CreateObject("Director")->AddComponent<Director>();
    director->trace = &trace;
    director->random.Seed(seed);
    director->boxTemplate = boxTemplate;
    director->door = door;
    for (int i = 0; i < 30; ++i) director->MakeBox();
    director->InvokeRepeating(&Director::Push, 0.1f, 0.13f);
    director->Invoke(&Director::Spawn, 0.5f);
    director->StartCoroutine(director->WorkTheDoor());

    for (int f = 0; f < kFrames; ++f) {
        world.Frame(f % 3 == 0 ? 1.0f / 50.0f : 1.0f / 60.0f);
        sparks->SetPosition(Vec3(std::sin(0.1f * static_cast<float>(f)), 1.0f, 0.0f));
        // Every pose, in tree order.
        std::vector<const SceneObject*> stack;
        for (auto it = world.roots().rbegin(); it != world.roots().rend(); ++it) stack.push_back(it->get());
        while (!stack.empty()) {
            const SceneObject* o = stack.back();
            stack.pop_back();
            trace.Add(trace.Stamp() + "pose " + o->name() + " " + Bits(o->position()) + " " + Bits(o->rotation()) +
                      " " + Bits(o->localScale()));
            for (std::size_t i = o->childCount(); i > 0; --i) stack.push_back(o->child(i - 1));
        }
        const ParticleView view = fx->view();
        std::string line = trace.Stamp() + "particles " + std::to_string(view.count);
        for (std::size_t i = 0; i < view.count; ++i) line += " " + Bits(view.positions[i]);
        trace.Add(line);
    }
    trace.Flush();
    return trace;
}

std::string Summary(const Trace& t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%016llx %zu", static_cast<unsigned long long>(t.digest), t.lines.size());
    return buf;
}

// Where two traces part, for the failure message.
std::string FirstDifference(const Trace& a, const Trace& b) {
    for (std::size_t i = 0; i < a.lines.size() && i < b.lines.size(); ++i) {
        if (a.lines[i] != b.lines[i]) return "line " + std::to_string(i) + ":\n  " + a.lines[i] + "\n  " + b.lines[i];
    }
    return "one trace is longer";
}

// Runs this test program again, in a fresh process, for one run of the scene.
std::string RunInChildProcess(unsigned seed, const std::string& outPath) {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "cannot find this program";
    self[n] = '\0';
    // gtest sets environments up only when some test is to run; the child ends before it runs.
    std::string filter = "--gtest_filter=Determinism.SeededSceneReplaysExactlyInThisProcessAndInOthers";
    char* argv[] = {self, filter.data(), nullptr};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        // Sharding would leave the child without the test whose start makes the run.
        if (std::strncmp(*e, "GTEST_SHARD", 11) != 0 && std::strncmp(*e, "GTEST_TOTAL_SHARDS", 18) != 0) {
            env.emplace_back(*e);
        }
    }
    env.push_back(std::string(kOutVariable) + "=" + outPath);
    env.push_back(std::string(kSeedVariable) + "=" + std::to_string(seed));
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, self, nullptr, nullptr, argv, envp.data()) != 0) return "cannot start this program";
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the run failed";
    std::ifstream in(outPath);
    std::string summary;
    std::getline(in, summary);
    std::remove(outPath.c_str());
    return summary;
}

}  // namespace

TEST(Determinism, SeededSceneReplaysExactlyInThisProcessAndInOthers) {
    const Trace first = RunScene(kSeed);
    // Shift the heap so the second run's objects sit at other addresses.
    std::vector<std::unique_ptr<char[]>> ballast;
    for (int i = 0; i < 500; ++i) ballast.push_back(std::make_unique<char[]>(static_cast<std::size_t>(24 + i * 13)));
    const Trace second = RunScene(kSeed);
    ASSERT_EQ(Summary(first), Summary(second)) << FirstDifference(first, second);

    // The scene really is eventful.
    int begins = 0, ends = 0, triggers = 0, messages = 0, destroyed = 0, pushes = 0;
    for (const auto& l : first.lines) {
        begins += l.find(" begin ") != std::string::npos;
        ends += l.find(" end ") != std::string::npos;
        triggers += l.find(" trigger ") != std::string::npos;
        messages += l.find(" message ") != std::string::npos;
        destroyed += l.find(" destroyed ") != std::string::npos;
        pushes += l.find(" push ") != std::string::npos;
    }
    EXPECT_GT(begins, 50);
    EXPECT_GT(ends, 10);
    EXPECT_GT(triggers, 5);
    EXPECT_GT(messages, 2);
    EXPECT_GT(destroyed, 3);
    EXPECT_GT(pushes, 20);
    EXPECT_NE(Summary(first), Summary(RunScene(kSeed + 1))) << "the seed matters";

    const std::string out = ::testing::TempDir() + "zelvaro_determinism_" + std::to_string(getpid());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(RunInChildProcess(kSeed, out + "_" + std::to_string(i)), Summary(first)) << "process " << i;
    }
}

// Started with the variables set, this program makes one run for the test above before any test
// runs, writes its summary and ends.
class ChildRun : public ::testing::Environment {
public:
    void SetUp() override {
        const char* out = std::getenv(kOutVariable);
        const char* seed = std::getenv(kSeedVariable);
        if (!out || !seed) return;
        const Trace trace = RunScene(static_cast<unsigned>(std::strtoul(seed, nullptr, 10)));
        std::ofstream(out) << Summary(trace) << "\n";
        std::exit(0);
    }
};
[[maybe_unused]] ::testing::Environment* const kChildRun = ::testing::AddGlobalTestEnvironment(new ChildRun);
