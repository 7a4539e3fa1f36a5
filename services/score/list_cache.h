#pragma once

#include "score/score_store.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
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
//
// Reads take no lock: every list has a slot holding its rows as an immutable snapshot, and
// the index of slots is itself a snapshot replaced when a list is first kept. Writers (a
// store, a post) serialise among themselves only. At most kMaxLists lists are kept, so
// clients asking for many made-up countries cannot grow it.
class ListCache {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::size_t kMaxLists = 4096;

    struct Key {
        ListKind kind;
        std::string table;
        std::string country;  // empty except for country lists
        bool operator<(const Key& other) const {
            return std::tie(kind, table, country) < std::tie(other.kind, other.table, other.country);
        }
    };

    // `clock` defaults to the steady clock.
    ListCache(std::chrono::milliseconds ttl, std::size_t rowsKept, Clock clock = {});

    bool enabled() const { return ttl_.count() > 0; }
    std::size_t rowsKept() const { return rowsKept_; }

    using Rows = std::shared_ptr<const std::vector<RankedEntry>>;

    // The cached rows, null when absent or expired.
    Rows Find(const Key& key) const;
    // Read before querying the store; hand it back to Store().
    std::uint64_t Generation() const { return generation_.load(std::memory_order_acquire); }
    void Store(const Key& key, Rows rows, std::uint64_t generation);
    // Call after a post was committed.
    void AfterPost(const RecordPost& post, const PostOutcome& outcome);

private:
    struct Entry {
        Rows rows;
        std::chrono::steady_clock::time_point storedAt;
    };
    struct Slot {
        std::atomic<std::shared_ptr<const Entry>> entry;
    };
    using Index = std::map<Key, Slot*>;

    static bool Lists(const Entry& entry, const std::string& idUser);
    // Whether a post could change a best-score list held in `entry`.
    bool Touches(const Entry& entry, const RecordPost& post, std::int64_t bestScore) const;
    std::chrono::steady_clock::time_point Now() const;
    // Under writeMutex_: the slot of `key`, made when `create` and there is room.
    Slot* SlotOf(const Key& key, bool create);

    const std::chrono::milliseconds ttl_;
    const std::size_t rowsKept_;
    const Clock clock_;
    std::atomic<std::uint64_t> generation_{0};
    std::atomic<std::shared_ptr<const Index>> index_;
    std::mutex writeMutex_;
    std::vector<std::unique_ptr<Slot>> slots_;  // never freed before the cache
};

}  // namespace score
