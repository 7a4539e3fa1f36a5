// The demo run's event lines for a set of seeds, power-ups and the bonus road, held against
// files kept in the tree: a change of the run's behaviour shows here line by line. After an
// intended change, ZELVARO_UPDATE_GOLDEN=1 writes the files anew; the commit says why.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

namespace {

// One parameter of the suite. The name serves three times, in the temp folder, as the stem of the
// kept file and, with '-' turned into '_', as the test's name, so two entries must not share one.
struct GoldenRun {
    const char* name;
    int seed;
    // Pasted into the shell command without quotes, so "--demo-scene 1" reaches the game as two
    // arguments and "" adds none.
    const char* options;
};

// Ninety seconds each: past the automatic player's planned stumble (5 s) and crash (75 s).
constexpr GoldenRun kRuns[] = {
    {"seed-1", 1, ""},           {"seed-2", 2, ""},           {"seed-3", 3, ""},
    {"seed-5", 5, ""},           {"seed-7", 7, ""},           {"seed-11", 11, ""},
    {"seed-21", 21, ""},         {"seed-42", 42, ""},         {"seed-99", 99, ""},
    {"seed-4242", 4242, ""},     {"careful-8", 8, "--demo-careful"},
    {"scene-1", 13, "--demo-scene 1"},                        {"scene-2", 17, "--demo-scene 2"},
    {"jetpack", 12, "--demo-power jetpack"},                  {"hoverbike", 12, "--demo-power hoverbike"},
    {"trampoline", 12, "--demo-power trampoline"},            {"magnet", 12, "--demo-power magnet"},
    {"sneaker", 12, "--demo-power sneaker"},                  {"xpoint", 12, "--demo-power xpoint"},
    {"balloon", 12, "--demo-power balloon"},                  {"bonus", 12, "--demo-bonus"},
};

// GoogleTest finds this through the argument's namespace and prints the parameter with it instead
// of its raw bytes, so it has to stay in the namespace of GoldenRun.
void PrintTo(const GoldenRun& run, std::ostream* os) { *os << run.name << " (seed " << run.seed << " " << run.options << ")"; }

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The first line where the two texts part, for a readable failure.
std::string FirstDifference(const std::string& want, const std::string& got) {
    std::istringstream a(want), b(got);
    std::string la, lb;
    for (int line = 1;; ++line) {
        const bool ha = static_cast<bool>(std::getline(a, la));
        const bool hb = static_cast<bool>(std::getline(b, lb));
        if (!ha && !hb) return "same";
        if (!ha || !hb || la != lb) {
            return "line " + std::to_string(line) + ": expected '" + (ha ? la : "<end>") + "', got '" + (hb ? lb : "<end>") + "'";
        }
    }
}

class GoldenRunTest : public ::testing::TestWithParam<GoldenRun> {};

TEST_P(GoldenRunTest, TheDemoRunPrintsTheKeptEvents) {
    const GoldenRun& run = GetParam();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zv-golden-" + std::to_string(::getpid()) + "-" + run.name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path out = dir / "events.txt";
    const std::string command = std::string("'") + ZELVARO_BINARY_DIR + "/src/app/zelvaro' --headless --demo-run --seed " +
                                std::to_string(run.seed) + " --frame-time 0.0166667 --seconds 90 --data-dir '" + (dir / "data").string() +
                                "' " + run.options + " >'" + out.string() + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    const std::string got = ReadFile(out);
    // The output is already in memory, so the folder can go before the checks that may end the
    // test.
    std::filesystem::remove_all(dir);
    // Comes before the update branch, so a run that printed nothing can't overwrite a kept file
    // with an empty one.
    ASSERT_FALSE(got.empty()) << command;

    const std::filesystem::path golden = std::filesystem::path(ZELVARO_SOURCE_DIR) / "tests/e2e/golden" / (std::string(run.name) + ".txt");
    // It is enough that the variable is set; its value is not looked at, so "0" rewrites the files
    // too.
    if (std::getenv("ZELVARO_UPDATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << got;
        // Ends the test as skipped, so a run that only wrote files is not counted as a comparison
        // that passed.
        GTEST_SKIP() << "wrote " << golden;
    }
    ASSERT_TRUE(std::filesystem::exists(golden)) << golden << " is missing; ZELVARO_UPDATE_GOLDEN=1 writes it";
    const std::string want = ReadFile(golden);
    EXPECT_TRUE(want == got) << command << "\n" << FirstDifference(want, got);
}

INSTANTIATE_TEST_SUITE_P(Runs, GoldenRunTest, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<GoldenRun>& info) {
                             // GoogleTest takes only letters, digits and underscores here:
                             // "seed-4242" becomes "seed_4242". Names must still differ after this
                             // change.
                             std::string name = info.param.name;
                             for (char& c : name) if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
