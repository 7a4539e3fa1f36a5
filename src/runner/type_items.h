#pragma once
#include <cstdint>
#include <string_view>

namespace zelvaro {

/// The kinds of pick-up and power-up; values are stored in content and used as list indexes.
enum class TypeItems : std::int32_t {
    coin = 0, key, sneaker, magnet, jetpack, trampoline, xpoint, hoverboard, scoreBooster, headStart,
    mysteryBox, hoverbike, balloon, missions, challenge, nextGate, roadBonus, boxBonus, startTunner, endTunner,
};
inline constexpr int kTypeItemsCount = 20;

/// The kind named as in content files ("coin", "jetpack" …); false for an unknown name.
bool ParseTypeItems(std::string_view name, TypeItems& out);
/// The content-file name of a kind.
std::string_view TypeItemsName(TypeItems kind);

}  // namespace zelvaro
