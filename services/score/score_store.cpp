#include "score/score_store.h"

#include "score/postgres_score_store.h"
#include "score/sqlite_score_store.h"

namespace score {

std::unique_ptr<ScoreStore> ScoreStore::Open(const std::string& spec, int connections,
                                             std::int64_t sqliteWalLimitBytes) {
    if (spec.rfind("postgresql://", 0) == 0 || spec.rfind("postgres://", 0) == 0) {
        return std::make_unique<PostgresScoreStore>(spec, connections);
    }
    return std::make_unique<SqliteScoreStore>(spec, connections, sqliteWalLimitBytes);
}

}  // namespace score
