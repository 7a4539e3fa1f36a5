#include "engine/world.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace engine {

namespace {
constexpr int kUpdate = 0;
constexpr int kFixed = 1;
constexpr int kLate = 2;
// Frame times arrive as floats; a wait of 0.1 s must end after five frames of 0.02 s.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

World::World() = default;

World::~World() {
    for (auto& root : roots_) Destroy(root.get());
    SweepDestroyed();
    for (auto& st : coroutines_) {
        if (st->root) st->root.destroy();
    }
    coroutines_.clear();
}

// ---- objects -------------------------------------------------------------------------------

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::unique_ptr<SceneObject>(new SceneObject(this, std::move(name)));
    SceneObject* raw = object.get();
    raw->parent_ = parent;
    raw->activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    (parent ? parent->children_ : roots_).push_back(std::move(object));
    return raw;
}

void World::CopyInto(const SceneObject& original, SceneObject& copy, CopyMap& map) {
    map.Add(&original, &copy);
    copy.layer_ = original.layer_;
    copy.activeSelf_ = original.activeSelf_;
    copy.localPosition_ = original.localPosition_;
    copy.localRotation_ = original.localRotation_;
    copy.localScale_ = original.localScale_;
    for (const auto& c : original.components_) {
        if (!c->cloner_) {
            Log::Error("scene", "Instantiate: a component of '", original.name_, "' cannot be copied");
            continue;
        }
        std::unique_ptr<Component> clone = c->cloner_(*c);
        clone->object_ = &copy;
        clone->cloner_ = c->cloner_;
        copy.components_.push_back(std::move(clone));
    }
    for (const auto& child : original.children_) {
        auto childCopy = std::unique_ptr<SceneObject>(new SceneObject(this, child->name_));
        childCopy->parent_ = &copy;
        CopyInto(*child, *childCopy, map);
        copy.children_.push_back(std::move(childCopy));
    }
}

void World::NotifyCopied(SceneObject& copy, const CopyMap& map) {
    for (auto& c : copy.components_) c->OnCopied(map);
    for (auto& child : copy.children_) NotifyCopied(*child, map);
}

SceneObject* World::Instantiate(const SceneObject& original, SceneObject* parent) {
    auto copy = std::unique_ptr<SceneObject>(new SceneObject(this, original.name_));
    CopyMap map;
    CopyInto(original, *copy, map);
    SceneObject* raw = copy.get();
    raw->parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(std::move(copy));
    NotifyCopied(*raw, map);
    // Everything in the copy starts inactive; activation runs the created/enabled hooks.
    raw->RefreshActive(parent ? parent->activeInHierarchy_ : true);
    return raw;
}

void World::MarkDestroying(SceneObject& object) {
    object.destroying_ = true;
    for (auto& c : object.components_) c->destroying_ = true;
    for (auto& child : object.children_) MarkDestroying(*child);
}

void World::Destroy(SceneObject* object, float delay) {
    if (!object || object->destroying_) return;
    if (delay > 0.0f) {
        delayedDestroys_.push_back({time_.time + delay, object->handle()});
        return;
    }
    MarkDestroying(*object);
    destroyQueue_.push_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->destroying_) return;
    component->destroying_ = true;
    destroyComponents_.push_back(component);
}

void World::ReleaseComponent(Component& c) {
    if (c.timedCalls_ > 0) {
        std::erase_if(calls_, [&c](const TimedCall& t) { return t.owner == &c; });
        c.timedCalls_ = 0;
    }
    if (c.coroutines_ > 0) {
        for (auto& st : coroutines_) {
            if (st->owner == &c) st->stopped = true;
        }
        std::erase_if(coroutines_, [&c](const std::unique_ptr<detail::CoroutineState>& st) {
            if (st->owner != &c || st->running) return false;
            if (st->root) st->root.destroy();
            return true;
        });
        c.coroutines_ = 0;
    }
    for (int list = 0; list < 3; ++list) DropFromTick(c, list);
    std::erase(pendingJoin_, &c);
    c.life_->alive = false;
}

void World::DestroyNow(SceneObject& object) {
    // Disabled hooks first (for the whole subtree), then destroyed hooks, then the memory.
    if (object.activeInHierarchy_) {
        object.activeSelf_ = false;
        object.RefreshActive(false);
    }
    std::vector<SceneObject*> subtree{&object};
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        for (auto& child : subtree[i]->children_) subtree.push_back(child.get());
    }
    for (SceneObject* o : subtree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.created_) c.OnDestroyed();
        }
    }
    for (SceneObject* o : subtree) {
        for (WorldSystem* s : systems_) s->ObjectDestroyed(*o);
        for (auto& c : o->components_) ReleaseComponent(*c);
        o->life_->alive = false;
    }
    auto& list = object.parent_ ? object.parent_->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [&object](const auto& p) { return p.get() == &object; });
    if (it != list.end()) list.erase(it);
}

void World::SweepDestroyed() {
    // Inside a frame, tasks, joins and tick walks still hold raw pointers: the end of the
    // frame sweeps.
    if (sweeping_ || inFrame_) return;
    sweeping_ = true;
    while (!destroyQueue_.empty() || !destroyComponents_.empty()) {
        std::vector<Component*> components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (Component* c : components) {
            if (!c->life_->alive || c->object_->destroying_) continue;  // goes with its object
            if (c->live_) ComponentGoesDead(*c, true);
            if (c->created_) c->OnDestroyed();
            ReleaseComponent(*c);
            auto& owned = c->object_->components_;
            std::erase_if(owned, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        std::vector<SceneObject*> objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        // Keep only the outermost marked objects: a destroyed parent takes its children along.
        std::vector<Handle<SceneObject>> handles;
        for (SceneObject* o : objects) handles.push_back(o->handle());
        for (auto& h : handles) {
            SceneObject* o = h.get();
            if (!o) continue;
            bool ancestorQueued = false;
            for (SceneObject* p = o->parent_; p; p = p->parent_) {
                if (std::find(objects.begin(), objects.end(), p) != objects.end()) ancestorQueued = true;
            }
            if (!ancestorQueued) DestroyNow(*o);
        }
    }
    sweeping_ = false;
}

SceneObject* World::Find(std::string_view name, bool includeInactive) const {
    for (const auto& root : roots_) {
        if (!includeInactive && !root->activeInHierarchy_) continue;
        if (root->name_ == name) return root.get();
    }
    for (const auto& root : roots_) {
        if (!includeInactive && !root->activeInHierarchy_) continue;
        std::vector<const SceneObject*> stack{root.get()};
        // Depth-first, skipping inactive branches unless asked.
        SceneObject* found = nullptr;
        std::function<void(const SceneObject&)> walk = [&](const SceneObject& o) {
            for (const auto& c : o.children_) {
                if (found) return;
                if (!includeInactive && !c->activeInHierarchy_) continue;
                if (c->name_ == name) {
                    found = c.get();
                    return;
                }
                walk(*c);
            }
        };
        walk(*root);
        if (found) return found;
    }
    return nullptr;
}

// ---- lifecycle plumbing ----------------------------------------------------------------------

void World::ComponentGoesLive(Component& c) {
    c.live_ = true;
    c.OnEnabled();
    if (c.live_ && !c.joinQueued_) {
        c.joinQueued_ = true;
        pendingJoin_.push_back(&c);
    }
}

void World::ComponentGoesDead(Component& c, bool stopCoroutines) {
    c.live_ = false;
    for (int list = 0; list < 3; ++list) DropFromTick(c, list);
    if (stopCoroutines) StopCoroutines(c, 0);
    c.OnDisabled();
}

void World::DropFromTick(Component& c, int list) {
    int& slot = c.tickSlot_[list];
    if (slot < 0) return;
    TickList& t = ticks_[list];
    t.items[slot] = nullptr;
    --t.live;
    t.holes = true;
    slot = -1;
    // Only the base hook clears wantsTick_; a disabled component keeps its wish for later.
}

void World::JoinPending() {
    while (!pendingJoin_.empty()) {
        // Swapped, not moved: both vectors keep their storage, so objects switched on during a
        // run (pooled pieces, revealed coins) cost no allocation once the lists have grown.
        joinBatch_.clear();
        joinBatch_.swap(pendingJoin_);
        for (Component* c : joinBatch_) {
            c->joinQueued_ = false;
            if (!c->live_ || c->destroying_) continue;
            if (!c->started_) {
                c->started_ = true;
                c->Start();
                if (!c->live_) continue;
            }
            for (int list = 0; list < 3; ++list) {
                if (!c->wantsTick_[list] || c->tickSlot_[list] >= 0) continue;
                TickList& t = ticks_[list];
                c->tickSlot_[list] = static_cast<int>(t.items.size());
                t.items.push_back(c);
                ++t.live;
            }
        }
    }
}

void World::CompactTicks() {
    for (int list = 0; list < 3; ++list) {
        TickList& t = ticks_[list];
        if (!t.holes) continue;
        std::size_t out = 0;
        for (std::size_t i = 0; i < t.items.size(); ++i) {
            Component* c = t.items[i];
            if (!c) continue;
            c->tickSlot_[list] = static_cast<int>(out);
            t.items[out++] = c;
        }
        t.items.resize(out);
        t.holes = false;
    }
}

void World::RunTick(int list) {
    // The list does not grow during the walk (joins wait for the next frame); removed entries
    // become null and are compacted after the frame.
    std::vector<Component*>& items = ticks_[list].items;
    const std::size_t n = items.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = items[i];
        if (!c) continue;
        switch (list) {
            case kUpdate:
                if (!c->wantsTick_[kUpdate]) break;
                c->Update();
                break;
            case kFixed:
                c->FixedUpdate();
                break;
            default:
                c->LateUpdate();
                break;
        }
    }
}

void World::RemoveSystem(WorldSystem* system) { std::erase(systems_, system); }

// ---- timed calls -----------------------------------------------------------------------------

void World::RunTimedCalls() {
    if (!delayedDestroys_.empty()) {
        std::vector<Handle<SceneObject>> due;
        std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) {
            if (d.due > time_.time + kTimeEpsilon) return false;
            due.push_back(d.target);
            return true;
        });
        for (auto& h : due) Destroy(h.get());
    }
    // Catch-up: a repeating call with an interval shorter than the frame runs as often as it fell
    // due; the earliest due call always runs next, across all components (seq breaks ties).
    const double now = time_.time + kTimeEpsilon;
    for (std::size_t budget = 64 * (calls_.size() + 1); budget > 0 && !calls_.empty(); --budget) {
        auto it = calls_.end();
        for (auto c = calls_.begin(); c != calls_.end(); ++c) {
            if (c->due <= now && (it == calls_.end() || c->due < it->due)) it = c;
        }
        if (it == calls_.end()) return;
        std::function<void()> fn = it->fn;
        if (it->interval < 0.0f) {
            --it->owner->timedCalls_;
            calls_.erase(it);
        } else if (it->interval > 0.0f) {
            it->due += it->interval;
        } else {
            it->due = time_.time + 2 * kTimeEpsilon;  // interval 0: once per frame
        }
        fn();
    }
}

// ---- coroutines ------------------------------------------------------------------------------

void detail::WaitAwaiter::await_suspend(std::coroutine_handle<Task::promise_type> h) {
    CoroutineState* st = h.promise().state;
    st->current = h;
    st->wait = kind;
    const Time& t = st->owner->world().time();
    switch (kind) {
        case WaitKind::seconds: st->until = t.time + amount; break;
        case WaitKind::unscaledSeconds: st->until = t.unscaledTime + amount; break;
        case WaitKind::frame: st->after = t.frameCount; break;
        case WaitKind::physicsStep: st->after = t.stepCount; break;
        case WaitKind::condition: st->condition = std::move(condition); break;
        case WaitKind::none: break;
    }
}

detail::WaitAwaiter WaitForSeconds(float seconds) { return {detail::WaitKind::seconds, seconds, {}}; }
detail::WaitAwaiter WaitForSecondsUnscaled(float seconds) { return {detail::WaitKind::unscaledSeconds, seconds, {}}; }
detail::WaitAwaiter NextFrame() { return {detail::WaitKind::frame, 0.0, {}}; }
detail::WaitAwaiter NextPhysicsStep() { return {detail::WaitKind::physicsStep, 0.0, {}}; }
detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {detail::WaitKind::condition, 0.0, std::move(condition)};
}

CoroutineId World::StartCoroutine(Component& owner, Task task) {
    if (!owner.object_ || !owner.object_->activeInHierarchy() || owner.destroying_) {
        Log::Warn("coroutine", "not started: object '", owner.object_ ? owner.object_->name() : "?", "' is inactive");
        return 0;
    }
    auto handle = task.Release();
    if (!handle) return 0;
    auto st = std::make_unique<detail::CoroutineState>();
    st->id = nextCoroutineId_++;
    st->owner = &owner;
    st->root = handle;
    st->current = handle;
    handle.promise().state = st.get();
    detail::CoroutineState* raw = st.get();
    coroutines_.push_back(std::move(st));
    ++owner.coroutines_;
    raw->running = true;
    raw->current.resume();
    raw->running = false;
    return raw->id;
}

void World::StopCoroutines(Component& owner, CoroutineId id) {
    if (owner.coroutines_ == 0) return;
    for (auto& st : coroutines_) {
        if (st->owner == &owner && (id == 0 || st->id == id)) st->stopped = true;
    }
}

void World::ResumeCoroutines(detail::WaitKind phase) {
    if (coroutines_.empty()) return;
    const std::size_t n = coroutines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        detail::CoroutineState* st = coroutines_[i].get();
        if (st->done || st->stopped) continue;
        bool ready = false;
        if (phase == detail::WaitKind::physicsStep) {
            ready = st->wait == detail::WaitKind::physicsStep && time_.stepCount > st->after;
        } else {
            switch (st->wait) {
                case detail::WaitKind::seconds: ready = time_.time + kTimeEpsilon >= st->until; break;
                case detail::WaitKind::unscaledSeconds: ready = time_.unscaledTime + kTimeEpsilon >= st->until; break;
                case detail::WaitKind::frame: ready = time_.frameCount > st->after; break;
                case detail::WaitKind::condition: ready = st->condition && st->condition(); break;
                default: break;
            }
        }
        if (!ready || st->stopped) continue;
        st->wait = detail::WaitKind::none;
        st->condition = nullptr;
        st->running = true;
        st->current.resume();
        st->running = false;
    }
    std::erase_if(coroutines_, [](const std::unique_ptr<detail::CoroutineState>& st) {
        if (!(st->done || st->stopped) || st->running) return false;
        if (st->root) st->root.destroy();
        --st->owner->coroutines_;
        return true;
    });
}

std::size_t World::coroutineCount() const {
    std::size_t n = 0;
    for (const auto& st : coroutines_) n += !(st->done || st->stopped);
    return n;
}

// ---- the frame -------------------------------------------------------------------------------

// One frame, in this order:
//  1. clocks advance (the scaled clock by the clamped frame time times the time scale), then the
//     systems' frame start (input, UI events);
//  2. components enabled since the last frame run Start (once) and join the tick lists;
//  3. physics steps of fixedDeltaTime from the accumulator, at most maxStepsPerFrame:
//     FixedUpdate hooks, the systems' step (physics and its contact hooks), tasks waiting a step;
//  4. Update hooks;
//  5. timed calls that fell due, then tasks waiting for seconds, a frame or a condition;
//  6. the systems' frame work (animation, particles, sound);
//  7. LateUpdate hooks, the systems' late work (rendering);
//  8. objects destroyed during the frame are swept and the tick lists compacted.
void World::Frame(float unscaledSeconds) {
    const float unscaled = std::max(0.0f, unscaledSeconds);
    const float scaled = std::min(unscaled, time_.maximumDeltaTime) * std::max(0.0f, time_.timeScale);
    inFrame_ = true;
    ++time_.frameCount;
    time_.unscaledDeltaTime = unscaled;
    time_.unscaledTime += unscaled;
    time_.deltaTime = scaled;
    time_.time += scaled;
    for (WorldSystem* s : systems_) s->FrameBegin(time_);

    JoinPending();

    time_.accumulator += scaled;
    const double step = time_.fixedDeltaTime;
    int steps = 0;
    while (time_.accumulator + 1e-7 >= step && steps < time_.maxStepsPerFrame) {
        time_.accumulator = std::max(0.0, time_.accumulator - step);
        ++steps;
        ++time_.stepCount;
        time_.fixedTime += step;
        time_.inPhysicsStep = true;
        time_.deltaTime = time_.fixedDeltaTime;
        RunTick(kFixed);
        for (WorldSystem* s : systems_) s->PhysicsStep(time_.fixedDeltaTime);
        ResumeCoroutines(detail::WaitKind::physicsStep);
        time_.inPhysicsStep = false;
        time_.deltaTime = scaled;
    }
    if (time_.accumulator >= step) time_.accumulator = std::fmod(time_.accumulator, step);  // slow frame: drop

    RunTick(kUpdate);
    RunTimedCalls();
    ResumeCoroutines(detail::WaitKind::frame);
    for (WorldSystem* s : systems_) s->FrameUpdate(time_);
    RunTick(kLate);
    for (WorldSystem* s : systems_) s->LateFrame(time_);

    inFrame_ = false;
    SweepDestroyed();
    CompactTicks();
}

}  // namespace engine
