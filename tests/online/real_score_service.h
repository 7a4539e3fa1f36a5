#pragma once
// The real zelvaro-score program, started for one test on a free loopback port with its own
// SQLite file, stopped with SIGTERM.
#include <sys/types.h>

#include <string>
#include <vector>

namespace zelvaro::testing {

class RealScoreService {
public:
    /// Starts the built service with `--db dbPath`; port() is 0 when it did not come up.
    RealScoreService(const std::string& dbPath, const std::string& logPath);
    ~RealScoreService();
    RealScoreService(const RealScoreService&) = delete;
    RealScoreService& operator=(const RealScoreService&) = delete;

    int port() const { return port_; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    /// SIGTERM and wait; the exit code, negative for a signal.
    int Stop();
    /// What the service logged so far.
    std::string Log() const;

    static std::string Binary();

private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string logPath_;
};

}  // namespace zelvaro::testing
