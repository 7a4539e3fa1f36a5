#pragma once
// The power-up catalogue, data/powerups.json: for each kind the pick-up that starts it, the
// models it puts on the hero, its timer's icon and duration, its upgrade levels and prices,
// whether it flies and the suffix of its clip roles. Read once; --check-content checks it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "runner/type_items.h"
#include "state/power_up.h"

namespace zelvaro {

struct PowerUpInfo {
    /// A model the power-up puts on the hero: a cast.json item, named so on the hero, and its bone.
    struct Model {
        std::string item;
        std::string bone;
        /// The body's scale for it applies.
        bool scaled = false;
        /// It pulls coins as a magnet of this kind ("magnet", "sneaker", "hoverboard"); empty: no pull.
        std::string pulls;
    };
    PowerUp kind = PowerUp::hoverboard;
    /// The pick-up kind that starts it; its name is the kind in event lines.
    TypeItems item = TypeItems::coin;
    /// Its upgrade row in the shop; -1 without upgrades.
    int code = -1;
    std::vector<Model> models;
    /// The picture of its in-run timer (an icon's name); empty: it has no timer.
    std::string icon;
    /// Shortest and longest duration at level 0, in seconds.
    engine::Vec2 seconds{0.0f, 0.0f};
    float secondsPerLevel = 0.0f;
    int maxLevel = 0;
    /// prices[i] buys level i + 1.
    std::vector<int> prices;
    bool flies = false;
    /// During the flight the world runs this many times as fast.
    float flySpeed = 0.0f;
    /// What its clip roles add to the plain ones ("Rocket": runRocket, fallRocket).
    std::string clip;

    bool timed() const { return !icon.empty(); }
    /// (shortest, longest) seconds at an upgrade level.
    engine::Vec2 Duration(int level) const;
    /// The price of the level after `level`; the last price at the top.
    int Price(int level) const;
    /// Its name in event lines ("sneaker", "xpoint").
    std::string_view EventName() const { return TypeItemsName(item); }
};

class PowerUpCatalog {
public:
    /// One thing wrong in a catalogue text: the entry (its name, or its place in the list) and
    /// what is wrong with it.
    struct Problem {
        std::string entry;
        /// The field at fault; empty when it is the entry as a whole.
        std::string field;
        std::string message;
    };

    /// Reads a catalogue text. Every kind must be listed once, with every field it needs; what
    /// is wrong goes to `problems` and the entries that are whole are kept.
    static PowerUpCatalog Parse(std::string_view text, std::vector<Problem>* problems);
    /// The catalogue of the content folder, read the first time it is asked for (a broken one
    /// is logged; its whole entries are used).
    static const PowerUpCatalog& Shared();

    const PowerUpInfo* Find(PowerUp kind) const;
    /// The power-up a pick-up kind starts, or null.
    const PowerUpInfo* FindItem(TypeItems item) const;
    const std::vector<PowerUpInfo>& entries() const { return entries_; }

private:
    std::vector<PowerUpInfo> entries_;
};

}  // namespace zelvaro
