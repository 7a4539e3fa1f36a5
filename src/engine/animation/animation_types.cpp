/*
 * Translates the animation enums to their text names and back by walking small constant tables.
 * One table serves both directions, so a name that was written can be read back. A value without a
 * row prints as "?", and an unknown name parses to nullopt.
 */
#include "engine/animation/animation_types.h"

#include <array>
#include <utility>

namespace engine {

namespace {
// The row count is part of the type, so a new enumerator needs a row and a larger count. A count
// above the number of rows leaves value-initialised ones, whose empty name would parse as the
// first enumerator.
constexpr std::array<std::pair<TrackProperty, std::string_view>, 7> kProperties{{
    {TrackProperty::position, "position"},
    {TrackProperty::rotation, "rotation"},
    {TrackProperty::eulerAngles, "eulerAngles"},
    {TrackProperty::scale, "scale"},
    {TrackProperty::color, "color"},
    {TrackProperty::alpha, "alpha"},
    {TrackProperty::active, "active"},
}};
constexpr std::array<std::pair<Interpolation, std::string_view>, 3> kInterpolations{{
    {Interpolation::step, "step"},
    {Interpolation::linear, "linear"},
    {Interpolation::smooth, "smooth"},
}};
// float, int and bool are C++ keywords, so those three enumerators cannot carry the same name as
// their text.
constexpr std::array<std::pair<AnimatorParameterType, std::string_view>, 4> kParameterTypes{{
    {AnimatorParameterType::floating, "float"},
    {AnimatorParameterType::integer, "int"},
    {AnimatorParameterType::boolean, "bool"},
    {AnimatorParameterType::trigger, "trigger"},
}};
constexpr std::array<std::pair<AnimatorConditionMode, std::string_view>, 6> kConditionModes{{
    {AnimatorConditionMode::ifSet, "if"},
    {AnimatorConditionMode::ifNotSet, "ifNot"},
    {AnimatorConditionMode::greater, "greater"},
    {AnimatorConditionMode::less, "less"},
    {AnimatorConditionMode::equals, "equals"},
    {AnimatorConditionMode::notEqual, "notEqual"},
}};

// The view points at a string literal, so it stays valid for the whole run. "?" has no row and
// therefore does not parse back.
template <class E, std::size_t N>
std::string_view NameOf(const std::array<std::pair<E, std::string_view>, N>& table, E value) {
    for (const auto& [v, name] : table) {
        if (v == value) return name;
    }
    return "?";
}

// The comparison is exact and case-sensitive: "trigger" is found, "Trigger" is not.
template <class E, std::size_t N>
std::optional<E> ValueOf(const std::array<std::pair<E, std::string_view>, N>& table, std::string_view name) {
    for (const auto& [v, n] : table) {
        if (n == name) return v;
    }
    return std::nullopt;
}
}  // namespace

std::string_view ToString(AnimatorParameterType type) { return NameOf(kParameterTypes, type); }
std::string_view ToString(AnimatorConditionMode mode) { return NameOf(kConditionModes, mode); }
std::optional<AnimatorParameterType> ParseParameterType(std::string_view name) { return ValueOf(kParameterTypes, name); }
std::optional<AnimatorConditionMode> ParseConditionMode(std::string_view name) { return ValueOf(kConditionModes, name); }

std::string_view ToString(TrackProperty property) {
    for (const auto& [p, name] : kProperties) {
        if (p == property) return name;
    }
    return "?";
}

std::string_view ToString(Interpolation interpolation) {
    for (const auto& [i, name] : kInterpolations) {
        if (i == interpolation) return name;
    }
    return "?";
}

std::optional<TrackProperty> ParseTrackProperty(std::string_view name) {
    for (const auto& [p, n] : kProperties) {
        if (n == name) return p;
    }
    return std::nullopt;
}

std::optional<Interpolation> ParseInterpolation(std::string_view name) {
    for (const auto& [i, n] : kInterpolations) {
        if (n == name) return i;
    }
    return std::nullopt;
}

}  // namespace engine
