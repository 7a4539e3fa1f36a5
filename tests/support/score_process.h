#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

#include "support/child_process.h"

namespace score_test {

struct CommandResult {
    int exitCode = -1;  // negative: killed by that signal
    std::string out;
    std::string err;
};

struct HttpReply {
    int status = 0;  // 0: no reply at all
    std::string body;
};

using Fields = std::vector<std::pair<std::string, std::string>>;

// Path of the built service.
std::string ServiceBinary();

// Runs argv[0] with the arguments to its end, capturing stdout and stderr.
CommandResult RunCommand(const std::vector<std::string>& argv, int timeoutSeconds = 300);

// application/x-www-form-urlencoded text of the fields, in the given order.
std::string FormBody(const Fields& fields);

// A zelvaro-score process started on a free loopback port, stopped with SIGTERM.
class ScoreProcess {
public:
    // Starts the service with these arguments (plus --listen 127.0.0.1:0) and waits for
    // its "listening on" line. Fails the test (fatally) when it does not come up.
    explicit ScoreProcess(std::vector<std::string> args, std::string logPath);
    ScoreProcess(const ScoreProcess&) = delete;
    ScoreProcess& operator=(const ScoreProcess&) = delete;

    bool started() const { return port_ > 0; }
    int port() const { return port_; }
    pid_t pid() const { return process_.pid(); }

    // Sends `signal` (SIGTERM by default), then waits; returns the exit code (negative:
    // killed by a signal).
    int Stop(int signal = 15);
    // What the process wrote to stderr so far.
    std::string Log() const;

    HttpReply Post(const std::string& path, const std::string& body,
                   const std::string& contentType = "application/x-www-form-urlencoded") const;
    HttpReply PostForm(const std::string& path, const Fields& fields) const {
        return Post(path, FormBody(fields));
    }
    HttpReply Get(const std::string& path) const;

private:
    test_support::ChildProcess process_;
    int port_ = 0;
    std::string logPath_;
};

}  // namespace score_test
