// Scripted input reaches the game through the engine's input: a tap presses a UI button, a key
// press reaches a component, as a player's would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/test_card.h"
#include "render_support.h"

using namespace zelvaro::testing;
using zelvaro::TestCard;

namespace {

// Plays a short script into the game and checks its effect in a screenshot taken at one second.
// The fixture writes the script, runs the game and removes the file; the tests project known road
// points into this picture size and compare colours there.
constexpr int kWidth = 540, kHeight = 900;
const engine::Vec3 kNearRoad{-TestCard::kLaneWidth, 0.0f, 14.0f};

class RenderInputScript : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XvfbAvailable()) GTEST_SKIP() << "xvfb-run is not installed; rendering tests need it";
        // The process id keeps test processes running side by side from sharing a script.
        script = std::filesystem::temp_directory_path() / ("zelvaro-script-" + std::to_string(::getpid()) + ".txt");
    }
    void TearDown() override { std::filesystem::remove(script); }
    engine::Texture Run(const std::string& card, const std::string& lines) {
        // The temporary stream closes at the end of this statement, so the script is fully written
        // before the game starts.
        std::ofstream(script) << lines;
        GameRun run = RunGame({"--test-card=" + card, "--input-script", script.string()}, {{"card", 1.0}}, 1.0);
        EXPECT_EQ(run.exitCode, 0) << run.log;
        // ASSERT macros cannot be used in a function that returns a value, so the failure is
        // recorded and a blank picture of the expected size goes back.
        if (!run.shots.count("card")) {
            ADD_FAILURE() << run.log;
            return engine::Texture(kWidth, kHeight);
        }
        return run.shots.at("card");
    }
    std::filesystem::path script;
};

TEST_F(RenderInputScript, TapOnTheBendButtonStraightensTheRoad) {
    const engine::ScreenRect b = TestCard::BendButtonRect();
    // Taps the button's centre: x 20 and width 100 give 70.
    const engine::Texture shot = Run("nofog", "0.3 tap " + std::to_string(b.x + b.width / 2) + " " +
                                                  std::to_string(b.y + b.height / 2) + "\n");
    const engine::Vec2 near = ProjectTestCardPoint(kNearRoad, {}, kWidth, kHeight);
    const RoadTop top = FindRoadTop(shot, near, Mean(shot, static_cast<int>(near.x), static_cast<int>(near.y), 1));
    ASSERT_GE(top.row, 0);
    // The middle is 270, so 250 to 290 passes.
    EXPECT_NEAR(top.center, kWidth / 2.0f, 20.0f) << "bent roads end well to the right";
}

TEST_F(RenderInputScript, KeyFTurnsTheFogOff) {
    const engine::Texture shot = Run("nobend", "0.3 key f\n");
    const engine::Vec2 near = ProjectTestCardPoint(kNearRoad, {}, kWidth, kHeight);
    // This point lies on the road's centre line only while the road is straight, hence the
    // "nobend" card.
    const engine::Vec2 far = ProjectTestCardPoint({0.0f, 0.0f, 160.0f}, {}, kWidth, kHeight);
    const engine::Vec3 road = Mean(shot, static_cast<int>(near.x), static_cast<int>(near.y), 1);
    EXPECT_LT(Distance(Mean(shot, static_cast<int>(far.x), static_cast<int>(far.y), 1), road), 0.05f)
        << "the far road shows its own colour, not the fog's";
}

}  // namespace
