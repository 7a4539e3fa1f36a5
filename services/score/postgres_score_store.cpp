/*
 * Keeps the score records and daily offers in PostgreSQL through libpqxx. The constructor sets up
 * a pool whose connections come from OpenConnection, then has Migrate bring the schema up to date.
 * The posts, lists and offer calls go through WithConnection, which leases a connection for one
 * transaction and discards it if it broke. Post locks the player's row while it checks the secret
 * and merges the result, so posts to one record take effect one after another. The list queries
 * depend on the tie-break times that those updates maintain.
 */
#include "score/postgres_score_store.h"

#include "score/secret_hasher.h"

#include <pqxx/pqxx>

#include <algorithm>
#include <stdexcept>

namespace score {

namespace {

// Entry n - 1 takes the schema from version n - 1 to n. A database that has recorded a version
// never runs that entry again, so a schema change belongs in a new entry at the end; editing an
// old one would leave existing and new databases with different tables.
const char* const kMigrations[] = {
    // 1: records, the list indexes, the daily offers.
    "CREATE TABLE records ("
    " id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
    " tbl TEXT NOT NULL,"
    " id_user TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " avatar TEXT NOT NULL,"
    " country TEXT NOT NULL DEFAULT '',"
    " score BIGINT NOT NULL,"
    " reached_at BIGINT NOT NULL,"
    " wins BIGINT NOT NULL DEFAULT 0,"
    " losses BIGINT NOT NULL DEFAULT 0,"
    " fails BIGINT NOT NULL DEFAULT 0,"
    " wins_at BIGINT NOT NULL,"
    " secret_salt TEXT NOT NULL,"
    " secret_hash TEXT NOT NULL,"
    " created_at BIGINT NOT NULL,"
    " updated_at BIGINT NOT NULL,"
    " UNIQUE (tbl, id_user));"
    "CREATE INDEX records_world ON records (tbl, score DESC, reached_at, id);"
    "CREATE INDEX records_country ON records (tbl, country, score DESC, reached_at, id);"
    "CREATE INDEX records_races ON records (tbl, wins DESC, losses, wins_at, id)"
    " WHERE wins + losses + fails > 0;"
    "CREATE TABLE offers ("
    " kind TEXT NOT NULL,"
    " position BIGINT NOT NULL,"
    " record TEXT NOT NULL,"
    " PRIMARY KEY (kind, position));",
    // 2: the number of the last post stored for a record (NULL: none sent).
    "ALTER TABLE records ADD COLUMN last_post BIGINT;",
};

// Any number: serialises migrations of service processes starting together.
constexpr long kMigrationLock = 0x5A56'5343;

// FOR UPDATE holds the row until the transaction ends, so a second post for the same player waits
// here and then reads the committed score and last_post. Post reads the columns by position, so
// their order must stay.
constexpr const char* kFind =
    "SELECT id, secret_salt, secret_hash, country, score, last_post FROM records"
    " WHERE tbl = $1 AND id_user = $2 FOR UPDATE";
// $7, the time of the post, fills reached_at, wins_at, created_at and updated_at. On a conflict no
// row comes back and no error is raised, which keeps the transaction usable for Post to look the
// record up again.
constexpr const char* kInsert =
    "INSERT INTO records (tbl, id_user, name, avatar, country, score, reached_at, wins, losses,"
    " fails, wins_at, secret_salt, secret_hash, created_at, updated_at, last_post)"
    " VALUES ($1, $2, $3, $4, $5, $6::bigint, $7::bigint, $8::bigint, $9::bigint, $10::bigint,"
    " $7::bigint, $11, $12, $7::bigint, $7::bigint, $13::bigint)"
    " ON CONFLICT (tbl, id_user) DO NOTHING RETURNING id";
// The right-hand sides all see the old row, so reached_at compares with the score before this
// update. With 500 stored, a post of 700 sets both score and reached_at, while 500 or 400 changes
// neither, so the earliest time of the best score is kept. A post without a number leaves
// last_post as it was.
constexpr const char* kUpdate =
    "UPDATE records SET name = $2, avatar = $3, country = $4,"
    " reached_at = CASE WHEN $5::bigint > score THEN $6::bigint ELSE reached_at END,"
    " score = GREATEST(score, $5::bigint),"
    " wins_at = CASE WHEN $7::bigint > 0 THEN $6::bigint ELSE wins_at END,"
    " wins = wins + $7::bigint, losses = losses + $8::bigint, fails = fails + $9::bigint,"
    " updated_at = $6::bigint, last_post = coalesce($10::bigint, last_post)"
    " WHERE id = $1";
// After the match on tbl the order is that of the records_world index, so the top rows can be read
// without a sort. Equal scores rank by the earlier reached_at, then by the lower id, which makes
// the order unambiguous.
constexpr const char* kWorld =
    "SELECT id_user, name, avatar, score FROM records WHERE tbl = $1"
    " ORDER BY score DESC, reached_at, id LIMIT $2";
constexpr const char* kCountry =
    "SELECT id_user, name, avatar, score FROM records WHERE tbl = $1 AND country = $2"
    " ORDER BY score DESC, reached_at, id LIMIT $3";
// The condition on wins, losses and fails repeats that of the partial index records_races, which
// PostgreSQL needs in order to use it. Equal wins rank by fewer losses, then by the earlier
// wins_at.
constexpr const char* kRaces =
    "SELECT id_user, name, avatar, wins FROM records"
    " WHERE tbl = $1 AND wins + losses + fails > 0"
    " ORDER BY wins DESC, losses, wins_at, id LIMIT $2";
constexpr const char* kOfferCount = "SELECT count(*) FROM offers WHERE kind = $1";
constexpr const char* kOfferAt = "SELECT record FROM offers WHERE kind = $1 AND position = $2";

// These texts are stored in offers.kind, so changing one would hide the offers already imported
// under it.
const char* KindName(OfferKind kind) {
    return kind == OfferKind::mission ? "mission" : "challenge";
}

// Expects the list queries' four columns in their order. The last is the best score for the world
// and country lists, but the number of wins for the races list.
std::vector<RankedEntry> ToEntries(const pqxx::result& result) {
    std::vector<RankedEntry> rows;
    rows.reserve(result.size());
    for (const auto& row : result) {
        rows.push_back({row[0].c_str(), row[1].c_str(), row[2].c_str(),
                        row[3].as<std::int64_t>()});
    }
    return rows;
}

}  // namespace

// The pool's opener captures `this` and reads uri_, so uri_ has to be declared before pool_ in the
// class, and the store must stay at its address while the pool can open connections.
PostgresScoreStore::PostgresScoreStore(const std::string& uri, int connections)
    : uri_(uri),
      pool_(static_cast<std::size_t>(connections), [this] { return OpenConnection(); }) {
    auto lease = pool_.Acquire();
    Migrate(*lease);
}

std::unique_ptr<pqxx::connection> PostgresScoreStore::OpenConnection() {
    std::unique_ptr<pqxx::connection> connection;
    try {
        connection = std::make_unique<pqxx::connection>(uri_);
    } catch (const pqxx::broken_connection& e) {
        // libpq's message names host and port, never the password.
        throw std::runtime_error(std::string("cannot connect to PostgreSQL: ") + e.what());
    }
    // Prepared statements belong to one session, so each new connection needs them all. The names
    // are the ones passed to exec_prepared below.
    connection->prepare("find", kFind);
    connection->prepare("insert", kInsert);
    connection->prepare("update", kUpdate);
    connection->prepare("world", kWorld);
    connection->prepare("country", kCountry);
    connection->prepare("races", kRaces);
    connection->prepare("offer_count", kOfferCount);
    connection->prepare("offer_at", kOfferAt);
    return connection;
}

// All pending steps and their version rows share one transaction, so a failure rolls back the
// tables and the recorded version together.
void PostgresScoreStore::Migrate(pqxx::connection& connection) {
    pqxx::work work(connection);
    // Taken before the version is read: a process that had to wait then sees what the other one
    // committed and does not repeat it. The lock ends with the transaction.
    work.exec_params("SELECT pg_advisory_xact_lock($1)", kMigrationLock);
    work.exec("CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)");
    const auto version =
        work.exec("SELECT coalesce(max(version), 0) FROM schema_version")[0][0].as<std::int64_t>();
    const auto known = static_cast<std::int64_t>(std::size(kMigrations));
    // An older program could misread or damage tables that a newer one has changed, so it refuses
    // to start on them.
    if (version > known) {
        throw std::runtime_error("database schema version " + std::to_string(version) +
                                 " is newer than this program (" + std::to_string(known) + ")");
    }
    // At version 1 with two entries known, only kMigrations[1] runs and 2 is recorded; at version
    // 2 the loop does nothing.
    for (std::int64_t next = version + 1; next <= known; ++next) {
        work.exec(kMigrations[next - 1]);
        work.exec_params("INSERT INTO schema_version (version) VALUES ($1)", next);
    }
    work.commit();
}

// The callbacks own their transaction, so it is already destroyed, and rolled back if uncommitted,
// when a catch block runs. A lost connection is discarded, while one that is still open after,
// say, a failed statement is kept. Nothing is retried; the exception goes on to the caller.
template <class Work>
auto PostgresScoreStore::WithConnection(Work&& work) {
    auto lease = pool_.Acquire();
    try {
        return work(*lease);
    } catch (const pqxx::broken_connection&) {
        lease.Discard();
        throw;
    } catch (...) {
        if (!lease->is_open()) lease.Discard();
        throw;
    }
}

// Creates the record on a player's first post, which must carry a secret, or merges the post into
// the existing record once the secret matches. A return without commit makes the transaction roll
// back and release the row lock, so a refused post leaves nothing behind.
PostOutcome PostgresScoreStore::Post(const RecordPost& post) {
    return WithConnection([&](pqxx::connection& connection) {
        PostOutcome outcome;
        pqxx::work work(connection);
        pqxx::result found = work.exec_prepared("find", post.table, post.idUser);
        if (found.empty()) {
            if (post.secret.empty()) {
                outcome.status = PostStatus::secretRequired;
                return outcome;
            }
            // Only the salt and digest reach the table. The update statement touches neither, so
            // the secret of the first post stays the one later posts are checked against.
            const SecretHasher::Sealed sealed = SecretHasher::Seal(post.secret);
            const pqxx::result inserted = work.exec_prepared(
                "insert", post.table, post.idUser, post.name, post.avatar, post.country,
                post.score, post.nowMicros, post.win, post.lose, post.fail, sealed.saltHex,
                sealed.digestHex, post.postNumber);
            if (!inserted.empty()) {
                work.commit();
                outcome.created = true;
                outcome.bestScore = post.score;
                return outcome;
            }
            // A first post of the same player committed meanwhile: check against it.
            found = work.exec_prepared("find", post.table, post.idUser);
            // The insert waited for the competing transaction, and at PostgreSQL's default
            // isolation level this new query sees the row it committed. If there is still none,
            // the row was deleted in between.
            if (found.empty()) throw std::runtime_error("record vanished during a post");
        }
        // Comes before the first write to an existing record, and covers both a row found at once
        // and one found after a lost insert.
        if (!SecretHasher::Matches(post.secret, found[0][1].as<std::string>(),
                                   found[0][2].as<std::string>())) {
            outcome.status = PostStatus::secretMismatch;
            return outcome;
        }
        // Read before the update overwrites it; ListCache::AfterPost needs the old country to drop
        // the list that the player leaves.
        outcome.previousCountry = found[0][3].as<std::string>();
        // Mirrors GREATEST in the update: 900 stored and 700 posted gives 900. The row lock keeps
        // the stored score from changing between the two.
        outcome.bestScore = std::max(found[0][4].as<std::int64_t>(), post.score);
        // A resend of the last stored post: its races are in the totals already.
        outcome.repeat = post.postNumber && !found[0][5].is_null() &&
                         found[0][5].as<std::int64_t>() == *post.postNumber;
        // With 8 as the stored number, a resend of 8 adds no races and leaves wins_at alone, while
        // 9 counts in full. The score needs no such factor, since taking the greater value twice
        // changes nothing.
        const std::int64_t races = outcome.repeat ? 0 : 1;
        work.exec_prepared("update", found[0][0].as<std::int64_t>(), post.name, post.avatar,
                           post.country, post.score, post.nowMicros, post.win * races,
                           post.lose * races, post.fail * races, post.postNumber);
        work.commit();
        return outcome;
    });
}

// Returns at most `limit` rows, and an empty list for a table without records. The transaction is
// read-only, so it needs no commit.
std::vector<RankedEntry> PostgresScoreStore::TopWorld(const std::string& table, int limit) {
    return WithConnection([&](pqxx::connection& connection) {
        pqxx::read_transaction work(connection);
        return ToEntries(work.exec_prepared("world", table, limit));
    });
}

// An empty `country` is matched like any other text and lists the records stored without one.
std::vector<RankedEntry> PostgresScoreStore::TopCountry(const std::string& table,
                                                        const std::string& country, int limit) {
    return WithConnection([&](pqxx::connection& connection) {
        pqxx::read_transaction work(connection);
        return ToEntries(work.exec_prepared("country", table, country, limit));
    });
}

std::vector<RankedEntry> PostgresScoreStore::TopRaces(const std::string& table, int limit) {
    return WithConnection([&](pqxx::connection& connection) {
        pqxx::read_transaction work(connection);
        return ToEntries(work.exec_prepared("races", table, limit));
    });
}

void PostgresScoreStore::ReplaceOffers(const std::vector<std::string>& missions,
                                       const std::vector<std::string>& challenges) {
    WithConnection([&](pqxx::connection& connection) {
        pqxx::work work(connection);
        // This mode shuts out other writers but not plain reads: two imports run one after the
        // other, and readers keep getting the old offers until the commit.
        work.exec("LOCK TABLE offers IN EXCLUSIVE MODE");
        work.exec("DELETE FROM offers");
        const auto insertAll = [&](OfferKind kind, const std::vector<std::string>& records) {
            // Positions run from 0 without gaps, which OfferForDay relies on when it turns a
            // remainder into a position.
            for (std::size_t i = 0; i < records.size(); ++i) {
                work.exec_params("INSERT INTO offers (kind, position, record) VALUES ($1, $2, $3)",
                                 KindName(kind), static_cast<std::int64_t>(i), records[i]);
            }
        };
        insertAll(OfferKind::mission, missions);
        insertAll(OfferKind::challenge, challenges);
        work.commit();
        return 0;
    });
}

std::optional<std::string> PostgresScoreStore::OfferForDay(OfferKind kind,
                                                           std::int64_t dayIndex) {
    return WithConnection([&](pqxx::connection& connection) -> std::optional<std::string> {
        pqxx::read_transaction work(connection);
        const auto count =
            work.exec_prepared("offer_count", KindName(kind))[0][0].as<std::int64_t>();
        if (count == 0) return std::nullopt;
        // The same arithmetic as OfferCatalog::PickIndex: with 5 records, day 12 gives position 2
        // and day -1 gives 4.
        const pqxx::result row = work.exec_prepared("offer_at", KindName(kind),
                                                    ((dayIndex % count) + count) % count);
        // Each query sees what was committed when it started, so an import that finishes between
        // the two can leave the position past the end of a shorter list.
        if (row.empty()) return std::nullopt;
        return row[0][0].as<std::string>();
    });
}

// Returns the plans of the world, country and races lists, in that order, each as one text. Plain
// EXPLAIN plans a query without running it, and using the same constants as the prepared
// statements keeps the plans true to the real queries.
std::vector<std::string> PostgresScoreStore::ExplainLists(const std::string& table) {
    return WithConnection([&](pqxx::connection& connection) {
        pqxx::read_transaction work(connection);
        std::vector<std::string> plans;
        const auto collect = [&](const pqxx::result& result) {
            std::string plan;
            for (const auto& row : result) plan += row[0].as<std::string>() + "\n";
            plans.push_back(plan);
        };
        collect(work.exec_params(std::string("EXPLAIN ") + kWorld, table, 30));
        collect(work.exec_params(std::string("EXPLAIN ") + kCountry, table, "XX", 30));
        collect(work.exec_params(std::string("EXPLAIN ") + kRaces, table, 30));
        return plans;
    });
}

}  // namespace score
