// One physics step of a running game: a track of 300 static boxes and trigger volumes moved
// towards -z by their transforms every step, with one dynamic hero box running on it.
// Prints the median step time (sync of the moved transforms, the Bullet step, write-back and
// contact/trigger hooks) for each broadphase, the heap allocations per step in the steady state,
// and the same step while a pool recycles a piece of 10 colliders every frame (one piece switched
// off, a spare one switched on in its place) with the switching timed on its own
// (physics_recycle_extra_us: what recycling adds to a frame); the last lines are the default
// broadphase's figures.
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

#include "support/alloc_counter.h"

using namespace engine;

namespace {

constexpr int kPieces = 30;
constexpr float kPieceLength = 20.0f;
constexpr float kSpeedPerStep = 0.6f;  // 30 units per second
constexpr int kCollidersPerPiece = 10;
constexpr int kTerrain = 8, kBarrier = 9, kHero = 10;

struct TriggerCounter : Component {
    int entered = 0;
    void OnTriggerEnter(Collider&) override { ++entered; }
};

struct Scene {
    World world;
    PhysicsWorld physics;
    std::vector<SceneObject*> pieces;
    SceneObject* spare = nullptr;
    std::size_t next = 0;
    SceneObject* hero = nullptr;
    TriggerCounter* counter = nullptr;
    int colliders = 0;

    explicit Scene(PhysicsWorld::Broadphase broadphase) : physics(world, Settings(broadphase)) {
        Layers::Define(kTerrain, "KVX-Terrain");
        Layers::Define(kBarrier, "KVX-Barrier");
        Layers::Define(kHero, "KVX-Hero");
        physics.SetGravity(Vec3(0, -30, 0));
        for (int p = 0; p < kPieces; ++p) {
            pieces.push_back(BuildPiece(Vec3(0, 0, p * kPieceLength)));
            colliders += kCollidersPerPiece;
        }
        // The pool's spare: a piece like the others, switched off until it takes a place.
        spare = BuildPiece(Vec3(0, 0, -10 * kPieceLength));
        spare->SetActive(false);
        ++colliders;  // the hero's
        hero = world.CreateObject("Hero");
        hero->SetLayer(kHero);
        auto* body = hero->AddComponent<RigidBody>();
        body->SetFreezeRotation(true);
        body->SetInterpolation(true);
        SceneObject* shape = world.CreateObject("Collider", hero);
        shape->SetLayer(kHero);
        shape->SetLocalPosition(Vec3(0, 1, 0));
        shape->AddComponent<BoxCollider>(Vec3(1, 2, 1));
        counter = hero->AddComponent<TriggerCounter>();
    }

    static PhysicsWorld::Settings Settings(PhysicsWorld::Broadphase broadphase) {
        PhysicsWorld::Settings s;
        s.broadphase = broadphase;
        s.worldMin = Vec3(-200, -200, -200);
        s.worldMax = Vec3(200, 200, kPieces * kPieceLength + 200);
        return s;
    }

    SceneObject* BuildPiece(const Vec3& at) {
        SceneObject* piece = world.CreateObject("Piece");
        piece->SetPosition(at);
        Add(piece, "Floor", kTerrain, Vec3(0, -0.5f, 0), Vec3(15, 1, kPieceLength), false);
        Add(piece, "Train", kBarrier, Vec3(-5, 1.5f, 0), Vec3(2.5f, 3, 8), false);
        Add(piece, "Fence", kBarrier, Vec3(5, 0.75f, 4), Vec3(2.5f, 1.5f, 0.5f), false);
        Add(piece, "Gate", kBarrier, Vec3(0, 6, -6), Vec3(4, 0.5f, 0.5f), false);  // above the hero
        for (int c = 0; c < 6; ++c) {
            SceneObject* coin = world.CreateObject("Coin", piece);
            coin->SetLayer(kTerrain);
            coin->SetLocalPosition(Vec3(0, 1, -8.0f + c * 3.0f));
            coin->AddComponent<SphereCollider>(0.5f)->SetTrigger(true);
        }
        return piece;
    }

    void Add(SceneObject* piece, const char* name, int layer, const Vec3& at, const Vec3& size, bool trigger) {
        SceneObject* o = world.CreateObject(name, piece);
        o->SetLayer(layer);
        o->SetLocalPosition(at);
        o->AddComponent<BoxCollider>(size)->SetTrigger(trigger);
    }

    // What a pool does: a piece goes back (switched off) and the spare takes its place (switched
    // on); the next frame another one.
    void Recycle() {
        SceneObject*& out = pieces[(next++ % (kPieces / 2)) + kPieces / 2];
        spare->SetLocalPosition(out->localPosition());
        out->SetActive(false);
        spare->SetActive(true);
        std::swap(out, spare);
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

struct Figures {
    double medianUs = 0;
    double recycleMedianUs = 0;  // the switching off and on alone
    double allocationsPerFrame = 0;
};
// Keyed by broadphase, then plain (0) or recycling (1).
std::map<std::pair<int, int>, Figures> gFigures;

void Run(benchmark::State& state, bool recycle) {
    const auto broadphase = static_cast<PhysicsWorld::Broadphase>(state.range(0));
    Scene scene(broadphase);
    scene.hero->SetPosition(Vec3(0, 0.05f, 0));
    for (int i = 0; i < 200; ++i) {  // settle on the floor; buffers reach their steady size
        scene.MoveTrack();
        if (recycle) scene.Recycle();
        scene.physics.PhysicsStep(0.02f);
    }
    std::vector<double> samples, recycleSamples;
    samples.reserve(static_cast<std::size_t>(state.max_iterations));
    recycleSamples.reserve(static_cast<std::size_t>(state.max_iterations));
    std::size_t allocations = 0;
    for (auto _ : state) {
        scene.MoveTrack();
        const std::size_t before = bench::Allocations();
        const auto t0 = std::chrono::steady_clock::now();
        if (recycle) scene.Recycle();
        const auto recycled = std::chrono::steady_clock::now();
        scene.physics.PhysicsStep(0.02f);
        const auto t1 = std::chrono::steady_clock::now();
        recycleSamples.push_back(std::chrono::duration<double>(recycled - t0).count() * 1e6);
        allocations += bench::Allocations() - before;
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1e6);
    }
    std::sort(samples.begin(), samples.end());
    std::sort(recycleSamples.begin(), recycleSamples.end());
    Figures f;
    f.medianUs = samples.empty() ? 0.0 : samples[samples.size() / 2];
    f.recycleMedianUs = recycleSamples.empty() ? 0.0 : recycleSamples[recycleSamples.size() / 2];
    f.allocationsPerFrame = samples.empty() ? 0.0 : static_cast<double>(allocations) / samples.size();
    gFigures[{static_cast<int>(state.range(0)), recycle ? 1 : 0}] = f;
    state.counters["median_us"] = f.medianUs;
    state.counters["p90_us"] = samples.empty() ? 0.0 : samples[samples.size() * 9 / 10];
    state.counters["allocs_per_frame"] = f.allocationsPerFrame;
    state.counters["colliders"] = scene.colliders;
    state.counters["triggers_entered"] = scene.counter->entered;
    state.counters["hero_y"] = scene.hero->position().y;
    state.counters["touching_pairs"] = static_cast<double>(scene.physics.touchingPairCount());
    state.SetLabel(broadphase == PhysicsWorld::Broadphase::dynamicTree ? "dynamicTree" : "sweepAndPrune");
}

void BM_PhysicsStep(benchmark::State& state) { Run(state, false); }
void BM_PhysicsRecycle(benchmark::State& state) { Run(state, true); }

BENCHMARK(BM_PhysicsStep)
    ->Arg(static_cast<int>(PhysicsWorld::Broadphase::dynamicTree))
    ->Arg(static_cast<int>(PhysicsWorld::Broadphase::sweepAndPrune))
    ->Iterations(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsRecycle)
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
    for (const auto& [key, f] : gFigures) {
        const char* kind = key.first == 0 ? "dynamic_tree" : "sweep_and_prune";
        const char* what = key.second == 0 ? "step" : "recycle";
        std::printf("physics_%s_%s_us=%.1f us\n", what, kind, f.medianUs);
        if (key.second == 1) std::printf("physics_recycle_%s_switching_us=%.1f us\n", kind, f.recycleMedianUs);
        std::printf("physics_%s_%s_allocations_per_frame=%.2f\n", what, kind, f.allocationsPerFrame);
    }
    const auto plain = gFigures.find({fallback, 0});
    const auto recycled = gFigures.find({fallback, 1});
    if (plain != gFigures.end()) {
        std::printf("physics_step_us=%.1f us\n", plain->second.medianUs);
        std::printf("allocations_per_frame=%.2f\n", plain->second.allocationsPerFrame);
    }
    if (recycled != gFigures.end()) {
        std::printf("recycle_allocations_per_frame=%.2f\n", recycled->second.allocationsPerFrame);
        std::printf("physics_recycle_us=%.1f us\n", recycled->second.medianUs);
        // What recycling adds to the frame: the switching off and on, timed on its own.
        std::printf("physics_recycle_extra_us=%.1f us\n", recycled->second.recycleMedianUs);
    }
    return 0;
}
