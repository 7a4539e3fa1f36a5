// The demo run of the real game binary: the hero on the streaming track with the automatic
// player, printing one line per game event. With a seed and a fixed frame time two runs print
// the same bytes; another seed gives another run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

    /// Standard output of one headless demo run in a fresh data folder.
    std::string Run(int seed, const std::string& name) {
        const std::filesystem::path data = dir / name;
        const std::filesystem::path out = dir / (name + ".txt");
        const std::string command = std::string("'") + ZELVARO_BINARY_DIR + "/src/app/zelvaro' --headless --demo-run --seed " +
                                    std::to_string(seed) + " --frame-time 0.0166667 --seconds 30 --data-dir '" + data.string() +
                                    "' >'" + out.string() + "' 2>/dev/null";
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
    std::filesystem::path dir;
};

TEST_F(DemoRunTest, TwoSeededRunsPrintTheSameEventsAndAnotherSeedOthers) {
    const std::string first = Run(7, "a");
    const std::string second = Run(7, "b");
    EXPECT_EQ(first, second);
    EXPECT_NE(first, Run(8, "c"));

    // Every kind of event shows up, and nothing but events is printed.
    for (const char* kind : {"piece_placed", "piece_recycled", "lane_change", "jump", "roll", "speed_step", "score value="}) {
        EXPECT_GT(Count(first, std::string(" ") + kind), 0) << kind;
    }
    EXPECT_GE(Count(first, " score value="), 29) << "a score line every second";
    std::istringstream lines(first);
    std::string line;
    while (std::getline(lines, line)) EXPECT_EQ(line.rfind("t=", 0), 0u) << line;
    EXPECT_EQ(Count(first, "hero_left_world"), 0) << "the automatic player stays on the street";
}

}  // namespace
