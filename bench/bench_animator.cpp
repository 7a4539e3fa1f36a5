// Animators in a runner's steady state: 50 heroes of 21 joints each run a looped clip and jump or
// roll every second or so, every switch a 0.1 s cross-fade, parameters set by id every frame.
// Prints the median cost of a frame's animation step and the heap allocations per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "support/alloc_counter.h"
#include "engine/world.h"

using namespace engine;

namespace {

// Builds one controller and a world of animated heroes, then times whole frames in two ways: as a
// registered benchmark, and in a hand-timed run whose figures close the output. Clip tracks name
// joints by path, so JointPath and the objects Scene creates must agree. Both ways go through
// Scene::Frame, which sets parameters by id and then steps the world, and both run 240 frames
// first to keep start-up work out of the frame figures.
constexpr int kHeroes = 50;
constexpr int kJoints = 20;  // plus the hero's root
constexpr float kFrame = 1.0f / 60.0f;

// Joint j / 4 picks the limb and j % 4 the depth below it, so 6 becomes Limb1/J0/J1. Scene must
// create objects with these same names.
std::string JointPath(int j) {
    // Five limbs of four joints each, every joint below the previous one.
    std::string path = "Limb" + std::to_string(j / 4);
    for (int k = 0; k < j % 4; ++k) path += "/J" + std::to_string(k);
    return path;
}

ClipRef Clip(const std::string& name, float length, bool loop, float swing) {
    auto clip = std::make_shared<AnimationClip>(name, length, loop);
    // First and last keys are equal in every track, so a looped clip wraps without a jump. Run,
    // with swing 30 and length 0.6, rises 0.3 at 0.3 s and is back at 0.6 s.
    clip->AddTrack("", TrackProperty::position)
        .AddKey(0.0f, Vec3(0.0f))
        .AddKey(length / 2, Vec3(0.0f, swing * 0.01f, 0.0f))
        .AddKey(length, Vec3(0.0f));
    for (int j = 0; j < kJoints; ++j) {
        clip->AddTrack(JointPath(j), TrackProperty::rotation, Interpolation::smooth)
            .AddKey(0.0f, Vec3(swing, 0.0f, 0.0f))
            .AddKey(length / 2, Vec3(-swing, 10.0f, 0.0f))
            .AddKey(length, Vec3(swing, 0.0f, 0.0f));
    }
    clip->AddEventAtEnd("ClipEnded");
    return clip;
}

std::shared_ptr<const AnimatorController> HeroController() {
    auto c = std::make_shared<AnimatorController>("Hero");
    c->AddState("Run", Clip("Run", 0.6f, true, 30.0f));
    c->AddState("Jump", Clip("Jump", 0.5f, false, 60.0f));
    c->AddState("Roll", Clip("Roll", 0.5f, false, 90.0f));
    c->AddFloat("Speed", 1.75f);
    c->AddBool("Grounded", true);
    c->AddInteger("TypeAniRun", 2);
    c->AddTrigger("TriJump");
    c->AddTrigger("TriRoll");
    c->SetSpeedParameter("Run", "Speed");
    using M = AnimatorConditionMode;
    // Nothing here changes Grounded or TypeAniRun after setup, so TriJump is the only one of the
    // three conditions that varies; the others are there to be evaluated.
    c->AddTransition({.from = "Run",
                      .to = "Jump",
                      .conditions = {{"TriJump"}, {"Grounded"}, {"TypeAniRun", M::equals, 2.0f}},
                      .duration = 0.1f});
    c->AddTransition({.from = "*", .to = "Roll", .conditions = {{"TriRoll"}}, .duration = 0.1f});
    c->AddTransition({.from = "Jump", .to = "Run", .exitTime = 1.0f, .duration = 0.1f});
    c->AddTransition({.from = "Roll", .to = "Run", .exitTime = 1.0f, .duration = 0.1f});
    return c;
}

struct Listener : Component {
    int ends = 0;
    bool ReceiveMessage(std::string_view method) override {
        ends += method == "ClipEnded";
        return true;
    }
};

struct Scene {
    // Must stay above animation, which is built from it; members are destroyed in reverse order,
    // so the world goes last.
    World world;
    AnimationSystem animation{world};
    std::vector<Animator*> heroes;
    int jump = -1, roll = -1, speed = -1;
    long frame = 0;

    Scene() {
        auto controller = HeroController();
        for (int h = 0; h < kHeroes; ++h) {
            SceneObject* hero = world.CreateObject("Hero");
            for (int limb = 0; limb < kJoints / 4; ++limb) {
                SceneObject* at = world.CreateObject("Limb" + std::to_string(limb), hero);
                for (int k = 0; k < 3; ++k) at = world.CreateObject("J" + std::to_string(k), at);
            }
            hero->AddComponent<Listener>();
            heroes.push_back(hero->AddComponent<Animator>(controller));
        }
        // Looked up by name once; the ids serve all heroes because they share one controller.
        jump = controller->FindParameter("TriJump");
        roll = controller->FindParameter("TriRoll");
        speed = controller->FindParameter("Speed");
    }
    // What a game does between frames: the speed follows the track, swipes set triggers.
    void Frame() {
        for (int h = 0; h < kHeroes; ++h) {
            Animator* a = heroes[static_cast<std::size_t>(h)];
            a->SetFloat(speed, 1.5f + 0.25f * static_cast<float>((frame / 60) % 2));
            // The offset of 7 frames per hero spreads the switches. Heroes 0, 10, 20, 30 and 40
            // get the jump trigger together at frame 0, the next five at frame 7, while at most
            // one hero per frame gets the roll trigger. No hero gets both at once: jump phases end
            // in 0, roll phases in 5.
            const long phase = frame + h * 7;
            if (phase % 70 == 0) a->SetTrigger(jump);
            if (phase % 110 == 55) a->SetTrigger(roll);
        }
        world.Frame(kFrame);
        ++frame;
    }
};

void BM_AnimatorFrame(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < 240; ++i) scene.Frame();
    for (auto _ : state) scene.Frame();
    state.counters["animators"] = kHeroes;
}
BENCHMARK(BM_AnimatorFrame)->Unit(benchmark::kMicrosecond);

void PrintHeadline() {
    const std::size_t start = bench::Allocations();
    Scene scene;
    const std::size_t setUp = bench::Allocations() - start;  // proves the counter counts
    for (int i = 0; i < 240; ++i) scene.Frame();  // every state and fade seen once
    using Clock = std::chrono::steady_clock;
    std::vector<double> frameUs, allocations;
    frameUs.reserve(31);  // the counts must not count these
    allocations.reserve(31);
    // Sampled once per hero after each batch, outside the timed span, so the share printed below
    // is out of 31 * 50 = 1550 samples.
    int fading = 0;
    for (int batch = 0; batch < 31; ++batch) {
        const std::size_t before = bench::Allocations();
        const auto t0 = Clock::now();
        for (int i = 0; i < 60; ++i) scene.Frame();
        // The clock is read before push_back stores the value; the time covers setting the
        // parameters as well as the world's frame.
        frameUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / 60.0);
        allocations.push_back(static_cast<double>(bench::Allocations() - before) / 60.0);
        for (Animator* a : scene.heroes) fading += a->isInTransition();
    }
    std::sort(frameUs.begin(), frameUs.end());
    std::sort(allocations.begin(), allocations.end());
    std::printf("animators=%d animators\n", kHeroes);
    std::printf("animator_fading_share=%.2f\n", static_cast<double>(fading) / (31.0 * kHeroes));
    // With 31 sorted batches, index 15 is the true middle, so a few disturbed batches do not move
    // the figure.
    std::printf("animator_update_us=%.1f us\n", frameUs[frameUs.size() / 2]);
    std::printf("animator_update_us_per_animator=%.2f us\n", frameUs[frameUs.size() / 2] / kHeroes);
    std::printf("allocations_setting_up=%zu\n", setUp);
    // The largest value after sorting; a batch is 60 frames of 1/60 s, hence a second of game
    // time.
    std::printf("allocations_per_frame_worst_second=%.2f\n", allocations.back());
    std::printf("allocations_per_frame=%.2f\n", allocations[allocations.size() / 2]);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintHeadline();
    return 0;
}
