#include "score/list_cache.h"

#include <algorithm>

namespace score {

ListCache::ListCache(std::chrono::milliseconds ttl, std::size_t rowsKept)
    : ttl_(ttl), rowsKept_(rowsKept) {}

ListCache::Rows ListCache::Find(const Key& key) {
    if (!enabled()) return nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = entries_.find(key);
    if (found == entries_.end()) return nullptr;
    if (std::chrono::steady_clock::now() - found->second.storedAt >= ttl_) {
        entries_.erase(found);
        return nullptr;
    }
    return found->second.rows;
}

std::uint64_t ListCache::Generation() {
    std::lock_guard<std::mutex> lock(mutex_);
    return generation_;
}

void ListCache::Store(const Key& key, Rows rows, std::uint64_t generation) {
    if (!enabled()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (generation != generation_) return;  // a post landed while the rows were read
    entries_[key] = Entry{std::move(rows), std::chrono::steady_clock::now()};
}

bool ListCache::Lists(const Entry& entry, const std::string& idUser) {
    return std::any_of(entry.rows->begin(), entry.rows->end(),
                       [&](const RankedEntry& row) { return row.idUser == idUser; });
}

bool ListCache::Touches(const Entry& entry, const RecordPost& post, std::int64_t bestScore) const {
    // Not full: any record of the table may join. Full: a record already listed may change
    // name, avatar or score; another one must at least reach the last listed score.
    if (entry.rows->size() < rowsKept_) return true;
    return Lists(entry, post.idUser) || bestScore >= entry.rows->back().score;
}

void ListCache::AfterPost(const RecordPost& post, const PostOutcome& outcome) {
    if (!enabled()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    ++generation_;
    const auto drop = [&](ListKind kind, const std::string& country, auto&& when) {
        const auto found = entries_.find(Key{kind, post.table, country});
        if (found != entries_.end() && when(found->second)) entries_.erase(found);
    };
    // The lists rank the record's best score, which may be above this post's (a player
    // moving to another country brings a best reached earlier).
    const std::int64_t best = std::max(post.score, outcome.bestScore);
    const auto touched = [&](const Entry& entry) { return Touches(entry, post, best); };
    drop(ListKind::world, "", touched);
    if (!post.country.empty()) drop(ListKind::country, post.country, touched);
    // Moving to another country takes the record out of the old country's list.
    if (!outcome.previousCountry.empty() && outcome.previousCountry != post.country) {
        drop(ListKind::country, outcome.previousCountry, [&](const Entry& entry) {
            return Lists(entry, post.idUser);
        });
    }
    // Race totals only grow by this post's win, lose and fail; a listed racer may also
    // change name or avatar.
    const bool raced = post.win + post.lose + post.fail > 0;
    drop(ListKind::races, "", [&](const Entry& entry) {
        return raced || Lists(entry, post.idUser);
    });
}

}  // namespace score
