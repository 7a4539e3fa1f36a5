/*
 * Defines the states, animation clip roles and contact kinds that describe the hero, with
 * compile-time helpers over the clip roles. The numeric order of TypeAniRun carries meaning: the
 * name table is indexed by it, the name lookup turns a table position back into a role, and the
 * range checks compare against the first and last role of a block. Adding or moving a role
 * therefore means changing the table and checking the blocks too.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace zelvaro {

/// What the hero is doing. idle, down, left and right exist but are never assigned.
enum class StatusHero : std::int32_t { idle = 0, run, jump, down, left, right, fall, fallA, fallB, fallC };

/// One value per clip role of the hero.
enum class TypeAniRun : std::int32_t {
    // Roles of one kind stand next to each other: runs take 2 to 11, jumps 12 to 19, falls 20 to
    // 26. A new run role belongs between runNormal and runBonus, or IsRunClip misses it.
    none = 0, idleMenu,
    runNormal, runMagnet, runSkis, runSkisMagnet, runRocket, runRocketMagnet, runCable, runCableMagnet, runJumper, runBonus,
    jumpNormal, jumpPower, jumpMagnet, jumpMagnetPower, jumpSkis, jumpSkisPower, jumpSkisMagnet, jumpSkisMagnetPower,
    fallNormal, fallMagnet, fallSkis, fallSkisMagnet, fallRocket, fallCable, fallJumper,
    moveNormalLeft, moveMagnetLeft, moveSkisLeft, moveSkisMagnetLeft, moveRocketLeft, moveRocketMagnetLeft, moveCableLeft, moveCableMagnetLeft,
    moveNormalRight, moveMagnetRight, moveSkisRight, moveSkisMagnetRight, moveRocketRight, moveRocketMagnetRight, moveCableRight, moveCableMagnetRight,
    downNormal, downMagnet, downSkis, downSkisMagnet,
    callSkis, balloonUp, balloonDown, balloonDriver,
    seeSideLeft, seeSideRight,
    wallLeftSkis, wallRightSkis, wallLeftSkisMagnet, wallRightSkisMagnet,
    dieFront, dieBack, dieBackScene, dieCatch,
};
// Derived from the last role, 60 + 1 = 61, so a role added after dieCatch is not counted until
// this line names it.
inline constexpr int kTypeAniRunCount = static_cast<int>(TypeAniRun::dieCatch) + 1;
/// The roles' names as content files spell them ("runNormal" …), indexed by value.
inline constexpr std::array<std::string_view, kTypeAniRunCount> kTypeAniRunNames{
    "none", "idleMenu", "runNormal", "runMagnet", "runSkis", "runSkisMagnet", "runRocket", "runRocketMagnet",
    "runCable", "runCableMagnet", "runJumper", "runBonus", "jumpNormal", "jumpPower", "jumpMagnet",
    "jumpMagnetPower", "jumpSkis", "jumpSkisPower", "jumpSkisMagnet", "jumpSkisMagnetPower", "fallNormal",
    "fallMagnet", "fallSkis", "fallSkisMagnet", "fallRocket", "fallCable", "fallJumper", "moveNormalLeft",
    "moveMagnetLeft", "moveSkisLeft", "moveSkisMagnetLeft", "moveRocketLeft", "moveRocketMagnetLeft",
    "moveCableLeft", "moveCableMagnetLeft", "moveNormalRight", "moveMagnetRight", "moveSkisRight",
    "moveSkisMagnetRight", "moveRocketRight", "moveRocketMagnetRight", "moveCableRight",
    "moveCableMagnetRight", "downNormal", "downMagnet", "downSkis", "downSkisMagnet", "callSkis",
    "balloonUp", "balloonDown", "balloonDriver", "seeSideLeft", "seeSideRight", "wallLeftSkis",
    "wallRightSkis", "wallLeftSkisMagnet", "wallRightSkisMagnet", "dieFront", "dieBack", "dieBackScene",
    "dieCatch",
};

/// The role of that content name; none for an unknown name.
inline constexpr TypeAniRun TypeAniRunNamed(std::string_view name) {
    // An exact, case-sensitive scan whose position is the value: "runSkis" stands at index 4 and
    // gives runSkis.
    for (std::size_t i = 0; i < kTypeAniRunNames.size(); ++i) {
        if (kTypeAniRunNames[i] == name) return static_cast<TypeAniRun>(i);
    }
    // A caller cannot tell an unknown name from the name "none", as both end in this value.
    return TypeAniRun::none;
}

/// What one contact of the hero means. top is never assigned.
enum class TypeCollider : std::int32_t { top = 0, bottom, right, left, front, slower };

inline constexpr bool IsRunClip(TypeAniRun t) { return t >= TypeAniRun::runNormal && t <= TypeAniRun::runBonus; }
inline constexpr bool IsJumpClip(TypeAniRun t) { return t >= TypeAniRun::jumpNormal && t <= TypeAniRun::jumpSkisMagnetPower; }
// One range covers both kinds because the fall block follows the jump block directly, 12 to 26.
inline constexpr bool IsJumpOrFallClip(TypeAniRun t) { return t >= TypeAniRun::jumpNormal && t <= TypeAniRun::fallJumper; }


}  // namespace zelvaro
