/*
 * Gives components their enabled state, timed calls and coroutines, mostly by passing the work to
 * the World that their object belongs to. Timed calls sit in one heap shared by the world, each
 * marked with its owner, while timedCalls_ counts this component's own so that queries and cancels
 * can return early when there are none.
 */
#include "engine/component.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {

Component::~Component() { life_->alive = false; }

World& Component::world() const { return object_->world(); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

// The flag is stored even while the object is inactive; the world is told only when the object is
// active, the component is not being destroyed and live_ does not already match.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!object_ || !object_->activeInHierarchy() || destroying_) return;
    if (enabled && !live_) {
        object_->world().ComponentGoesLive(*this);
    } else if (!enabled && live_) {
        object_->world().ComponentGoesDead(*this, false);
    }
}

// The base hooks take the component off their tick list the first time they run, so only
// components that really override a hook are called every frame.
void Component::Update() {
    // An override that calls this base version is dropped from the list as well.
    wantsTick_[0] = false;
    world().DropFromTick(*this, 0);
}
void Component::FixedUpdate() {
    wantsTick_[1] = false;
    world().DropFromTick(*this, 1);
}
void Component::LateUpdate() {
    wantsTick_[2] = false;
    world().DropFromTick(*this, 2);
}

void Component::Schedule(const MethodKey& key, MethodThunk thunk, float delay, float interval) {
    World& w = world();
    w.calls_.push_back({w.time_.time + std::max(0.0f, delay), w.nextCallSeq_++, this, key, thunk, interval});
    std::push_heap(w.calls_.begin(), w.calls_.end(), &World::CallLater);
    ++timedCalls_;
}

void Component::CancelInvoke() {
    if (timedCalls_ == 0) return;
    world().EraseCallsOf(*this);
    timedCalls_ = 0;
}

void Component::CancelCalls(const MethodKey& key) {
    if (timedCalls_ == 0) return;
    World& w = world();
    const std::size_t removed =
        std::erase_if(w.calls_, [this, &key](const World::TimedCall& c) { return c.owner == this && c.key == key; });
    if (removed == 0) return;
    // Erasing from the middle breaks the heap order that push_heap in Schedule relies on.
    std::make_heap(w.calls_.begin(), w.calls_.end(), &World::CallLater);
    timedCalls_ -= static_cast<int>(removed);
}

bool Component::IsInvoking() const { return timedCalls_ > 0; }

bool Component::HasCalls(const MethodKey& key) const {
    if (timedCalls_ == 0) return false;
    for (const auto& c : world().calls_) {
        if (c.owner == this && c.key == key) return true;
    }
    return false;
}

CoroutineId Component::StartCoroutine(Task task) { return world().StartCoroutine(*this, std::move(task)); }

void Component::StopCoroutine(CoroutineId id) {
    // StopAllCoroutines passes 0 to mean all of them, so a 0 id must not get through here.
    if (id != 0) world().StopCoroutines(*this, id);
}

void Component::StopAllCoroutines() { world().StopCoroutines(*this, 0); }

bool Component::IsCoroutineRunning(CoroutineId id) const {
    return object_ && world().IsCoroutineRunning(id);
}

}  // namespace engine
