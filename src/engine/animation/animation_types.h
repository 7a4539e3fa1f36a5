#pragma once
// The small vocabulary shared by clips, clip players, animators and their definition files.
#include <optional>
#include <string_view>

namespace engine {

/// What a track animates on its target object.
enum class TrackProperty {
    position,     ///< localPosition
    rotation,     ///< localRotation as a quaternion, slerped between keys (character joints)
    eulerAngles,  ///< localRotation from Euler degrees, each angle interpolated (spins past 180°)
    scale,        ///< localScale
    color,        ///< RGBA of the target's Colorable component
    alpha,        ///< only the alpha of that colour
    active,       ///< the target's own active flag (value > 0.5: active); always stepped
};

/// How a track moves between two keys.
enum class Interpolation {
    step,    ///< holds a key's value until the next key
    linear,  ///< straight line (slerp for rotations)
    smooth,  ///< cubic Hermite with the keys' tangents; flat tangents ease in and out
};

/// Which clock drives a clip player or an animator.
enum class AnimationUpdateMode {
    scaled,    ///< the game clock: time scale 0 freezes it
    unscaled,  ///< real time: runs while the game is paused (the resume countdown)
};

std::string_view ToString(TrackProperty property);
std::string_view ToString(Interpolation interpolation);
std::optional<TrackProperty> ParseTrackProperty(std::string_view name);
std::optional<Interpolation> ParseInterpolation(std::string_view name);

}  // namespace engine
