// The pause box played by --input-script in the real game, headless: the script and --seconds
// count on the unscaled clock, so a scripted pause neither stops the script nor the process.
// The run pauses, resumes through the countdown, pauses again and goes home.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/render_support.h"
#include "support/score_process.h"

namespace fs = std::filesystem;
using zelvaro::testing::DrawnElement;
using zelvaro::testing::UiDump;

namespace {

struct Event {
    double t = 0.0;
    std::string what;
};

std::vector<Event> Events(const std::string& out) {
    std::vector<Event> events;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("t=", 0) != 0) continue;
        const std::size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        events.push_back({std::stod(line.substr(2, space - 2)), line.substr(space + 1)});
    }
    return events;
}

std::string Tap(double at, const DrawnElement& e) {
    char line[64];
    std::snprintf(line, sizeof line, "%.2f tap %.0f %.0f\n", at, e.x + e.width / 2, e.y + e.height / 2);
    return line;
}

class ScriptedPause : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zv-pause-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    /// The game on a fresh data folder of its own; a game that never ends is killed at 60 s.
    score_test::CommandResult Game(const std::string& name, const std::string& script, std::vector<std::string> args) {
        const fs::path path = dir / (name + ".txt");
        std::ofstream(path) << script;
        args.insert(args.begin(), {"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "ZELVARO_SAVE_KEY",
                                   ZELVARO_BINARY_DIR "/src/app/zelvaro", "--headless", "--data-dir", (dir / name).string(),
                                   "--seed", "3", "--frame-time", "0.05", "--input-script", path.string()});
        return score_test::RunCommand(args, 60);
    }
    UiDump Dump(const std::string& file) {
        std::ifstream in(dir / file);
        std::stringstream text;
        text << in.rdbuf();
        return zelvaro::testing::ParseUiDump(text.str());
    }

    fs::path dir;
};

TEST_F(ScriptedPause, ResumeAndHomeFromThePauseBoxWhileTheGameClockStandsStill) {
    // The probe: where the pause button and the box's buttons are drawn (the back key pauses).
    const std::string play = "7.00 tap 240 300\n";
    const score_test::CommandResult probe =
        Game("probe", play + "9.00 key Escape\n",
             {"--seconds", "10", "--size", "480x800", "--ui-dump", (dir / "box.tsv").string() + "@9.6"});
    ASSERT_EQ(probe.exitCode, 0) << "a paused game never reached its end\n" << probe.err;
    const UiDump box = Dump("box.tsv");
    const DrawnElement* pause = box.Find("containUIPlay/buttonPause");
    const DrawnElement* resume = box.Find("mesPauseGame/Panel/ButtonResume");
    const DrawnElement* home = box.Find("mesPauseGame/Panel/ButtonHome");
    ASSERT_TRUE(pause && resume && home) << probe.err;

    // Pause, resume (the countdown runs while the game clock stands), pause again, go home.
    const std::string script = play + Tap(9.0, *pause) + Tap(10.0, *resume) + Tap(15.0, *pause) + Tap(16.0, *home);
    const score_test::CommandResult run = Game("game", script, {"--seconds", "18"});
    ASSERT_EQ(run.exitCode, 0) << "the game did not end at 18 s\n" << run.out << run.err;
    const std::vector<Event> events = Events(run.out);
    std::vector<Event> boxEvents;
    std::string story;
    for (const Event& e : events) {
        story += std::to_string(e.t) + " " + e.what + "\n";
        if (e.what == "pause" || e.what == "resume" || e.what.rfind("go_home", 0) == 0) boxEvents.push_back(e);
    }
    ASSERT_EQ(boxEvents.size(), 4u) << story;
    EXPECT_EQ(boxEvents[0].what, "pause");
    EXPECT_EQ(boxEvents[1].what, "resume");
    EXPECT_EQ(boxEvents[2].what, "pause");
    EXPECT_EQ(boxEvents[3].what.rfind("go_home", 0), 0u) << boxEvents[3].what;
    // Event stamps are the game clock: frozen from the pause through the countdown.
    EXPECT_EQ(boxEvents[0].t, boxEvents[1].t) << story;
    EXPECT_EQ(boxEvents[2].t, boxEvents[3].t) << story;
    // The tap at 9 s paused at once; the run then went on for the 2 s between the countdown's end
    // (10 + 3 s) and the second pause.
    EXPECT_NEAR(boxEvents[0].t, 9.0, 0.15);
    EXPECT_NEAR(boxEvents[2].t - boxEvents[1].t, 2.0, 0.25) << story;
    int between = 0;
    for (const Event& e : events) between += e.t > boxEvents[1].t && e.t < boxEvents[2].t;
    EXPECT_GT(between, 0) << "the run did not go on after the resume\n" << story;
    // Home: the street is laid out again for the menu.
    EXPECT_NE(run.out.find("piece_placed scene=0 index=0", run.out.find("go_home")), std::string::npos) << story;
}

}  // namespace
