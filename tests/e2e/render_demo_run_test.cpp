// The demo run in a window under Xvfb: the hero stands on the road near the bottom, the street
// runs away into the sky, and the streamer's score is drawn in the top right corner; drawn, the
// run is the one a headless run plays.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "e2e/render_support.h"
#include "support/score_process.h"

namespace zelvaro::testing {
namespace {

// Pixels in the box (from the top left) whose colour passes `test`.
template <class F>
int Count(const engine::Texture& shot, int x0, int y0, int x1, int y1, F test) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) n += test(Pixel(shot, x, y)) ? 1 : 0;
    }
    return n;
}

TEST(RenderDemoRun, TheHeroRunsOnTheRoadUnderTheScore) {
    if (!XvfbAvailable()) GTEST_SKIP() << "xvfb-run is not installed; rendering tests need it";
    GameRun run = RunGame({"--demo-run", "--seed", "7"}, {{"run", 6.0}}, 6.5);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_TRUE(run.shots.count("run")) << run.log;
    const engine::Texture& shot = run.shots.at("run");
    const int w = shot.width, h = shot.height;

    const auto orange = [](engine::Vec3 c) { return c.x > 0.6f && c.y > 0.2f && c.y < 0.6f && c.z < 0.25f; };
    EXPECT_GT(Count(shot, w / 4, h / 2, w * 3 / 4, h, orange), 400) << "the hero's jacket in the lower middle";
    EXPECT_LT(Count(shot, 0, 0, w, h / 3, orange), 20) << "and not in the sky";

    const auto white = [](engine::Vec3 c) { return c.x > 0.9f && c.y > 0.9f && c.z > 0.9f; };
    EXPECT_GT(Count(shot, w * 3 / 5, 0, w, h / 12, white), 60) << "the score's digits";

    const auto road = [](engine::Vec3 c) { return c.x < 0.45f && c.y < 0.45f && c.z < 0.5f && std::abs(c.x - c.z) < 0.12f; };
    EXPECT_GT(Count(shot, 0, h * 3 / 4, w, h, road), w * h / 16) << "the road under the hero";
    const engine::Vec3 sky = Mean(shot, w / 2, h / 20);
    EXPECT_GT(sky.z, sky.x) << "a blue sky above";
}

// The same run in a window prints the events it prints headless, frame time and seed alike.
TEST(RenderDemoRun, AWindowedRunPrintsTheEventsOfTheHeadlessOne) {
    if (!XvfbAvailable()) GTEST_SKIP() << "xvfb-run is not installed; rendering tests need it";
    const GameRun windowed = RunGame({"--demo-run", "--seed", "7"}, {}, 20.0);
    ASSERT_EQ(windowed.exitCode, 0) << windowed.log;
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("zv-demo-headless-" + std::to_string(::getpid()));
    const score_test::CommandResult headless = score_test::RunCommand(
        {ZELVARO_BINARY_DIR "/src/app/zelvaro", "--headless", "--demo-run", "--seed", "7", "--frame-time", "0.05", "--seconds",
         std::to_string(20.0), "--data-dir", data.string()},
        120);
    std::filesystem::remove_all(data);
    ASSERT_EQ(headless.exitCode, 0) << headless.err;
    EXPECT_NE(headless.out.find(" lane_change"), std::string::npos) << headless.out;
    EXPECT_EQ(windowed.out, headless.out);
}

}  // namespace
}  // namespace zelvaro::testing
