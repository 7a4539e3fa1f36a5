#pragma once
// The player's saved state: one owner per kind of value, each with its load and save. It is the
// one global of saved state; code that can be handed a record gets it passed in.
#include "state/daily_offers.h"
#include "state/progress.h"
#include "state/resume_point.h"
#include "state/settings.h"
#include "state/wallet.h"

namespace zelvaro {

struct PlayerProfile {
    Wallet wallet;
    Progress progress;
    Settings settings;
    DailyOffers offers;
    ResumePoint resume;

    /// The data version; a stored version that differs drops the track's resume point.
    static constexpr int kDataVersion = 2;

    /// Reads every record, picks the language (storing a choice made from the device), drops
    /// the track's resume point on a new data version and starts the day; true when this start
    /// began a new calendar day.
    bool Load();
    /// Stores every record.
    void Save();
};

/// The player's profile.
inline PlayerProfile Profile;

}  // namespace zelvaro
