/*
 * Builds the graph that animators run, turning names into vector indices as each piece is added.
 * States and parameters must exist before a transition names them, except that the shorthand calls
 * declare a missing trigger themselves. Those calls funnel into one overload that writes a spec,
 * and the spec overload does the checking and stores the result. States, parameters and
 * transitions are appended, so an index handed out earlier keeps its meaning. Refused input is
 * logged and reported as -1 or false, leaving the definition as it was.
 */
#include "engine/animation/animator_controller.h"

#include <cmath>

#include "engine/log.h"

namespace engine {

AnimatorController::AnimatorController(std::string name_) : name(std::move(name_)) {}

// "*" is refused as a name because transitions use it to mean any state, so a state called that
// could not be addressed as a source.
int AnimatorController::AddState(std::string stateName, ClipRef clip, float speed, std::optional<bool> loop) {
    if (stateName.empty() || stateName == "*" || FindState(stateName) >= 0) {
        Log::Error("animation", "controller '", name, "': state name '", stateName, "' is empty, \"*\" or taken");
        return -1;
    }
    // A bad speed does not cost the state: negative, infinite or NaN becomes 1, while 0 is kept
    // and holds the clip still.
    if (!std::isfinite(speed) || speed < 0.0f) {
        Log::Warn("animation", "controller '", name, "': state '", stateName, "' speed ", speed, " is not allowed; 1 used");
        speed = 1.0f;
    }
    // states_ and fromState_ grow together, one list of outgoing transitions per state.
    // transitionsFrom() indexes without a check, so adding to one and not the other would break
    // it.
    states_.push_back(AnimatorState{std::move(stateName), std::move(clip), speed, loop});
    fromState_.emplace_back();
    if (defaultState_ < 0) defaultState_ = 0;
    return static_cast<int>(states_.size()) - 1;
}

bool AnimatorController::SetDefaultState(std::string_view stateName) {
    const int i = FindState(stateName);
    if (i < 0) {
        Log::Error("animation", "controller '", name, "': no state '", stateName, "' to start in");
        return false;
    }
    defaultState_ = i;
    return true;
}

// Both names must already be declared. The state stores the parameter's index, and a second
// successful call replaces the first link.
bool AnimatorController::SetSpeedParameter(std::string_view stateName, std::string_view parameter) {
    const int state = FindState(stateName);
    const int p = FindParameter(parameter);
    if (state < 0 || p < 0 || parameters_[static_cast<std::size_t>(p)].type != AnimatorParameterType::floating) {
        Log::Error("animation", "controller '", name, "': state '", stateName, "' cannot follow '", parameter,
                   "' (a state and a float parameter are needed)");
        return false;
    }
    states_[static_cast<std::size_t>(state)].speedParameter = p;
    return true;
}

int AnimatorController::AddParameter(std::string_view parameterName, AnimatorParameterType type, float defaultValue) {
    // A repeated declaration keeps the first default: AddFloat("run", 1) and then AddFloat("run",
    // 5) returns the same index and leaves 1. The new default is not even checked.
    if (const int i = FindParameter(parameterName); i >= 0) {
        if (parameters_[static_cast<std::size_t>(i)].type == type) return i;
        Log::Error("animation", "controller '", name, "': parameter '", parameterName, "' is already a ",
                   ToString(parameters_[static_cast<std::size_t>(i)].type));
        return -1;
    }
    if (parameterName.empty() || !std::isfinite(defaultValue)) {
        Log::Error("animation", "controller '", name, "': a parameter needs a name and a finite default");
        return -1;
    }
    // The default is stored as a float for every type, so it is brought into the type's own range
    // here: 2.5 becomes 3 for an integer, 0.3 becomes 1 for a bool, and a trigger starts unset
    // whatever was passed.
    switch (type) {
        case AnimatorParameterType::integer: defaultValue = std::round(defaultValue); break;
        case AnimatorParameterType::boolean: defaultValue = defaultValue != 0.0f ? 1.0f : 0.0f; break;
        case AnimatorParameterType::trigger: defaultValue = 0.0f; break;
        case AnimatorParameterType::floating: break;
    }
    parameters_.push_back(AnimatorParameter{std::string(parameterName), type, defaultValue});
    if (type == AnimatorParameterType::trigger) triggers_.emplace_back(parameterName);
    return static_cast<int>(parameters_.size()) - 1;
}

int AnimatorController::AddFloat(std::string_view parameterName, float defaultValue) {
    return AddParameter(parameterName, AnimatorParameterType::floating, defaultValue);
}

int AnimatorController::AddInteger(std::string_view parameterName, int defaultValue) {
    // The default passes through a float, which holds every whole number exactly up to 16777216.
    return AddParameter(parameterName, AnimatorParameterType::integer, static_cast<float>(defaultValue));
}

int AnimatorController::AddBool(std::string_view parameterName, bool defaultValue) {
    return AddParameter(parameterName, AnimatorParameterType::boolean, defaultValue ? 1.0f : 0.0f);
}

int AnimatorController::AddTrigger(std::string_view triggerName) {
    return AddParameter(triggerName, AnimatorParameterType::trigger);
}

bool AnimatorController::AddTransition(std::string_view from, std::string_view to, std::string_view trigger) {
    // The explicit nullopt selects the five-argument overload. With no exit time, an empty trigger
    // leaves nothing to fire on and the transition is rejected.
    return AddTransition(from, to, trigger, std::nullopt);
}

bool AnimatorController::AddExitTransition(std::string_view from, std::string_view to, float exitTime,
                                           std::string_view trigger) {
    return AddTransition(from, to, trigger, exitTime);
}

bool AnimatorController::AddAnyStateTransition(std::string_view to, std::string_view trigger, bool canTransitionToSelf) {
    return AddTransition("*", to, trigger, std::nullopt, canTransitionToSelf);
}

bool AnimatorController::AddTransition(std::string_view from, std::string_view to, std::string_view trigger,
                                       std::optional<float> exitTime, bool canTransitionToSelf) {
    AnimatorTransitionSpec spec;
    spec.from = std::string(from);
    spec.to = std::string(to);
    spec.exitTime = exitTime;
    spec.canTransitionToSelf = canTransitionToSelf;
    // Remembers the count so that a trigger declared below can be told from one that was there
    // before.
    const std::size_t declared = parameters_.size();
    if (!trigger.empty()) {
        spec.conditions.push_back(AnimatorConditionSpec{std::string(trigger), AnimatorConditionMode::ifSet, 0.0f});
        // An existing parameter is left alone whatever its type. A bool of that name therefore
        // works as the condition, while a float or integer is turned down later by ModeSuits.
        if (FindParameter(trigger) < 0 && AddTrigger(trigger) < 0) return false;
    }
    if (AddTransition(spec)) return true;
    // A rejected transition declares nothing.
    if (parameters_.size() > declared) {
        // The spec overload adds no parameters, so the last entry of both vectors is the trigger
        // declared above. No stored transition refers to it yet.
        parameters_.pop_back();
        triggers_.pop_back();
    }
    return false;
}

// Returns false so that a check can log and leave in one statement.
bool AnimatorController::Reject(const AnimatorTransitionSpec& spec, const std::string& problem) const {
    const bool any = spec.from.empty() || spec.from == "*";
    Log::Error("animation", "controller '", name, "': transition '", any ? std::string("*") : spec.from, "' -> '",
               spec.to, "' ", problem);
    return false;
}

namespace {
// Floats have no equality test, since computed values rarely match exactly, and a trigger can be
// tested for being set but not for being unset.
bool ModeSuits(AnimatorConditionMode mode, AnimatorParameterType type) {
    using M = AnimatorConditionMode;
    using T = AnimatorParameterType;
    switch (mode) {
        case M::ifSet: return type == T::boolean || type == T::trigger;
        case M::ifNotSet: return type == T::boolean;
        case M::greater:
        case M::less: return type == T::floating || type == T::integer;
        case M::equals:
        case M::notEqual: return type == T::integer;
    }
    return false;
}
}  // namespace

// Everything is gathered in a local transition and stored after the last check, so a rejection at
// any point leaves the lists untouched.
bool AnimatorController::AddTransition(const AnimatorTransitionSpec& spec) {
    const bool any = spec.from.empty() || spec.from == "*";
    AnimatorTransition t;
    t.from = any ? AnimatorTransition::kAnyState : FindState(spec.from);
    t.to = FindState(spec.to);
    // kAnyState and a failed lookup are both -1, so `any` has to be tested to tell them apart.
    if (!any && t.from < 0) return Reject(spec, "no state '" + spec.from + "'");
    if (t.to < 0) return Reject(spec, "no state '" + spec.to + "'");
    // Values above 1 are accepted: 2.5 means halfway through the third pass of a looping clip.
    if (spec.exitTime && (!std::isfinite(*spec.exitTime) || *spec.exitTime < 0.0f)) {
        return Reject(spec, "exit time must be 0 or more");
    }
    if (spec.conditions.empty() && !spec.exitTime) return Reject(spec, "needs a condition or an exit time");
    if (any && spec.exitTime) return Reject(spec, "a transition from any state cannot wait for an exit time");
    if (!std::isfinite(spec.duration) || spec.duration < 0.0f) return Reject(spec, "duration must be 0 or more");
    if (!std::isfinite(spec.offset) || spec.offset < 0.0f) return Reject(spec, "offset must be 0 or more");
    // One unsuitable condition rejects the whole transition. An empty list passes here, the exit
    // time having been required above.
    for (const AnimatorConditionSpec& c : spec.conditions) {
        const int p = FindParameter(c.parameter);
        if (p < 0) return Reject(spec, "has no parameter '" + c.parameter + "' (declare it first)");
        const AnimatorParameterType type = parameters_[static_cast<std::size_t>(p)].type;
        if (!ModeSuits(c.mode, type)) {
            return Reject(spec, "cannot test the " + std::string(ToString(type)) + " '" + c.parameter + "' with '" +
                                    std::string(ToString(c.mode)) + "'");
        }
        if (!std::isfinite(c.threshold)) return Reject(spec, "has a threshold that is not a number");
        t.conditions.push_back(AnimatorCondition{p, c.mode, c.threshold});
    }
    t.exitTime = spec.exitTime;
    t.duration = spec.duration;
    t.fixedDuration = spec.fixedDuration;
    t.offset = spec.offset;
    t.canTransitionToSelf = spec.canTransitionToSelf;
    t.interruptible = spec.interruptible;
    // The index is taken before the push, and `from` is read back from the stored element because
    // `t` has been moved from. Appending keeps the order of declaration, which is the order in
    // which transitions are tried.
    const int index = static_cast<int>(transitions_.size());
    transitions_.push_back(std::move(t));
    (any ? anyState_ : fromState_[static_cast<std::size_t>(transitions_.back().from)]).push_back(index);
    return true;
}

// A linear, case-sensitive search. AddState refuses duplicates, so the first match is the sole
// one.
int AnimatorController::FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == parameterName) return static_cast<int>(i);
    }
    return -1;
}

// A parameter of another type under this name counts as not found.
int AnimatorController::FindTrigger(std::string_view triggerName) const {
    const int i = FindParameter(triggerName);
    return i >= 0 && parameters_[static_cast<std::size_t>(i)].type == AnimatorParameterType::trigger ? i : -1;
}

}  // namespace engine
