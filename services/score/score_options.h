#pragma once

#include "http_front/http_front.h"
#include "score/score_service.h"

#include <optional>
#include <string>

namespace score {

// Command line of zelvaro-score.
struct ScoreOptions {
    std::string host = "127.0.0.1";
    int port = 8088;
    bool listenGiven = false;
    std::string basePath = "/";
    std::string db = "zelvaro-score.sqlite";  // the database's address
    int threads = 0;      // database workers; 0: chosen from the core count
    int ioThreads = 0;    // 0: chosen from the core count
    int connections = 0;  // 0: chosen from the backend and the threads
    int sqliteWalMb = 512;
    std::string importMissions;
    bool explainLists = false;
    std::string accessLog = "-";
    ServiceSettings service;
    http_front::Limits limits;  // bodies stay at the front's default of 16 KiB

    // Parses argv; returns the reason on a bad command line. `help` is set by --help.
    static std::optional<std::string> Parse(int argc, char** argv, ScoreOptions& options,
                                            bool& help);
    static const char* Usage();
};

}  // namespace score
