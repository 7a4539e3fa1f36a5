#pragma once
// The power-ups whose duration the player upgrades, as the saved progress knows them. The
// runner's kinds of pick-up sit above this folder; it maps its kinds onto these.
namespace zelvaro {

enum class UpgradeKind { sneaker, magnet, jetpack, xpoint, hoverbike, hoverboard };
inline constexpr int kUpgradeKindCount = 6;

}  // namespace zelvaro
