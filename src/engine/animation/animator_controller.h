#pragma once
// The definition an Animator runs: named states, each playing a clip, named triggers, and the
// transitions between states on a trigger or when a state's clip has run its time. Built once
// (in code or from a definition file) and shared read-only by every animator that uses it.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"

namespace engine {

struct AnimatorState {
    std::string name;
    /// May be empty: the state then holds no pose and counts as finished at once.
    ClipRef clip;
    /// Times the clip's own speed and the animator's speed.
    float speed = 1.0f;
    /// Unset: the clip's own wrap.
    std::optional<bool> loop;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;
    int to = 0;
    /// Index into triggers(), or -1: no trigger needed.
    int trigger = -1;
    /// Normalised time of the source state (1 = the end of its clip's first pass) at which the
    /// transition fires; with a trigger as well, both are needed. Unset: trigger only.
    std::optional<float> exitTime;
    /// For transitions from any state: whether it also fires from its own target state.
    bool canTransitionToSelf = true;
};

class AnimatorController {
public:
    explicit AnimatorController(std::string name = {});

    std::string name;

    /// Returns the new state's index, or -1 (logged) for a name already taken. The first state
    /// added is the default one.
    int AddState(std::string stateName, ClipRef clip, float speed = 1.0f, std::optional<bool> loop = std::nullopt);
    bool SetDefaultState(std::string_view stateName);
    /// Declares a trigger (transitions declare theirs); returns its index.
    int AddTrigger(std::string_view triggerName);

    /// From `from` to `to` when `trigger` is set.
    bool AddTransition(std::string_view from, std::string_view to, std::string_view trigger);
    /// From `from` to `to` when `from` reaches `exitTime`; with a trigger, only if it is set then.
    bool AddExitTransition(std::string_view from, std::string_view to, float exitTime = 1.0f,
                           std::string_view trigger = {});
    /// From whichever state runs to `to` when `trigger` is set.
    bool AddAnyStateTransition(std::string_view to, std::string_view trigger, bool canTransitionToSelf = true);
    /// The general form; `from` empty or "*" means any state. False (logged) for an unknown state,
    /// a negative exit time, or neither a trigger nor an exit time.
    bool AddTransition(std::string_view from, std::string_view to, std::string_view trigger,
                       std::optional<float> exitTime, bool canTransitionToSelf = true);

    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<std::string>& triggers() const { return triggers_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }
    int FindState(std::string_view stateName) const;
    int FindTrigger(std::string_view triggerName) const;

    /// Indices into transitions(), in the order they are tried: from any state, then per state.
    const std::vector<int>& anyStateTransitions() const { return anyState_; }
    const std::vector<int>& transitionsFrom(int state) const { return fromState_[static_cast<std::size_t>(state)]; }

private:
    std::vector<AnimatorState> states_;
    std::vector<std::string> triggers_;
    std::vector<AnimatorTransition> transitions_;
    std::vector<int> anyState_;
    std::vector<std::vector<int>> fromState_;
    int defaultState_ = -1;
};

}  // namespace engine
