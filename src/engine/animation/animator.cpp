/*
 * Runs a controller's state machine for one object: parameters select transitions, transitions
 * enter states, and states play clips whose pose and events reach the object. The controller is
 * shared and const, so everything that changes lives here, with values_ indexed like the
 * controller's parameters. Step drives it all: it takes a transition whose conditions hold, then
 * advances time in pieces cut at exit times and fade ends. playback_ is the current state and
 * outgoing_ the one fading out. Every entry into a state raises generation_, which is how Step
 * notices that an event handler has changed the state under it.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/animation/animation_system.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {

namespace {
// The name getters return a reference, so "no state" needs a string that outlives the call.
const std::string kNoState;
// Exit-time transitions followed within one step; a ring of empty states stops here until the
// next frame instead of spinning.
constexpr int kMaxTransitionsPerStep = 8;
// Frame times arrive as floats: an exit time reached "exactly" by ten frames of 0.1 s counts,
// and so does the end of a fade.
constexpr double kExitEpsilon = 1e-6;
// Infinity loses every std::min and "less than" test against a finite time, so "no exit" and "no
// fade" need no special case in Step.
constexpr double kNever = std::numeric_limits<double>::infinity();

const char* NameOf(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::floating: return "float";
        case AnimatorParameterType::integer: return "int";
        case AnimatorParameterType::boolean: return "bool";
        case AnimatorParameterType::trigger: return "trigger";
    }
    return "?";
}
}  // namespace

// Only the parameters are set up here. The default state is entered in OnEnabled, so values can be
// set before the first step.
Animator::Animator(std::shared_ptr<const AnimatorController> controller) : controller_(std::move(controller)) {
    ResetParameters();
}

// Copies the settings and shares the controller, but not the running state: the copy starts with
// default parameters, in no roster, and enters its default state when first enabled.
Animator::Animator(const Animator& other)
    : Component(other),
      updateMode(other.updateMode),
      speed(other.speed),
      keepStateOnDisable(other.keepStateOnDisable),
      controller_(other.controller_) {
    ResetParameters();
}

// The roster holds a raw pointer to this object, which must be gone before the memory is.
Animator::~Animator() {
    if (system_) system_->Unregister(*this);
}

// State and parameter indexes mean nothing in another controller, so all of them are rebuilt, and
// values set earlier are lost.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    Rebind();
}

void Animator::ResetParameters() {
    // Room for the events of a few passes, so that a rare step with several does not allocate.
    due_.reserve(16);
    discarded_.reserve(16);
    if (!controller_) {
        values_.clear();
        return;
    }
    const auto& params = controller_->parameters();
    values_.resize(params.size());
    for (std::size_t i = 0; i < params.size(); ++i) {
        // Both fields are filled whatever the type, and each reader then uses the one for its
        // type. A default of 2.7 is stored as f = 2.7 and i = 2.
        values_[i].f = params[i].defaultValue;
        values_[i].i = static_cast<int>(params[i].defaultValue);
    }
}

// Starts over: default parameters, no fade, default state. Setting initialized_ keeps OnEnabled
// from entering the default state a second time.
void Animator::Rebind() {
    ResetParameters();
    initialized_ = true;
    EndFade();
    if (controller_ && controller_->defaultState() >= 0) {
        Enter(controller_->defaultState());
    } else {
        state_ = -1;
        playback_.Stop();
        // Ending up in no state is a change too; without this a running Step would carry on with
        // state_ at -1.
        ++generation_;
    }
}

// ---- parameters -------------------------------------------------------------------------------

int Animator::ParameterId(std::string_view name) const { return controller_ ? controller_->FindParameter(name) : -1; }

// Checks an id for range and type before values_ is indexed with it. A mismatch logs a warning and
// returns null, and the setters then leave the value as it was.
const AnimatorParameter* Animator::Parameter(int id, AnimatorParameterType type, const char* action) const {
    const bool known = controller_ && id >= 0 && static_cast<std::size_t>(id) < controller_->parameters().size();
    const AnimatorParameter* p = known ? &controller_->parameters()[static_cast<std::size_t>(id)] : nullptr;
    if (p && p->type == type) return p;
    Log::Warn("animation", "animator on '", object().name(), "' (", controller_ ? controller_->name : "no controller",
              "): cannot ", action, " ", p ? "'" + p->name + "', a " + NameOf(p->type) : "parameter " + std::to_string(id),
              ", as a ", NameOf(type));
    return nullptr;
}

// Looks a parameter up by name and returns its id only if the type matches, otherwise logs and
// returns -1. An id of 0 is valid, so callers test for id >= 0.
int Animator::FindParameter(std::string_view name, AnimatorParameterType type, const char* action) const {
    const int id = ParameterId(name);
    if (id >= 0 && controller_->parameters()[static_cast<std::size_t>(id)].type == type) return id;
    Log::Warn("animation", "animator on '", object().name(), "' (", controller_ ? controller_->name : "no controller",
              "): cannot ", action, " ", id < 0 ? "unknown " : "", NameOf(type), " '", name, "'",
              id < 0 ? "" : " (it is of another type)");
    return -1;
}

void Animator::SetFloat(int id, float value) {
    if (!Parameter(id, AnimatorParameterType::floating, "set")) return;
    // A NaN or infinity would spread into state rates and condition tests, so it is stored as 0.
    values_[static_cast<std::size_t>(id)].f = std::isfinite(value) ? value : 0.0f;
}
void Animator::SetInteger(int id, int value) {
    if (Parameter(id, AnimatorParameterType::integer, "set")) values_[static_cast<std::size_t>(id)].i = value;
}
void Animator::SetBool(int id, bool value) {
    // Bools and triggers live in the integer field as 0 or 1, where Holds reads them.
    if (Parameter(id, AnimatorParameterType::boolean, "set")) values_[static_cast<std::size_t>(id)].i = value ? 1 : 0;
}
// The flag stays up across frames until Consume clears it for a transition that was taken, or
// until ResetTrigger or a rebind does.
void Animator::SetTrigger(int id) {
    if (Parameter(id, AnimatorParameterType::trigger, "set")) values_[static_cast<std::size_t>(id)].i = 1;
}
void Animator::ResetTrigger(int id) {
    if (Parameter(id, AnimatorParameterType::trigger, "reset")) values_[static_cast<std::size_t>(id)].i = 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (const int id = FindParameter(name, AnimatorParameterType::floating, "set"); id >= 0) SetFloat(id, value);
}
void Animator::SetInteger(std::string_view name, int value) {
    if (const int id = FindParameter(name, AnimatorParameterType::integer, "set"); id >= 0) SetInteger(id, value);
}
void Animator::SetBool(std::string_view name, bool value) {
    if (const int id = FindParameter(name, AnimatorParameterType::boolean, "set"); id >= 0) SetBool(id, value);
}
void Animator::SetTrigger(std::string_view trigger) {
    if (const int id = FindParameter(trigger, AnimatorParameterType::trigger, "set"); id >= 0) SetTrigger(id);
}
void Animator::ResetTrigger(std::string_view trigger) {
    if (const int id = FindParameter(trigger, AnimatorParameterType::trigger, "reset"); id >= 0) ResetTrigger(id);
}

float Animator::GetFloat(std::string_view name) const {
    const int id = FindParameter(name, AnimatorParameterType::floating, "read");
    return id >= 0 ? values_[static_cast<std::size_t>(id)].f : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    const int id = FindParameter(name, AnimatorParameterType::integer, "read");
    return id >= 0 ? values_[static_cast<std::size_t>(id)].i : 0;
}
bool Animator::GetBool(std::string_view name) const {
    const int id = FindParameter(name, AnimatorParameterType::boolean, "read");
    return id >= 0 && values_[static_cast<std::size_t>(id)].i != 0;
}
// Asks the controller for a trigger directly instead of going through FindParameter and its
// warning. A negative id reads as not set.
bool Animator::IsTriggerSet(std::string_view trigger) const {
    const int id = controller_ ? controller_->FindTrigger(trigger) : -1;
    return id >= 0 && values_[static_cast<std::size_t>(id)].i != 0;
}

// ---- switching states -------------------------------------------------------------------------

bool Animator::Play(std::string_view state, float normalizedTime) {
    const int i = controller_ ? controller_->FindState(state) : -1;
    if (i < 0) {
        Log::Warn("animation", "animator on '", object().name(), "' (", controller_ ? controller_->name : "no controller",
                  "): no state '", state, "' to play");
        return false;
    }
    // Counts as the first start, so a state played before the object was ever enabled is not
    // replaced by the default one in OnEnabled.
    initialized_ = true;
    // A hard cut: a fade under way is dropped first, or ApplyPose would go on blending the old
    // pose into the new state.
    EndFade();
    Enter(i, normalizedTime);
    return true;
}

bool Animator::CrossFade(std::string_view state, float seconds, float normalizedOffset) {
    const int i = controller_ ? controller_->FindState(state) : -1;
    if (i < 0) {
        Log::Warn("animation", "animator on '", object().name(), "' (", controller_ ? controller_->name : "no controller",
                  "): no state '", state, "' to fade into");
        return false;
    }
    initialized_ = true;
    // A negative, zero or non-finite duration becomes 0, which Begin treats as an immediate
    // switch.
    const double s = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0;
    const double offset = std::isfinite(normalizedOffset) && normalizedOffset > 0.0f ? normalizedOffset : 0.0;
    // With no current state there is nothing to fade from, so the target is entered directly.
    if (state_ < 0) {
        Enter(i, offset);
    } else {
        Begin(i, s, offset, true);
    }
    return true;
}

// The duration is a share of the current state's playing time: 0.25 of a state lasting 2 s fades
// for 0.5 s. A state that stands still has 0 seconds, so the fade becomes a cut.
bool Animator::CrossFadeNormalized(std::string_view state, float normalizedDuration, float normalizedOffset) {
    const double share = std::isfinite(normalizedDuration) && normalizedDuration > 0.0f ? normalizedDuration : 0.0;
    return CrossFade(state, static_cast<float>(share * StateSeconds()), normalizedOffset);
}

const std::string& Animator::currentStateName() const {
    return controller_ && state_ >= 0 ? controller_->states()[static_cast<std::size_t>(state_)].name : kNoState;
}

bool Animator::IsInState(std::string_view state) const { return state_ >= 0 && currentStateName() == state; }

// A state without an active playback counts as played through and reads 1, which lets its
// exit-time transitions fire.
float Animator::normalizedTime() const {
    if (state_ < 0) return 0.0f;
    return playback_.active() ? static_cast<float>(playback_.normalizedTime()) : 1.0f;
}

bool Animator::isStateFinished() const { return state_ >= 0 && (!playback_.active() || playback_.finished()); }

// Reads 1 when no fade runs, the same as a completed one.
float Animator::transitionProgress() const {
    if (!fade_.active || fade_.duration <= 0.0) return 1.0f;
    return static_cast<float>(std::min(1.0, fade_.elapsed / fade_.duration));
}

const std::string& Animator::transitionSourceStateName() const {
    if (!fade_.active || !controller_ || fade_.source < 0) return kNoState;
    return controller_->states()[static_cast<std::size_t>(fade_.source)].name;
}

// Clip seconds per second of the animator's clock, as a product of all speeds: 2 for the animator,
// 0.5 for the state and 1.5 for the clip give 1.5. A negative or non-finite product becomes 0, so
// a state can stand still but does not run backwards.
double Animator::StateRate(int state) const {
    if (!controller_ || state < 0) return 0.0;
    const AnimatorState& st = controller_->states()[static_cast<std::size_t>(state)];
    const double clipSpeed = st.clip ? std::max(0.0f, st.clip->speed) : 1.0f;
    double rate = static_cast<double>(speed) * st.speed * clipSpeed;
    if (st.speedParameter >= 0) rate *= values_[static_cast<std::size_t>(st.speedParameter)].f;
    return std::isfinite(rate) && rate > 0.0 ? rate : 0.0;
}

// Time one pass of the current clip takes at its present rate: a length of 2 s at rate 0.5 gives 4
// s. Without a running clip it is 0, which also avoids dividing by a zero rate.
double Animator::StateSeconds() const {
    const double rate = StateRate(state_);
    return playback_.active() && rate > 0.0 ? playback_.length() / rate : 0.0;
}

// Makes a state current and starts its clip. The index must be valid, as it is not checked here.
// Fades are left alone, so callers end or set one up around this call.
void Animator::Enter(int state, double normalizedTime) {
    state_ = state;
    const AnimatorState& st = controller_->states()[static_cast<std::size_t>(state)];
    // The state's own loop setting wins when it has one, even if it is false; otherwise the clip
    // decides, and a state without a clip does not loop.
    const bool loop = st.loop.value_or(st.clip && st.clip->loop);
    playback_.Start(st.clip, StateRate(state), loop, object());
    // The offset is a share of the length: 0.25 of a 2 s clip starts at 0.5 s.
    if (normalizedTime > 0.0) playback_.Seek(normalizedTime * playback_.length());
    ++generation_;
}

void Animator::EndFade() {
    fade_ = Fade{};
    outgoing_.Stop();
    blend_.Clear();
}

// Switches to a state, with a fade if seconds is long enough. Written as a negated comparison, the
// test also sends a NaN duration to the immediate switch.
void Animator::Begin(int state, double seconds, double offset, bool interruptible) {
    if (!(seconds > kExitEpsilon)) {
        EndFade();
        Enter(state, offset);
        return;
    }
    // Must be read before Enter overwrites state_. When a fade from A to B is cut short by C, the
    // source is B.
    const int source = state_;
    if (fade_.active) {
        // Cut short: the pose reached so far is what fades out.
        outgoing_.Stop();
    } else {
        // The running clip moves to outgoing_ with its position intact, and Enter then restarts
        // the playback_ that is left.
        std::swap(outgoing_, playback_);
    }
    Enter(state, offset);
    // Has to follow Enter, because the blend is set up against the new clip in playback_.
    blend_.Begin(outgoing_.active() ? &outgoing_ : nullptr, playback_);
    fade_ = Fade{true, interruptible, source, 0.0, seconds};
}

// A duration that is not fixed is a share of the state being left, so it is turned into seconds
// before Begin changes the state: 0.25 of 2 s is 0.5 s.
void Animator::BeginTransition(const AnimatorTransition& t) {
    const double seconds = t.fixedDuration ? t.duration : t.duration * StateSeconds();
    Begin(t.to, seconds, t.offset, t.interruptible);
}

void Animator::ApplyPose() {
    if (fade_.active) {
        blend_.Apply(outgoing_.active() ? &outgoing_ : nullptr, playback_, transitionProgress());
    } else {
        playback_.Apply();
    }
}

// True when every condition passes, so a transition without conditions holds at once. Int and
// float both convert to double exactly, so the comparison itself adds no rounding.
bool Animator::Holds(const AnimatorTransition& t) const {
    const auto& params = controller_->parameters();
    for (const AnimatorCondition& c : t.conditions) {
        const Value& v = values_[static_cast<std::size_t>(c.parameter)];
        const bool isFloat = params[static_cast<std::size_t>(c.parameter)].type == AnimatorParameterType::floating;
        const double x = isFloat ? static_cast<double>(v.f) : static_cast<double>(v.i);
        const double threshold = c.threshold;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::ifSet: ok = v.i != 0; break;
            case AnimatorConditionMode::ifNotSet: ok = v.i == 0; break;
            case AnimatorConditionMode::greater: ok = x > threshold; break;
            case AnimatorConditionMode::less: ok = x < threshold; break;
            case AnimatorConditionMode::equals: ok = x == threshold; break;
            case AnimatorConditionMode::notEqual: ok = x != threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Returns the first transition that may start now, or -1. Those from any state come before the
// current state's own, and within a list the order decides. The state's own exit-time transitions
// are passed over here, since Step has to time them.
int Animator::PickTransition() const {
    if (fade_.active && !fade_.interruptible) return -1;
    const auto& all = controller_->transitions();
    for (int i : controller_->anyStateTransitions()) {
        const AnimatorTransition& t = all[static_cast<std::size_t>(i)];
        // Without this, a condition that stays true would restart the current state every frame.
        if (t.to == state_ && !t.canTransitionToSelf) continue;
        if (Holds(t)) return i;
    }
    for (int i : controller_->transitionsFrom(state_)) {
        const AnimatorTransition& t = all[static_cast<std::size_t>(i)];
        if (!t.exitTime && Holds(t)) return i;
    }
    return -1;
}

// Clears the triggers a taken transition tested, so that one SetTrigger causes one transition.
// Bools and numbers keep their values.
void Animator::Consume(const AnimatorTransition& t) {
    const auto& params = controller_->parameters();
    for (const AnimatorCondition& c : t.conditions) {
        if (params[static_cast<std::size_t>(c.parameter)].type == AnimatorParameterType::trigger) {
            values_[static_cast<std::size_t>(c.parameter)].i = 0;
        }
    }
}

void Animator::Step(float dt) {
    if (!controller_ || state_ < 0) return;
    const std::shared_ptr<const AnimatorController> controller = controller_;  // a handler may swap it
    std::uint64_t generation = generation_;
    // Tells whether the step may go on after outside code ran. generation is captured by
    // reference, so Step can move it along with its own transitions; the second test catches a
    // disable that keeps the state.
    auto stillOurs = [this, &generation] { return generation_ == generation && isActiveAndEnabled(); };
    const auto& all = controller->transitions();

    // Condition-only transitions are tested once per step, before time moves, so a trigger set
    // since the last step takes effect in this frame's pose.
    if (const int t = PickTransition(); t >= 0) {
        Consume(all[static_cast<std::size_t>(t)]);
        BeginTransition(all[static_cast<std::size_t>(t)]);
        generation = generation_;
    }

    // A bad or negative step counts as 0, which can still take transitions and apply the pose.
    double remaining = std::isfinite(dt) && dt > 0.0f ? dt : 0.0;
    int taken = 0;
    // Each pass runs to the next exit time, the end of the fade or the end of the step; every
    // pass but the last takes a transition or ends a fade, so the loop is short.
    for (int pass = 0; pass < 2 * kMaxTransitionsPerStep + 2; ++pass) {
        // Set anew in each pass, since the previous one may have changed the state and a handler
        // may have changed a speed parameter.
        playback_.SetRate(StateRate(state_));
        const double rate = playback_.rate();
        // The earliest exit-time transition of this state, in real seconds from now.
        int exit = -1;
        double wait = kNever;
        // A fade that cannot be interrupted hides exit times until it ends; the next pass then
        // looks at them again.
        if (taken < kMaxTransitionsPerStep && (!fade_.active || fade_.interruptible)) {
            for (int i : controller->transitionsFrom(state_)) {
                const AnimatorTransition& t = all[static_cast<std::size_t>(i)];
                if (!t.exitTime || !Holds(t)) continue;
                const double length = playback_.length();
                double w;
                if (length <= 0.0) {
                    // With no length to measure against, only the normalized time counts. An
                    // inactive playback reads 1, so an exit time of 1 fires at once and one of 1.5
                    // does not.
                    w = normalizedTime() + kExitEpsilon >= *t.exitTime ? 0.0 : kNever;
                } else {
                    // Clip time still to play, then converted by the rate: exit time 0.75 of a 2 s
                    // clip at 1.0 s needs 0.5 s more, which is 0.25 s at rate 2. An exit time
                    // already passed gives a wait of 0.
                    const double need = *t.exitTime * length - playback_.elapsed();
                    w = need <= kExitEpsilon * length ? 0.0 : (rate > 0.0 ? need / rate : kNever);
                }
                // Strictly less, so of two transitions due at the same moment the one listed first
                // wins.
                if (w < wait) {
                    wait = w;
                    exit = i;
                }
            }
        }
        const double fadeLeft = fade_.active ? std::max(0.0, fade_.duration - fade_.elapsed) : kNever;
        // The exit must come no later than the fade's end. With 0.1 s remaining, 0.04 s of fade
        // and a wait of 0.06 s, this pass runs 0.04 s and ends the fade; the next waits 0.02 s and
        // leaves.
        const bool leave = exit >= 0 && wait <= remaining + kExitEpsilon && wait <= fadeLeft;
        double run = std::min(remaining, fadeLeft);
        if (leave) run = std::min(run, wait);
        const ClipRef keep = playback_.clip();  // handlers may replace it while its events run
        due_.clear();
        // run is in clock seconds and the clip wants its own, hence the factor rate. Events passed
        // on the way are collected in due_ and sent only after the pose is applied.
        playback_.Advance(run * rate, due_);
        if (fade_.active) {
            if (outgoing_.active()) {
                outgoing_.SetRate(StateRate(fade_.source));
                // The outgoing clip keeps moving during the fade, but its events are dropped: only
                // the current state sends any.
                discarded_.clear();
                outgoing_.Advance(run * outgoing_.rate(), discarded_);
            }
            fade_.elapsed += run;
        }
        const bool fadeEnds = fade_.active && fade_.elapsed >= fade_.duration - kExitEpsilon;
        // Ended before the pose is applied, so the last pose of a fade comes from the new clip
        // alone.
        if (fadeEnds) EndFade();
        ApplyPose();
        remaining -= run;
        // Applying a pose can itself switch this object off through an active track, so the check
        // comes before any event is sent.
        if (!stillOurs()) return;
        if (!due_.empty() && !playback_.Send(object(), *keep, due_, stillOurs)) return;
        if (leave) {
            // The choice was made before the events ran, so a parameter changed by a handler in
            // between does not undo it.
            Consume(all[static_cast<std::size_t>(exit)]);
            BeginTransition(all[static_cast<std::size_t>(exit)]);
            // Entering the new state raised generation_; without this update stillOurs would take
            // our own transition for a handler's and end the step.
            generation = generation_;
            ++taken;
            continue;
        }
        // With no exit taken, another pass is needed only when a fade ended with time left over.
        if (!fadeEnds || remaining <= kExitEpsilon) return;
    }
}

// Joins the world's system if there is one. Otherwise it warns once and waits, as an
// AnimationSystem created later picks up animators that are already enabled.
void Animator::OnEnabled() {
    if (!system_) {
        if (auto* system = world().FindSystem<AnimationSystem>()) {
            system->Register(*this);
        } else if (!warnedNoSystem_) {
            warnedNoSystem_ = true;
            Log::Warn("animation", "animator on '", object().name(), "': the world has no AnimationSystem");
        }
    }
    // The first time, parameters set before the animator ever ran are kept for its first step.
    if (!initialized_) {
        initialized_ = true;
        if (controller_ && controller_->defaultState() >= 0) Enter(controller_->defaultState());
    }
}

void Animator::OnDisabled() {
    // Leaves the roster first, so a hidden animator is not stepped. In the middle of a walk this
    // only empties its slot.
    if (system_) system_->Unregister(*this);
    // Starting over happens here rather than on enabling, so that a parameter set or a state
    // played while the object is hidden is still there when it is shown.
    if (!keepStateOnDisable && initialized_) Rebind();
}

}  // namespace engine
