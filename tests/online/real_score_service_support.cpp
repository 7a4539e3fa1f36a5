/*
 * Hands the process its database path and a cache time of zero.
 */
#include "real_score_service.h"

namespace zelvaro::testing {

RealScoreService::RealScoreService(const std::string& dbPath, const std::string& logPath)
    : process_({"--db", dbPath, "--cache-ms", "0"}, logPath) {}

}  // namespace zelvaro::testing
