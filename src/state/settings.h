#pragma once
// The player's choices: interface language, music and sounds, effects, swipe sensitivity, where
// the rivals come from, world bending, and whether the game was rated.
#include <string>

#include "state/saved_value.h"

namespace zelvaro {

struct Settings {
    /// Index into the localisation tables.
    int language = 0;
    /// 1: pick the language from the device at the next start.
    int autoLanguage = 1;
    /// Music on (1) or off (0); also the music's volume.
    int musicVolume = 1;
    /// Sound effects on (1) or off (0).
    int soundVolume = 1;
    /// Effects level 0, 1 or 2.
    int reducedEffect = 0;
    /// Saved with the others, never read back.
    int skyEffect = 0;
    int sensitivity = 60;
    /// 1: the rivals shown in a run are the country's list, 0: the player's friends.
    int rivalsByCountry = 1;
    int curvedWorld = 1;
    /// 1 once the player opened the rating page.
    int rated = 0;
    /// Launches so far, at most LoadDataGame::kMaxUseGame; kept apart, without twin.
    int launches = 0;

    /// Its saved values: one row per key of the save store. The language is read by the
    /// language choice (Load).
    SavedValues Saved() {
        using F = SavedValue::Form;
        return {
            {"SaveCheckLanguage", &autoLanguage, F::number, "1"},
            {"SaveSetLanguage", &language, F::language, "EN", 0, 0, false},
            {"SaveSetVolumeBG", &musicVolume, F::count, "1", 0, 1},
            {"SaveSetVolumeAT", &soundVolume, F::count, "1", 0, 1},
            {"SaveReducedEffect", &reducedEffect, F::count, "0", 0, 2},
            {"SaveSkyEffect", &skyEffect, F::number, "0", 0, 0, false},
            {"SaveSensitivity", &sensitivity, F::count, "60", 0, 100},
            // Every value but 1 means friends; kept as 0 so that it also reads back as it was.
            {"SaveCountryEnemy", &rivalsByCountry, F::flag, "1"},
            {"SaveCurvedWorld", &curvedWorld, F::count, "1", 0, 1},
            {"SaveRateGame", &rated, F::count, "0", 0, 1},
        };
    }
    /// Reads the settings and picks the language: from the device (`deviceLanguage`, the
    /// platform's name for it) while the flag asks for it, else the saved code. A choice made
    /// from the device is stored at once with the settings just read.
    void Load(const std::string& deviceLanguage);
    /// Stores every value with its twin, in one transaction.
    void Save() { SaveSavedValues(Saved()); }
    /// Stores one of its values (a member of this record) with its twin.
    void Save(const SavedMember auto& member) { SaveSavedValue(Saved(), &member); }
};

}  // namespace zelvaro
