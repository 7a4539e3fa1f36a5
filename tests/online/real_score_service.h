#pragma once
// The real zelvaro-score program, started for one test on a free loopback port with its own
// SQLite file and no list cache, stopped with SIGTERM.
#include <string>

#include "support/score_process.h"

namespace zelvaro::testing {

class RealScoreService {
public:
    /// Starts the built service with `--db dbPath`; port() is 0 when it did not come up.
    RealScoreService(const std::string& dbPath, const std::string& logPath);

    int port() const { return process_.port(); }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port()) + "/"; }
    /// SIGTERM and wait; the exit code, negative for a signal.
    int Stop() { return process_.started() ? process_.Stop() : 0; }
    /// What the service logged so far.
    std::string Log() const { return process_.Log(); }

private:
    score_test::ScoreProcess process_;
};

}  // namespace zelvaro::testing
