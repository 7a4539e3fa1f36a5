/*
 * Points the static `GameContext` at the fixture's own world, store and device from `SetUp` to
 * `TearDown`, so the code under test reaches them as it would in the game. The clock reads `now`
 * at each call, so a test moves time by assigning to it.
 */
#pragma once
// A fresh global record, world, device and store in a temporary data folder for each test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/key_value_store.h"
#include "engine/world.h"
#include "platform/device.h"
#include "state/game_context.h"
#include "state/modules.h"
#include "state/profile.h"

namespace zelvaro::testing {

class StateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests running in parallel out of each other's folders.
        dir = std::filesystem::temp_directory_path() /
              ("zv-state-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Modules = GameModules{};
        Profile = PlayerProfile{};
        device.SetIdentifier("device-under-test-0001");
        device.SetClock([this] { return now; });
        store.Open((dir / "progress.db").string());
        GameContext::world = &world;
        GameContext::store = &store;
        GameContext::device = &device;
    }
    void TearDown() override {
        Modules = GameModules{};
        Profile = PlayerProfile{};
        GameContext::world = nullptr;
        GameContext::store = nullptr;
        GameContext::device = nullptr;
        // Closed before its folder is removed.
        store.Close();
        std::filesystem::remove_all(dir);
    }
    /// Advances the world by whole frames of `dt`.
    void Run(float seconds, float dt = 0.01f) {
        // The small slack keeps rounding from adding a frame: 1 s at 0.02 gives 50.
        for (float t = 0; t < seconds - 1e-6f; t += dt) world.Frame(dt);
    }

    std::filesystem::path dir;
    platform::DateTime now{2026, 12, 23, 10, 30, 15};
    platform::Device device;
    engine::KeyValueStore store;
    engine::World world;
};

}  // namespace zelvaro::testing
