/*
 * Turns shared game state into what a score-service request needs: an address picked by list kind,
 * and form fields in a fixed order. The list form and the record form name the same table and read
 * the country through one helper, so a country list is asked for under the same stored code that a
 * record carries.
 */
#include "online/score_forms.h"

#include <cmath>

#include "state/modules.h"
#include "state/profile.h"
#include "state/save_load_data.h"

namespace zelvaro {

namespace {
std::string OrNull(const std::string& text) { return text.empty() ? std::string("Null") : text; }
}  // namespace

const std::string& ScoreForms::ListAddress(ScoreListKind kind) {
    switch (kind) {
        case ScoreListKind::world:
            return Modules.linkGet;
        case ScoreListKind::country:
            return Modules.linkGetCountry;
        case ScoreListKind::multiplayer:
            break;
    }
    // Multiplayer breaks out of the switch to here, as would a value outside the enum, so every
    // path returns an address.
    return Modules.linkGetDataMultiplayer;
}

platform::FormFields ScoreForms::ListForm(ScoreListKind kind) {
    platform::FormFields form{{"table", kTable}, {"limit", kLimit}};
    if (kind == ScoreListKind::country) form.push_back({"country", StoredCountry()});
    return form;
}

platform::FormFields ScoreForms::RecordForm(const std::string& deviceId, const std::string& secret,
                                            const ScorePostTally& tally) {
    return {
        {"table", kTable},
        {"idUser", deviceId},
        {"name", Modules.fbName},
        {"avatar", OrNull(Modules.fbLinkAvatar)},
        {"score", ScoreText(Profile.progress.bestScore)},
        {"country", StoredCountry()},
        {"win", std::to_string(tally.win)},
        {"lose", std::to_string(tally.lose)},
        {"fail", std::to_string(tally.fail)},
        {"secret", secret},
        {"postNumber", std::to_string(tally.number)},
    };
}

std::string ScoreForms::StoredCountry() {
    return OrNull(SaveLoadData::LoadData(kCountryKey, true));
}

std::string ScoreForms::ScoreText(float score) {
    // NaN and the infinities have no integer value, and converting them would be undefined
    // behaviour.
    if (!std::isfinite(score)) return "0";
    // nearbyint rounds halves to even in the default rounding mode.
    const double rounded = std::nearbyint(static_cast<double>(score));
    // Keeps the cast below within long long, which ends near 9.22e18. Ordinary scores pass: 2.5 is
    // posted as "2" and 3.5 as "4".
    if (rounded >= 9.2e18 || rounded <= -9.2e18) return "0";
    return std::to_string(static_cast<long long>(rounded));
}

}  // namespace zelvaro
