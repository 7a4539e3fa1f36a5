// scripts/play on the binaries already built, a throwaway data folder and free loopback ports:
// what it says and does when the score port is taken, when its own service cannot start, and
// that a TERM or INT stops everything it started.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/score_process.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// A listening loopback socket; port 0 picks a free port.
int Listen(int port, int& chosen) {
    // Bound to the loopback address only, so the tests open nothing to the network.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Fails when the port is taken. The caller then gets -1 and `chosen` keeps its old value.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return -1;
    }
    // With port 0 the kernel picks the number at bind, so it has to be asked for afterwards; it
    // comes back in network byte order.
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    chosen = ntohs(address.sin_port);
    return fd;
}

// Lets the kernel pick a port and closes the socket again, since the script's own service must be
// able to bind it. Returns 0 when no socket could be opened, so ask for the port just before using
// it.
int FreePort() {
    int port = 0;
    const int fd = Listen(0, port);
    if (fd >= 0) ::close(fd);
    return port;
}

// Tells only that a TCP connection is completed, not that a service answers on it. The silent
// listener of the first test would pass this too.
bool Accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// A file that does not exist gives an empty string, which lets the waiting loops poll a log before
// it is created.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Children of `parent`, read from /proc.
std::vector<pid_t> ChildrenOf(pid_t parent) {
    std::vector<pid_t> children;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // Only the folders with all-digit names are processes; /proc holds other entries as well.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        // The command name is in parentheses and may hold spaces; the state and parent follow it.
        const std::string text = ReadAll(entry.path() / "stat");
        std::string state;
        pid_t ppid = 0;
        // The last parenthesis is the one to find, as the command name may hold some itself: in
        // "12 (a) b) S 7" the rest after it is " S 7", so the state is S and the parent 7.
        const std::size_t close = text.rfind(')');
        // A process that ended after the folder was listed gives no text and is passed over.
        if (close == std::string::npos) continue;
        std::istringstream rest(text.substr(close + 1));
        rest >> state >> ppid;
        if (ppid == parent) children.push_back(static_cast<pid_t>(std::stoi(name)));
    }
    return children;
}

// Signal 0 delivers nothing and only checks that the process exists. Any error but ESRCH, such as
// a missing permission, still means it is there. A process that has ended but has not been waited
// for also counts as alive.
bool Alive(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

// Runs the script in two ways: tests that need its full output give Command() to RunCommand, and
// those that signal it while it runs use Start() and WaitUntil(). At most one background run is
// tracked, in `running`.
class PlayScript : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zv-play-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        // Made up front because a test puts a damaged database there before the script runs.
        fs::create_directories(dir / "data");
    }
    void TearDown() override {
        // Still set when a test stopped early or its wait ran out. The test for a positive number
        // matters: kill with -1 would signal every process this user may signal.
        if (running > 0) {
            ::kill(running, SIGKILL);
            ::waitpid(running, nullptr, 0);
        }
        fs::remove_all(dir);
    }

    /// scripts/play's command line: on what is built, with this test's folder and score port.
    std::vector<std::string> Command(int port, const std::vector<std::string>& gameArgs) const {
        // The order counts: env takes the NAME=value words up to the first other word, which is
        // the program to run. What follows the script's path is passed to the script.
        std::vector<std::string> argv = {"/usr/bin/env",
                                         "ZELVARO_NO_BUILD=1",
                                         "BUILD_DIR=" ZELVARO_BINARY_DIR,
                                         "ZELVARO_DATA_DIR=" + (dir / "data").string(),
                                         "ZELVARO_SCORE_PORT=" + std::to_string(port),
                                         "ZELVARO_START_SECONDS=20",
                                         ZELVARO_SOURCE_DIR "/scripts/play"};
        argv.insert(argv.end(), gameArgs.begin(), gameArgs.end());
        return argv;
    }

    /// Starts scripts/play in the background, its output to play.log.
    pid_t Start(const std::vector<std::string>& argv) {
        const std::string log = (dir / "play.log").string();
        const pid_t pid = ::fork();
        // In the child, execv returns only when it fails; _exit then ends the child with 127
        // without running the test program's own clean-up a second time.
        if (pid == 0) {
            // Truncated on each start, so a second run in the same test does not find the first
            // run's lines.
            const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 1);
            ::dup2(out, 2);
            const int null = ::open("/dev/null", O_RDONLY);
            ::dup2(null, 0);
            // execv wants a null-terminated array of plain pointers. They point into the strings
            // of argv, which outlive the call.
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            ::execv(args[0], args.data());
            ::_exit(127);
        }
        // Kept so that TearDown can end the script if the test stops before waiting for it.
        running = pid;
        return pid;
    }

    /// The exit status (negative: the signal) once it ends, or -1000 when it does not by the deadline.
    int WaitUntil(pid_t pid, Clock::time_point deadline) {
        int status = 0;
        // With WNOHANG the call returns 0 while the child still runs, so the loop can watch the
        // deadline between looks.
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            // A value that neither an exit status (0 to 255) nor a negated signal can take.
            // `running` stays set here, so TearDown kills the script.
            if (Clock::now() > deadline) return -1000;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        running = -1;
        // An exit with 143 gives 143, while death by an uncaught SIGTERM gives -15, so the two can
        // be told apart.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }

    fs::path dir;
    pid_t running = -1;
};

TEST_F(PlayScript, RefusesAPortItCannotServeAndSaysWhy) {
    // Something that accepts connections and never answers.
    int silentPort = 0;
    // The test does not call accept(). The kernel completes connections up to the backlog by
    // itself, so a client connects and then waits for an answer that does not come.
    const int silent = Listen(0, silentPort);
    ASSERT_GE(silent, 0);
    // Another score service.
    score_test::ScoreProcess other({"--db", (dir / "other.sqlite").string()}, (dir / "other.log").string());
    // Without this second service its case would have no port to be refused on, so the test stops
    // here.
    ASSERT_TRUE(other.started());

    struct Case {
        const char* what;
        int port;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"a port that never answers", silentPort, "is held by another program"},
        {"another score service", other.port(), "another score service already answers on 127.0.0.1:" +
                                                    std::to_string(other.port())},
    };
    for (const Case& c : cases) {
        // The game is asked to end at once, so if the script wrongly went on, the run would be
        // short and the checks below would show it.
        const score_test::CommandResult run = score_test::RunCommand(Command(c.port, {"--headless", "--seconds", "0"}), 120);
        EXPECT_EQ(run.exitCode, 1) << c.what << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << "\n" << run.err;
        // The script prints this line once its own service is up, as a later test expects, so its
        // absence shows that it did not claim the port.
        EXPECT_EQ(run.err.find("score service on"), std::string::npos) << c.what << "\n" << run.err;
        // The game was not started against someone else's port.
        EXPECT_FALSE(fs::exists(dir / "data" / "zelvaro.log")) << c.what;
    }
    // The other service still serves: play left it alone.
    EXPECT_EQ(other.Get("/healthz").status, 200);
    ::close(silent);
}

TEST_F(PlayScript, SaysWhenItsOwnServiceFailsToStart) {
    // A damaged database: the service stops at once.
    std::ofstream(dir / "data" / "score.sqlite") << std::string(4096, 'x');
    // The port is free, so the damaged database is what stops the service.
    const int port = FreePort();
    const score_test::CommandResult run = score_test::RunCommand(Command(port, {"--headless", "--seconds", "0"}), 120);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("the score service failed to start"), std::string::npos) << run.err;
    // The game's log would be here had the script started the game without its service.
    EXPECT_FALSE(fs::exists(dir / "data" / "zelvaro.log"));
}

TEST_F(PlayScript, RunsTheGameAgainstItsServiceAndStopsTheServiceAfterIt) {
    const int port = FreePort();
    const score_test::CommandResult run =
        score_test::RunCommand(Command(port, {"--headless", "--seconds", "0", "--lang", "ru"}), 120);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("score service on http://127.0.0.1:" + std::to_string(port) + "/"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("language Русский (RU) from --lang ru"), std::string::npos) << run.err;
    // RunCommand returns after the script has ended, so a port that still accepts belongs to a
    // service left behind.
    EXPECT_FALSE(Accepts(port)) << "the service outlived scripts/play";
}

TEST_F(PlayScript, AGameErrorIsPlaysExitStatus) {
    // The seed is above 4294967295, so the game itself refuses it with 2. The script's own
    // refusals in the tests above end with 1, so a 2 shows that the game's status was passed on.
    const score_test::CommandResult run =
        score_test::RunCommand(Command(FreePort(), {"--headless", "--seed", "99999999999"}), 120);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find("--seed needs a whole number"), std::string::npos) << run.err;
}

TEST_F(PlayScript, TermOrIntStopsEverythingItStarted) {
    for (const int signal : {SIGTERM, SIGINT}) {
        // The second round must not take the first round's log for a sign that the new game is up.
        fs::remove(dir / "data" / "zelvaro.log");
        const int port = FreePort();
        const pid_t play = Start(Command(port, {"--headless"}));  // runs until stopped
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        // Wait for every child: the score service answering, the two race regions and the game
        // writing its log.
        std::vector<pid_t> children;
        while (Clock::now() < deadline) {
            children = ChildrenOf(play);
            // The count alone is not enough: the game is a child before it has written anything,
            // and the language line shows that it has got through its start.
            if (children.size() == 4 && ReadAll(dir / "data" / "zelvaro.log").find("language") != std::string::npos)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Checked before the signal, so a start that never completed is reported as such and not
        // as a failed stop.
        ASSERT_EQ(children.size(), 4u) << ReadAll(dir / "play.log");
        ASSERT_TRUE(Accepts(port));

        ::kill(play, signal);
        const int code = WaitUntil(play, Clock::now() + std::chrono::seconds(60));
        // The shell's convention for an end by signal: 143 for SIGTERM (15) and 130 for SIGINT
        // (2).
        EXPECT_EQ(code, 128 + signal) << ReadAll(dir / "play.log");
        EXPECT_NE(ReadAll(dir / "play.log").find("stopping (signal"), std::string::npos);
        // The ids were taken before the signal. Once the script is gone, its children have another
        // parent and ChildrenOf would no longer find them.
        for (const pid_t child : children) {
            const auto gone = Clock::now() + std::chrono::seconds(30);
            while (Alive(child) && Clock::now() < gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            EXPECT_FALSE(Alive(child)) << "child " << child << " outlived scripts/play (signal " << signal << ")";
        }
        EXPECT_FALSE(Accepts(port));
    }
}

TEST_F(PlayScript, WithoutArgumentsItIsTheGameInAWindow) {
    // An X server of the test's own for the window.
    const std::string display = ":" + std::to_string(300 + ::getpid() % 600);
    const pid_t x = ::fork();
    if (x == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl("/usr/bin/Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", nullptr);
        ::_exit(127);
    }
    // The server creates this socket when it is ready for clients; for :645 it is X645, the number
    // without the colon.
    const fs::path socket = "/tmp/.X11-unix/X" + display.substr(1);
    const auto ready = Clock::now() + std::chrono::seconds(30);
    while (!fs::exists(socket) && Clock::now() < ready) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Also the way out when Xvfb is not installed: the child ended with 127 and no socket
    // appeared. It is waited for here, as TearDown knows only about the script.
    if (!fs::exists(socket)) {
        ::kill(x, SIGKILL);
        ::waitpid(x, nullptr, 0);
        GTEST_SKIP() << "no X server could be started on " << display;
    }

    std::vector<std::string> argv = Command(FreePort(), {});
    // Placed right after env itself, so that env reads them as variables. At the end of the list
    // they would reach the script as arguments.
    argv.insert(argv.begin() + 1, {"DISPLAY=" + display, "LIBGL_ALWAYS_SOFTWARE=1", "SDL_AUDIODRIVER=dummy"});
    const pid_t play = Start(argv);
    // The game's own start: the splash, the loading screen, the menu street.
    std::string log;
    const auto deadline = Clock::now() + std::chrono::seconds(90);
    // Stops at the menu or at the deadline. In both cases the clean-up below runs first and the
    // last text read is judged afterwards.
    while (Clock::now() < deadline && log.find("menu shown") == std::string::npos) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        log = ReadAll(dir / "data" / "zelvaro.log");
    }
    ::kill(play, SIGTERM);
    // The script and its game go before the X server they draw on. The checks come last, so that a
    // failure among them can't leave the server running.
    WaitUntil(play, Clock::now() + std::chrono::seconds(60));
    ::kill(x, SIGTERM);
    ::waitpid(x, nullptr, 0);
    EXPECT_NE(log.find("loading Splash"), std::string::npos) << log;
    EXPECT_NE(log.find("menu shown"), std::string::npos) << log << ReadAll(dir / "play.log");
    EXPECT_EQ(log.find("test card"), std::string::npos) << log;
}

}  // namespace

// The build step of scripts/play (scripts/build-quiet) on a small project of its own: silent when
// nothing is built, the steps that ran when something is, everything when the build fails.
TEST(PlayBuildStep, SaysOnlyWhatWasBuiltOrWhatFailed) {
    // This test has no fixture, so it clears the folder before use and removes it at the end
    // itself.
    const fs::path project = fs::temp_directory_path() / ("zv-build-quiet-" + std::to_string(::getpid()));
    fs::remove_all(project);
    fs::create_directories(project);
    // A library and a program that links it, so one build has both compile and link steps to
    // report.
    std::ofstream(project / "CMakeLists.txt") << "cmake_minimum_required(VERSION 3.16)\nproject(quiet CXX)\n"
                                                 "add_library(part STATIC part.cpp)\n"
                                                 "add_executable(whole whole.cpp)\n"
                                                 "target_link_libraries(whole part)\n";
    std::ofstream(project / "part.cpp") << "int Part() { return 1; }\n";
    std::ofstream(project / "whole.cpp") << "int Part();\nint main() { return Part() - 1; }\n";
    const std::string build = (project / "build").string();
    const auto configure = score_test::RunCommand({"/usr/bin/env", "cmake", "-S", project.string(), "-B", build}, 120);
    ASSERT_EQ(configure.exitCode, 0) << configure.out << configure.err;
    // Run three times on the same build folder: from nothing, with nothing to do, and with a
    // source that does not compile.
    const auto quietBuild = [&] {
        return score_test::RunCommand({ZELVARO_SOURCE_DIR "/scripts/build-quiet", build, "whole"}, 120);
    };

    const auto first = quietBuild();
    EXPECT_EQ(first.exitCode, 0) << first.out << first.err;
    EXPECT_NE(first.out.find("Linking CXX executable whole"), std::string::npos) << first.out;
    // The build tool's lines about targets being finished are noise the script has to hold back,
    // while the link step above must come through.
    EXPECT_EQ(first.out.find("Built target"), std::string::npos) << first.out;

    const auto again = quietBuild();
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out + again.err, "") << "nothing was built, yet it said so";

    // The missing semicolon makes the compiler fail, and the rewritten file is newer than its
    // object, so the build has to compile it again.
    std::ofstream(project / "part.cpp") << "int Part() { return 1 }\n";
    const auto broken = quietBuild();
    EXPECT_NE(broken.exitCode, 0);
    // The compiler's message must reach the error stream with the file's name, or a failed build
    // would leave the player without a reason.
    EXPECT_NE(broken.err.find("part.cpp"), std::string::npos) << broken.out << broken.err;
    EXPECT_NE(broken.err.find("error"), std::string::npos) << broken.err;
    fs::remove_all(project);
}
