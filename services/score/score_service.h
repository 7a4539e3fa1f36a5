#pragma once

#include "score/form_parser.h"
#include "score/list_cache.h"
#include "score/score_store.h"
#include "score/service_metrics.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace score {

struct ServiceSettings {
    std::vector<std::string> scoreTables{"useZelvaro"};
    std::string missionsTable = "MissionsKolt";
    std::string challengeTable = "ChallengeKolt";
    std::optional<std::int64_t> fixedDay;  // tests pin the calendar day
    std::chrono::milliseconds cacheTtl{1000};
    // The clock of the list and offer caches; tests set their own.
    std::function<std::chrono::steady_clock::time_point()> clock;
};

struct Reply {
    int status = 200;
    std::string body;
};

// The game's requests, independent of the HTTP layer: checks and cleans the form, asks
// the store, formats the reply. Safe to call from many threads.
class ScoreService {
public:
    // Bounds of the posted fields (bytes of UTF-8 after cleaning).
    static constexpr std::size_t kMaxIdUser = 128;
    static constexpr std::size_t kMaxName = 64;
    static constexpr std::size_t kMaxAvatar = 512;
    static constexpr std::size_t kMaxCountry = 8;
    static constexpr std::size_t kMaxSecret = 256;
    static constexpr std::size_t kMaxTable = 64;
    static constexpr std::int64_t kMaxScore = 999'999'999'999'999;
    static constexpr std::int64_t kMaxRacesPerPost = 1000;
    static constexpr std::int64_t kMaxPostNumber = 999'999'999'999'999;
    static constexpr int kDefaultLimit = 30;
    static constexpr int kMaxLimit = 100;

    ScoreService(ScoreStore& store, ServiceSettings settings);

    // One game request: `body` is the form as posted.
    Reply Handle(Endpoint endpoint, std::string_view body);
    // The reply when it needs no database (a refusal, a cached list or offer), else nullopt.
    // Never blocks on the store.
    std::optional<Reply> HandleFromMemory(Endpoint endpoint, std::string_view body);

private:
    struct ListRequest {
        ListCache::Key key;
        int limit = kDefaultLimit;
    };

    // Fill `post`, or return the refusal.
    std::optional<Reply> CheckPost(const FormFields& form, RecordPost& post) const;
    std::optional<Reply> CheckList(ListKind kind, const FormFields& form, ListRequest& list) const;
    std::optional<Reply> CheckOffer(OfferKind kind, const FormFields& form) const;
    Reply PostRecord(const FormFields& form);
    Reply RankedList(ListKind kind, const FormFields& form);
    Reply Offer(OfferKind kind, const FormFields& form);
    std::optional<std::string> CachedOffer(OfferKind kind, std::int64_t day);
    ListCache::Rows Rows(const ListCache::Key& key, int limit);
    bool IsScoreTable(const std::string& table) const;
    std::int64_t NextMicros();
    std::int64_t Today() const;
    std::chrono::steady_clock::time_point Now() const;

    ScoreStore& store_;
    const ServiceSettings settings_;
    ListCache cache_;
    std::atomic<std::int64_t> lastMicros_{0};

    // The day's offer changes once a day; keep it for the cache lifetime.
    std::mutex offerMutex_;
    std::map<std::pair<OfferKind, std::int64_t>,
             std::pair<std::optional<std::string>, std::chrono::steady_clock::time_point>>
        offers_;
};

}  // namespace score
