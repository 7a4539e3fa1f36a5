#include "score/score_backend_support.h"

#include "score/postgres_cluster_support.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace score_test {

std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::sqlite ? "sqlite" : "postgres";
}

void ScoreBackendTest::SetUp() {
    char pattern[] = "/tmp/zv-score-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    if (GetParam() == Backend::sqlite) {
        db_ = dir_ + "/score.sqlite";
        return;
    }
    std::string why;
    PostgresCluster* cluster = PostgresCluster::Shared(why);
    if (!cluster) {
        if (PostgresBinDir().empty()) GTEST_SKIP() << why;
        FAIL() << why;
    }
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) {
        return std::isalnum(c) ? static_cast<char>(std::tolower(c)) : '_';
    });
    db_ = cluster->CreateDatabase("t_" + name.substr(0, 40));
}

void ScoreBackendTest::TearDown() {
    if (!dir_.empty()) {
        std::error_code error;
        std::filesystem::remove_all(dir_, error);
    }
}

std::unique_ptr<ScoreProcess> ScoreBackendTest::Start(std::vector<std::string> extra) {
    std::vector<std::string> args = {"--db", db_, "--threads", "8"};
    args.insert(args.end(), extra.begin(), extra.end());
    const std::string log = dir_ + "/service-" + std::to_string(++serial_) + ".log";
    return std::make_unique<ScoreProcess>(args, log);
}

CommandResult ScoreBackendTest::RunToEnd(std::vector<std::string> extra) {
    std::vector<std::string> args = {ServiceBinary(), "--db", db_};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunCommand(args);
}

Fields ScoreBackendTest::Record(const std::string& idUser, const std::string& name,
                                long long score, const std::string& country, int win, int lose,
                                int fail, const std::string& secret, const std::string& avatar) {
    Fields fields = {{"table", "useZelvaro"},       {"idUser", idUser},
                     {"name", name},                {"avatar", avatar},
                     {"score", std::to_string(score)}, {"country", country},
                     {"win", std::to_string(win)},  {"lose", std::to_string(lose)},
                     {"fail", std::to_string(fail)}};
    // The default secret is unique per player, like the game's per-install secret.
    if (!secret.empty()) fields.push_back({"secret", secret == "secret-of-" ? secret + idUser : secret});
    return fields;
}

}  // namespace score_test
