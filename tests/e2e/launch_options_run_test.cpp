// The real game binary started with each launch option: it either does what the option says or
// refuses it with a clear message and a non-zero exit, and its start-up log carries nothing a
// player cannot act on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/render_support.h"
#include "engine/image_codec.h"
#include "support/score_process.h"

namespace fs = std::filesystem;

namespace {

// Gives each test an empty folder of its own for scripts, pictures and dumps, with the game's data
// in a subfolder. Game() runs the binary to its end and hands back the exit code and both output
// streams, so the tests judge a finished process.
class LaunchOptionsRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zv-launch-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier process that had the same id would otherwise bring its saved
        // data into this test.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    /// The game on this test's data folder, with no display; a run that hangs is killed at 120 s.
    score_test::CommandResult Game(std::vector<std::string> args) {
        // A fixed environment: the device language comes from the locale variables.
        args.insert(args.begin(), {"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "LC_ALL", "-u", "LC_MESSAGES", "-u", "ZELVARO_SAVE_KEY",
                                   "LANG=C.UTF-8", ZELVARO_BINARY_DIR "/src/app/zelvaro", "--data-dir",
                                   (dir / "data").string()});
        // The arguments go as a list and not through a shell, so values such as an empty string,
        // "Tiếng Việt" or a path need no quoting.
        return score_test::RunCommand(args, 120);
    }

    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the path is handed to the game.
    std::string Write(const std::string& name, const std::string& text) {
        const fs::path path = dir / name;
        std::ofstream(path) << text;
        return path.string();
    }

    fs::path dir;
};

// One start of the game and what it must come to. The text in `what` is only for the failure
// message.
struct Case {
    const char* what;
    std::vector<std::string> args;
    // In the table, 2 goes with options or values refused, and 1 with a start that could not do
    // what was asked, such as a picture that was not taken or a window without a display.
    int exitCode;
    std::string message;  // in the output (stdout and stderr)
};

TEST_F(LaunchOptionsRun, EveryOptionWorksOrIsRefusedWithAClearMessage) {
    // The comment line is part of the check: the script must be accepted with it.
    const std::string goodScript = Write("good.txt", "# a tap and a key\n0.0 tap 240 400\n0.01 key Left\n");
    const std::string badScript = Write("bad.txt", "0.5 tap 240\n");
    // The runs share this test's data folder and go in table order, so a new case sees what the
    // earlier ones left there. Most accepted cases end at 0 seconds, as their message is due at
    // start-up; the first needs 8 seconds to get to the main scene.
    const std::vector<Case> cases = {
        // The saved (here: the device's) language is read when the main scene loads, after the
        // splash and the loading screen.
        {"plain headless start", {"--headless", "--seconds", "8", "--frame-time", "0.05"}, 0, "language English (EN)\n"},
        {"a language code", {"--headless", "--seconds", "0", "--lang", "ru"}, 0, "language Русский (RU) from --lang ru"},
        {"a locale", {"--headless", "--seconds", "0", "--lang", "ja_JP.UTF-8"}, 0, "language 日本語 (JP)"},
        {"a language name", {"--headless", "--seconds", "0", "--lang", "Vietnamese"}, 0, "(VN) from --lang"},
        {"English by code", {"--headless", "--seconds", "0", "--lang", "en"}, 0, "language English (EN) from --lang en"},
        // The native names the refusal below lists, and the usual spelling of one of them.
        {"a native name", {"--headless", "--seconds", "0", "--lang", "Русский"}, 0, "language Русский (RU) from --lang"},
        {"a native name in CJK", {"--headless", "--seconds", "0", "--lang", "日本語"}, 0, "language 日本語 (JP) from --lang"},
        {"a native name with a space", {"--headless", "--seconds", "0", "--lang", "Tiếng Việt"}, 0, "(VN) from --lang"},
        {"a native name in any case", {"--headless", "--seconds", "0", "--lang", "français"}, 0, "(FR) from --lang"},
        {"German as Germans write it", {"--headless", "--seconds", "0", "--lang", "Deutsch"}, 0, "(DE) from --lang Deutsch"},
        {"Arabic by its listed name", {"--headless", "--seconds", "0", "--lang", "عربى"}, 0, "(SA) from --lang"},
        {"no such language", {"--headless", "--lang", "xx"}, 2, "--lang xx: not a language code, locale or name"},
        {"a language without interface", {"--headless", "--lang", "it"}, 2, "no Italian interface"},
        {"empty language", {"--headless", "--lang", ""}, 2, "--lang needs a value"},
        {"largest seed", {"--headless", "--seconds", "0", "--seed", "4294967295"}, 0, "loading Splash"},
        {"seed out of range", {"--headless", "--seed", "99999999999"}, 2, "--seed needs a whole number from 0 to 4294967295"},
        {"negative seed", {"--headless", "--seed", "-1"}, 2, "--seed needs a whole number"},
        {"junk seed", {"--headless", "--seed", "12abc"}, 2, "--seed needs a whole number"},
        {"negative seconds", {"--headless", "--seconds", "-1"}, 2, "--seconds needs a number of seconds"},
        {"endless seconds", {"--headless", "--seconds", "inf"}, 2, "--seconds needs a number of seconds"},
        {"zero frame time", {"--headless", "--frame-time", "0"}, 2, "--frame-time needs seconds above 0"},
        {"fullscreen headless", {"--headless", "--fullscreen"}, 2, "--fullscreen needs a window"},
        {"size headless without pictures", {"--headless", "--size", "300x400"}, 2, "--size sizes the window"},
        {"tiny size", {"--size", "10x10"}, 2, "--size needs WxH"},
        {"screenshot after the end", {"--headless", "--seconds", "0.1", "--frame-time", "0.05", "--screenshot",
                                      (dir / "late.png").string() + "@2"}, 1, "was not taken"},
        {"screenshot without time", {"--headless", "--screenshot", "x.png"}, 2, "--screenshot needs FILE@SECONDS"},
        {"score address not http", {"--headless", "--score-url", "ftp://example"}, 2, "--score-url needs an http://"},
        {"race address without port", {"--headless", "--race", "relay"}, 2, "--race needs ADDR:PORT"},
        {"race port out of range", {"--headless", "--race", "127.0.0.1:70000"}, 2, "--race needs ADDR:PORT"},
        {"input script", {"--headless", "--seconds", "0.1", "--frame-time", "0.02", "--input-script", goodScript}, 0,
         "loading Splash"},
        {"missing input script", {"--headless", "--input-script", (dir / "none.txt").string()}, 2, "cannot read"},
        {"bad input script", {"--headless", "--input-script", badScript}, 2, "line 1: tap needs x y"},
        {"bad test card option", {"--headless", "--test-card=sideways"}, 2, "sideways"},
        {"unknown option", {"--headless", "--turbo"}, 2, "unknown option --turbo"},
        {"help", {"--help"}, 0, "usage: zelvaro"},
        {"help names every showcase", {"--help"}, 0,
         "heroes, boards, chaser, powerups, icons, obstacles, pickups, scenery"},
        {"a data folder that is a file", {"--headless", "--data-dir", goodScript}, 2, "not a folder the game can"},
        {"a window without a display", {"--seconds", "0"}, 1, "no display to open a window on"},
    };
    // EXPECT and not ASSERT inside the loop, so one failing case does not hide the results of
    // those after it.
    for (const Case& c : cases) {
        const score_test::CommandResult run = Game(c.args);
        // Joined so that a case need not say which of the two streams carries its message.
        const std::string output = run.out + run.err;
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what << "\n" << output;
        EXPECT_NE(output.find(c.message), std::string::npos) << c.what << ": no \"" << c.message << "\" in\n" << output;
    }
}

TEST_F(LaunchOptionsRun, HeadlessScreenshotsAreDrawnOffScreenAtTheGivenSize) {
    const fs::path shot = dir / "shot.png";
    // The picture is due at 0.25 s, halfway through a run of 0.5 s. Compare the table's late
    // picture, due at 2 s in a run of 0.1 s, which ends with exit code 1.
    const score_test::CommandResult run =
        Game({"--headless", "--test-card", "--size", "270x450", "--frame-time", "0.05", "--seconds", "0.5",
              "--screenshot", shot.string() + "@0.25"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto picture = engine::ImageCodec::ReadFile(shot.string());
    // ASSERT, because the lines below read through the pointer-like result, which must hold a
    // picture.
    ASSERT_TRUE(picture) << "no picture written\n" << run.err;
    EXPECT_EQ(picture->width, 270);
    EXPECT_EQ(picture->height, 450);
    // The test card's sky, not an empty black frame: its top quarter is bright.
    const engine::Vec3 sky = zelvaro::testing::Mean(*picture, 135, 150, 4);
    // The three channels are summed, so a black frame gives 0, and passing 1 takes an average
    // above one third per channel.
    EXPECT_GT(sky.x + sky.y + sky.z, 1.0f) << sky.x << " " << sky.y << " " << sky.z;
    EXPECT_EQ(run.err.find("swap interval"), std::string::npos) << run.err;
}

TEST_F(LaunchOptionsRun, AWindowQuitsAtZeroSecondsOnTheSplashWithoutNoise) {
    // The window needs a virtual X server; on a machine without one the test is skipped and not
    // failed.
    if (!zelvaro::testing::XvfbAvailable()) GTEST_SKIP() << "xvfb-run not found";
    const zelvaro::testing::GameRun run = zelvaro::testing::RunGame({"--lang", "ru"}, {}, 0.0);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_NE(run.log.find("language Русский (RU) from --lang ru"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("loading Splash"), std::string::npos) << run.log;
    // Nothing a player could act on: the sound backends' own lines and the swap interval.
    for (const char* noise : {"ALSA lib", "AL lib:", "swap interval", "status="})
        EXPECT_EQ(run.log.find(noise), std::string::npos) << noise << " in\n" << run.log;
    // The one line that says there is no sound stays, when there is none.
    if (run.log.find("sound output:") == std::string::npos) {
        // Holds with or without a sound device: the log must have either the "sound output:" line
        // or the one about running silent, so a start that says nothing about sound fails.
        EXPECT_NE(run.log.find("the game runs silent"), std::string::npos) << run.log;
    }
}

// The pause stops the game's clock, not the script's: a script pauses, looks and resumes, and
// the game still ends at --seconds.
TEST_F(LaunchOptionsRun, AScriptThatPausesTheRunGoesOnAndTheGameEnds) {
    // The first Escape at 4 s pauses and the second at 6 s resumes. The dumps below are timed
    // around them: 5 s falls inside the pause and 8.5 s after it, still before the end at 9 s.
    // Moving one of these times means checking the others.
    const std::string script = Write("pause.txt", "1.0 tap 240 300\n4.0 key Escape\n6.0 key Escape\n");
    const fs::path paused = dir / "paused.tsv", after = dir / "after.tsv";
    const score_test::CommandResult run =
        Game({"--headless", "--main", "--seed", "3", "--frame-time", "0.05", "--seconds", "9", "--input-script", script,
              "--ui-dump", paused.string() + "@5", "--ui-dump", after.string() + "@8.5"});
    // If the pause also held up the script or the end time, the second Escape would not come and
    // the run would last until the 120 s limit instead of ending with 0.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::stringstream pausedText, afterText;
    // A dump that was not written reads as empty text, which fails the search for the resume
    // button below.
    pausedText << std::ifstream(paused).rdbuf();
    afterText << std::ifstream(after).rdbuf();
    EXPECT_NE(pausedText.str().find("mesPauseGame/Panel/ButtonResume"), std::string::npos) << pausedText.str();
    EXPECT_EQ(afterText.str().find("mesPauseGame/"), std::string::npos) << "resumed\n" << afterText.str();
    // Also guards the check above it: an empty dump has no pause box either, so the play screen
    // must be found to show that the dump is real.
    EXPECT_NE(afterText.str().find("containUIPlay/"), std::string::npos) << afterText.str();
}

}  // namespace
