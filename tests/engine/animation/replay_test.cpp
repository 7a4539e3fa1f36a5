// A scene of fading animators and seeded particles gives the same poses, particles and events
// every time it runs: twice here and once more in a fresh process (other addresses, other heap).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_manager.h"
#include "engine/world.h"

// Declared by hand because unistd.h only exposes it when certain feature macros are set;
// DigestFromAnotherProcess copies the environment from it.
extern char** environ;

using namespace engine;

namespace {

// Only the presence of this variable counts. It makes the test print its digest and return before
// it spawns, so a child can't start children of its own.
constexpr const char* kChildVar = "ZELVARO_REPLAY_CHILD";

// Running hash over raw bytes. Each step feeds the previous value back in, so the order of the Add
// calls matters as much as their content, and two runs agree only when floats match bit for bit,
// with no tolerance.
struct Digest {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    void Bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void Add(const Vec3& v) { Bytes(&v, sizeof v); }
    void Add(const Quat& q) { Bytes(&q, sizeof q); }
    void Add(std::string_view s) { Bytes(s.data(), s.size()); }
};

// Mixes each animation event into the shared digest as object name plus method, at the moment it
// is delivered. Two heroes whose events swap places within a frame therefore change the result.
// The pointer has no check, so it must be set before the first frame.
struct Recorder : Component {
    Digest* digest = nullptr;
    bool ReceiveMessage(std::string_view method) override {
        digest->Add(object().name());
        digest->Add(method);
        return true;
    }
};

// Builds a three-key arm swing whose first and last rotation keys are equal, so a looping clip
// closes without a jump. For "Run" with 0.4 s and 30 degrees the keys lie at 0, 0.2 and 0.4 s,
// with x at 30, -30 and 30.
ClipRef Swing(const std::string& name, float length, bool loop, float degrees) {
    auto clip = std::make_shared<AnimationClip>(name, length, loop);
    clip->AddTrack("Arm", TrackProperty::rotation, Interpolation::smooth)
        .AddKey(0.0f, Vec3(degrees, 0.0f, 0.0f))
        .AddKey(length / 2, Vec3(-degrees, 15.0f, 0.0f))
        .AddKey(length, Vec3(degrees, 0.0f, 0.0f));
    clip->AddTrack("", TrackProperty::position).AddKey(0.0f, Vec3(0.0f)).AddKey(length, Vec3(0.0f, degrees / 90, 0.0f));
    // Gives each clip its own event name, such as "RunEnd", so the digest shows which clip reached
    // its end.
    clip->AddEventAtEnd(name + "End");
    return clip;
}

// Plays 300 frames of 1/60 s, five seconds in all, and hashes events as they fire and poses and
// particles after each frame. Everything it uses is built here from constants, so no state carries
// over from one call to the next.
std::uint64_t RunScene() {
    // Declared before the world so that it is destroyed after it: the Recorder components hold a
    // pointer to it for as long as they live. Both systems come after the world they refer to, and
    // so go first.
    Digest digest;
    World world;
    AnimationSystem animation(world);
    ParticleSystemManager particles(world);
    auto c = std::make_shared<AnimatorController>("Replay");
    c->AddState("Run", Swing("Run", 0.4f, true, 30.0f));
    c->AddState("Jump", Swing("Jump", 0.3f, false, 70.0f));
    c->AddState("Roll", Swing("Roll", 0.35f, false, 110.0f));
    c->AddTrigger("TriJump");
    c->AddTrigger("TriRoll");
    c->AddFloat("Speed", 1.0f);
    c->SetSpeedParameter("Run", "Speed");
    c->AddTransition({.from = "Run", .to = "Jump", .conditions = {{"TriJump"}}, .duration = 0.08f});
    c->AddTransition({.from = "*", .to = "Roll", .conditions = {{"TriRoll"}}, .duration = 0.1f, .canTransitionToSelf = false});
    c->AddTransition({.from = "Jump", .to = "Run", .exitTime = 1.0f, .duration = 0.3f, .fixedDuration = false});
    c->AddTransition({.from = "Roll", .to = "Run", .exitTime = 0.9f, .duration = 0.12f});
    std::vector<Animator*> heroes;
    std::vector<SceneObject*> arms;
    std::vector<ParticleSystem*> effects;
    for (int i = 0; i < 6; ++i) {
        SceneObject* hero = world.CreateObject("Hero" + std::to_string(i));
        arms.push_back(world.CreateObject("Arm", hero));
        hero->AddComponent<Recorder>()->digest = &digest;
        heroes.push_back(hero->AddComponent<Animator>(c));
        auto* fx = hero->AddComponent<ParticleSystem>();
        // A fixed seed per hero, 100 to 105, makes the random particles repeatable while the
        // heroes still differ from one another.
        fx->randomSeed = static_cast<std::uint32_t>(100 + i);
        // Six heroes over four values: heroes 4 and 5 repeat shapes 0 and 1, with other seeds.
        fx->shape = static_cast<ParticleShape>(i % 4);
        fx->rateOverTime = 40.0f;
        fx->lifetimeMin = 0.2f;
        fx->lifetimeMax = 0.6f;
        fx->speedMin = 1.0f;
        fx->gravityModifier = 0.5f;
        fx->simulationSpace = i % 2 ? ParticleSpace::world : ParticleSpace::local;
        effects.push_back(fx);
    }
    for (int frame = 0; frame < 300; ++frame) {
        for (std::size_t i = 0; i < heroes.size(); ++i) {
            // Shifts each hero by five frames so that they don't all change state together. Hero 0
            // gets TriJump at frame 0, hero 1 at frame 32, where 32 + 5 = 37; hero 4 gets TriRoll
            // at frame 0, where its phase is 20.
            const int phase = frame + static_cast<int>(i) * 5;
            if (phase % 37 == 0) heroes[i]->SetTrigger("TriJump");
            if (phase % 53 == 20) heroes[i]->SetTrigger("TriRoll");
            heroes[i]->SetFloat("Speed", 1.0f + 0.1f * static_cast<float>(phase % 7));
            heroes[i]->object().SetLocalPosition(Vec3(static_cast<float>(i), 0.0f, 0.01f * static_cast<float>(frame)));
        }
        world.Frame(1.0f / 60.0f);
        for (std::size_t i = 0; i < heroes.size(); ++i) {
            digest.Add(heroes[i]->currentStateName());
            digest.Add(arms[i]->localRotation());
            digest.Add(heroes[i]->object().localPosition());
            // The view is hashed at once, before the next frame can change the particles behind
            // its pointers. With a count of zero it adds nothing to the digest.
            const ParticleView v = effects[i]->view();
            digest.Bytes(v.positions, v.count * sizeof(Vec3));
            digest.Bytes(v.velocities, v.count * sizeof(Vec3));
        }
    }
    return digest.h;
}

// Runs this test's binary again with only this test, as the child that prints its digest.
std::string DigestFromAnotherProcess() {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        // Sharding would leave the child without this test.
        if (std::strncmp(*e, "GTEST_SHARD", 11) != 0 && std::strncmp(*e, "GTEST_TOTAL_SHARDS", 18) != 0) env.emplace_back(*e);
    }
    env.push_back(std::string(kChildVar) + "=1");
    std::vector<char*> envp;
    // These pointers lead into the strings of env, so env must be complete before this loop and
    // stay unchanged until the spawn; a reallocation would leave them dangling.
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string arg0 = self, arg1 = filter;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    int fds[2];
    if (pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the write end of the pipe, and its copy of the read end
    // is closed.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write end, or the read loop below would never see end of file.
    // After a failed spawn no writer is left at all, so the loop ends at once.
    close(fds[1]);
    std::string out;
    char buffer[4096];
    // Drains the pipe before waiting: a child with more output than the pipe holds would block on
    // writing while the parent blocked in waitpid.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    if (spawned) waitpid(pid, nullptr, 0);
    const std::size_t at = out.find("replay digest=");
    // The marker is 14 characters long and Hex always writes 16 digits. Without a marker the whole
    // output is returned, so the failed comparison shows what the child said.
    return at == std::string::npos ? "none in: " + out : out.substr(at + 14, 16);
}

// Zero-padded to a fixed 16 digits, which the reader of the child's output relies on: 255 becomes
// 00000000000000ff. The 17th character is the terminator.
std::string Hex(std::uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

}  // namespace

TEST(Replay, FadingAnimatorsAndSeededParticlesReplayAlikeInThisAndAnotherProcess) {
    const std::uint64_t first = RunScene();
    // Checked after the first run, so the child does one scene and the parent goes on to the
    // comparisons.
    if (std::getenv(kChildVar)) {
        std::printf("replay digest=%s\n", Hex(first).c_str());
        return;
    }
    EXPECT_EQ(RunScene(), first) << "the same process, a second time";
    EXPECT_EQ(DigestFromAnotherProcess(), Hex(first));
}
