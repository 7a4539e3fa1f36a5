#include "engine/animation/animation_types.h"

#include <array>
#include <utility>

namespace engine {

namespace {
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
}  // namespace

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
