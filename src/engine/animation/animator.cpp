#include "engine/animation/animator.h"

#include <cmath>
#include <limits>

#include "engine/animation/animation_system.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {

namespace {
const std::string kNoState;
// Exit-time transitions followed within one step; a ring of empty states stops here until the
// next frame instead of spinning.
constexpr int kMaxTransitionsPerStep = 8;
// Frame times arrive as floats: an exit time reached "exactly" by ten frames of 0.1 s counts.
constexpr double kExitEpsilon = 1e-6;
constexpr double kNever = std::numeric_limits<double>::infinity();
}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) : controller_(std::move(controller)) {
    if (controller_) triggers_.assign(controller_->triggers().size(), 0);
}

Animator::Animator(const Animator& other)
    : Component(other),
      updateMode(other.updateMode),
      speed(other.speed),
      keepStateOnDisable(other.keepStateOnDisable),
      controller_(other.controller_) {
    if (controller_) triggers_.assign(controller_->triggers().size(), 0);
}

Animator::~Animator() {
    if (system_) system_->Unregister(*this);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    Rebind();
}

void Animator::Rebind() {
    triggers_.assign(controller_ ? controller_->triggers().size() : 0, 0);
    initialized_ = true;
    if (controller_ && controller_->defaultState() >= 0) {
        Enter(controller_->defaultState());
    } else {
        state_ = -1;
        playback_.Stop();
        ++generation_;
    }
}

int Animator::FindTriggerIndex(std::string_view trigger, const char* action) const {
    const int i = controller_ ? controller_->FindTrigger(trigger) : -1;
    if (i < 0) {
        Log::Warn("animation", "animator on '", object().name(), "' (", controller_ ? controller_->name : "no controller",
                  "): cannot ", action, " unknown trigger '", trigger, "'");
    }
    return i;
}

void Animator::SetTrigger(std::string_view trigger) {
    const int i = FindTriggerIndex(trigger, "set");
    if (i >= 0) triggers_[static_cast<std::size_t>(i)] = 1;
}

void Animator::ResetTrigger(std::string_view trigger) {
    const int i = FindTriggerIndex(trigger, "reset");
    if (i >= 0) triggers_[static_cast<std::size_t>(i)] = 0;
}

bool Animator::IsTriggerSet(std::string_view trigger) const {
    const int i = controller_ ? controller_->FindTrigger(trigger) : -1;
    return i >= 0 && triggers_[static_cast<std::size_t>(i)] != 0;
}

bool Animator::Play(std::string_view state, float normalizedTime) {
    const int i = controller_ ? controller_->FindState(state) : -1;
    if (i < 0) {
        Log::Warn("animation", "animator on '", object().name(), "' (", controller_ ? controller_->name : "no controller",
                  "): no state '", state, "' to play");
        return false;
    }
    initialized_ = true;
    Enter(i, normalizedTime);
    return true;
}

const std::string& Animator::currentStateName() const {
    return controller_ && state_ >= 0 ? controller_->states()[static_cast<std::size_t>(state_)].name : kNoState;
}

bool Animator::IsInState(std::string_view state) const { return state_ >= 0 && currentStateName() == state; }

float Animator::normalizedTime() const {
    if (state_ < 0) return 0.0f;
    return playback_.active() ? static_cast<float>(playback_.normalizedTime()) : 1.0f;
}

bool Animator::isStateFinished() const { return state_ >= 0 && (!playback_.active() || playback_.finished()); }

double Animator::StateRate() const {
    if (!controller_ || state_ < 0) return 0.0;
    const AnimatorState& st = controller_->states()[static_cast<std::size_t>(state_)];
    const double clipSpeed = st.clip ? std::max(0.0f, st.clip->speed) : 1.0f;
    const double rate = static_cast<double>(speed) * st.speed * clipSpeed;
    return std::isfinite(rate) && rate > 0.0 ? rate : 0.0;
}

void Animator::Enter(int state, double normalizedTime) {
    state_ = state;
    const AnimatorState& st = controller_->states()[static_cast<std::size_t>(state)];
    const bool loop = st.loop.value_or(st.clip && st.clip->loop);
    playback_.Start(st.clip, StateRate(), loop, object());
    if (normalizedTime > 0.0) playback_.Seek(normalizedTime * playback_.length());
    ++generation_;
}

int Animator::PickTriggerTransition() const {
    const auto& all = controller_->transitions();
    for (int i : controller_->anyStateTransitions()) {
        const AnimatorTransition& t = all[static_cast<std::size_t>(i)];
        if (t.trigger < 0 || !triggers_[static_cast<std::size_t>(t.trigger)]) continue;
        if (t.to == state_ && !t.canTransitionToSelf) continue;
        return i;
    }
    for (int i : controller_->transitionsFrom(state_)) {
        const AnimatorTransition& t = all[static_cast<std::size_t>(i)];
        if (t.exitTime || t.trigger < 0 || !triggers_[static_cast<std::size_t>(t.trigger)]) continue;
        return i;
    }
    return -1;
}

void Animator::Consume(const AnimatorTransition& t) {
    if (t.trigger >= 0) triggers_[static_cast<std::size_t>(t.trigger)] = 0;
}

void Animator::Step(float dt) {
    if (!controller_ || state_ < 0) return;
    const std::shared_ptr<const AnimatorController> controller = controller_;  // a handler may swap it
    std::uint64_t generation = generation_;
    auto stillOurs = [this, &generation] { return generation_ == generation && isActiveAndEnabled(); };
    const auto& all = controller->transitions();

    if (const int t = PickTriggerTransition(); t >= 0) {
        Consume(all[static_cast<std::size_t>(t)]);
        Enter(all[static_cast<std::size_t>(t)].to);
        generation = generation_;
    }

    double remaining = std::isfinite(dt) && dt > 0.0f ? dt : 0.0;
    for (int hop = 0; hop <= kMaxTransitionsPerStep; ++hop) {
        playback_.SetRate(StateRate());
        const double rate = playback_.rate();
        // The earliest exit-time transition of this state, in real seconds from now.
        int exit = -1;
        double wait = kNever;
        if (hop < kMaxTransitionsPerStep) {
            for (int i : controller->transitionsFrom(state_)) {
                const AnimatorTransition& t = all[static_cast<std::size_t>(i)];
                if (!t.exitTime) continue;
                if (t.trigger >= 0 && !triggers_[static_cast<std::size_t>(t.trigger)]) continue;
                const double length = playback_.length();
                double w;
                if (length <= 0.0) {
                    w = normalizedTime() + kExitEpsilon >= *t.exitTime ? 0.0 : kNever;
                } else {
                    const double need = *t.exitTime * length - playback_.elapsed();
                    w = need <= kExitEpsilon * length ? 0.0 : (rate > 0.0 ? need / rate : kNever);
                }
                if (w < wait) {
                    wait = w;
                    exit = i;
                }
            }
        }
        const bool leave = exit >= 0 && wait <= remaining + kExitEpsilon;
        const double run = leave ? std::min(wait, remaining) : remaining;
        const ClipRef keep = playback_.clip();  // handlers may replace it while its events run
        std::vector<const AnimationEvent*> due;
        playback_.Advance(run * rate, due);
        playback_.Apply();
        remaining -= run;
        if (!stillOurs()) return;
        if (!due.empty() && !playback_.Send(object(), *keep, due, stillOurs)) return;
        if (!leave) return;
        Consume(all[static_cast<std::size_t>(exit)]);
        Enter(all[static_cast<std::size_t>(exit)].to);
        generation = generation_;
    }
}

void Animator::OnEnabled() {
    if (!system_) {
        if (auto* system = world().FindSystem<AnimationSystem>()) {
            system->Register(*this);
        } else if (!warnedNoSystem_) {
            warnedNoSystem_ = true;
            Log::Warn("animation", "animator on '", object().name(), "': the world has no AnimationSystem");
        }
    }
    // The first time, triggers set before the animator ever ran are kept for its first step.
    if (!initialized_) {
        initialized_ = true;
        if (controller_ && controller_->defaultState() >= 0) Enter(controller_->defaultState());
    }
}

void Animator::OnDisabled() {
    if (system_) system_->Unregister(*this);
    // Starting over happens here rather than on enabling, so that a trigger set or a state played
    // while the object is hidden is still there when it is shown.
    if (!keepStateOnDisable && initialized_) Rebind();
}

}  // namespace engine
