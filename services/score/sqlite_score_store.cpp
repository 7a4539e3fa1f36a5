#include "score/sqlite_score_store.h"

#include "score/secret_hasher.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace score {

namespace {

// Schema history; a database is brought up to the last entry at start.
const char* const kMigrations[] = {
    // 1: records, the list indexes, the daily offers.
    "CREATE TABLE records ("
    " id INTEGER PRIMARY KEY,"
    " tbl TEXT NOT NULL,"
    " id_user TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " avatar TEXT NOT NULL,"
    " country TEXT NOT NULL DEFAULT '',"
    " score INTEGER NOT NULL,"
    " reached_at INTEGER NOT NULL,"
    " wins INTEGER NOT NULL DEFAULT 0,"
    " losses INTEGER NOT NULL DEFAULT 0,"
    " fails INTEGER NOT NULL DEFAULT 0,"
    " wins_at INTEGER NOT NULL,"
    " secret_salt TEXT NOT NULL,"
    " secret_hash TEXT NOT NULL,"
    " created_at INTEGER NOT NULL,"
    " updated_at INTEGER NOT NULL,"
    " UNIQUE (tbl, id_user));"
    "CREATE INDEX records_world ON records (tbl, score DESC, reached_at, id);"
    "CREATE INDEX records_country ON records (tbl, country, score DESC, reached_at, id);"
    "CREATE INDEX records_races ON records (tbl, wins DESC, losses, wins_at, id)"
    " WHERE wins + losses + fails > 0;"
    "CREATE TABLE offers ("
    " kind TEXT NOT NULL,"
    " position INTEGER NOT NULL,"
    " record TEXT NOT NULL,"
    " PRIMARY KEY (kind, position));",
    // 2: the number of the last post stored for a record (NULL: none sent).
    "ALTER TABLE records ADD COLUMN last_post INTEGER;",
};

constexpr const char* kFind =
    "SELECT id, secret_salt, secret_hash, country, score, last_post FROM records"
    " WHERE tbl = ?1 AND id_user = ?2";
constexpr const char* kInsert =
    "INSERT INTO records (tbl, id_user, name, avatar, country, score, reached_at, wins, losses,"
    " fails, wins_at, secret_salt, secret_hash, created_at, updated_at, last_post)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?7, ?11, ?12, ?7, ?7, ?13)";
// Right-hand sides see the row as it was, so the CASEs compare against the old best.
constexpr const char* kUpdate =
    "UPDATE records SET name = ?2, avatar = ?3, country = ?4,"
    " reached_at = CASE WHEN ?5 > score THEN ?6 ELSE reached_at END,"
    " score = CASE WHEN ?5 > score THEN ?5 ELSE score END,"
    " wins_at = CASE WHEN ?7 > 0 THEN ?6 ELSE wins_at END,"
    " wins = wins + ?7, losses = losses + ?8, fails = fails + ?9, updated_at = ?6,"
    " last_post = coalesce(?10, last_post)"
    " WHERE id = ?1";
constexpr const char* kWorld =
    "SELECT id_user, name, avatar, score FROM records WHERE tbl = ?1"
    " ORDER BY score DESC, reached_at, id LIMIT ?2";
constexpr const char* kCountry =
    "SELECT id_user, name, avatar, score FROM records WHERE tbl = ?1 AND country = ?2"
    " ORDER BY score DESC, reached_at, id LIMIT ?3";
constexpr const char* kRaces =
    "SELECT id_user, name, avatar, wins FROM records"
    " WHERE tbl = ?1 AND wins + losses + fails > 0"
    " ORDER BY wins DESC, losses, wins_at, id LIMIT ?2";
constexpr const char* kOfferCount = "SELECT count(*) FROM offers WHERE kind = ?1";
constexpr const char* kOfferAt = "SELECT record FROM offers WHERE kind = ?1 AND position = ?2";

const char* KindName(OfferKind kind) {
    return kind == OfferKind::mission ? "mission" : "challenge";
}

// BEGIN IMMEDIATE ... COMMIT, rolled back when left by an exception or an early return.
class WriteTransaction {
public:
    explicit WriteTransaction(SqliteConnection& connection) : connection_(connection) {
        connection_.Execute("BEGIN IMMEDIATE");
    }
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;
    ~WriteTransaction() {
        if (open_) sqlite3_exec(connection_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void Commit() {
        connection_.Execute("COMMIT");
        open_ = false;
    }

private:
    SqliteConnection& connection_;
    bool open_ = true;
};

}  // namespace

SqliteScoreStore::SqliteScoreStore(const std::string& path, int readers,
                                   std::int64_t walLimitBytes)
    : path_(path),
      walLimitBytes_(walLimitBytes),
      readers_(static_cast<std::size_t>(readers), [this] {
          auto connection = OpenConnection();
          connection->Execute("PRAGMA query_only = ON");
          return connection;
      }) {
    writer_ = OpenConnection();
    // WAL with synchronous=NORMAL: a commit is atomic and survives a crash of the service;
    // only a power loss may drop the last commits before a checkpoint.
    // Small pages for a new file: a post rewrites a leaf page of each of four indexes at
    // random places, so the bytes each post adds to the WAL (and later to the file) scale
    // with the page size. 1 KiB pages write under half of what the 4 KiB default does.
    writer_->Execute("PRAGMA page_size = 1024");
    writer_->Execute("PRAGMA journal_mode = WAL");
    writer_->Execute("PRAGMA synchronous = NORMAL");
    // Checkpoints are the checkpointer thread's job, never a post's.
    writer_->Execute("PRAGMA wal_autocheckpoint = 0");
    writer_->Execute("PRAGMA cache_size = -65536");
    Migrate();
    checkpointer_ = std::thread([this] { CheckpointLoop(); });
}

SqliteScoreStore::~SqliteScoreStore() {
    {
        std::lock_guard<std::mutex> lock(checkpointMutex_);
        stopping_ = true;
    }
    checkpointStop_.notify_all();
    checkpointer_.join();
}

// A checkpoint copies the WAL back into the database file and fsyncs both, which takes
// milliseconds to tens of milliseconds. Run beside the writer it blocks nobody, but it never
// catches up with a writer that keeps writing, and SQLite only starts the WAL over once it
// has. So: copy beside the writer every tick, and once the WAL is past its limit, copy the
// little that is left while holding the writer back, so that the next commit starts the
// WAL over. Posts wait for that last step only once per WAL's worth of writes.
void SqliteScoreStore::CheckpointLoop() {
    std::unique_ptr<SqliteConnection> connection;
    std::unique_lock<std::mutex> lock(checkpointMutex_);
    while (!checkpointStop_.wait_for(lock, std::chrono::milliseconds(100), [&] { return stopping_; })) {
        lock.unlock();
        try {
            if (!connection) connection = OpenConnection();
            int walFrames = 0;
            int copied = 0;
            const auto checkpoint = [&] {
                const int rc = sqlite3_wal_checkpoint_v2(connection->handle(), "main",
                                                         SQLITE_CHECKPOINT_PASSIVE, &walFrames, &copied);
                if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
                    throw std::runtime_error(sqlite3_errmsg(connection->handle()));
                }
            };
            checkpoint();
            std::int64_t pageSize = 4096;
            {
                SqliteConnection::Query query(*connection, "PRAGMA page_size");
                if (query.Step()) pageSize = query.Int(0);
            }
            if (static_cast<std::int64_t>(walFrames) * pageSize > walLimitBytes_) {
                // Each pass leaves what was written during the one before; a few passes
                // shrink that to what the writer adds during one fsync.
                for (int pass = 0; pass < 8 && walFrames - copied > kCatchUpFrames; ++pass) {
                    checkpoint();
                }
                std::lock_guard<std::mutex> writer(writerMutex_);
                checkpoint();
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "zelvaro-score: SQLite checkpoint failed: %s\n", e.what());
            connection.reset();
        }
        lock.lock();
    }
}

std::unique_ptr<SqliteConnection> SqliteScoreStore::OpenConnection() {
    auto connection = std::make_unique<SqliteConnection>(path_);
    connection->Execute("PRAGMA synchronous = NORMAL");
    return connection;
}

void SqliteScoreStore::Migrate() {
    std::lock_guard<std::mutex> lock(writerMutex_);
    writer_->Execute("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    std::int64_t version = 0;
    {
        SqliteConnection::Query query(*writer_, "SELECT coalesce(max(version), 0) FROM schema_version");
        if (query.Step()) version = query.Int(0);
    }
    const auto known = static_cast<std::int64_t>(std::size(kMigrations));
    if (version > known) {
        throw std::runtime_error("database schema version " + std::to_string(version) +
                                 " is newer than this program (" + std::to_string(known) + ")");
    }
    for (std::int64_t next = version + 1; next <= known; ++next) {
        WriteTransaction transaction(*writer_);
        writer_->Execute(kMigrations[next - 1]);
        SqliteConnection::Query(*writer_, "INSERT INTO schema_version (version) VALUES (?1)")
            .Bind(1, next)
            .Step();
        transaction.Commit();
    }
}

PostOutcome SqliteScoreStore::Post(const RecordPost& post) {
    PendingPost mine{&post, {}, nullptr, false};
    std::unique_lock<std::mutex> lock(queueMutex_);
    queue_.push_back(&mine);
    while (!mine.done) {
        if (writing_) {
            queueDone_.wait(lock);
            continue;
        }
        // Nobody is writing: write the queue, this post among it, in one transaction.
        writing_ = true;
        const std::size_t count = std::min(queue_.size(), kMaxBatch);
        std::vector<PendingPost*> batch(queue_.begin(), queue_.begin() + static_cast<long>(count));
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(count));
        lock.unlock();
        WriteBatch(batch);
        lock.lock();
        for (PendingPost* pending : batch) pending->done = true;
        writing_ = false;
        queueDone_.notify_all();
    }
    if (mine.error) std::rethrow_exception(mine.error);
    return mine.outcome;
}

void SqliteScoreStore::WriteBatch(const std::vector<PendingPost*>& batch) {
    std::lock_guard<std::mutex> lock(writerMutex_);
    try {
        WriteTransaction transaction(*writer_);
        for (PendingPost* pending : batch) pending->outcome = ApplyPost(*pending->post);
        transaction.Commit();
        return;
    } catch (const std::exception&) {
        // Rolled back; write them one by one so that one failing post fails alone.
    }
    for (PendingPost* pending : batch) {
        try {
            WriteTransaction transaction(*writer_);
            pending->outcome = ApplyPost(*pending->post);
            transaction.Commit();
        } catch (...) {
            pending->error = std::current_exception();
        }
    }
}

PostOutcome SqliteScoreStore::ApplyPost(const RecordPost& post) {
    PostOutcome outcome;
    std::optional<std::int64_t> id;
    std::string salt;
    std::string digest;
    std::optional<std::int64_t> lastPost;
    {
        SqliteConnection::Query find(*writer_, kFind);
        find.Bind(1, post.table).Bind(2, post.idUser);
        if (find.Step()) {
            id = find.Int(0);
            salt = find.Text(1);
            digest = find.Text(2);
            outcome.previousCountry = find.Text(3);
            outcome.bestScore = find.Int(4);
            if (!find.IsNull(5)) lastPost = find.Int(5);
        }
    }
    if (!id) {
        if (post.secret.empty()) {
            outcome.status = PostStatus::secretRequired;
            return outcome;
        }
        const SecretHasher::Sealed sealed = SecretHasher::Seal(post.secret);
        SqliteConnection::Query insert(*writer_, kInsert);
        insert.Bind(1, post.table).Bind(2, post.idUser).Bind(3, post.name).Bind(4, post.avatar);
        insert.Bind(5, post.country).Bind(6, post.score).Bind(7, post.nowMicros);
        insert.Bind(8, post.win).Bind(9, post.lose).Bind(10, post.fail);
        insert.Bind(11, sealed.saltHex).Bind(12, sealed.digestHex);
        if (post.postNumber) insert.Bind(13, *post.postNumber);
        insert.Step();
        outcome.created = true;
        outcome.bestScore = post.score;
    } else {
        if (!SecretHasher::Matches(post.secret, salt, digest)) {
            outcome.status = PostStatus::secretMismatch;
            return outcome;
        }
        // A resend of the last stored post: its races are in the totals already.
        outcome.repeat = post.postNumber && lastPost && *post.postNumber == *lastPost;
        const std::int64_t races = outcome.repeat ? 0 : 1;
        SqliteConnection::Query update(*writer_, kUpdate);
        update.Bind(1, *id).Bind(2, post.name).Bind(3, post.avatar).Bind(4, post.country);
        update.Bind(5, post.score).Bind(6, post.nowMicros);
        update.Bind(7, post.win * races).Bind(8, post.lose * races).Bind(9, post.fail * races);
        if (post.postNumber) update.Bind(10, *post.postNumber);
        update.Step();
        outcome.bestScore = std::max(outcome.bestScore, post.score);
    }
    return outcome;
}

std::vector<RankedEntry> SqliteScoreStore::ReadList(SqliteConnection::Query& query) {
    std::vector<RankedEntry> rows;
    while (query.Step()) {
        rows.push_back({query.Text(0), query.Text(1), query.Text(2), query.Int(3)});
    }
    return rows;
}

std::vector<RankedEntry> SqliteScoreStore::TopWorld(const std::string& table, int limit) {
    auto reader = readers_.Acquire();
    SqliteConnection::Query query(*reader, kWorld);
    query.Bind(1, table).Bind(2, limit);
    return ReadList(query);
}

std::vector<RankedEntry> SqliteScoreStore::TopCountry(const std::string& table,
                                                      const std::string& country, int limit) {
    auto reader = readers_.Acquire();
    SqliteConnection::Query query(*reader, kCountry);
    query.Bind(1, table).Bind(2, country).Bind(3, limit);
    return ReadList(query);
}

std::vector<RankedEntry> SqliteScoreStore::TopRaces(const std::string& table, int limit) {
    auto reader = readers_.Acquire();
    SqliteConnection::Query query(*reader, kRaces);
    query.Bind(1, table).Bind(2, limit);
    return ReadList(query);
}

void SqliteScoreStore::ReplaceOffers(const std::vector<std::string>& missions,
                                     const std::vector<std::string>& challenges) {
    std::lock_guard<std::mutex> lock(writerMutex_);
    WriteTransaction transaction(*writer_);
    writer_->Execute("DELETE FROM offers");
    const auto insertAll = [&](OfferKind kind, const std::vector<std::string>& records) {
        for (std::size_t i = 0; i < records.size(); ++i) {
            SqliteConnection::Query(*writer_,
                                    "INSERT INTO offers (kind, position, record) VALUES (?1, ?2, ?3)")
                .Bind(1, KindName(kind))
                .Bind(2, static_cast<std::int64_t>(i))
                .Bind(3, records[i])
                .Step();
        }
    };
    insertAll(OfferKind::mission, missions);
    insertAll(OfferKind::challenge, challenges);
    transaction.Commit();
}

std::optional<std::string> SqliteScoreStore::OfferForDay(OfferKind kind, std::int64_t dayIndex) {
    auto reader = readers_.Acquire();
    std::int64_t count = 0;
    {
        SqliteConnection::Query query(*reader, kOfferCount);
        query.Bind(1, KindName(kind));
        if (query.Step()) count = query.Int(0);
    }
    if (count == 0) return std::nullopt;
    SqliteConnection::Query query(*reader, kOfferAt);
    query.Bind(1, KindName(kind)).Bind(2, ((dayIndex % count) + count) % count);
    if (!query.Step()) return std::nullopt;
    return query.Text(0);
}

std::vector<std::string> SqliteScoreStore::ExplainLists(const std::string& table) {
    auto reader = readers_.Acquire();
    std::vector<std::string> plans;
    const auto explain = [&](const std::string& sql, bool withCountry) {
        SqliteConnection::Query query(*reader, ("EXPLAIN QUERY PLAN " + sql).c_str());
        query.Bind(1, table);
        if (withCountry) {
            query.Bind(2, "XX").Bind(3, 30);
        } else {
            query.Bind(2, 30);
        }
        std::string plan;
        while (query.Step()) plan += query.Text(3) + "\n";
        plans.push_back(plan);
    };
    explain(kWorld, false);
    explain(kCountry, true);
    explain(kRaces, false);
    return plans;
}

}  // namespace score
