#pragma once
// What the player owns to spend: coins, keys and the single-use items. Saved as it changes.
#include "state/saved_value.h"

namespace zelvaro {

struct Wallet {
    int coins = 0;
    int keys = 10;
    int hoverboards = 5;
    int headStarts = 0;
    int scoreBoosters = 0;

    /// The most of each item one can own.
    static constexpr int kMaxHoverboards = 9999;
    static constexpr int kMaxHeadStarts = 10;
    static constexpr int kMaxScoreBoosters = 7;

    /// Its saved values: one row per key of the save store.
    SavedValues Saved() {
        return {
            {"SaveCoin", &coins, SavedValue::Form::count, "0"},
            {"SaveKey", &keys, SavedValue::Form::count, "0"},
            {"SaveSkis", &hoverboards, SavedValue::Form::count, "5"},
            {"SaveHeadStart", &headStarts, SavedValue::Form::count, "3"},
            {"SaveScoreBooster", &scoreBoosters, SavedValue::Form::count, "0"},
        };
    }
    void Load() { LoadSavedValues(Saved()); }
    /// Stores every value with its twin, in one transaction.
    void Save() { SaveSavedValues(Saved()); }
    /// Stores one of its values (a member of this record) with its twin.
    void Save(const SavedMember auto& member) { SaveSavedValue(Saved(), &member); }
};

}  // namespace zelvaro
