// The screenshot and scripted-input options of the windowed game report what they could not do.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "render_support.h"

using namespace zelvaro::testing;

namespace {

// Two runs that are meant to fail, each judged by its exit status and by what the log says. The
// first asks for one shot inside its 0.5 seconds and one at 5.0, so the early picture must still
// be saved although the run ends with 1.
TEST(RenderScreenshotTool, ScreenshotAfterTheEndFailsTheRun) {
    if (!XvfbAvailable()) GTEST_SKIP() << "xvfb-run is not installed; rendering tests need it";
    GameRun run = RunGame({"--test-card"}, {{"early", 0.2}, {"late", 5.0}}, 0.5);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.shots.count("early"));
    EXPECT_FALSE(run.shots.count("late"));
    EXPECT_NE(run.log.find("was not taken"), std::string::npos) << run.log;
}

TEST(RenderScreenshotTool, BadInputScriptStopsBeforeTheWindowOpens) {
    if (!XvfbAvailable()) GTEST_SKIP() << "xvfb-run is not installed; rendering tests need it";
    const std::filesystem::path script = std::filesystem::temp_directory_path() / ("zelvaro-bad-script-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(script) << "0.5 tap 10 20\n1.0 wiggle 3\n";
    GameRun run = RunGame({"--test-card", "--input-script", script.string()}, {}, 0.5);
    std::filesystem::remove(script);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.log.find("line 2"), std::string::npos) << run.log;
}

}  // namespace
