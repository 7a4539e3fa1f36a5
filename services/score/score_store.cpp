/*
 * Chooses the backend by a case-sensitive match on the start of the address, so a bare path opens
 * SQLite; the WAL limit is passed on only there.
 */
#include "score/score_store.h"

#include "score/postgres_score_store.h"
#include "score/sqlite_score_store.h"

namespace score {

std::unique_ptr<ScoreStore> ScoreStore::Open(const std::string& address, int connections,
                                             std::int64_t sqliteWalLimitBytes) {
    if (address.rfind("postgresql://", 0) == 0 || address.rfind("postgres://", 0) == 0) {
        return std::make_unique<PostgresScoreStore>(address, connections);
    }
    return std::make_unique<SqliteScoreStore>(address, connections, sqliteWalLimitBytes);
}

}  // namespace score
