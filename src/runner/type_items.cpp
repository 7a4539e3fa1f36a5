/*
 * Converts item kinds to their content names and back through one table, in which a name's
 * position is the enum value.
 */
#include "runner/type_items.h"

#include <array>

namespace zelvaro {

namespace {
// The order must follow TypeItems: jetpack is 4 there and the fifth name here.
constexpr std::array<std::string_view, kTypeItemsCount> kNames{
    "coin",       "key",      "sneaker",  "magnet",     "jetpack",   "trampoline", "xpoint",
    "hoverboard", "scoreBooster", "headStart", "mysteryBox", "hoverbike", "balloon", "missions",
    "challenge",  "nextGate", "roadBonus", "boxBonus",  "startTunner", "endTunner"};
}  // namespace

std::string_view TypeItemsName(TypeItems kind) {
    // A negative kind wraps to a huge index and so also ends as unknown.
    const auto i = static_cast<std::size_t>(kind);
    return i < kNames.size() ? kNames[i] : std::string_view("unknown");
}

bool ParseTypeItems(std::string_view name, TypeItems& out) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            out = static_cast<TypeItems>(i);
            return true;
        }
    }
    return false;
}

}  // namespace zelvaro
