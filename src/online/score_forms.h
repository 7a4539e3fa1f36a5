#pragma once
// The score service's requests as the game sends them: addresses and form fields, in order.
#include <string>

#include "platform/http_client.h"

namespace zelvaro {

/// The three ranked lists of the score service.
enum class ScoreListKind { world, country, multiplayer };

/// The race tally a record post carries and the install's number of that post. A post sent
/// again because its reply was lost keeps its number, so the service counts its races once.
struct ScorePostTally {
    long long number = 0;
    int win = 0, lose = 0, fail = 0;
};

class ScoreForms {
public:
    static constexpr const char* kTable = "useZelvaro";
    static constexpr const char* kLimit = "30";
    /// The save-store key of the player's country code, written by the country lookup.
    static constexpr const char* kCountryKey = "CodeCountry";

    /// The script address of a list (empty while no service is configured).
    static const std::string& ListAddress(ScoreListKind kind);
    /// "table", "limit" and, for the country list, "country".
    static platform::FormFields ListForm(ScoreListKind kind);
    /// The record post: table, idUser, name, avatar, score, country, win, lose, fail, then the
    /// install's secret and the post's number.
    static platform::FormFields RecordForm(const std::string& deviceId, const std::string& secret,
                                           const ScorePostTally& tally);

    /// The stored country code, or "Null" when none was ever found.
    static std::string StoredCountry();
    /// A score as posted: rounded to the nearest integer, halves to even.
    static std::string ScoreText(float score);
};

}  // namespace zelvaro
