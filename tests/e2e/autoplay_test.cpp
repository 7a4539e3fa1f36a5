// zelvaro --demo-run --autoplay on a street built for it: every piece asks one thing of a runner (jump the
// barriers in every lane, roll under the bars, take the one open lane, get up onto a wagon's roof
// when all three lanes hold one, go round stumble cones). The player plays through swipes pushed
// into the game's input; without errors it gets through, with errors it crashes, and one seed
// plays one run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr const char* kPieces = R"(
piece T01
  length 40
  sides road_sides
  row coin lane 0 from -12 to 12 step 3
piece T02
  length 40
  sides road_sides
  place barrier_low lane -1 depth -10
  place barrier_low lane 0 depth -10
  place barrier_low lane 1 depth -10
  place barrier_high lane -1 depth 10 height 1.6
  place barrier_high lane 0 depth 10 height 1.6
  place barrier_high lane 1 depth 10 height 1.6
piece T03
  length 40
  sides road_sides
  place block lane 0 depth 0
  place block lane 1 depth 0
  row coin lane -1 from -12 to 12 step 3
piece T04
  length 40
  sides road_sides
  place train lane -1 depth 0
  place train lane 0 depth 0
  place train lane 1 depth 0
  row coin lane 0 from -9 to 9 step 3 height 4.2
piece T05
  length 40
  sides road_sides
  place cone lane -1 depth 0
  place cone lane 1 depth 0
  row coin lane 1 from 5 to 17 step 3
piece T06
  length 40
  sides road_sides
  place block lane -1 depth -8
  place block lane 1 depth 8
  row coin lane 0 from -15 to 15 step 3
)";

constexpr const char* kScenes = R"(
scene 0 normal
  codes T01 T02 T03 T04 T05 T06 T02 T04
scene 1 normal
  codes T01 T06 T05 T04 T03 T02 T04
scene 2 bonus
  codes T01 T01 T01 T01 T01 T01 T01
)";

class AutoplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("zv-autoplay-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "content/track");
        std::filesystem::copy_file(std::filesystem::path(ZELVARO_SOURCE_DIR) / "data/track/templates.txt", dir / "content/track/templates.txt");
        std::ofstream(dir / "content/track/pieces.txt") << kPieces;
        std::ofstream(dir / "content/track/scenes.txt") << kScenes;
        std::filesystem::create_directory_symlink(std::filesystem::path(ZELVARO_SOURCE_DIR) / "data/models", dir / "content/models");
        std::filesystem::copy_file(std::filesystem::path(ZELVARO_SOURCE_DIR) / "data/powerups.json", dir / "content/powerups.json");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    /// Standard output of one headless autoplay run on the built street, in a fresh data folder.
    std::string Run(const std::string& name, int seed, const std::string& errorRate = "", int seconds = 90) {
        const std::filesystem::path out = dir / (name + ".txt");
        std::string command = "ZELVARO_CONTENT_DIR='" + (dir / "content").string() + "' '" + ZELVARO_BINARY_DIR +
                              "/src/app/zelvaro' --headless --demo-run --autoplay --seed " + std::to_string(seed) +
                              " --frame-time 0.0166667 --seconds " + std::to_string(seconds) + " --data-dir '" + (dir / name).string() + "'";
        if (!errorRate.empty()) command += " --autoplay-error " + errorRate;
        command += " >'" + out.string() + "' 2>/dev/null";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static int Count(const std::string& text, const std::string& word) {
        int n = 0;
        for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
        return n;
    }
    /// Game time of the first line holding `word`, or -1.
    static double TimeOf(const std::string& text, const std::string& word) {
        const std::size_t at = text.find(word);
        if (at == std::string::npos) return -1.0;
        const std::size_t line = text.rfind("t=", at);
        return std::stod(text.substr(line + 2));
    }
    std::filesystem::path dir;
};

TEST_F(AutoplayTest, WithoutErrorsItGetsThroughEveryKindOfObstacleAndOneSeedPlaysOneRun) {
    const std::string run = Run("clean", 5);
    EXPECT_EQ(Count(run, " crash "), 0) << run.substr(run.size() > 3000 ? run.size() - 3000 : 0);
    EXPECT_EQ(Count(run, "hero_left_world"), 0);
    EXPECT_EQ(Count(run, " stumble "), 0) << "the cones are gone round";
    // Its moves reached the hero as swipes: each kind of move shows up as the hero's own event.
    for (const char* move : {"autoplay_move move=up", "autoplay_move move=down", "autoplay_move move=left", "autoplay_move move=right"})
        EXPECT_GT(Count(run, move), 0) << move;
    EXPECT_GT(Count(run, " jump kind=normal"), 5);
    EXPECT_GT(Count(run, " roll lane="), 5);
    EXPECT_GT(Count(run, " lane_change "), 5);
    EXPECT_GT(Count(run, " pickup kind=coin"), 40) << "it goes for the coins";
    EXPECT_GE(Count(run, " score value="), 89) << "still running at the end";
    EXPECT_EQ(Count(run, "autoplay_error"), 0);
    EXPECT_EQ(run, Run("again", 5));
}

TEST_F(AutoplayTest, TheErrorRateMakesItCrashSoonerAndOneSeedPlaysOneRun) {
    const std::string first = Run("sloppy", 4, "0.5");
    EXPECT_EQ(first, Run("sloppy-again", 4, "0.5"));
    double worst = 0.0;
    for (int seed : {1, 2, 3, 4}) {
        const std::string run = seed == 4 ? first : Run("sloppy" + std::to_string(seed), seed, "0.5");
        EXPECT_GT(Count(run, "autoplay_error kind="), 0) << seed;
        // Leaving the world is no way to end: the street's sides hold the hero on it.
        EXPECT_EQ(Count(run, "hero_left_world"), 0) << "seed " << seed;
        const double crash = TimeOf(run, " crash ");
        EXPECT_GE(crash, 0.0) << "seed " << seed << " never crashed";
        worst = std::max(worst, crash);
    }
    EXPECT_LT(worst, 90.0);
}

TEST_F(AutoplayTest, ItsOptionsAreRefusedWithoutAutoplayOrOutOfRange) {
    const std::string binary = std::string("'") + ZELVARO_BINARY_DIR + "/src/app/zelvaro' --headless --seconds 0";
    for (const char* bad : {" --autoplay-error 0.2", " --autoplay --autoplay-error 1.5", " --autoplay --autoplay-error x",
                            " --autoplay-runs 3", " --autoplay --autoplay-runs 0", " --autoplay --autoplay-runs 2 --screenshot x.png@1"}) {
        const int status = std::system((binary + bad + " >/dev/null 2>&1").c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << bad;
    }
}

}  // namespace

namespace {

std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int Occurrences(const std::string& text, const std::string& word) {
    int n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

// A short soak on the shipped street and the real main scene, as scripts/soak plays it: with a
// high error rate the player runs every lane, swipes off the street's sides and pays for
// continues, and every run passes the checks (each crash offered a continue, keys at their price,
// the hero always in the world, nothing left behind, coins and best score booked).
TEST(AutoplaySoakTest, CheckedRunsOnTheMainStreetPassWhileTheStreetsSidesAreRunInto) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zv-autoplay-soak-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::filesystem::path out = dir.string() + ".txt";
    const std::string command =
        std::string("'") + ZELVARO_BINARY_DIR +
        "/src/app/zelvaro' --headless --autoplay --autoplay-runs 12 --autoplay-error 0.3 --seed 5 "
        "--frame-time 0.0166667 --data-dir '" +
        dir.string() + "' >'" + out.string() + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    const std::string run = Slurp(out);
    std::filesystem::remove_all(dir);
    std::filesystem::remove(out);
    std::string failed;
    for (std::size_t at = run.find("soak failed"); at != std::string::npos; at = run.find("soak failed", at + 1))
        failed += run.substr(at, run.find('\n', at) - at) + "\n";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    EXPECT_EQ(failed, "");
    EXPECT_NE(run.find("soak_runs=12\n"), std::string::npos);
    EXPECT_EQ(Occurrences(run, "hero_left_world"), 0);
    for (const char* lane : {"to=-1\n", "to=1\n"}) EXPECT_GT(Occurrences(run, lane), 5) << "lane_change " << lane;
    EXPECT_GT(Occurrences(run, "lane_change from=1 to=2\n") + Occurrences(run, "lane_change from=-1 to=-2\n"), 2)
        << "swipes off the street's side";
    EXPECT_GT(Occurrences(run, " reborn price="), 0) << "continues paid for";
    EXPECT_EQ(Occurrences(run, " crash kind="), Occurrences(run, " save_me_offer "));
}

// On the main scene the player starts the run with a tap on the menu's tap-to-play and then
// does what the first-run guide asks, step by step, with swipes and the double tap.
TEST(AutoplayMainSceneTest, ItTapsToPlayAndFollowsTheFirstRunGuide) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zv-autoplay-main-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::filesystem::path out = dir.string() + ".txt";
    const std::string command = std::string("'") + ZELVARO_BINARY_DIR +
                                "/src/app/zelvaro' --headless --main --autoplay --seed 3 --frame-time 0.0166667 --seconds 12 --data-dir '" +
                                dir.string() + "' >'" + out.string() + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    const std::string run = text.str();
    std::filesystem::remove_all(dir);
    std::filesystem::remove(out);
    // Each guide step is answered by the move it asks for, and the hero makes it.
    std::size_t at = 0;
    for (const char* expected : {"autoplay_move move=left guide=0", "guide step=1", "lane_change from=0 to=-1",
                                 "autoplay_move move=right guide=1", "guide step=2", "autoplay_move move=up guide=2", "guide step=3",
                                 " jump kind=normal", "autoplay_move move=down guide=3", "guide step=4", " roll lane=",
                                 "autoplay_move move=hoverboard guide=4", "guide step=5", " hoverboard lane="}) {
        const std::size_t next = run.find(expected, at);
        ASSERT_NE(next, std::string::npos) << expected << " (in order) in:\n" << run.substr(0, 4000);
        at = next;
    }
}

}  // namespace
