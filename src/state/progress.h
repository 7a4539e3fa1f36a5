#pragma once
// How far the player has come: the heroes and hoverboards owned and chosen, the upgrade level
// of each power-up, the best score, the guide and the race tally.
#include <array>
#include <string>
#include <vector>

#include "state/saved_value.h"
#include "state/power_up.h"

namespace zelvaro {

struct Progress {
    float bestScore = 100.0f;
    std::string heroCode = "001";
    std::string boardCode = "001";
    std::vector<std::string> ownedHeroes{"001"};
    std::vector<std::string> ownedBoards{"001"};
    /// The upgrade level of each power-up; the trampoline and the balloon have none (0).
    std::array<int, kPowerUpCount> upgradeLevels{};
    /// "YES" while the guide run is still to be played.
    std::string guide = "YES";
    /// The first-time save-me bonus given (1), the highest race-win bonus granted, races won.
    struct RaceTally {
        int firstBonus = 0;
        int winBonus = 0;
        int wins = 0;
    } race;

    static constexpr int kMaxUpgradeLevel = 10;

    int& Level(PowerUp kind) { return upgradeLevels[static_cast<int>(kind)]; }
    int Level(PowerUp kind) const { return upgradeLevels[static_cast<int>(kind)]; }

    /// Its saved values: one row per key of the save store.
    SavedValues Saved() {
        using F = SavedValue::Form;
        return {
            {"SaveScore", &bestScore, F::wholeScore, "100"},
            {"SaveBodyHero", &heroCode, F::text, "001"},
            {"SaveSkisHero", &boardCode, F::text, "001"},
            {"SaveLevelRocket", &Level(PowerUp::jetpack), F::count, "0", 0, kMaxUpgradeLevel},
            {"SaveLevelPower", &Level(PowerUp::sneakers), F::count, "0", 0, kMaxUpgradeLevel},
            {"SaveLevelMagnet", &Level(PowerUp::magnet), F::count, "0", 0, kMaxUpgradeLevel},
            {"SaveLevelXPoint", &Level(PowerUp::scoreMultiplier), F::count, "0", 0, kMaxUpgradeLevel},
            {"SaveLevelCable", &Level(PowerUp::hoverbike), F::count, "0", 0, kMaxUpgradeLevel},
            {"SaveLevelSkis", &Level(PowerUp::hoverboard), F::count, "0", 0, kMaxUpgradeLevel},
            {"SaveHeroUnlock", &ownedHeroes, F::codes, "001"},
            {"SaveSkisUnlock", &ownedBoards, F::codes, "001"},
            {"SaveGameGuide", &guide, F::text, "YES"},
            {"SaveBonusWinFirst", std::vector<int*>{&race.firstBonus, &race.winBonus, &race.wins}, F::counts,
             "0;0;0"},
        };
    }
    void Load() { LoadSavedValues(Saved()); }
    /// Stores every value with its twin, in one transaction.
    void Save() { SaveSavedValues(Saved()); }
    /// Stores one of its values (a member of this record) with its twin.
    void Save(const SavedMember auto& member) { SaveSavedValue(Saved(), &member); }
    /// Stores the race tally, its one key.
    void Save(const RaceTally& tally) { SaveSavedValue(Saved(), &tally.firstBonus); }
};

}  // namespace zelvaro
