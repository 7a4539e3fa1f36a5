#pragma once

#include "score/connection_pool.h"
#include "score/score_store.h"

#include <pqxx/connection>

namespace score {

// The PostgreSQL backend (libpqxx): the same schema and rules as the SQLite one, for
// installations that outgrow a single file or run several service processes. Record rows
// are locked for the length of a post, so concurrent posts of one player serialise.
class PostgresScoreStore : public ScoreStore {
public:
    PostgresScoreStore(const std::string& uri, int connections);

    PostOutcome Post(const RecordPost& post) override;
    std::vector<RankedEntry> TopWorld(const std::string& table, int limit) override;
    std::vector<RankedEntry> TopCountry(const std::string& table, const std::string& country,
                                        int limit) override;
    std::vector<RankedEntry> TopRaces(const std::string& table, int limit) override;
    void ReplaceOffers(const std::vector<std::string>& missions,
                       const std::vector<std::string>& challenges) override;
    std::optional<std::string> OfferForDay(OfferKind kind, std::int64_t dayIndex) override;
    std::vector<std::string> ExplainLists(const std::string& table) override;
    const char* BackendName() const override { return "postgres"; }

private:
    using Pool = ConnectionPool<pqxx::connection>;

    std::unique_ptr<pqxx::connection> OpenConnection();
    void Migrate(pqxx::connection& connection);
    // Runs `work` on a leased connection; a connection that broke is dropped from the pool.
    template <class Work>
    auto WithConnection(Work&& work);

    std::string uri_;
    Pool pool_;
};

}  // namespace score
