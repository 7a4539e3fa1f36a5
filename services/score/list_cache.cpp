#include "score/list_cache.h"

#include <algorithm>

namespace score {

ListCache::ListCache(std::chrono::milliseconds ttl, std::size_t rowsKept, Clock clock)
    : ttl_(ttl), rowsKept_(rowsKept), clock_(std::move(clock)) {
    index_.store(std::make_shared<const Index>());
}

std::chrono::steady_clock::time_point ListCache::Now() const {
    return clock_ ? clock_() : std::chrono::steady_clock::now();
}

ListCache::Rows ListCache::Find(const Key& key) const {
    if (!enabled()) return nullptr;
    const std::shared_ptr<const Index> index = index_.load(std::memory_order_acquire);
    const auto found = index->find(key);
    if (found == index->end()) return nullptr;
    const std::shared_ptr<const Entry> entry = found->second->entry.load(std::memory_order_acquire);
    if (!entry || Now() - entry->storedAt >= ttl_) return nullptr;
    return entry->rows;
}

ListCache::Slot* ListCache::SlotOf(const Key& key, bool create) {
    const std::shared_ptr<const Index> index = index_.load(std::memory_order_acquire);
    const auto found = index->find(key);
    if (found != index->end()) return found->second;
    if (!create || slots_.size() >= kMaxLists) return nullptr;
    slots_.push_back(std::make_unique<Slot>());
    auto next = std::make_shared<Index>(*index);
    next->emplace(key, slots_.back().get());
    index_.store(std::move(next), std::memory_order_release);
    return slots_.back().get();
}

void ListCache::Store(const Key& key, Rows rows, std::uint64_t generation) {
    if (!enabled()) return;
    std::lock_guard<std::mutex> lock(writeMutex_);
    if (generation != generation_.load()) return;  // a post landed while the rows were read
    Slot* slot = SlotOf(key, true);
    if (!slot) return;
    slot->entry.store(std::make_shared<const Entry>(Entry{std::move(rows), Now()}),
                      std::memory_order_release);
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
    std::lock_guard<std::mutex> lock(writeMutex_);
    generation_.fetch_add(1, std::memory_order_acq_rel);
    const auto drop = [&](ListKind kind, const std::string& country, auto&& when) {
        Slot* slot = SlotOf(Key{kind, post.table, country}, false);
        if (!slot) return;
        const std::shared_ptr<const Entry> entry = slot->entry.load(std::memory_order_acquire);
        if (entry && when(*entry)) slot->entry.store(nullptr, std::memory_order_release);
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
    // Race totals only grow by this post's win, lose and fail (none on a repeat); a listed
    // racer may also change name or avatar.
    const bool raced = !outcome.repeat && post.win + post.lose + post.fail > 0;
    drop(ListKind::races, "", [&](const Entry& entry) {
        return raced || Lists(entry, post.idUser);
    });
}

}  // namespace score
