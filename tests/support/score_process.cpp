#include "support/score_process.h"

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

std::vector<char*> Argv(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Waits for the child up to `timeout`, then kills it. Returns the exit code or -signal.
int WaitFor(pid_t pid, std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0) return -1000;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return -WTERMSIG(status);
    return -1000;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::string ServiceBinary() { return ZELVARO_BINARY_DIR "/services/score/zelvaro-score"; }

CommandResult RunCommand(const std::vector<std::string>& args, int timeoutSeconds) {
    CommandResult result;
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
    result.exitCode = WaitFor(pid, std::chrono::seconds(timeoutSeconds));
    result.out = ReadFile(outPath);
    result.err = ReadFile(errPath);
    unlink(outPath);
    unlink(errPath);
    return result;
}

std::string FormBody(const Fields& fields) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const auto encode = [](const std::string& text) {
        std::string out;
        for (unsigned char c : text) {
            if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
                out.push_back(static_cast<char>(c));
            } else {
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
    args.push_back("127.0.0.1:0");
    int out[2];
    if (pipe(out) != 0) {
        ADD_FAILURE() << "pipe failed";
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        dup2(out[1], 1);
        const int errFd = open(logPath_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        dup2(errFd, 2);
        close(out[0]);
        std::vector<char*> argv = Argv(args);
        execv(argv[0], argv.data());
        std::fprintf(stderr, "cannot run %s: %s\n", argv[0], std::strerror(errno));
        _exit(127);
    }
    close(out[1]);
    // Read the "listening on 127.0.0.1:PORT" line.
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd fd{out[0], POLLIN, 0};
        if (poll(&fd, 1, 100) <= 0) continue;
        char buffer[256];
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0) break;
        line.append(buffer, static_cast<std::size_t>(got));
    }
    close(out[0]);
    const std::string prefix = "listening on 127.0.0.1:";
    if (line.rfind(prefix, 0) == 0) port_ = std::atoi(line.c_str() + prefix.size());
    if (port_ <= 0) {
        ADD_FAILURE() << "zelvaro-score did not come up; stdout: " << line << "\nlog:\n" << Log();
    }
}

ScoreProcess::~ScoreProcess() {
    if (pid_ > 0) Stop();
}

int ScoreProcess::Stop(int signal) {
    if (pid_ <= 0) return -1000;
    kill(pid_, signal);
    const int code = WaitFor(pid_, std::chrono::seconds(20));
    pid_ = -1;
    return code;
}

std::string ScoreProcess::Log() const { return ReadFile(logPath_); }

HttpReply ScoreProcess::Post(const std::string& path, const std::string& body,
                             const std::string& contentType) const {
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(30);
    const auto result = client.Post(path.c_str(), body, contentType.c_str());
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
