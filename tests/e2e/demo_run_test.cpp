// The demo run of the real game binary: the hero on the streaming track with the automatic
// player, printing one line per game event. With a seed and a fixed frame time two runs print
// the same bytes; another seed gives another run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

class DemoRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("zv-demo-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    /// Standard output of one headless demo run in a fresh data folder; `extra` options go
    /// after the others and the run must end with `exitCode`.
    std::string Run(int seed, const std::string& name, int seconds = 30, const std::string& extra = "", int exitCode = 0) {
        const std::filesystem::path data = dir / name;
        const std::filesystem::path out = dir / (name + ".txt");
        const std::string command = std::string("'") + ZELVARO_BINARY_DIR + "/src/app/zelvaro' --headless --demo-run --seed " +
                                    std::to_string(seed) + " --frame-time 0.0166667 --seconds " + std::to_string(seconds) + " --data-dir '" + data.string() +
                                    "' " + extra + " >'" + out.string() + "' 2>/dev/null";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == exitCode) << command;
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
    std::filesystem::path dir;
};

TEST_F(DemoRunTest, TwoSeededRunsPrintTheSameEventsAndAnotherSeedOthers) {
    const std::string first = Run(7, "a");
    const std::string second = Run(7, "b");
    EXPECT_EQ(first, second);
    EXPECT_NE(first, Run(8, "c"));

    // Every kind of event shows up, and nothing but events is printed.
    for (const char* kind : {"piece_placed", "piece_recycled", "lane_change", "jump", "roll", "speed_step", "chaser_move", "score value="}) {
        EXPECT_GT(Count(first, std::string(" ") + kind), 0) << kind;
    }
    EXPECT_GE(Count(first, " score value="), 29) << "a score line every second";
    std::istringstream lines(first);
    std::string line;
    while (std::getline(lines, line)) EXPECT_EQ(line.rfind("t=", 0), 0u) << line;
    EXPECT_EQ(Count(first, "hero_left_world"), 0) << "the automatic player stays on the street";
}

TEST_F(DemoRunTest, AWholeRunStumblesThenCrashesAndOffersTheSaveMeBox) {
    const std::string run = Run(8, "whole", 120);
    EXPECT_EQ(run, Run(8, "again", 120));
    EXPECT_GT(Count(run, " stumble chaser="), 0);
    ASSERT_EQ(Count(run, " crash kind="), 1);
    ASSERT_EQ(Count(run, " save_me"), 1);
    const std::size_t crash = run.find(" crash kind=");
    EXPECT_LT(crash, run.find(" save_me"));
    EXPECT_LT(run.find(" stumble"), crash);
    EXPECT_EQ(run.find(" score value=", crash), std::string::npos) << "the run is over: no more score";

    // On the way: coins and other pick-ups, power-ups that start and end, the chaser coming
    // and going. Every end follows a start of its kind.
    EXPECT_GT(Count(run, " pickup kind=coin"), 20);
    EXPECT_GT(Count(run, " pickup kind="), Count(run, " pickup kind=coin")) << "more than coins";
    EXPECT_GT(Count(run, " power_up start kind="), 0);
    EXPECT_GT(Count(run, " power_up end kind="), 0);
    EXPECT_GT(Count(run, " chaser_move distance=1"), 0);
    EXPECT_GT(Count(run, " chaser_move distance=2"), 0);
    std::istringstream lines(run);
    std::string line;
    std::vector<std::string> started;
    while (std::getline(lines, line)) {
        const std::size_t at = line.find(" power_up ");
        if (at == std::string::npos) continue;
        const std::string kind = line.substr(line.find("kind=", at) + 5);
        if (line.find(" power_up start ") != std::string::npos) {
            started.push_back(kind);
        } else {
            const auto it = std::find(started.begin(), started.end(), kind);
            EXPECT_NE(it, started.end()) << line;
            if (it != started.end()) started.erase(it);
        }
    }
    // Nothing ends a run in the air, so every flight that started has ended; only the timed
    // power-ups, whose panels would time them, may still be on.
    for (const std::string& kind : started) EXPECT_TRUE(kind == "sneaker" || kind == "magnet" || kind == "xpoint" || kind == "hoverboard") << kind;
}

// Drawing builds the world's look (the bend's drift, the sky, the lights), which draws random
// numbers of its own: a run with pictures prints the events of the same run without them.
TEST_F(DemoRunTest, ARunDrawnForPicturesPrintsTheEventsOfTheSameRunHeadless) {
    const std::string plain = Run(7, "plain", 15);
    const std::string drawn = Run(7, "drawn", 15,
                                  "--size 270x450 --screenshot '" + (dir / "early.png").string() + "@1' --screenshot '" +
                                      (dir / "late.png").string() + "@14'");
    EXPECT_GT(Count(plain, " lane_change"), 3);
    EXPECT_EQ(plain, drawn);
    EXPECT_TRUE(std::filesystem::exists(dir / "late.png"));
}

// The options that take a demo run to the moments its pictures show: another normal scene, a
// power-up handed over, the bonus road; a scene or power-up the game does not have is refused.
TEST_F(DemoRunTest, DemoOptionsChooseTheSceneAPowerUpAndTheBonusRoad) {
    const std::string scene = Run(7, "scene", 12, "--demo-scene 1");
    EXPECT_GT(Count(scene, "piece_placed scene=1 "), 4);
    EXPECT_EQ(Count(scene, "scene=0 "), 0);

    // Handed over a second after the run starts (the pools are built first).
    const std::string jetpack = Run(7, "jetpack", 5, "--demo-power jetpack");
    const std::size_t started = jetpack.find(" run_started");
    const std::size_t handed = jetpack.find(" demo_item kind=jetpack");
    ASSERT_NE(started, std::string::npos) << jetpack;
    ASSERT_NE(handed, std::string::npos) << jetpack;
    const auto clock = [&](std::size_t at) { return std::stod(jetpack.substr(jetpack.rfind("t=", at) + 2)); };
    EXPECT_NEAR(clock(handed) - clock(started), 1.0, 0.02);
    EXPECT_LT(handed, jetpack.find("power_up start kind=jetpack"));
    EXPECT_NE(jetpack.find("jump kind=rocket"), std::string::npos);

    // The climb, the switch to the bonus scene, its forward run and the landing on the sky road.
    const std::string bonus = Run(7, "bonus", 16, "--demo-bonus");
    std::size_t at = 0;
    for (const char* step : {"demo_item kind=roadBonus", "bonus_road enter", "scene_bonus", "bonus_forward", "bonus_road ready", "land "}) {
        const std::size_t next = bonus.find(step, at);
        ASSERT_NE(next, std::string::npos) << step << " after " << at << " in\n" << bonus;
        at = next;
    }

    // Careful, the automatic player leaves out the stumble it makes on purpose after 5 s.
    EXPECT_GT(Count(Run(8, "planned", 20), " stumble"), 0);
    const std::string careful = Run(8, "careful", 20, "--demo-careful");
    EXPECT_EQ(Count(careful, " stumble"), 0);
    EXPECT_EQ(Count(careful, " crash kind="), 0);

    for (const char* refused : {"--demo-scene 9", "--demo-power rocket", "--demo-power coin", "--autoplay --demo-careful"}) {
        Run(7, "refused", 1, refused, 2);
    }

    // The input-driving player on the demo street takes the same scene and hand-over.
    const std::string played = Run(7, "played", 8, "--autoplay --demo-scene 2 --demo-power jetpack");
    EXPECT_GT(Count(played, "piece_placed scene=2 "), 4) << played;
    EXPECT_EQ(Count(played, "scene=0 "), 0);
    EXPECT_EQ(Count(played, " demo_item kind=jetpack"), 1);
    EXPECT_EQ(Count(played, "power_up start kind=jetpack"), 1);
}

}  // namespace

namespace {

// A broken piece in a copy of the shipped content: the check names the file and the line, and
// the game still starts, without that piece.
TEST_F(DemoRunTest, ABrokenPieceIsRefusedByFileAndLineAndTheGameRunsWithoutIt) {
    const std::filesystem::path content = dir / "content";
    std::filesystem::create_directories(content / "track");
    for (const char* name : {"templates.txt", "pieces.txt", "scenes.txt"}) {
        std::filesystem::copy_file(std::filesystem::path(ZELVARO_SOURCE_DIR) / "data/track" / name, content / "track" / name);
    }
    std::filesystem::copy_file(std::filesystem::path(ZELVARO_SOURCE_DIR) / "data/powerups.json", content / "powerups.json");
    {
        std::ofstream pieces(content / "track/pieces.txt", std::ios::app);
        pieces << "\npiece A02\n  length 40\n";  // a second A02 is refused, the first one stays
    }
    std::string text;
    {
        std::ifstream in(content / "track/pieces.txt");
        std::stringstream s;
        s << in.rdbuf();
        text = s.str();
    }
    // Break A05: a lane that does not exist.
    const std::size_t at = text.find("  place block lane -1 depth -8");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string("  place block lane -1").size(), "  place block lane -4");
    const int brokenLine = static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n')) + 1;
    {
        std::ofstream out(content / "track/pieces.txt", std::ios::trunc);
        out << text;
    }
    const std::string env = "ZELVARO_CONTENT_DIR='" + content.string() + "' '" + ZELVARO_BINARY_DIR + "/src/app/zelvaro'";
    const std::filesystem::path err = dir / "check.err";
    const std::filesystem::path checkOut = dir / "check.out";
    int status = std::system((env + " --check-content >'" + checkOut.string() + "' 2>'" + err.string() + "'").c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    {
        std::ifstream summaryIn(checkOut);
        std::string line, last;
        while (std::getline(summaryIn, line)) last = line;
        EXPECT_TRUE(std::regex_match(last, std::regex("pieces=[0-9]+ normal_scenes=[0-9]+ bonus_scenes=[0-9]+ findings=[1-9][0-9]*")))
            << last;
    }
    std::ifstream errIn(err);
    std::stringstream errors;
    errors << errIn.rdbuf();
    EXPECT_NE(errors.str().find("track/pieces.txt:" + std::to_string(brokenLine) + ": lane is -1, 0 or 1, not '-4'"), std::string::npos)
        << errors.str();
    EXPECT_NE(errors.str().find("piece 'A02' is defined twice"), std::string::npos) << errors.str();

    const std::filesystem::path out = dir / "run.txt";
    status = std::system((env + " --headless --demo-run --seed 3 --frame-time 0.0166667 --seconds 20 --data-dir '" +
                          (dir / "data").string() + "' >'" + out.string() + "' 2>/dev/null")
                             .c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream runIn(out);
    std::stringstream run;
    run << runIn.rdbuf();
    EXPECT_GT(Count(run.str(), "piece_placed"), 5);
    EXPECT_EQ(Count(run.str(), "code=A05"), 0) << "the refused piece is left out of its scene";
}

}  // namespace

// The README shows a stretch of a seeded demo run and the command that prints it: the command,
// run as written there, prints those lines one after another.
TEST_F(DemoRunTest, TheReadmesSampleIsWhatItsCommandPrints) {
    std::ifstream file(std::string(ZELVARO_SOURCE_DIR) + "/README.md");
    std::stringstream readme;
    readme << file.rdbuf();
    const std::string text = readme.str();
    std::smatch found;
    const std::regex sample("`(build/src/app/zelvaro --headless --demo-run[^`]*)`[^`]*prints[^`]*```\\n([^`]*)```");
    ASSERT_TRUE(std::regex_search(text, found, sample)) << "no demo-run command with its sample in the README";
    const std::string command = found[1].str();
    const std::string lines = found[2].str();
    ASSERT_FALSE(lines.empty());

    const std::filesystem::path out = dir / "readme.txt";
    const std::string run = std::string(ZELVARO_BINARY_DIR) + "/" + command.substr(std::string("build/").size()) + " --data-dir '" +
                            (dir / "data").string() + "' >'" + out.string() + "' 2>/dev/null";
    const int status = std::system(run.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << run;
    std::ifstream in(out);
    std::stringstream printed;
    printed << in.rdbuf();
    EXPECT_NE(("\n" + printed.str()).find("\n" + lines), std::string::npos)
        << "the README's sample is not in what " << command << " prints:\n" << lines;
}
