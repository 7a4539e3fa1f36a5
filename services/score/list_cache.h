#pragma once

#include "score/score_store.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace score {

enum class ListKind { world, country, races };

// The top rows of each ranked list, kept between reads. A post erases the lists it can
// change; a generation counter keeps a read that raced a post from storing what it saw
// before the post. Entries also expire after `ttl`, which bounds how long a write by
// another process (a second service on the same PostgreSQL, an import) stays unseen.
class ListCache {
public:
    struct Key {
        ListKind kind;
        std::string table;
        std::string country;  // empty except for country lists
        bool operator<(const Key& other) const {
            return std::tie(kind, table, country) < std::tie(other.kind, other.table, other.country);
        }
    };

    ListCache(std::chrono::milliseconds ttl, std::size_t rowsKept);

    bool enabled() const { return ttl_.count() > 0; }
    std::size_t rowsKept() const { return rowsKept_; }

    using Rows = std::shared_ptr<const std::vector<RankedEntry>>;

    // The cached rows, null when absent or expired.
    Rows Find(const Key& key);
    // Read before querying the store; hand it back to Store().
    std::uint64_t Generation();
    void Store(const Key& key, Rows rows, std::uint64_t generation);
    // Call after a post was committed.
    void AfterPost(const RecordPost& post, const PostOutcome& outcome);

private:
    struct Entry {
        Rows rows;
        std::chrono::steady_clock::time_point storedAt;
    };

    static bool Lists(const Entry& entry, const std::string& idUser);
    // Whether a post could change a best-score list held in `entry`.
    bool Touches(const Entry& entry, const RecordPost& post, std::int64_t bestScore) const;

    const std::chrono::milliseconds ttl_;
    const std::size_t rowsKept_;
    std::mutex mutex_;
    std::uint64_t generation_ = 0;
    std::map<Key, Entry> entries_;
};

}  // namespace score
