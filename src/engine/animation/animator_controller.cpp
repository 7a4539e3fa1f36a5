#include "engine/animation/animator_controller.h"

#include <cmath>

#include "engine/log.h"

namespace engine {

AnimatorController::AnimatorController(std::string name_) : name(std::move(name_)) {}

int AnimatorController::AddState(std::string stateName, ClipRef clip, float speed, std::optional<bool> loop) {
    if (stateName.empty() || stateName == "*" || FindState(stateName) >= 0) {
        Log::Error("animation", "controller '", name, "': state name '", stateName, "' is empty, \"*\" or taken");
        return -1;
    }
    if (!std::isfinite(speed) || speed < 0.0f) {
        Log::Warn("animation", "controller '", name, "': state '", stateName, "' speed ", speed, " is not allowed; 1 used");
        speed = 1.0f;
    }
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

int AnimatorController::AddTrigger(std::string_view triggerName) {
    if (const int i = FindTrigger(triggerName); i >= 0) return i;
    triggers_.emplace_back(triggerName);
    return static_cast<int>(triggers_.size()) - 1;
}

bool AnimatorController::AddTransition(std::string_view from, std::string_view to, std::string_view trigger) {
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
    const bool any = from.empty() || from == "*";
    AnimatorTransition t;
    t.from = any ? AnimatorTransition::kAnyState : FindState(from);
    t.to = FindState(to);
    std::string problem;
    if (!any && t.from < 0) {
        problem = "no state '" + std::string(from) + "'";
    } else if (t.to < 0) {
        problem = "no state '" + std::string(to) + "'";
    } else if (exitTime && (!std::isfinite(*exitTime) || *exitTime < 0.0f)) {
        problem = "exit time must be 0 or more";
    } else if (trigger.empty() && !exitTime) {
        problem = "needs a trigger or an exit time";
    } else if (any && exitTime) {
        problem = "a transition from any state cannot wait for an exit time";
    }
    if (!problem.empty()) {
        Log::Error("animation", "controller '", name, "': transition '", any ? "*" : from, "' -> '", to, "' ", problem);
        return false;
    }
    t.trigger = trigger.empty() ? -1 : AddTrigger(trigger);
    t.exitTime = exitTime;
    t.canTransitionToSelf = canTransitionToSelf;
    const int index = static_cast<int>(transitions_.size());
    transitions_.push_back(t);
    (any ? anyState_ : fromState_[static_cast<std::size_t>(t.from)]).push_back(index);
    return true;
}

int AnimatorController::FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindTrigger(std::string_view triggerName) const {
    for (std::size_t i = 0; i < triggers_.size(); ++i) {
        if (triggers_[i] == triggerName) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace engine
