#pragma once
// What renews with the calendar: the day of the last start, the invitation coins still to be
// had today, and the start moments of the free-reward timers.
#include <string>

#include "platform/device.h"
#include "state/saved_value.h"

namespace zelvaro {

struct DailyOffers {
    /// The day of the last start on a new day, "day;month;year".
    std::string lastDay = "1;1;2000";
    /// Invitation coins still obtainable today.
    int inviteCoinsLeft = 5000;

    static constexpr int kInviteCoinsPerDay = 5000;

    /// Its saved values: one row per key of the save store.
    SavedValues Saved() {
        return {
            {"SaveOldDay", &lastDay, SavedValue::Form::text, "1;1;2000"},
            {"SaveCheckInviteFB", &inviteCoinsLeft, SavedValue::Form::count, "5000"},
        };
    }
    void Load() { LoadSavedValues(Saved()); }
    /// Stores every value with its twin, in one transaction.
    void Save() { SaveSavedValues(Saved()); }
    /// Stores one of its values (a member of this record) with its twin.
    void Save(const SavedMember auto& member) { SaveSavedValue(Saved(), &member); }

    /// True when `today` is not the stored day: then it becomes the stored day and today's
    /// invitation coins are granted again (both saved).
    bool StartDay(const platform::DateTime& today);

    /// Stores the current local moment under six keys with this prefix ("GetSkis", "GetKey"),
    /// as plain integers without twin.
    static void StartTimer(const std::string& prefix);
    /// The moment StartTimer stored; missing or impossible parts are now's.
    static platform::DateTime TimerStart(const std::string& prefix);
};

}  // namespace zelvaro
