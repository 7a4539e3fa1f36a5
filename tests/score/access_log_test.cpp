/*
 * Checks that an access log shared by several threads loses, splits and mixes no lines, and that
 * its file is complete once the log is destroyed.
 */
#include "score/access_log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace score {
namespace {

TEST(AccessLogTest, EveryLineFromEveryThreadReachesTheFileWhole) {
    const std::string path = "/tmp/zv-access-log-" + std::to_string(::getpid()) + ".log";
    std::filesystem::remove(path);
    {
        AccessLog log(path);
        std::vector<std::thread> writers;
        for (int t = 0; t < 4; ++t) {
            writers.emplace_back([&log, t] {
                for (int i = 0; i < 500; ++i) {
                    // The newline must come out as a question mark, or one request would fill two
                    // lines; 1500 is written as 1.500ms.
                    log.Write("POST", "/PostScoreZV.php?t=" + std::to_string(t) + "\n", 200, 4, 1500);
                }
            });
        }
        // Joined inside the scope, so no thread writes to a closed log.
        for (std::thread& writer : writers) writer.join();
    }  // written out when the log closes
    std::ifstream in(path);
    int lines = 0;
    for (std::string line; std::getline(in, line); ++lines) {
        EXPECT_NE(line.find(" POST /PostScoreZV.php?t="), std::string::npos) << line;
        EXPECT_NE(line.find("? 200 4 1.500ms"), std::string::npos) << "control characters replaced: " << line;
    }
    EXPECT_EQ(lines, 2000);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace score
