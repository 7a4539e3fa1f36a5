// A million records: the lists stay right and are read from the indexes. (How fast they
// answer is measured by bench/bench_score_scale.sh, not here.)
#include "score/postgres_cluster_support.h"
#include "score/score_backend_support.h"

#include <gtest/gtest.h>
#include <pqxx/pqxx>
#include <sqlite3.h>

#include <algorithm>
#include <sstream>

namespace score_test {
namespace {

constexpr long long kRecords = 1'000'000;

// One seeded record, as the SQL below makes it for i = 1..kRecords.
struct Seeded {
    long long i;
    long long score;
    long long wins;
    long long losses;
    // The number behind the code: 7 is country C7.
    int country;
};

// Must give the same numbers as kSeedSelect, since the expected lists are computed from it. For i
// = 100 the score is 791900 % 1000003 % 500000 = 291900, the wins 3100 % 997 % 50 = 9, the losses
// 9 and the country 0. Scores stay below 500000, and the last modulo makes some of them tie.
Seeded SeedOf(long long i) {
    return {i, (i * 7919) % 1000003 % 500000, (i * 31) % 997 % 50, i % 13,
            static_cast<int>(i % 100)};
}

// The values match kColumns by position. reached_at and wins_at are both i, so among equals the
// lower i ranks first, as in Expected.
const char* const kSeedSelect =
    " 'useZelvaro', 'u' || i, 'p' || i, 'Null', 'C' || (i % 100), (i * 7919) % 1000003 % 500000,"
    " i, (i * 31) % 997 % 50, i % 13, 0, i, '', '', i, i";
const char* const kColumns =
    "INSERT INTO records (tbl, id_user, name, avatar, country, score, reached_at, wins, losses,"
    " fails, wins_at, secret_salt, secret_hash, created_at, updated_at)";

void SeedSqlite(const std::string& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // A single transaction spares a disk sync per row, and the negative cache size is in KiB.
    // ANALYZE gathers the statistics from which the planner picks its indexes.
    const std::string sql = std::string("PRAGMA cache_size = -400000; BEGIN; WITH RECURSIVE seq(i) AS (SELECT 1 UNION ALL "
                                        "SELECT i + 1 FROM seq WHERE i < ") +
                            std::to_string(kRecords) + ") " + kColumns + " SELECT" + kSeedSelect +
                            " FROM seq; COMMIT; ANALYZE;";
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The text is copied because SQLite owns the buffer. The result is asserted only after the
    // close, so a failure does not leave the handle open.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

void SeedPostgres(const std::string& uri) {
    pqxx::connection connection(uri);
    {
        pqxx::work work(connection);
        // Up to i = 1,000,000 the product reaches 7,919,000,000, far above 2,147,483,647. SQLite
        // computes in 64 bits and takes the text as it is.
        std::string select = kSeedSelect;
        // 32-bit i would overflow i * 7919.
        select.replace(select.find("(i * 7919)"), 10, "(i::bigint * 7919)");
        work.exec(std::string(kColumns) + " SELECT" + select + " FROM generate_series(1, " +
                  std::to_string(kRecords) + ") AS i");
        work.commit();
    }
    // Analyzing after the commit lets the statistics cover the new rows; the index checks of the
    // test depend on that.
    pqxx::nontransaction analyze(connection);
    analyze.exec("ANALYZE records");
}

// Computes a list without the database, as the reference for the service's answer. The rows are
// taken by value because sorting reorders them, and the comparison ends with i so that no two rows
// are equal.
std::string Expected(std::vector<Seeded> rows, bool races, std::size_t count) {
    const auto better = [races](const Seeded& a, const Seeded& b) {
        if (races) {
            if (a.wins != b.wins) return a.wins > b.wins;
            if (a.losses != b.losses) return a.losses < b.losses;
            return a.i < b.i;
        }
        if (a.score != b.score) return a.score > b.score;
        return a.i < b.i;
    };
    count = std::min(count, rows.size());
    // Only the first `count` rows are put in order, which is much cheaper than sorting a million.
    // The cap above keeps the middle iterator in range.
    std::partial_sort(rows.begin(), rows.begin() + static_cast<long>(count), rows.end(), better);
    std::string out;
    for (std::size_t k = 0; k < count; ++k) {
        if (k > 0) out.push_back('\n');
        out += "p" + std::to_string(rows[k].i) + ";Null;" +
               std::to_string(races ? rows[k].wins : rows[k].score);
    }
    return out;
}

class ScoreScaleTest : public ScoreBackendTest {};

TEST_P(ScoreScaleTest, MillionRecordsListInOrderFromTheIndexes) {
    // The service makes the schema; the test fills it directly, as a bulk load would.
    const CommandResult migrate = RunToEnd({"--explain-lists"});
    ASSERT_EQ(migrate.exitCode, 0) << migrate.err;
    if (GetParam() == Backend::sqlite) {
        SeedSqlite(db());
    } else {
        SeedPostgres(db());
    }
    // A failed assertion in a seed function returns only from that function, so the test has to
    // stop itself.
    if (HasFatalFailure()) return;

    const CommandResult explain = RunToEnd({"--explain-lists"});
    ASSERT_EQ(explain.exitCode, 0) << explain.err;
    // In the order in which --explain-lists prints its plans; the loop below pairs them by
    // position.
    const char* const indexes[] = {"records_world", "records_country", "records_races"};
    std::vector<std::string> plans;
    std::istringstream in(explain.out);
    std::string plan;
    for (std::string line; std::getline(in, line);) {
        // Each plan is ended by a "--" line, so the last one is stored too.
        if (line == "--") {
            plans.push_back(plan);
            plan.clear();
        } else {
            plan += line + "\n";
        }
    }
    ASSERT_EQ(plans.size(), 3u) << explain.out;
    for (std::size_t k = 0; k < plans.size(); ++k) {
        EXPECT_NE(plans[k].find(indexes[k]), std::string::npos) << plans[k];
        if (GetParam() == Backend::sqlite) {
            // SQLite names a temporary B-tree when it must sort the rows itself.
            EXPECT_EQ(plans[k].find("TEMP B-TREE"), std::string::npos) << plans[k];
            // The line feed is part of the search: a full scan ends after the table name, while a
            // scan through an index continues with the index's name.
            EXPECT_EQ(plans[k].find("SCAN records\n"), std::string::npos) << plans[k];
        } else {
            // The word also matches an incremental sort, so a partly ordered index would not pass.
            EXPECT_EQ(plans[k].find("Sort"), std::string::npos) << plans[k];
            EXPECT_EQ(plans[k].find("Seq Scan"), std::string::npos) << plans[k];
        }
    }

    std::vector<Seeded> all;
    all.reserve(kRecords);
    for (long long i = 1; i <= kRecords; ++i) all.push_back(SeedOf(i));
    // One record in a hundred, so 10,000 rows. copy_if keeps their order.
    std::vector<Seeded> country7;
    std::copy_if(all.begin(), all.end(), std::back_inserter(country7),
                 [](const Seeded& row) { return row.country == 7; });

    // The world list is read both before and after a new post, and the second answer must already
    // show it, hence a cache time of 0.
    auto service = Start({"--cache-ms", "0"});
    ASSERT_TRUE(service->started());
    const auto list = [&](const char* script, Fields fields) {
        const HttpReply reply = service->PostForm(script, fields);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.body;
    };
    const Fields world = {{"table", "useZelvaro"}, {"limit", "30"}};
    EXPECT_EQ(list("/GetScoreZV.php", world), Expected(all, false, 30));
    EXPECT_EQ(list("/GetScoreCountryZV.php", {{"table", "useZelvaro"}, {"limit", "30"}, {"country", "C7"}}),
              Expected(country7, false, 30));
    EXPECT_EQ(list("/GetDataMultiplayerZV.php", {{"table", "useZelvaro"}, {"limit", "100"}}),
              Expected(all, true, 100));

    // A new best at the top of a million.
    const HttpReply post = service->PostForm(
        "/PostScoreZV.php", Record("newcomer", "Top", 500000, "C7"));
    ASSERT_EQ(post.body, "Done");
    const std::string top = list("/GetScoreZV.php", world);
    // 500000 is one above the highest score that SeedOf can give, so the newcomer leads without a
    // tie.
    EXPECT_EQ(top.substr(0, top.find('\n')), "Top;Null;500000");
    EXPECT_EQ(service->Stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, ScoreScaleTest,
                         ::testing::Values(Backend::sqlite, Backend::postgres), BackendName);

}  // namespace
}  // namespace score_test
