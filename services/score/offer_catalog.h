#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace score {

// The missions and challenges the service offers, one of each per UTC day. Records are the
// game's own texts: a mission "a;b;kind;count;rewardKind;amount", a challenge
// "a;b;WORD;rewardKind;min,max". The game keeps them in its save store, whose alphabet is
// digits, Latin letters and ";-.,/", so nothing else may appear in a record.
class OfferCatalog {
public:
    static constexpr std::size_t kMaxRecordLength = 200;
    static constexpr std::size_t kMaxRecords = 10000;

    // The reason a record is unusable, nullopt when it is fine.
    static std::optional<std::string> CheckMission(std::string_view record);
    static std::optional<std::string> CheckChallenge(std::string_view record);

    // Reads a seed file {"missions": [...], "challenges": [...]} (both lists required, nothing
    // else allowed; an empty list offers nothing of that kind). Every record is checked and
    // the first fault is thrown as std::runtime_error naming the record.
    static OfferCatalog Load(const std::string& path);
    static OfferCatalog FromJsonText(const std::string& text);

    // Which of `count` records (in stored order) the given day offers.
    static std::size_t PickIndex(std::int64_t dayIndex, std::size_t count);

    const std::vector<std::string>& missions() const { return missions_; }
    const std::vector<std::string>& challenges() const { return challenges_; }

private:
    std::vector<std::string> missions_;
    std::vector<std::string> challenges_;
};

}  // namespace score
