#pragma once
// A program the tests start as a child process: stdout on a pipe read until a line it prints on
// start-up, stderr appended to a log file, stopped with a signal and reaped with a deadline.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace test_support {

/// Waits for `pid` up to `timeout`, then kills it. The exit code, or -signal when killed.
int WaitForExit(pid_t pid, std::chrono::seconds timeout);

/// The whole file (empty when it cannot be read).
std::string ReadWholeFile(const std::string& path);

class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    /// Stops a child still running (SIGTERM).
    ~ChildProcess();

    /// Starts argv[0] with stdin from /dev/null, stdout on a pipe and stderr appended to
    /// `stderrPath` (created if missing). False when the pipe or fork fails.
    bool Start(const std::vector<std::string>& argv, const std::string& stderrPath);
    /// Reads stdout until `done(text so far)` holds, stdout closes or `deadline` passes; then
    /// closes the pipe (later output is dropped). Returns what was read.
    std::string ReadStdoutUntil(const std::function<bool(const std::string&)>& done, std::chrono::seconds deadline);

    pid_t pid() const { return pid_; }
    bool running() const;
    /// Sends `signal` and waits up to 20 s (then kills); the exit code, negative for a signal.
    int Stop(int signal = 15);

private:
    pid_t pid_ = -1;
    int stdout_ = -1;
};

}  // namespace test_support
