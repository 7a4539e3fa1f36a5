#pragma once

#include "score/connection_pool.h"
#include "score/score_store.h"
#include "score/sqlite_connection.h"

#include <mutex>

namespace score {

// The embedded backend: one SQLite file in WAL mode. Posts go through one writer
// connection in turn (SQLite has one writer anyway, and queueing in-process is cheaper than
// the busy handler); lists are read from a pool of reader connections, which WAL lets run
// beside the writer.
class SqliteScoreStore : public ScoreStore {
public:
    SqliteScoreStore(const std::string& path, int readers);

    PostOutcome Post(const RecordPost& post) override;
    std::vector<RankedEntry> TopWorld(const std::string& table, int limit) override;
    std::vector<RankedEntry> TopCountry(const std::string& table, const std::string& country,
                                        int limit) override;
    std::vector<RankedEntry> TopRaces(const std::string& table, int limit) override;
    void ReplaceOffers(const std::vector<std::string>& missions,
                       const std::vector<std::string>& challenges) override;
    std::optional<std::string> OfferForDay(OfferKind kind, std::int64_t dayIndex) override;
    std::vector<std::string> ExplainLists(const std::string& table) override;
    const char* BackendName() const override { return "sqlite"; }

private:
    std::unique_ptr<SqliteConnection> OpenConnection();
    void Migrate();
    std::vector<RankedEntry> ReadList(SqliteConnection::Query& query);

    std::string path_;
    std::mutex writerMutex_;
    std::unique_ptr<SqliteConnection> writer_;
    ConnectionPool<SqliteConnection> readers_;
};

}  // namespace score
