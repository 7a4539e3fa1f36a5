#pragma once
// An animator on a scene object: runs an AnimatorController (states, triggers, transitions).
// Each step it takes at most one trigger transition, advances the state's clip, follows exit-time
// transitions as the clip passes them, poses the targets and calls the clip events' methods by
// name on the object. Stepped by the AnimationSystem while it is active and enabled.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/animation/clip_playback.h"
#include "engine/component.h"

namespace engine {

class AnimationSystem;

class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    /// Copies the set-up (controller, modes), not the running state.
    Animator(const Animator& other);
    ~Animator() override;

    AnimationUpdateMode updateMode = AnimationUpdateMode::scaled;
    /// Times every state's speed.
    float speed = 1.0f;
    /// Unset (the default), the animator starts over in the default state with no trigger set
    /// every time it is enabled, so a box shown again opens from closed.
    bool keepStateOnDisable = false;

    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    /// Switches definitions and starts over in the new default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    /// A trigger stays set until a transition uses it up or it is reset. Unknown names are logged.
    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    bool IsTriggerSet(std::string_view trigger) const;

    /// Jumps to a state at a normalised time of its clip (no transition involved); false (logged)
    /// for an unknown state.
    bool Play(std::string_view state, float normalizedTime = 0.0f);
    /// Back to the default state with every trigger reset.
    void Rebind();

    /// Empty without a controller or states.
    const std::string& currentStateName() const;
    bool IsInState(std::string_view state) const;
    int currentState() const { return state_; }
    /// Of the current state: 1 at the end of its clip's first pass, counting on afterwards
    /// (always 1 for a state without a clip).
    float normalizedTime() const;
    /// The current state's clip was played once and has reached its end (or it has none).
    bool isStateFinished() const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class AnimationSystem;
    void Step(float dt);
    void Enter(int state, double normalizedTime = 0.0);
    double StateRate() const;
    int FindTriggerIndex(std::string_view trigger, const char* action) const;
    /// The first trigger-only transition that may fire now, or -1.
    int PickTriggerTransition() const;
    void Consume(const AnimatorTransition& t);

    std::shared_ptr<const AnimatorController> controller_;
    int state_ = -1;
    ClipPlayback playback_;
    std::vector<char> triggers_;
    std::uint64_t generation_ = 0;  // bumps on every change of state from inside or outside
    bool initialized_ = false;
    AnimationSystem* system_ = nullptr;
    int slot_ = -1;
    bool warnedNoSystem_ = false;
};

}  // namespace engine
