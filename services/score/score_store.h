#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace score {

// One line of a ranked list.
struct RankedEntry {
    std::string idUser;  // not sent; lets the list cache tell whose record a line shows
    std::string name;
    std::string avatar;
    std::int64_t score = 0;
};

// A checked and cleaned record post. `country` is empty when unknown.
struct RecordPost {
    std::string table;
    std::string idUser;
    std::string name;
    std::string avatar;
    std::string country;
    std::int64_t score = 0;
    std::int64_t win = 0;
    std::int64_t lose = 0;
    std::int64_t fail = 0;
    std::string secret;       // empty when the client sent none; hashed, never stored
    std::optional<std::int64_t> postNumber;  // the install's number of this post, when sent
    std::int64_t nowMicros = 0;  // strictly increasing per process: the ranking's "first reached"
};

enum class PostStatus {
    stored,
    secretRequired,  // first post of this idUser came without a secret
    secretMismatch,  // the idUser is bound to another secret
};

struct PostOutcome {
    PostStatus status = PostStatus::stored;
    bool created = false;
    std::string previousCountry;  // the record's country before this post
    std::int64_t bestScore = 0;   // the record's best score after this post
    // The post carried the last number stored for the record: a resend of a post whose
    // reply was lost. Its races were not added again.
    bool repeat = false;
};

enum class OfferKind { mission, challenge };

// Storage of the score service. Every backend keeps the same schema and the same rules:
// one record per (table, idUser), a best score that never goes down, running race totals,
// lists served in index order.
class ScoreStore {
public:
    virtual ~ScoreStore() = default;

    // Stores a post in one transaction, or changes nothing when the secret does not fit.
    // A post whose number is the last one stored for its record adds no races (see
    // PostOutcome::repeat); everything else it carries is applied as usual.
    virtual PostOutcome Post(const RecordPost& post) = 0;

    // Best score first; ties go to whoever reached that score first.
    virtual std::vector<RankedEntry> TopWorld(const std::string& table, int limit) = 0;
    virtual std::vector<RankedEntry> TopCountry(const std::string& table,
                                                const std::string& country, int limit) = 0;
    // Most race wins first, then fewest losses, then who reached that win total first;
    // the entry's score is the win total. Only players who finished a race appear.
    virtual std::vector<RankedEntry> TopRaces(const std::string& table, int limit) = 0;

    // Replaces every mission and challenge in one transaction, keeping the given order.
    virtual void ReplaceOffers(const std::vector<std::string>& missions,
                               const std::vector<std::string>& challenges) = 0;
    // The record offered on a day: position (day mod count) of the stored order.
    virtual std::optional<std::string> OfferForDay(OfferKind kind, std::int64_t dayIndex) = 0;

    // The query plans of the three list queries, one text block each, for checking that
    // they are served from indexes.
    virtual std::vector<std::string> ExplainLists(const std::string& table) = 0;

    // "sqlite" or "postgres".
    virtual const char* BackendName() const = 0;

    // Opens the database at `address`: "postgresql://..." / "postgres://..." with PostgreSQL,
    // anything else as a SQLite file, and applies the schema migrations. `connections`
    // bounds the connection pool; `sqliteWalLimitBytes` is how far a SQLite WAL may grow
    // before it is started over.
    static std::unique_ptr<ScoreStore> Open(const std::string& address, int connections,
                                            std::int64_t sqliteWalLimitBytes);
};

}  // namespace score
