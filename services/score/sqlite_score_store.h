#pragma once

#include "score/connection_pool.h"
#include "score/score_store.h"
#include "score/sqlite_connection.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace score {

// The embedded backend: one SQLite file in WAL mode. SQLite has one writer at a time, so
// posts queue in-process (cheaper than its busy handler) and are committed in groups: the
// first waiting post writes every post queued behind it in one transaction. Lists are read
// from a pool of reader connections, which WAL lets run beside the writer. Checkpoints
// (copying the WAL back into the file, with fsyncs) run on a thread of their own; the WAL
// grows up to `walLimitBytes` between restarts.
class SqliteScoreStore : public ScoreStore {
public:
    SqliteScoreStore(const std::string& path, int readers, std::int64_t walLimitBytes);
    ~SqliteScoreStore() override;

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
    struct PendingPost {
        const RecordPost* post;
        PostOutcome outcome;
        std::exception_ptr error;
        bool done = false;
    };

    static constexpr std::size_t kMaxBatch = 256;
    // WAL frames left uncopied below which the writer is held back for the last pass.
    static constexpr int kCatchUpFrames = 512;

    std::unique_ptr<SqliteConnection> OpenConnection();
    void Migrate();
    // Inside an open write transaction.
    PostOutcome ApplyPost(const RecordPost& post);
    void WriteBatch(const std::vector<PendingPost*>& batch);
    void CheckpointLoop();
    std::vector<RankedEntry> ReadList(SqliteConnection::Query& query);

    std::string path_;
    const std::int64_t walLimitBytes_;
    std::mutex writerMutex_;
    std::unique_ptr<SqliteConnection> writer_;
    ConnectionPool<SqliteConnection> readers_;

    std::mutex queueMutex_;
    std::condition_variable queueDone_;
    std::vector<PendingPost*> queue_;
    bool writing_ = false;

    std::mutex checkpointMutex_;
    std::condition_variable checkpointStop_;
    bool stopping_ = false;
    std::thread checkpointer_;
};

}  // namespace score
