/*
 * Lets tests run programs to their end or talk to a live score service. RunCommand forks, sends
 * both output streams to temporary files and reads them back after the exit. ScoreProcess keeps
 * the service running through ChildProcess, learns its port from the first stdout line and sends
 * HTTP requests to that port. FormBody builds the text for form posts.
 */
#include "support/score_process.h"

#include "support/child_process.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace score_test {

namespace {

// The result points into `args`, so it must not outlive those strings; the closing null is what
// execv needs to find the end.
std::vector<char*> Argv(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    return argv;
}

}  // namespace

std::string ServiceBinary() { return ZELVARO_BINARY_DIR "/services/score/zelvaro-score"; }

CommandResult RunCommand(const std::vector<std::string>& args, int timeoutSeconds) {
    CommandResult result;
    // mkstemp writes the generated name over the X's, so these must be writable arrays and not
    // pointers to literals.
    char outPath[] = "/tmp/zv-cmd-out-XXXXXX";
    char errPath[] = "/tmp/zv-cmd-err-XXXXXX";
    const int outFd = mkstemp(outPath);
    const int errFd = mkstemp(errPath);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(outFd, 1);
        dup2(errFd, 2);
        const int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, 0);
        std::vector<char*> argv = Argv(args);
        execv(argv[0], argv.data());
        std::fprintf(stderr, "cannot run %s: %s\n", argv[0], std::strerror(errno));
        _exit(127);
    }
    close(outFd);
    close(errFd);
    // Files, unlike pipes, cannot fill up and block the child, so the parent may simply wait here
    // and read afterwards.
    result.exitCode = test_support::WaitForExit(pid, std::chrono::seconds(timeoutSeconds));
    result.out = test_support::ReadWholeFile(outPath);
    result.err = test_support::ReadWholeFile(errPath);
    unlink(outPath);
    unlink(errPath);
    return result;
}

std::string FormBody(const Fields& fields) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const auto encode = [](const std::string& text) {
        std::string out;
        // Unsigned, because a negative char would be out of range for isalnum and would give a
        // negative index into kHex below.
        for (unsigned char c : text) {
            if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
                out.push_back(static_cast<char>(c));
            } else {
                // Two hex digits per byte: '&' is 0x26 and becomes %26, and a space becomes %20,
                // not '+'.
                out.push_back('%');
                out.push_back(kHex[c >> 4]);
                out.push_back(kHex[c & 0x0F]);
            }
        }
        return out;
    };
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body.push_back('&');
        body += encode(name) + "=" + encode(value);
    }
    return body;
}

ScoreProcess::ScoreProcess(std::vector<std::string> args, std::string logPath)
    : logPath_(std::move(logPath)) {
    args.insert(args.begin(), ServiceBinary());
    args.push_back("--listen");
    // Port 0 lets the system pick a free port, so parallel tests do not collide; the real number
    // comes back on stdout.
    args.push_back("127.0.0.1:0");
    if (!process_.Start(args, logPath_)) {
        ADD_FAILURE() << "cannot start " << args.front();
        return;
    }
    // The first line says "listening on 127.0.0.1:PORT".
    const std::string line = process_.ReadStdoutUntil(
        [](const std::string& text) { return text.find('\n') != std::string::npos; }, std::chrono::seconds(30));
    const std::string prefix = "listening on 127.0.0.1:";
    if (line.rfind(prefix, 0) == 0) port_ = std::atoi(line.c_str() + prefix.size());
    if (port_ <= 0) {
        // ADD_FAILURE records the failure but lets the constructor return, so a test should look
        // at started() before it sends requests.
        ADD_FAILURE() << "zelvaro-score did not come up; stdout: " << line << "\nlog:\n" << Log();
    }
}

int ScoreProcess::Stop(int signal) { return process_.Stop(signal); }

std::string ScoreProcess::Log() const { return test_support::ReadWholeFile(logPath_); }

HttpReply ScoreProcess::Post(const std::string& path, const std::string& body,
                             const std::string& contentType) const {
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(30);
    const auto result = client.Post(path.c_str(), body, contentType.c_str());
    // No usable answer (refused, timed out) gives status 0, which cannot be mistaken for an HTTP
    // status.
    if (!result) return {};
    return {result->status, result->body};
}

HttpReply ScoreProcess::Get(const std::string& path) const {
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(30);
    const auto result = client.Get(path.c_str());
    if (!result) return {};
    return {result->status, result->body};
}

}  // namespace score_test
