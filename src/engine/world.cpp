#include "engine/world.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <new>

#include "engine/log.h"

namespace engine {

namespace {
constexpr int kUpdate = 0;
constexpr int kFixed = 1;
constexpr int kLate = 2;

// Task frames by size class of 64 bytes up to 4 KiB; larger ones go to the heap each time.
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kFrameClasses = 64;
struct FrameLink {
    FrameLink* next;
};
thread_local std::array<FrameLink*, kFrameClasses> tFreeFrames{};
}  // namespace

void* detail::AllocateFrame(std::size_t size) {
    const std::size_t cls = (size + kFrameGrain - 1) / kFrameGrain;
    if (cls == 0 || cls > kFrameClasses) return ::operator new(size);
    FrameLink*& head = tFreeFrames[cls - 1];
    if (FrameLink* f = head) {
        head = f->next;
        return f;
    }
    return ::operator new(cls * kFrameGrain);
}

void detail::FreeFrame(void* frame, std::size_t size) noexcept {
    const std::size_t cls = (size + kFrameGrain - 1) / kFrameGrain;
    if (cls == 0 || cls > kFrameClasses) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FrameLink*>(frame);
    f->next = tFreeFrames[cls - 1];
    tFreeFrames[cls - 1] = f;
}

void detail::EmptyHandleDereferenced(const char* what) {
    Log::Error("handle", what, " on an empty handle (its target is gone or was never set)");
    std::abort();
}

World::World() = default;

World::~World() {
    sceneLoad_.reset();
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
    if (parent && parent->destroying_) raw->destroying_ = true;  // goes with its parent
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
        map.Add(c.get(), clone.get());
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
    if (parent && parent->destroying_) RefreshDestroying(*raw, true);
    // Everything in the copy starts inactive; activation runs the created/enabled hooks.
    raw->RefreshActive(parent ? parent->activeInHierarchy_ : true);
    return raw;
}

void World::MarkDestroying(SceneObject& object) {
    object.destroying_ = true;
    for (auto& c : object.components_) c->destroying_ = true;
    for (auto& child : object.children_) MarkDestroying(*child);
}

// What is under a destroyed object at sweep time goes with it; what was moved out lives. So an
// object's fate follows its place: destroyed itself, or below something destroyed.
void World::RefreshDestroying(SceneObject& object, bool parentDying) {
    const bool dying = object.destroyOwn_ || parentDying;
    if (object.destroying_ == dying) return;
    object.destroying_ = dying;
    for (auto& c : object.components_) {
        c->destroying_ = dying || c->destroyOwn_;
        // Saved: one that went live meanwhile was kept off the tick lists, so it joins now.
        if (!c->destroying_ && c->live_ && !c->joinQueued_) {
            c->joinQueued_ = true;
            pendingJoin_.push_back(c.get());
        }
    }
    for (auto& child : object.children_) RefreshDestroying(*child, dying);
}

void World::Destroy(SceneObject* object, float delay) {
    if (!object || object->destroyOwn_) return;
    if (delay > 0.0f) {
        delayedDestroys_.push_back({time_.time + delay, object->handle()});
        return;
    }
    object->destroyOwn_ = true;
    MarkDestroying(*object);
    destroyQueue_.push_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->destroyOwn_) return;
    component->destroyOwn_ = true;
    component->destroying_ = true;
    destroyComponents_.push_back(component);
}

void World::EraseCallsOf(const Component& c) {
    std::erase_if(calls_, [&c](const TimedCall& t) { return t.owner == &c; });
    std::make_heap(calls_.begin(), calls_.end(), &World::CallLater);
}

void World::ReleaseComponent(Component& c) {
    if (c.timedCalls_ > 0) {
        EraseCallsOf(c);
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

void World::ComplainTreeChanged(const char* change, const SceneObject* parent, const SceneObject& object) const {
    Log::Error("scene", "object tree changed while it is walked: ", change, " '", object.name(), "' under '",
               parent ? parent->name() : std::string("(roots)"), "'");
    assert(!"object tree changed while it is walked");
}

void World::DestroyNow(SceneObject& object) {
    // Disabled hooks first (for the whole subtree), then destroyed hooks, then the memory.
    if (object.activeInHierarchy_) {
        object.activeSelf_ = false;
        object.RefreshActive(false);
    }
    std::vector<SceneObject*>& subtree = subtree_;
    subtree.clear();
    subtree.push_back(&object);
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        for (auto& child : subtree[i]->children_) subtree.push_back(child.get());
    }
    // The destroyed hooks may not move objects out of the subtree or reorder it (reported); if
    // one does, what is under the object afterwards is what goes, so nothing is freed twice or
    // left half-freed in the tree.
    for (SceneObject* o : subtree) ++o->childWalks_;
    for (SceneObject* o : subtree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.created_) c.OnDestroyed();
        }
    }
    for (SceneObject* o : subtree) --o->childWalks_;
    subtree.clear();
    subtree.push_back(&object);
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        for (auto& child : subtree[i]->children_) subtree.push_back(child.get());
    }
    for (SceneObject* o : subtree) {
        for (const PlacedSystem& s : systems_) s.system->ObjectDestroyed(*o);
        for (auto& c : o->components_) ReleaseComponent(*c);
        o->life_->alive = false;
    }
    if (ListWalked(object.parent_)) ComplainTreeChanged("destroying", object.parent_, object);
    auto& list = object.parent_ ? object.parent_->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [&object](const auto& p) { return p.get() == &object; });
    subtree.clear();
    if (it != list.end()) list.erase(it);  // frees the subtree
}

void World::SweepDestroyed() {
    // Inside a frame, tasks, joins and tick walks still hold raw pointers: the end of the
    // frame sweeps.
    if (sweeping_ || inFrame_) return;
    sweeping_ = true;
    while (!destroyQueue_.empty() || !destroyComponents_.empty()) {
        sweepComponents_.swap(destroyComponents_);
        destroyComponents_.clear();
        for (Component* c : sweepComponents_) {
            if (!c->life_->alive || c->object_->destroying_) continue;  // goes with its object
            if (c->live_) ComponentGoesDead(*c, true);
            if (c->created_) c->OnDestroyed();
            ReleaseComponent(*c);
            auto& owned = c->object_->components_;
            std::erase_if(owned, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        sweepComponents_.clear();
        sweepObjects_.swap(destroyQueue_);
        destroyQueue_.clear();
        // Each destroyed object goes with whatever is under it now; one below another destroyed
        // object goes with that one.
        sweepHandles_.clear();
        for (SceneObject* o : sweepObjects_) sweepHandles_.push_back(o->handle());
        sweepObjects_.clear();
        for (auto& h : sweepHandles_) {
            SceneObject* o = h.get();
            if (!o) continue;
            bool ancestorDying = false;
            for (SceneObject* p = o->parent_; p && !ancestorDying; p = p->parent_) ancestorDying = p->destroying_;
            if (!ancestorDying) DestroyNow(*o);
        }
        sweepHandles_.clear();
    }
    sweeping_ = false;
}

namespace {
// Depth-first, pre-order below `o`, skipping inactive branches unless asked; plain recursion,
// so a lookup takes nothing from the heap.
SceneObject* FindBelow(const SceneObject& o, std::string_view name, bool includeInactive) {
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        SceneObject* c = o.child(i);
        if (!includeInactive && !c->activeInHierarchy()) continue;
        if (c->name() == name) return c;
        if (SceneObject* found = FindBelow(*c, name, includeInactive)) return found;
    }
    return nullptr;
}
}  // namespace

SceneObject* World::Find(std::string_view name, bool includeInactive) const {
    for (const auto& root : roots_) {
        if (!includeInactive && !root->activeInHierarchy_) continue;
        if (root->name_ == name) return root.get();
    }
    for (const auto& root : roots_) {
        if (!includeInactive && !root->activeInHierarchy_) continue;
        if (SceneObject* found = FindBelow(*root, name, includeInactive)) return found;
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
        joining_.clear();
        joining_.swap(pendingJoin_);  // Start hooks may enable more: they join in the next round
        for (Component* c : joining_) {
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

void World::AddSystem(WorldSystem* system, SystemPlace place) {
    const PlacedSystem placed{static_cast<int>(place), nextSystemSeq_++, system};
    auto at = std::upper_bound(systems_.begin(), systems_.end(), placed, [](const PlacedSystem& a, const PlacedSystem& b) {
        return a.place < b.place || (a.place == b.place && a.seq < b.seq);
    });
    systems_.insert(at, placed);
}

void World::RemoveSystem(WorldSystem* system) {
    std::erase_if(systems_, [system](const PlacedSystem& s) { return s.system == system; });
}

// ---- timed calls -----------------------------------------------------------------------------

void World::RunTimedCalls() {
    if (!delayedDestroys_.empty()) {
        dueDestroys_.clear();
        std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) {
            if (d.due > time_.time + kTimeEpsilon) return false;
            dueDestroys_.push_back(d.target);
            return true;
        });
        for (auto& h : dueDestroys_) Destroy(h.get());
        dueDestroys_.clear();
    }
    // Catch-up: a repeating call with an interval shorter than the frame runs as often as it fell
    // due; the earliest due call always runs next, across all components (seq breaks ties). A
    // call is taken off or moved on in the heap before it runs, so it may schedule or cancel
    // anything, itself included.
    const double now = time_.time + kTimeEpsilon;
    for (std::size_t budget = 64 * (calls_.size() + 1); budget > 0 && !calls_.empty(); --budget) {
        if (calls_.front().due > now) return;
        std::pop_heap(calls_.begin(), calls_.end(), &World::CallLater);
        const TimedCall call = calls_.back();
        if (call.interval < 0.0f) {
            calls_.pop_back();
            --call.owner->timedCalls_;
        } else {
            TimedCall& again = calls_.back();
            again.due = call.interval > 0.0f ? call.due + call.interval
                                             : time_.time + 2 * kTimeEpsilon;  // interval 0: once per frame
            std::push_heap(calls_.begin(), calls_.end(), &World::CallLater);
        }
        call.thunk(*call.owner, call.key);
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
    std::unique_ptr<detail::CoroutineState> st;
    if (freeCoroutines_.empty()) {
        st = std::make_unique<detail::CoroutineState>();
    } else {
        st = std::move(freeCoroutines_.back());
        freeCoroutines_.pop_back();
        *st = detail::CoroutineState{};
    }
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
    // Ended records go back to the free list, keeping the start order of the others.
    std::size_t out = 0;
    for (std::size_t i = 0; i < coroutines_.size(); ++i) {
        std::unique_ptr<detail::CoroutineState>& st = coroutines_[i];
        if (!(st->done || st->stopped) || st->running) {
            if (out != i) coroutines_[out] = std::move(st);
            ++out;
            continue;
        }
        if (st->root) st->root.destroy();
        st->root = {};
        --st->owner->coroutines_;
        freeCoroutines_.push_back(std::move(st));
    }
    coroutines_.resize(out);
}

bool World::IsCoroutineRunning(CoroutineId id) const {
    if (id == 0) return false;
    for (const auto& st : coroutines_) {
        if (st->id == id) return !(st->done || st->stopped);
    }
    return false;
}

std::size_t World::coroutineCount() const {
    std::size_t n = 0;
    for (const auto& st : coroutines_) n += !(st->done || st->stopped);
    return n;
}

// ---- scenes --------------------------------------------------------------------------------

bool World::LoadSceneAsync(std::string name, SceneBuilder builder) {
    if (sceneLoad_ && !sceneLoad_->done_) {
        Log::Error("scene", "'", name, "' not loaded: '", sceneLoad_->name_, "' is still loading");
        return false;
    }
    if (!builder) {
        Log::Error("scene", "'", name, "' not loaded: no builder");
        return false;
    }
    auto load = std::make_unique<SceneLoad>();
    load->name_ = std::move(name);
    load->builder_ = std::move(builder);
    SceneObject* root = CreateObject("Loading " + load->name_);
    root->SetActive(false);
    load->root_ = root->handle();
    load->build_ = load->builder_(*this, *root);
    sceneLoad_ = std::move(load);
    return true;
}

void World::StepSceneLoad() {
    SceneLoad& load = *sceneLoad_;
    if (!load.root_) {
        Log::Error("scene", "'", load.name_, "' not loaded: its build root was destroyed");
        load.build_ = SceneBuild();
        load.done_ = true;
        return;
    }
    if (load.build_.Step()) {
        load.progress_ = std::clamp(std::max(load.progress_, load.build_.yielded()), 0.0f, 1.0f);
        return;
    }
    load.build_ = SceneBuild();
    SwapInScene();
    load.progress_ = 1.0f;
    load.done_ = true;
}

void World::SwapInScene() {
    SceneLoad& load = *sceneLoad_;
    SceneObject* root = load.root_.get();
    for (const auto& r : roots_) {
        if (r.get() != root && !r->persistent_) Destroy(r.get());
    }
    // The new objects take the roots' place in the order they were built and wake up now; they
    // run Start in the next frame like anything else made during a frame.
    while (root->childCount() > 0) root->child(0)->SetParent(nullptr);
    Destroy(root);
    sceneName_ = load.name_;
}

void World::DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    if (object->parent_) object->SetParent(nullptr, true);
    object->persistent_ = true;
}

// ---- the frame -------------------------------------------------------------------------------

// One frame, in this order (systems at each point by their SystemPlace: input, ui, network,
// physics, hudPhysics, animation, particles, audio, render):
//  1. clocks advance (the scaled clock by the clamped frame time times the time scale), then the
//     systems' FrameBegin (input reads the devices, the UI turns it into widget events);
//  2. components enabled since the last frame run Start (once) and join the tick lists;
//  3. physics steps of fixedDeltaTime from the accumulator, at most maxStepsPerFrame, each:
//     FixedUpdate hooks, the systems' PhysicsStep (3D physics and its contact and trigger
//     hooks, then HUD physics), tasks waiting for a physics step;
//  4. Update hooks;
//  5. timed calls that fell due (earliest first), then tasks waiting for seconds, a frame or a
//     condition (in the order they were started);
//  6. one step of the scene being loaded (and its swap when the builder ends);
//  7. the systems' FrameUpdate (online replies, animation, particles, sound);
//  8. LateUpdate hooks, the systems' LateFrame (UI layout and drawing lists);
//  9. objects destroyed during the frame are swept and the tick lists compacted.
// Every list walked here is in an order the program chose (creation, start, due time), never
// in the order of addresses or hashes, so a seeded run replays exactly.
void World::Frame(float unscaledSeconds) {
    const float unscaled = std::max(0.0f, unscaledSeconds);
    const float scaled = std::min(unscaled, time_.maximumDeltaTime) * std::max(0.0f, time_.timeScale);
    inFrame_ = true;
    ++time_.frameCount;
    time_.unscaledDeltaTime = unscaled;
    time_.unscaledTime += unscaled;
    time_.deltaTime = scaled;
    time_.time += scaled;
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->FrameBegin(time_);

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
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->PhysicsStep(time_.fixedDeltaTime);
        ResumeCoroutines(detail::WaitKind::physicsStep);
        time_.inPhysicsStep = false;
        time_.deltaTime = scaled;
    }
    if (time_.accumulator >= step) time_.accumulator = std::fmod(time_.accumulator, step);  // slow frame: drop

    RunTick(kUpdate);
    RunTimedCalls();
    ResumeCoroutines(detail::WaitKind::frame);
    if (sceneLoad_ && !sceneLoad_->done_) StepSceneLoad();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->FrameUpdate(time_);
    RunTick(kLate);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].system->LateFrame(time_);

    inFrame_ = false;
    SweepDestroyed();
    CompactTicks();
}

}  // namespace engine
