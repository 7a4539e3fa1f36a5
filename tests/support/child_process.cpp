/*
 * Starts a program with fork and execv, collects its first output through a pipe and ends it with
 * a signal and a deadline. Start leaves the child's pid and the pipe's read end in the object;
 * ReadStdoutUntil uses up the pipe, and Stop uses up the pid through WaitForExit. A value of -1
 * marks either one as absent.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace test_support {

int WaitForExit(pid_t pid, std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        // The pid is not a child that can be waited for; -1000 lies outside both exit codes and
        // negated signal numbers.
        if (done < 0) return -1000;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // A blocking wait is fine after SIGKILL and reaps the child, so no zombie stays
            // behind; `status` then normally yields -9.
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return -WTERMSIG(status);
    return -1000;
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ChildProcess::~ChildProcess() {
    // Closing the read end first releases a child blocked on a full pipe with a write error,
    // instead of leaving it stuck while Stop waits.
    if (stdout_ >= 0) close(stdout_);
    if (pid_ > 0) Stop();
}

bool ChildProcess::Start(const std::vector<std::string>& args, const std::string& stderrPath) {
    int out[2];
    if (args.empty() || pipe(out) != 0) return false;
    // The argument vector is built before the fork: the child only calls what is safe there.
    std::vector<char*> argv;
    // The pointers refer to the strings in `args`, which stay alive until execv has copied them.
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ < 0) {
        close(out[0]);
        close(out[1]);
        return false;
    }
    if (pid_ == 0) {
        dup2(out[1], 1);
        const int errFd = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (errFd >= 0) dup2(errFd, 2);
        const int devNull = open("/dev/null", O_RDONLY);
        if (devNull >= 0) dup2(devNull, 0);
        close(out[0]);
        execv(argv[0], argv.data());
        std::fprintf(stderr, "cannot run %s: %s\n", argv[0], std::strerror(errno));
        // _exit skips the exit handlers and stream buffers inherited from the test program, which
        // would otherwise run or be flushed twice.
        _exit(127);
    }
    // The parent must drop its write end, or read would never report end of file after the child
    // exits.
    close(out[1]);
    stdout_ = out[0];
    return true;
}

std::string ChildProcess::ReadStdoutUntil(const std::function<bool(const std::string&)>& done,
                                          std::chrono::seconds deadline) {
    std::string text;
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (stdout_ >= 0 && !done(text) && std::chrono::steady_clock::now() < end) {
        pollfd fd{stdout_, POLLIN, 0};
        // The wait is cut into 100 ms slices so the deadline is checked again even when the child
        // prints nothing.
        if (poll(&fd, 1, 100) <= 0) continue;
        char buffer[256];
        const ssize_t got = read(stdout_, buffer, sizeof buffer);
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    if (stdout_ >= 0) close(stdout_);
    stdout_ = -1;
    return text;
}

bool ChildProcess::running() const {
    if (pid_ <= 0) return false;
    int status = 0;
    return waitpid(pid_, &status, WNOHANG) == 0;
}

int ChildProcess::Stop(int signal) {
    if (pid_ <= 0) return -1000;
    kill(pid_, signal);
    const int code = WaitForExit(pid_, std::chrono::seconds(20));
    // Forgetting the pid keeps a second Stop, or the destructor, from signalling a number the
    // system may have given to another process.
    pid_ = -1;
    return code;
}

}  // namespace test_support
