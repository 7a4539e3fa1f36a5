// One physics step of a running game: a track of 300 static boxes and trigger volumes moved
// towards -z by their transforms every step, with one dynamic hero box running on it.
// Prints the median step time (sync of the moved transforms, the Bullet step, write-back and
// contact/trigger hooks) for each broadphase; the last line is the default broadphase's figure.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

#include "engine/layers.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/world.h"

using namespace engine;

namespace {

constexpr int kPieces = 30;
constexpr float kPieceLength = 20.0f;
constexpr float kSpeedPerStep = 0.6f;  // 30 units per second
constexpr int kTerrain = 8, kBarrier = 9, kHero = 10;

struct TriggerCounter : Component {
    int entered = 0;
    void OnTriggerEnter(Collider&) override { ++entered; }
};

struct Scene {
    World world;
    PhysicsWorld physics;
    std::vector<SceneObject*> pieces;
    SceneObject* hero = nullptr;
    TriggerCounter* counter = nullptr;
    int colliders = 0;

    explicit Scene(PhysicsWorld::Broadphase broadphase) : physics(world, Settings(broadphase)) {
        Layers::Define(kTerrain, "KVX-Terrain");
        Layers::Define(kBarrier, "KVX-Barrier");
        Layers::Define(kHero, "KVX-Hero");
        physics.SetGravity(Vec3(0, -30, 0));
        for (int p = 0; p < kPieces; ++p) {
            SceneObject* piece = world.CreateObject("Piece");
            piece->SetPosition(Vec3(0, 0, p * kPieceLength));
            Add(piece, "Floor", kTerrain, Vec3(0, -0.5f, 0), Vec3(15, 1, kPieceLength), false);
            Add(piece, "Train", kBarrier, Vec3(-5, 1.5f, 0), Vec3(2.5f, 3, 8), false);
            Add(piece, "Fence", kBarrier, Vec3(5, 0.75f, 4), Vec3(2.5f, 1.5f, 0.5f), false);
            Add(piece, "Gate", kBarrier, Vec3(0, 6, -6), Vec3(4, 0.5f, 0.5f), false);  // above the hero
            for (int c = 0; c < 6; ++c) {
                SceneObject* coin = world.CreateObject("Coin", piece);
                coin->SetLayer(kTerrain);
                coin->SetLocalPosition(Vec3(0, 1, -8.0f + c * 3.0f));
                coin->AddComponent<SphereCollider>(0.5f)->SetTrigger(true);
                ++colliders;
            }
            pieces.push_back(piece);
        }
        hero = world.CreateObject("Hero");
        hero->SetLayer(kHero);
        auto* body = hero->AddComponent<RigidBody>();
        body->SetFreezeRotation(true);
        body->SetInterpolation(true);
        SceneObject* shape = world.CreateObject("Collider", hero);
        shape->SetLayer(kHero);
        shape->SetLocalPosition(Vec3(0, 1, 0));
        shape->AddComponent<BoxCollider>(Vec3(1, 2, 1));
        ++colliders;
        counter = hero->AddComponent<TriggerCounter>();
    }

    static PhysicsWorld::Settings Settings(PhysicsWorld::Broadphase broadphase) {
        PhysicsWorld::Settings s;
        s.broadphase = broadphase;
        s.worldMin = Vec3(-200, -200, -200);
        s.worldMax = Vec3(200, 200, kPieces * kPieceLength + 200);
        return s;
    }

    void Add(SceneObject* piece, const char* name, int layer, const Vec3& at, const Vec3& size, bool trigger) {
        SceneObject* o = world.CreateObject(name, piece);
        o->SetLayer(layer);
        o->SetLocalPosition(at);
        o->AddComponent<BoxCollider>(size)->SetTrigger(trigger);
        ++colliders;
    }

    // What the track streamer does every step: everything towards the hero, the passed piece
    // recycled to the front.
    void MoveTrack() {
        for (SceneObject* piece : pieces) {
            Vec3 p = piece->localPosition();
            p.z -= kSpeedPerStep;
            if (p.z < -2 * kPieceLength) p.z += kPieces * kPieceLength;
            piece->SetLocalPosition(p);
        }
    }
};

std::map<int, double> gMedianUs;

void BM_PhysicsStep(benchmark::State& state) {
    const auto broadphase = static_cast<PhysicsWorld::Broadphase>(state.range(0));
    Scene scene(broadphase);
    scene.hero->SetPosition(Vec3(0, 0.05f, 0));
    for (int i = 0; i < 100; ++i) {  // settle on the floor
        scene.MoveTrack();
        scene.physics.PhysicsStep(0.02f);
    }
    std::vector<double> samples;
    for (auto _ : state) {
        scene.MoveTrack();
        const auto t0 = std::chrono::steady_clock::now();
        scene.physics.PhysicsStep(0.02f);
        const auto t1 = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1e6);
    }
    std::sort(samples.begin(), samples.end());
    const double median = samples.empty() ? 0.0 : samples[samples.size() / 2];
    gMedianUs[static_cast<int>(state.range(0))] = median;
    state.counters["median_us"] = median;
    state.counters["p90_us"] = samples.empty() ? 0.0 : samples[samples.size() * 9 / 10];
    state.counters["colliders"] = scene.colliders;
    state.counters["triggers_entered"] = scene.counter->entered;
    state.counters["hero_y"] = scene.hero->position().y;
    state.counters["touching_pairs"] = static_cast<double>(scene.physics.touchingPairCount());
    state.SetLabel(broadphase == PhysicsWorld::Broadphase::dynamicTree ? "dynamicTree" : "sweepAndPrune");
}

BENCHMARK(BM_PhysicsStep)
    ->Arg(static_cast<int>(PhysicsWorld::Broadphase::dynamicTree))
    ->Arg(static_cast<int>(PhysicsWorld::Broadphase::sweepAndPrune))
    ->Iterations(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const int fallback = static_cast<int>(PhysicsWorld::Settings{}.broadphase);
    for (const auto& [kind, us] : gMedianUs) {
        std::printf("physics_step_%s_us=%.1f us\n", kind == 0 ? "dynamic_tree" : "sweep_and_prune", us);
    }
    if (gMedianUs.count(fallback)) std::printf("physics_step_us=%.1f us\n", gMedianUs[fallback]);
    return 0;
}
