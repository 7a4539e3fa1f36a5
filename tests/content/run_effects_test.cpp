// The run's one-off effects: the speed lines draw as streaks along the particles' flight that
// keep off the middle of the view and go when stopped; the revive and lost-board bursts play
// each time the game switches them on, as the hero and the save-me box do.
#include "content/run_effects.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_manager.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_renderer.h"
#include "support/run_fixture.h"

namespace zelvaro {
namespace {

using engine::Vec3;

class RunEffectsTest : public testing::RunTest {
protected:
    engine::ParticleSystemManager particles{world};
};

TEST_F(RunEffectsTest, SpeedLinesStreamTowardsTheCameraAlongTheEdgesOnlyWhilePlayed) {
    engine::SceneObject* camera = world.CreateObject("Camera");
    camera->AddComponent<engine::Camera>();
    camera->SetLocalPosition(Vec3(3.0f, 4.0f, -7.0f));
    engine::SceneObject* lines = world.CreateObject("ParSpeedFly", camera);
    lines->SetLocalPosition(Vec3(0.0f, 0.0f, 22.0f));
    lines->SetLocalEulerAngles(Vec3(0.0f, 180.0f, 0.0f));  // its +z back at the camera
    engine::ParticleSystem* fx = RunEffects::AddSpeedLines(*lines);
    auto* drawer = lines->GetComponent<SpeedLines>();
    ASSERT_TRUE(drawer);
    Frames(20);
    ASSERT_TRUE(drawer->mesh());
    EXPECT_TRUE(drawer->mesh()->indices.empty()) << "no lines before a flight plays them";
    const auto* sprites = lines->GetComponent<engine::ParticleRenderer>();
    EXPECT_TRUE(sprites && !sprites->enabled()) << "the particles show only as lines";

    fx->Play();
    Frames(30);
    const engine::Mesh& m = *drawer->mesh();
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.positions.size() % 4, 0u);
    EXPECT_LE(m.positions.size() / 4, fx->particleCount());
    for (std::size_t q = 0; q < m.positions.size(); q += 4) {
        // In the lines' frame (the camera at +z): the head leads towards the camera, the tail
        // trails far behind it along z, and the line stands out of the middle of the view.
        const Vec3 head = (m.positions[q] + m.positions[q + 1]) * 0.5f;
        const Vec3 tail = (m.positions[q + 2] + m.positions[q + 3]) * 0.5f;
        const Vec3 along = tail - head;
        EXPECT_LT(along.z, -1.0f) << "a streak, not a dot";
        EXPECT_GT(std::abs(along.z), 4.0f * std::hypot(along.x, along.y)) << "lines run with the view";
        EXPECT_GE(std::hypot(head.x, head.y), drawer->clearRadius - 0.01f) << "the hero's middle stays clear";
        EXPECT_LT(glm::length(m.positions[q] - m.positions[q + 1]), 0.2f) << "thin lines";
        EXPECT_LT(m.colors[q + 2].a, m.colors[q].a + 1e-6f) << "fading towards the tail";
    }

    fx->Stop();
    Frames(60);
    EXPECT_TRUE(drawer->mesh()->indices.empty()) << "the lines go when the flight ends";
}

TEST_F(RunEffectsTest, ReviveAndLostBoardBurstsPlayEachTimeTheyAreSwitchedOn) {
    const std::vector<std::pair<std::string, std::function<void(engine::SceneObject&)>>> effects = {
        {"ParReborn", RunEffects::AddReborn}, {"ParSkisCollider", RunEffects::AddBoardPuff}};
    for (const auto& [name, add] : effects) {
        SCOPED_TRACE(name);
        engine::SceneObject* o = world.CreateObject(name);
        add(*o);
        const auto systems = o->GetComponentsInChildren<engine::ParticleSystem>(true);
        ASSERT_GE(systems.size(), 2u);
        const auto playing = [&] {
            int n = 0;
            for (const auto* s : systems) n += s->isPlaying() ? 1 : 0;
            return n;
        };
        Frames(10);
        EXPECT_FALSE(o->activeSelf());
        EXPECT_EQ(playing(), 0) << "nothing plays at the menu";
        for (int round = 0; round < 2; ++round) {
            o->SetActive(false);  // what the hero and the save-me box do to replay it
            o->SetActive(true);
            Frames(3);
            EXPECT_EQ(playing(), static_cast<int>(systems.size())) << "round " << round;
            std::size_t alive = 0;
            for (const auto* s : systems) alive += s->particleCount();
            EXPECT_GT(alive, 20u);
            EXPECT_TRUE(FramesUntil([&] { return playing() == 0; }, 300)) << "a burst ends by itself";
        }
    }
}

}  // namespace
}  // namespace zelvaro
