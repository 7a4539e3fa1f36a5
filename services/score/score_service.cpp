/*
 * Answers the game's form requests: posting a record, reading ranked lists and reading the day's
 * offers. HandleFromMemory gives refusals and cached answers without touching the store, and
 * returns nullopt when Handle has to do the work. Both run the same Check functions, so a body is
 * judged by one set of rules on either path. Ranked lists are kept in cache_, which is updated
 * after each stored post, and offers in a small map under offerMutex_.
 */
#include "score/score_service.h"

#include "score/calendar_day.h"
#include "score/field_rules.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace score {

namespace {

Reply BadRequest(std::string reason) { return {400, std::move(reason)}; }

// Builds one "name;avatar;score" line per row, with no newline after the last: "Ann;Null;900",
// then "Bob;Null;850". An empty list is the word "null". The limit is applied here because cached
// rows can outnumber what the request asked for.
std::string JoinLines(const std::vector<RankedEntry>& rows, std::size_t limit) {
    if (rows.empty()) return "null";
    std::string out;
    const std::size_t count = std::min(rows.size(), limit);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) out.push_back('\n');
        out += rows[i].name;
        out.push_back(';');
        out += rows[i].avatar;
        out.push_back(';');
        out += std::to_string(rows[i].score);
    }
    return out;
}

// A required text field, checked for UTF-8 and cleaned; the reason is set when it fails.
std::optional<std::string> CleanField(const FormFields& form, const char* name, std::size_t maxBytes,
                                      std::string& reason) {
    const auto found = form.find(name);
    if (found == form.end()) {
        reason = std::string("missing field \"") + name + "\"";
        return std::nullopt;
    }
    // Tested on the raw bytes, so that CleanText only gets valid UTF-8.
    if (!FieldRules::IsValidUtf8(found->second)) {
        reason = std::string("field \"") + name + "\" is not UTF-8";
        return std::nullopt;
    }
    std::string clean = FieldRules::CleanText(found->second);
    // The limit applies to the cleaned text and counts bytes, not characters: "é" takes two. An
    // empty result is no fault here; callers decide what it means.
    if (clean.size() > maxBytes) {
        reason = std::string("field \"") + name + "\" longer than " + std::to_string(maxBytes) +
                 " bytes";
        return std::nullopt;
    }
    return clean;
}

// A missing field and a bad value both give nullopt, and `reason` tells them apart.
std::optional<std::int64_t> IntegerField(const FormFields& form, const char* name,
                                         std::int64_t min, std::int64_t max, std::string& reason) {
    const auto found = form.find(name);
    if (found == form.end()) {
        reason = std::string("missing field \"") + name + "\"";
        return std::nullopt;
    }
    const auto value = FieldRules::ParseInteger(found->second, min, max);
    if (!value) {
        reason = std::string("field \"") + name + "\" must be an integer from " +
                 std::to_string(min) + " to " + std::to_string(max);
    }
    return value;
}

}  // namespace

// cache_ is built from settings_ because the parameter has been moved from by then. Members are
// initialised in the order of their declaration, so settings_ has to be declared before cache_.
ScoreService::ScoreService(ScoreStore& store, ServiceSettings settings)
    : store_(store),
      settings_(std::move(settings)),
      cache_(settings_.cacheTtl, static_cast<std::size_t>(kMaxLimit), settings_.clock) {}

// Used for the age of cached offers. The same settings_.clock goes to cache_, so a replaced clock
// governs both.
std::chrono::steady_clock::time_point ScoreService::Now() const {
    return settings_.clock ? settings_.clock() : std::chrono::steady_clock::now();
}

Reply ScoreService::Handle(Endpoint endpoint, std::string_view body) {
    FormFields form;
    // A body that cannot be parsed is the client's fault and gets 400; exceptions from the work
    // below become 500.
    if (const auto fault = FormParser::Parse(body, form)) return BadRequest(*fault);
    try {
        switch (endpoint) {
            case Endpoint::post: return PostRecord(form);
            case Endpoint::world: return RankedList(ListKind::world, form);
            case Endpoint::country: return RankedList(ListKind::country, form);
            case Endpoint::multiplayer: return RankedList(ListKind::races, form);
            case Endpoint::missions: return Offer(OfferKind::mission, form);
            case Endpoint::challenge: return Offer(OfferKind::challenge, form);
            default: return {404, "Not found"};
        }
    } catch (const std::exception& e) {
        std::string what = e.what();
        // Line breaks become spaces so that one error stays one line on stderr. The client is told
        // only "Internal error".
        std::replace_if(what.begin(), what.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
        std::fprintf(stderr, "zelvaro-score: storage error (%s): %s\n", store_.BackendName(),
                     what.c_str());
        return {500, "Internal error"};
    }
}

// An empty result means "run Handle", not a failure.
std::optional<Reply> ScoreService::HandleFromMemory(Endpoint endpoint, std::string_view body) {
    FormFields form;
    if (const auto fault = FormParser::Parse(body, form)) return BadRequest(*fault);
    const auto list = [&](ListKind kind) -> std::optional<Reply> {
        ListRequest request;
        if (auto refusal = CheckList(kind, form, request)) return refusal;
        // A player without a country gets an empty list at once, with no cache or store lookup.
        if (request.key.country.empty() && kind == ListKind::country) return Reply{200, "null"};
        if (const auto rows = cache_.Find(request.key)) {
            return Reply{200, JoinLines(*rows, static_cast<std::size_t>(request.limit))};
        }
        return std::nullopt;
    };
    const auto offer = [&](OfferKind kind) -> std::optional<Reply> {
        if (auto refusal = CheckOffer(kind, form)) return refusal;
        if (auto cached = CachedOffer(kind, Today())) return Reply{200, std::move(*cached)};
        return std::nullopt;
    };
    switch (endpoint) {
        case Endpoint::post: {
            RecordPost post;
            // Only a refusal can be given here. A valid post returns nullopt and the filled record
            // is dropped; Handle builds it again before storing.
            return CheckPost(form, post);
        }
        case Endpoint::world: return list(ListKind::world);
        case Endpoint::country: return list(ListKind::country);
        case Endpoint::multiplayer: return list(ListKind::races);
        case Endpoint::missions: return offer(OfferKind::mission);
        case Endpoint::challenge: return offer(OfferKind::challenge);
        default: return Reply{404, "Not found"};
    }
}

bool ScoreService::IsScoreTable(const std::string& table) const {
    return std::find(settings_.scoreTables.begin(), settings_.scoreTables.end(), table) !=
           settings_.scoreTables.end();
}

// Gives each post its own time, strictly rising across threads even if the system clock stands
// still or steps back: with the last value at 1000, a clock reading of 1000 or 900 gives 1001.
std::int64_t ScoreService::NextMicros() {
    using namespace std::chrono;
    const std::int64_t now =
        duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    std::int64_t last = lastMicros_.load();
    std::int64_t next = 0;
    do {
        // A failed exchange loads the current value into `last`, so each round must compute `next`
        // anew, or two posts could get the same time.
        next = std::max(now, last + 1);
    } while (!lastMicros_.compare_exchange_weak(last, next));
    return next;
}

std::int64_t ScoreService::Today() const {
    return settings_.fixedDay ? *settings_.fixedDay : CalendarDay::Today();
}

// Returns the first refusal, or nullopt with `post` filled except for nowMicros, which PostRecord
// sets. After a refusal `post` may be half filled and must be dropped.
std::optional<Reply> ScoreService::CheckPost(const FormFields& form, RecordPost& post) const {
    std::string reason;
    const auto table = form.find("table");
    if (table == form.end()) return BadRequest("missing field \"table\"");
    if (!IsScoreTable(table->second)) return BadRequest("unknown table");
    post.table = table->second;

    const auto idUser = form.find("idUser");
    if (idUser == form.end()) return BadRequest("missing field \"idUser\"");
    // Unlike the name, the id is refused rather than cleaned, since altering it could turn it into
    // another player's id.
    if (idUser->second.empty() || idUser->second.size() > kMaxIdUser ||
        !FieldRules::IsValidUtf8(idUser->second) || FieldRules::HasControl(idUser->second)) {
        return BadRequest("field \"idUser\" must be 1 to 128 bytes of text");
    }
    post.idUser = idUser->second;

    const auto name = CleanField(form, "name", kMaxName, reason);
    if (!name) return BadRequest(reason);
    const auto avatar = CleanField(form, "avatar", kMaxAvatar, reason);
    if (!avatar) return BadRequest(reason);
    const auto score = IntegerField(form, "score", 0, kMaxScore, reason);
    if (!score) return BadRequest(reason);
    const auto country = CleanField(form, "country", kMaxCountry, reason);
    if (!country) return BadRequest(reason);
    const auto win = IntegerField(form, "win", 0, kMaxRacesPerPost, reason);
    if (!win) return BadRequest(reason);
    const auto lose = IntegerField(form, "lose", 0, kMaxRacesPerPost, reason);
    if (!lose) return BadRequest(reason);
    const auto fail = IntegerField(form, "fail", 0, kMaxRacesPerPost, reason);
    if (!fail) return BadRequest(reason);
    const auto secret = form.find("secret");
    // A missing secret passes as an empty string; only the store can tell whether this player
    // needs one.
    if (secret != form.end() && secret->second.size() > kMaxSecret) {
        return BadRequest("field \"secret\" longer than 256 bytes");
    }
    // Optional: when absent, RecordPost keeps its default; when present, it must be in range.
    if (form.find("postNumber") != form.end()) {
        const auto number = IntegerField(form, "postNumber", 1, kMaxPostNumber, reason);
        if (!number) return BadRequest(reason);
        post.postNumber = *number;
    }

    // "Null" is the game's word for a missing name, picture or country.
    post.name = name->empty() ? "Null" : *name;
    post.avatar = avatar->empty() ? "Null" : *avatar;
    // The reverse of the two lines above: "Null" becomes empty, so an empty string is the one form
    // for "no country", as it is in the list keys.
    post.country = *country == "Null" ? "" : *country;
    post.score = *score;
    post.win = *win;
    post.lose = *lose;
    post.fail = *fail;
    post.secret = secret == form.end() ? "" : secret->second;
    return std::nullopt;
}

Reply ScoreService::PostRecord(const FormFields& form) {
    RecordPost post;
    if (auto refusal = CheckPost(form, post)) return std::move(*refusal);
    post.nowMicros = NextMicros();

    const PostOutcome outcome = store_.Post(post);
    // Both refusals return before the cache is touched, so cached lists change only for posts the
    // store accepted.
    switch (outcome.status) {
        case PostStatus::secretRequired:
            return BadRequest("missing field \"secret\" on the first post of this idUser");
        case PostStatus::secretMismatch:
            return {403, "Refused: secret does not match"};
        case PostStatus::stored:
            break;
    }
    cache_.AfterPost(post, outcome);
    return {200, "Done"};
}

// Looks in the cache, then reads the store and keeps the result. The vector is shared and const,
// so the cache and several replies can hold the same rows without copying them.
ListCache::Rows ScoreService::Rows(const ListCache::Key& key, int limit) {
    if (auto cached = cache_.Find(key)) return cached;
    // Has to be taken before the store is read. A number taken afterwards would hide a post that
    // landed during the read, and old rows could pass as current.
    const std::uint64_t generation = cache_.Generation();
    // With the cache on, the full kept length is fetched whatever was asked, so an entry filled by
    // a request with limit 1 can also serve one with kMaxLimit. With it off, only the requested
    // rows are read.
    const int fetch = cache_.enabled() ? static_cast<int>(cache_.rowsKept()) : limit;
    std::vector<RankedEntry> rows;
    switch (key.kind) {
        case ListKind::world: rows = store_.TopWorld(key.table, fetch); break;
        case ListKind::country: rows = store_.TopCountry(key.table, key.country, fetch); break;
        case ListKind::races: rows = store_.TopRaces(key.table, fetch); break;
    }
    auto shared = std::make_shared<const std::vector<RankedEntry>>(std::move(rows));
    cache_.Store(key, shared, generation);
    return shared;
}

std::optional<Reply> ScoreService::CheckList(ListKind kind, const FormFields& form,
                                             ListRequest& list) const {
    std::string reason;
    const auto table = form.find("table");
    if (table == form.end()) return BadRequest("missing field \"table\"");
    if (!IsScoreTable(table->second)) return BadRequest("unknown table");
    // Without the field, `limit` keeps the default of ListRequest.
    if (form.find("limit") != form.end()) {
        const auto value = IntegerField(form, "limit", 1, kMaxLimit, reason);
        if (!value) return BadRequest(reason);
        list.limit = static_cast<int>(*value);
    }
    // World and race lists leave the country empty, so they are told apart by kind and table
    // alone.
    list.key = ListCache::Key{kind, table->second, ""};
    if (kind == ListKind::country) {
        const auto country = CleanField(form, "country", kMaxCountry, reason);
        if (!country) return BadRequest(reason);
        // A player whose country was never found has no country list (key.country stays empty).
        if (!country->empty() && *country != "Null") list.key.country = *country;
    }
    return std::nullopt;
}

Reply ScoreService::RankedList(ListKind kind, const FormFields& form) {
    ListRequest request;
    if (auto refusal = CheckList(kind, form, request)) return std::move(*refusal);
    if (kind == ListKind::country && request.key.country.empty()) return {200, "null"};
    return {200, JoinLines(*Rows(request.key, request.limit), static_cast<std::size_t>(request.limit))};
}

// Each kind of offer accepts exactly one table name, set in the settings.
std::optional<Reply> ScoreService::CheckOffer(OfferKind kind, const FormFields& form) const {
    const auto table = form.find("table");
    if (table == form.end()) return BadRequest("missing field \"table\"");
    const std::string& expected =
        kind == OfferKind::mission ? settings_.missionsTable : settings_.challengeTable;
    if (table->second != expected) return BadRequest("unknown table");
    return std::nullopt;
}

// An empty result means nothing fresh is cached. A day known to have no offer is a hit and gives
// the text "null", which spares the store repeated lookups.
std::optional<std::string> ScoreService::CachedOffer(OfferKind kind, std::int64_t day) {
    if (settings_.cacheTtl.count() <= 0) return std::nullopt;
    std::lock_guard<std::mutex> lock(offerMutex_);
    const auto found = offers_.find(std::make_pair(kind, day));
    // An entry is stale from the full lifetime on: with 1000 ms it still serves at 999 and no
    // longer at 1000. The day is part of the key, so a new day misses at once.
    if (found == offers_.end() || Now() - found->second.second >= settings_.cacheTtl) {
        return std::nullopt;
    }
    return found->second.first.value_or("null");
}

Reply ScoreService::Offer(OfferKind kind, const FormFields& form) {
    if (auto refusal = CheckOffer(kind, form)) return std::move(*refusal);
    const std::int64_t day = Today();
    if (auto cached = CachedOffer(kind, day)) return {200, std::move(*cached)};
    // Taken before the read, so a slow store shortens the entry's life instead of stretching its
    // age past the limit.
    const auto now = Now();
    // Runs without offerMutex_, so a slow read does not block cached answers. Two threads may both
    // miss and both read; the later one overwrites the entry.
    const std::optional<std::string> record = store_.OfferForDay(kind, day);
    if (settings_.cacheTtl.count() > 0) {
        std::lock_guard<std::mutex> lock(offerMutex_);
        // Past days are not removed one by one. With two kinds a day the map grows slowly, and
        // once it holds 17 entries the next write empties it first.
        if (offers_.size() > 16) offers_.clear();
        offers_[std::make_pair(kind, day)] = {record, now};
    }
    return {200, record.value_or("null")};
}

}  // namespace score
