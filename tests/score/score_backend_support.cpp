/*
 * Gives each test an empty SQLite file or PostgreSQL database and runs the service program on it.
 * SetUp makes the temporary folder and settles db_, a file path or a server address, which Start
 * and RunToEnd pass on as --db; several processes in one test therefore share the same data.
 * StoredIds looks into the records table without going through the service, so the service must
 * have made that table first.
 */
#include "score/score_backend_support.h"

#include "score/postgres_cluster_support.h"

#include <pqxx/pqxx>
#include <sqlite3.h>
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
        // Only the path is chosen here; the file does not exist until something opens it for
        // writing.
        db_ = dir_ + "/score.sqlite";
        return;
    }
    std::string why;
    PostgresCluster* cluster = PostgresCluster::Shared(why);
    if (!cluster) {
        // A missing installation skips the test, but an installed server that does not start fails
        // it, so a broken setup cannot pass as a skip.
        if (PostgresBinDir().empty()) GTEST_SKIP() << why;
        FAIL() << why;
    }
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // "PostedRecordAppearsInItsLists/postgres" becomes "postedrecordappearsinitslists_postgres".
    // The cut at 40 characters plus the prefix stays below PostgreSQL's limit of 63 bytes for a
    // name.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) {
        return std::isalnum(c) ? static_cast<char>(std::tolower(c)) : '_';
    });
    db_ = cluster->CreateDatabase("t_" + name.substr(0, 40));
}

void ScoreBackendTest::TearDown() {
    // TearDown also runs after a failed SetUp, when dir_ may still be empty.
    if (!dir_.empty()) {
        std::error_code error;
        std::filesystem::remove_all(dir_, error);
    }
}

std::unique_ptr<ScoreProcess> ScoreBackendTest::Start(std::vector<std::string> extra) {
    std::vector<std::string> args = {"--db", db_, "--threads", "8"};
    args.insert(args.end(), extra.begin(), extra.end());
    // The counter gives each process of a test its own log file, so a second start does not mix
    // with the first.
    const std::string log = dir_ + "/service-" + std::to_string(++serial_) + ".log";
    return std::make_unique<ScoreProcess>(args, log);
}

CommandResult ScoreBackendTest::RunToEnd(std::vector<std::string> extra) {
    std::vector<std::string> args = {ServiceBinary(), "--db", db_};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunCommand(args);
}

std::set<std::string> ScoreBackendTest::StoredIds() const {
    std::set<std::string> ids;
    if (GetParam() == Backend::postgres) {
        pqxx::connection connection(db_);
        pqxx::nontransaction work(connection);
        for (const auto& row : work.exec("SELECT id_user FROM records")) ids.insert(row[0].c_str());
        return ids;
    }
    sqlite3* handle = nullptr;
    // Read-only mode keeps a check from creating the file; a missing database simply gives an
    // empty set.
    if (sqlite3_open_v2(db_.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(handle, "SELECT id_user FROM records", -1, &statement, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                ids.insert(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
            }
        }
        sqlite3_finalize(statement);
    }
    // SQLite needs the handle closed even when opening failed.
    sqlite3_close(handle);
    return ids;
}

Fields ScoreBackendTest::Record(const std::string& idUser, const std::string& name,
                                long long score, const std::string& country, int win, int lose,
                                int fail, const std::string& secret, const std::string& avatar) {
    // "secret-of-" is a marker: for idUser dev-1 the form carries secret-of-dev-1. Any other
    // non-empty secret is sent unchanged.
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
