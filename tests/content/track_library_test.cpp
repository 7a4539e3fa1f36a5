// The street's models (obstacles, scenery, pick-ups) fit the track they are placed on: lanes 5
// apart, the runner 2.2 tall, an obstacle standing on the road at its origin; they stay low-poly
// for phones; the letters file holds every letter; the pick-up effects burst and sparkle.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/cast.h"
#include "content/pickup_effects.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_manager.h"
#include "engine/render/gltf_model.h"
#include "engine/render/mesh.h"
#include "engine/world.h"

using namespace zelvaro;
using engine::Vec3;

namespace {

// Callers assert the result before using it, so a model that did not load is reported by name.
std::shared_ptr<engine::GltfModel> Load(const std::string& name) {
    return engine::GltfModel::Load(ContentDir() + "/models/" + name + ".glb");
}

// The box around every part of `model` in its rest pose; only the nodes `keep` accepts.
engine::Bounds BoundsOf(const engine::GltfModel& model, const std::function<bool(const std::string&)>& keep = nullptr) {
    // The box starts inside out, so the first part seen sets all six sides. If no part is accepted
    // it stays that way and its size comes out as -2e9, which fails a minimum height check instead
    // of passing unnoticed.
    engine::Bounds out{Vec3(1e9f), Vec3(-1e9f)};
    // Once a node is accepted its whole subtree counts, whatever the children are called. Rejected
    // nodes are still walked, because an accepted node may lie below them and needs their
    // transforms.
    std::function<void(int, engine::Mat4, bool)> walk = [&](int index, engine::Mat4 parent, bool kept) {
        const auto& n = model.nodes()[static_cast<std::size_t>(index)];
        const bool on = kept || !keep || keep(n.name);
        // Read from the right: scale, then rotation, then position, then the parent's matrix.
        // Another order would make the rotation or scale act on the node's position.
        const engine::Mat4 m = parent * glm::translate(engine::Mat4(1.0f), n.position) * glm::mat4_cast(n.rotation) *
                               glm::scale(engine::Mat4(1.0f), n.scale);
        if (on) {
            for (const auto& p : n.parts) {
                // The part's box is transformed, not its vertices, so for a turned node the result
                // can be somewhat larger than the mesh really is, never smaller.
                const engine::Bounds b = p.mesh->bounds().Transformed(m);
                out.min = glm::min(out.min, b.min);
                out.max = glm::max(out.max, b.max);
            }
        }
        for (const int c : n.children) walk(c, m, on);
    };
    for (const int r : model.roots()) walk(r, engine::Mat4(1.0f), false);
    return out;
}

struct Fit {
    const char* model;
    Vec3 min, max;  // the box it is made to fill (the track's template size)
};
// GoogleTest finds this by the argument's type and shows the model's name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const Fit& f, std::ostream* os) { *os << f.model; }

class TrackLibraryFit : public ::testing::TestWithParam<Fit> {};

TEST_P(TrackLibraryFit, FillsItsBoxOnTheRoadAndStaysLowPoly) {
    const Fit& f = GetParam();
    const auto model = Load(f.model);
    ASSERT_TRUE(model) << f.model;
    const engine::Bounds b = BoundsOf(*model);
    // Within a hand's breadth of the box it is placed as: nothing pokes into the next lane,
    // floats off the road or falls short of the height the rules give it.
    const float tolerance = 0.25f;
    // Each side is checked by itself, not just the size, so a model of the right size but shifted
    // off its origin fails. The coin's top, for example, may lie between 0.55 and 1.05 and its
    // bottom between -0.25 and 0.25.
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(b.min[axis], f.min[axis], tolerance) << f.model << " axis " << axis;
        EXPECT_NEAR(b.max[axis], f.max[axis], tolerance) << f.model << " axis " << axis;
    }
    EXPECT_LT(model->triangleCount(), 3500u) << f.model;
}

// The widest obstacle meant for one lane, the ramp, reaches 2.15 to each side; with the tolerance
// that is 2.4, still inside the half lane of 2.5. The high barrier's legs end at -1.6 + 1.6 = 0,
// on the road, and its top is at 0.7 + 1.6 = 2.3. The tunnel parts span several lanes on purpose.
INSTANTIATE_TEST_SUITE_P(
    Obstacles, TrackLibraryFit,
    ::testing::Values(Fit{"barrier_low", {-2.0f, 0.0f, -0.4f}, {2.0f, 1.24f, 0.4f}},
                      // Its origin is the bar's underside (placed 1.6 up); its legs reach the road.
                      Fit{"barrier_high", {-2.1f, -1.6f, -0.3f}, {2.1f, 0.7f, 0.3f}},
                      Fit{"wall", {-2.05f, 0.0f, -3.05f}, {2.05f, 3.1f, 3.05f}},
                      Fit{"cone", {-0.4f, 0.0f, -0.4f}, {0.4f, 1.0f, 0.4f}},
                      Fit{"bin", {-0.48f, 0.0f, -0.5f}, {0.48f, 1.2f, 0.5f}},
                      Fit{"train", {-2.1f, 0.0f, -10.2f}, {2.1f, 4.0f, 10.05f}},
                      Fit{"train_moving", {-2.1f, 0.0f, -10.2f}, {2.1f, 4.0f, 10.05f}},
                      Fit{"ramp", {-2.15f, 0.0f, -5.2f}, {2.15f, 4.1f, 5.2f}},
                      Fit{"tunnel_portal", {-11.0f, 0.0f, -0.1f}, {11.0f, 9.3f, 2.1f}},
                      Fit{"tunnel_section", {-9.5f, 0.0f, -10.0f}, {9.5f, 8.0f, 10.0f}}));

// The pick-ups stand on their origin, while the bonus tile hangs below it: its top is at 0 and its
// body goes down to -1.5.
INSTANTIATE_TEST_SUITE_P(
    Pickups, TrackLibraryFit,
    ::testing::Values(Fit{"coin", {-0.4f, 0.0f, -0.1f}, {0.4f, 0.8f, 0.1f}}, Fit{"key", {-0.22f, 0.0f, -0.1f}, {0.22f, 0.9f, 0.1f}},
                      Fit{"mystery_box", {-0.42f, 0.0f, -0.45f}, {0.42f, 1.0f, 0.42f}},
                      Fit{"bonus_tile", {-2.3f, -1.5f, -2.4f}, {2.3f, 0.0f, 2.5f}},
                      Fit{"camera_gate", {-2.3f, 0.0f, -0.35f}, {2.3f, 4.8f, 0.3f}}));

TEST(TrackLibrary, EveryModelLoadsAndTheLettersAreAllThere) {
    // These models have no exact box to fill, so they are held to looser limits, and the flag
    // picks which ones apply.
    struct Standing {
        const char* name;
        bool floats;  // a pick-up hovers a little over the road; scenery stands on it
    };
    const Standing models[] = {
        {"fence", false},          {"traffic_light", false},  {"tree_round", false},     {"tree_pine", false},
        {"sign_street", false},    {"billboard", false},      {"street_lamp", false},    {"building_house", false},
        {"building_shop", false},  {"building_tower", false}, {"building_brick", false}, {"pickup_sneaker", true},
        {"pickup_magnet", true},   {"pickup_jetpack", true},  {"pickup_hoverbike", true}, {"pickup_balloon", true},
        {"pickup_hoverboard", true}, {"trampoline", false},   {"xpoint", true},          {"score_booster", true},
        {"head_start", true},      {"mission_gem", true},     {"mission_star", true},    {"mission_donut", true},
        {"mission_trophy", false}, {"bonus_item", true},      {"reward_box", false},     {"container_stack", false},
        {"harbour_crane", false}};
    for (const Standing& m : models) {
        const auto model = Load(m.name);
        ASSERT_TRUE(model) << m.name;
        EXPECT_GT(model->triangleCount(), 20u) << m.name;
        EXPECT_LT(model->triangleCount(), 5000u) << m.name;
        const engine::Bounds b = BoundsOf(*model);
        // The lowest point may lie at most 0.03 below the road. Above it, a standing model has
        // less than 0.03 to spare and a hovering one less than 0.3, so a lamp 0.1 off the ground
        // fails where a magnet passes.
        EXPECT_GE(b.min.y, -0.03f) << m.name << " is not sunk into the road";
        EXPECT_LT(b.min.y, m.floats ? 0.3f : 0.03f) << m.name << (m.floats ? " hovers low enough to be taken" : " stands on the ground");
        EXPECT_LT(b.max.x - b.min.x, m.floats ? 1.6f : 14.0f) << m.name;
    }
    const auto letters = Load("letters");
    ASSERT_TRUE(letters);
    for (char c = 'A'; c <= 'Z'; ++c) {
        const std::string node = std::string("Letter_") + c;
        ASSERT_TRUE(letters->FindNode(node)) << node;
        // The file holds all the letters, so without the filter this would measure the whole
        // alphabet. Comparing the full name keeps just the one node and what hangs below it.
        const engine::Bounds b = BoundsOf(*letters, [&](const std::string& n) { return n == node; });
        EXPECT_GT(b.max.y - b.min.y, 0.8f) << node;
        EXPECT_LT(b.max.x - b.min.x, 1.0f) << node;
        EXPECT_GT(b.min.y, -0.1f) << node;
    }
}

// Gives the effect tests a world with a particle manager and one bare object standing in for a
// pick-up. The coin is created by its initialiser, so it has to be declared after the world.
struct EffectFixture : ::testing::Test {
    engine::World world;
    engine::ParticleSystemManager manager{world};
    engine::SceneObject* coin = world.CreateObject("Coin");
    void Run(float seconds) {
        // The small margin guards against rounding: 0.05 added up twenty times can end just below
        // 1.0, and a plain comparison would then run a 21st frame.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.05f) world.Frame(0.05f);
    }
};

TEST_F(EffectFixture, SparkleKeepsGlintingCloseToItsPickup) {
    engine::ParticleSystem* fx = PickupEffects::AddSparkle(*coin, engine::Color(1.0f, 0.8f, 0.1f, 1.0f), 0.5f);
    // Moved after the effect was added, so the check also shows that the flecks appear around the
    // pick-up's present place and not where it was made.
    coin->SetLocalPosition(Vec3(5.0f, 0.4f, 30.0f));
    for (int second = 0; second < 4; ++second) {
        Run(1.0f);
        EXPECT_TRUE(fx->isPlaying()) << "second " << second;
        EXPECT_GT(fx->particleCount(), 0u) << "second " << second;
        const auto view = fx->view();
        for (std::size_t i = 0; i < view.count; ++i) {
            // The limit is the radius of 0.5 given to AddSparkle, plus 0.36 for drift and 0.01 for
            // rounding: 0.87 from the coin's origin in world space.
            EXPECT_LT(glm::length(view.positions[i] - Vec3(5.0f, 0.4f, 30.0f)), 0.5f + 0.4f * 0.9f + 0.01f);
        }
    }
}

TEST_F(EffectFixture, EatBurstsOnceStaysBehindAndEnds) {
    engine::ParticleSystem* fx = PickupEffects::AddEat(*coin, engine::Color(1.0f, 0.8f, 0.1f, 1.0f));
    world.Frame(0.05f);
    // Noted after a single frame, as the peak that later counts are compared with.
    const std::size_t burst = fx->particleCount();
    EXPECT_GE(burst, 10u);
    // The runner carries on: the flecks stay where the coin was taken.
    coin->SetLocalPosition(Vec3(0.0f, 0.0f, 20.0f));
    world.Frame(0.05f);
    const auto view = fx->view();
    // The coin is now at z = 20. Flecks that moved along with it would be near 20 too, while those
    // left behind stay close to 0.
    for (std::size_t i = 0; i < view.count; ++i) EXPECT_LT(view.positions[i].z, 2.0f);
    EXPECT_LE(fx->particleCount(), burst) << "one burst only";
    // A second is allowed for all flecks to die. The system must then also report that it has
    // stopped, since the pools hand out idle effects by that state.
    Run(1.0f);
    EXPECT_EQ(fx->particleCount(), 0u);
    EXPECT_FALSE(fx->isPlaying());
    fx->Play();
    world.Frame(0.05f);
    EXPECT_GE(fx->particleCount(), 10u) << "a second pick-up plays it again";
}

}  // namespace
