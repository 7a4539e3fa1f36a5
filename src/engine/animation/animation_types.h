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

/// The kind of value an animator parameter holds.
enum class AnimatorParameterType {
    floating,  ///< "float": compared with greater / less
    integer,   ///< "int": greater / less / equals / notEqual (a run style, a lane)
    boolean,   ///< "bool": if / ifNot
    trigger,   ///< "trigger": if; set until a transition that needs it is taken
};

/// How a transition's condition tests its parameter against the condition's threshold.
enum class AnimatorConditionMode {
    ifSet,     ///< "if": the bool is true or the trigger is set
    ifNotSet,  ///< "ifNot": the bool is false
    greater,   ///< "greater": the number is above the threshold
    less,      ///< "less": below it
    equals,    ///< "equals": the integer is the threshold
    notEqual,  ///< "notEqual": it is not
};

std::string_view ToString(TrackProperty property);
std::string_view ToString(Interpolation interpolation);
std::string_view ToString(AnimatorParameterType type);
std::string_view ToString(AnimatorConditionMode mode);
std::optional<TrackProperty> ParseTrackProperty(std::string_view name);
std::optional<Interpolation> ParseInterpolation(std::string_view name);
std::optional<AnimatorParameterType> ParseParameterType(std::string_view name);
std::optional<AnimatorConditionMode> ParseConditionMode(std::string_view name);

}  // namespace engine
