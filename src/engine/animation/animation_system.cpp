/*
 * Keeps the live clip players and animators in two pointer lists and steps them once per frame,
 * players first. Each item stores its own slot, so leaving needs no search: its entry turns null,
 * and gaps are closed at once or, during a walk, at the end of the frame update. The constructor
 * takes in items enabled before it existed; the destructor clears their back pointers.
 */
#include "engine/animation/animation_system.h"

#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"

namespace engine {

AnimationSystem::AnimationSystem(World& world) : world_(world) {
    world_.AddSystem(this, SystemPlace::animation);
    for (ClipPlayer* p : world_.FindComponents<ClipPlayer>()) {
        // An item that already has a system keeps it, because its stored slot fits only that
        // system's list.
        if (p->isActiveAndEnabled() && !p->system_) Register(*p);
    }
    for (Animator* a : world_.FindComponents<Animator>()) {
        if (a->isActiveAndEnabled() && !a->system_) Register(*a);
    }
}

// Clears the back pointers, so that an animator outliving the system does not call Unregister on a
// dead object.
template <class T>
void AnimationSystem::Forget(Roster<T>& roster) {
    for (T* item : roster.items) {
        if (!item) continue;
        item->system_ = nullptr;
        item->slot_ = -1;
    }
    roster.items.clear();
    roster.live = 0;
}

template <class T>
void AnimationSystem::Join(Roster<T>& roster, T& item) {
    if (item.system_) return;
    item.system_ = this;
    item.slot_ = static_cast<int>(roster.items.size());
    roster.items.push_back(&item);  // one joining during a walk is stepped from the next frame
    ++roster.live;
}

template <class T>
void AnimationSystem::Leave(Roster<T>& roster, T& item) {
    if (item.system_ != this || item.slot_ < 0) return;
    roster.items[static_cast<std::size_t>(item.slot_)] = nullptr;
    roster.holes = true;
    --roster.live;
    item.system_ = nullptr;
    item.slot_ = -1;
    if (!walking_) Compact(roster);
}

template <class T>
void AnimationSystem::Compact(Roster<T>& roster) {
    if (!roster.holes) return;
    std::size_t out = 0;
    for (T* item : roster.items) {
        if (!item) continue;
        // Slots must follow the move: when the middle one of three has left, slot 2 becomes 1. A
        // stale 2 would make Leave write past the list.
        item->slot_ = static_cast<int>(out);
        roster.items[out++] = item;
    }
    roster.items.resize(out);
    roster.holes = false;
}

template <class T>
void AnimationSystem::Walk(Roster<T>& roster, const Time& time) {
    // Events may switch objects off (their slots turn null) or on (they are appended, and wait).
    const std::size_t n = roster.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        T* item = roster.items[i];
        if (!item) continue;
        item->Step(item->updateMode == AnimationUpdateMode::unscaled ? time.unscaledDeltaTime : time.deltaTime);
    }
}

AnimationSystem::~AnimationSystem() {
    Forget(players_);
    Forget(animators_);
    world_.RemoveSystem(this);
}

void AnimationSystem::Register(ClipPlayer& player) { Join(players_, player); }
void AnimationSystem::Unregister(ClipPlayer& player) { Leave(players_, player); }
void AnimationSystem::Register(Animator& animator) { Join(animators_, animator); }
void AnimationSystem::Unregister(Animator& animator) { Leave(animators_, animator); }

void AnimationSystem::FrameUpdate(const Time& time) {
    // Covers both lists, since a player's event may also switch an animator off. Closing a gap in
    // mid-walk would shift the items and skip one.
    walking_ = true;
    Walk(players_, time);
    Walk(animators_, time);
    walking_ = false;
    Compact(players_);
    Compact(animators_);
}

}  // namespace engine
