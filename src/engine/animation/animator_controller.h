#pragma once
// The definition an Animator runs: named states, each playing a clip, named parameters (floats,
// integers, bools and triggers), and the transitions between states when their conditions hold
// or a state's clip has run its time, cutting over at once or cross-fading for a while. Built
// once (in code or from a definition file) and shared read-only by every animator that uses it.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_types.h"

namespace engine {

struct AnimatorState {
    std::string name;
    /// May be empty: the state then holds no pose and counts as finished at once.
    ClipRef clip;
    /// Times the clip's own speed and the animator's speed.
    float speed = 1.0f;
    /// Unset: the clip's own wrap.
    std::optional<bool> loop;
    /// Index of a float parameter that multiplies the speed as well (a run clip that follows the
    /// game's speed), or -1.
    int speedParameter = -1;
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::trigger;
    /// What an animator starts with (and returns to when it starts over); bools 0 or 1.
    float defaultValue = 0.0f;
};

struct AnimatorCondition {
    /// Index into parameters().
    int parameter = 0;
    AnimatorConditionMode mode = AnimatorConditionMode::ifSet;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;
    int to = 0;
    /// All must hold (none: the exit time alone decides). Triggers among them are used up when
    /// the transition is taken.
    std::vector<AnimatorCondition> conditions;
    /// Normalised time of the source state (1 = the end of its clip's first pass) from which the
    /// transition fires, once its conditions hold too. Unset: conditions only.
    std::optional<float> exitTime;
    /// How long the outgoing pose blends into the incoming one: seconds, or with `fixedDuration`
    /// unset a share of the source state's clip (0.25 = a quarter of its pass). 0 cuts at once.
    float duration = 0.0f;
    bool fixedDuration = true;
    /// Normalised time at which the target state starts.
    float offset = 0.0f;
    /// For transitions from any state: whether it also fires from its own target state.
    bool canTransitionToSelf = true;
    /// Whether, while this transition fades, transitions from any state and from its target may
    /// start another fade (from the pose reached so far).
    bool interruptible = true;
};

/// A condition as written by hand: the parameter by name.
struct AnimatorConditionSpec {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::ifSet;
    float threshold = 0.0f;
};

/// A transition as written by hand: states and parameters by name; the fields as in
/// AnimatorTransition. `from` empty or "*" is any state.
struct AnimatorTransitionSpec {
    std::string from = "*";
    std::string to;
    std::vector<AnimatorConditionSpec> conditions;
    std::optional<float> exitTime;
    float duration = 0.0f;
    bool fixedDuration = true;
    float offset = 0.0f;
    bool canTransitionToSelf = true;
    bool interruptible = true;
};

class AnimatorController {
public:
    explicit AnimatorController(std::string name = {});

    std::string name;

    /// Returns the new state's index, or -1 (logged) for a name already taken. The first state
    /// added is the default one.
    int AddState(std::string stateName, ClipRef clip, float speed = 1.0f, std::optional<bool> loop = std::nullopt);
    bool SetDefaultState(std::string_view stateName);
    /// Lets the float parameter `parameter` multiply the state's speed; false (logged) when
    /// either is unknown or the parameter is not a float.
    bool SetSpeedParameter(std::string_view stateName, std::string_view parameter);

    /// Declares a parameter and returns its index; the same name again returns the first
    /// declaration when the type agrees, else -1 (logged).
    int AddParameter(std::string_view parameterName, AnimatorParameterType type, float defaultValue = 0.0f);
    int AddFloat(std::string_view parameterName, float defaultValue = 0.0f);
    int AddInteger(std::string_view parameterName, int defaultValue = 0);
    int AddBool(std::string_view parameterName, bool defaultValue = false);
    int AddTrigger(std::string_view triggerName);

    /// From `from` to `to` when `trigger` is set.
    bool AddTransition(std::string_view from, std::string_view to, std::string_view trigger);
    /// From `from` to `to` when `from` reaches `exitTime`; with a trigger, only if it is set then.
    bool AddExitTransition(std::string_view from, std::string_view to, float exitTime = 1.0f,
                           std::string_view trigger = {});
    /// From whichever state runs to `to` when `trigger` is set.
    bool AddAnyStateTransition(std::string_view to, std::string_view trigger, bool canTransitionToSelf = true);
    /// A trigger-or-exit-time transition that cuts at once; triggers are declared on the way.
    bool AddTransition(std::string_view from, std::string_view to, std::string_view trigger,
                       std::optional<float> exitTime, bool canTransitionToSelf = true);
    /// The general form. Parameters must be declared first. False (logged) for an unknown state
    /// or parameter, a condition that does not suit its parameter's type (if / ifNot on bools and
    /// triggers, greater / less on numbers, equals / notEqual on integers), a negative exit time,
    /// duration or offset, or neither a condition nor an exit time.
    bool AddTransition(const AnimatorTransitionSpec& spec);

    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    /// Names of the trigger parameters, in the order declared.
    const std::vector<std::string>& triggers() const { return triggers_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }
    int FindState(std::string_view stateName) const;
    /// Index into parameters(), or -1: the id an animator's setters take.
    int FindParameter(std::string_view parameterName) const;
    /// Index into parameters() of a trigger, or -1.
    int FindTrigger(std::string_view triggerName) const;

    /// Indices into transitions(), in the order they are tried: from any state, then per state.
    const std::vector<int>& anyStateTransitions() const { return anyState_; }
    const std::vector<int>& transitionsFrom(int state) const { return fromState_[static_cast<std::size_t>(state)]; }

private:
    bool Reject(const AnimatorTransitionSpec& spec, const std::string& problem) const;

    std::vector<AnimatorState> states_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<std::string> triggers_;
    std::vector<AnimatorTransition> transitions_;
    std::vector<int> anyState_;
    std::vector<std::vector<int>> fromState_;
    int defaultState_ = -1;
};

}  // namespace engine
