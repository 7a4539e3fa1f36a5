#pragma once
// Every sound of the game, synthesised at start-up: the effects the global record names
// (`audioButton` ... `audioPoFar`), the pick-up sounds ("EatCoin", "EatItem"), the train horn,
// the heroes' voices and the two music loops (`audioBackgrond`, the street; `audioRoadBonus`,
// the bonus road). Effects are levelled to one loudness; the loops join without a seam.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sound.h"

namespace zelvaro {

class GameSounds {
public:
    struct Entry {
        std::string name;
        std::shared_ptr<engine::Sound> sound;
        bool loop = false;
    };

    /// Synthesises every sound (deterministic: the same samples on every run).
    static std::vector<Entry> Make();
    /// Synthesises the sounds and hands the global record its clips (`Modules.audioButton` and
    /// the rest); the others stay in the returned list (pick-ups, horn, voices).
    static std::vector<Entry> Install();
    /// A sound of the last Install() by name ("EatCoin", "audioHorn" ...); null when none.
    static std::shared_ptr<engine::Sound> Find(std::string_view name);
    /// Writes each sound as DIR/NAME.wav; false (logged) when one cannot be written.
    static bool Export(const std::string& dir);

    /// Music: bars of four beats at a tempo.
    static constexpr float kStreetBpm = 112.0f;
    static constexpr int kStreetBars = 8;
    static constexpr float kBonusBpm = 140.0f;
    static constexpr int kBonusBars = 8;
};

}  // namespace zelvaro
