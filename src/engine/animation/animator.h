#pragma once
// An animator on a scene object: runs an AnimatorController (states, parameters, transitions).
// Each step it takes at most one condition transition, advances the state's clip, follows
// exit-time transitions as the clip passes them, poses the targets (blending the outgoing pose
// into the incoming one while a transition fades) and calls the clip events' methods by name on
// the object. Stepped by the AnimationSystem while it is active and enabled.
//
// While a transition fades, the animator is already in its target state: currentStateName(),
// normalizedTime() and the state's events are the target's; the outgoing clip only lends its
// pose (its events do not fire). A fade cut short by another transition blends on from the
// pose reached so far.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/animation/clip_playback.h"
#include "engine/animation/pose_blend.h"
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
    /// Unset (the default), the animator starts over in the default state with every parameter
    /// at its default every time it is disabled, so a box shown again opens from closed.
    bool keepStateOnDisable = false;

    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    /// Switches definitions and starts over in the new default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    // ---- parameters -------------------------------------------------------------------------
    // By name (a short search, no allocation) or by the id from ParameterId(), which holds for
    // the controller it came from. A name or id that is unknown, or of another type, is logged
    // and changes nothing; getters then return 0 / false.

    /// The id of a parameter of the current controller, or -1.
    int ParameterId(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    /// A trigger stays set until a transition uses it up or it is reset.
    void SetTrigger(std::string_view trigger);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view trigger);
    void ResetTrigger(int id);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    bool IsTriggerSet(std::string_view trigger) const;

    // ---- switching states -------------------------------------------------------------------

    /// Jumps to a state at a normalised time of its clip (no transition, no fade; a fade under way
    /// ends); false (logged) for an unknown state.
    bool Play(std::string_view state, float normalizedTime = 0.0f);
    /// Fades into a state over `seconds` (0: as Play), its clip starting at `normalizedOffset`,
    /// as a transition would; false (logged) for an unknown state.
    bool CrossFade(std::string_view state, float seconds, float normalizedOffset = 0.0f);
    /// The same with the fade's length a share of the current state's clip pass.
    bool CrossFadeNormalized(std::string_view state, float normalizedDuration, float normalizedOffset = 0.0f);
    /// Back to the default state with every parameter at its default.
    void Rebind();

    // ---- queries ----------------------------------------------------------------------------

    /// Empty without a controller or states.
    const std::string& currentStateName() const;
    bool IsInState(std::string_view state) const;
    int currentState() const { return state_; }
    /// Of the current state: 1 at the end of its clip's first pass, counting on afterwards
    /// (always 1 for a state without a clip).
    float normalizedTime() const;
    /// The current state's clip was played once and has reached its end (or it has none).
    bool isStateFinished() const;
    /// A transition is fading into the current state.
    bool isInTransition() const { return fade_.active; }
    /// 0 when the fade began, towards 1 as it ends; 1 when no fade runs.
    float transitionProgress() const;
    /// The state the running fade left (empty when none runs).
    const std::string& transitionSourceStateName() const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class AnimationSystem;
    // The running value of a parameter: floats in `f`, the rest in `i`.
    struct Value {
        float f = 0.0f;
        int i = 0;
    };
    struct Fade {
        bool active = false;
        bool interruptible = true;
        int source = -1;  // state left
        double elapsed = 0.0;
        double duration = 0.0;
    };

    void Step(float dt);
    void Enter(int state, double normalizedTime = 0.0);
    /// Into `state` over `seconds` of fade (0: at once), starting it at `offset`.
    void Begin(int state, double seconds, double offset, bool interruptible);
    void BeginTransition(const AnimatorTransition& t);
    void EndFade();
    void ApplyPose();
    double StateRate(int state) const;
    /// Real seconds of one pass of the current state's clip (0 without one or when it stands still).
    double StateSeconds() const;
    void ResetParameters();
    const AnimatorParameter* Parameter(int id, AnimatorParameterType type, const char* action) const;
    int FindParameter(std::string_view name, AnimatorParameterType type, const char* action) const;
    bool Holds(const AnimatorTransition& t) const;
    /// The first condition transition (no exit time) that may fire now, or -1.
    int PickTransition() const;
    void Consume(const AnimatorTransition& t);

    std::shared_ptr<const AnimatorController> controller_;
    int state_ = -1;
    ClipPlayback playback_;
    ClipPlayback outgoing_;  // the clip a fade leaves, while it still runs
    PoseBlend blend_;
    Fade fade_;
    std::vector<Value> values_;
    std::vector<const AnimationEvent*> due_, discarded_;  // reused every step
    std::uint64_t generation_ = 0;  // bumps on every change of state from inside or outside
    bool initialized_ = false;
    AnimationSystem* system_ = nullptr;
    int slot_ = -1;
    bool warnedNoSystem_ = false;
};

}  // namespace engine
