#pragma once
// The world: owns the scene tree, the clocks, the tick lists, timed calls and coroutines, and
// runs one frame at a time. The engine's systems (physics, animation, particles, sound,
// rendering) plug in as WorldSystems.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/scene_object.h"
#include "engine/time.h"

namespace engine {

/// A subsystem stepped by the world at fixed points of the frame.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    /// At the start of each frame, after the clocks advance and before Start, physics and
    /// Update (input is read here, so Update sees this frame's presses).
    virtual void FrameBegin(const Time& /*time*/) {}
    /// After the FixedUpdate hooks of each physics step.
    virtual void PhysicsStep(float /*dt*/) {}
    /// After the Update hooks, timed calls and coroutines of each frame.
    virtual void FrameUpdate(const Time& /*time*/) {}
    /// After the LateUpdate hooks, before destroyed objects are swept.
    virtual void LateFrame(const Time& /*time*/) {}
    /// Just before an object and its components are freed.
    virtual void ObjectDestroyed(SceneObject& /*object*/) {}
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- objects --------------------------------------------------------------------------
    /// A new active object under `parent` (null: a root).
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    /// Deep copy of `original` with its components and children, under `parent` (null: a root).
    /// The copy keeps the original's own active flag; templates are usually kept inactive.
    SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    /// Marks the object (and its subtree) for removal at the end of the frame; handles to it turn
    /// empty then. With a delay, on the scaled clock.
    void Destroy(SceneObject* object, float delay = 0.0f);
    void Destroy(Component* component);
    /// Removes everything marked right away (tests and scene changes call it outside a frame).
    void SweepDestroyed();
    /// First object, roots first and then depth-first, with this name.
    SceneObject* Find(std::string_view name, bool includeInactive = false) const;
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    /// Every component of the type in the whole world (active ones unless told otherwise).
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const;

    // ---- time and the loop ----------------------------------------------------------------
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    /// Runs one frame of `unscaledSeconds` (see the order in world.cpp).
    void Frame(float unscaledSeconds);
    void AddSystem(WorldSystem* system) { systems_.push_back(system); }
    void RemoveSystem(WorldSystem* system);
    /// The added system of this type (physics, animation, sound …), or null.
    template <class T>
    T* FindSystem() const {
        for (WorldSystem* s : systems_) {
            if (auto* t = dynamic_cast<T*>(s)) return t;
        }
        return nullptr;
    }

    // ---- hooks delivered by systems -------------------------------------------------------
    static void SendContactBegin(Component& c, const Collision& collision) { c.OnContactBegin(collision); }
    static void SendContactEnd(Component& c, const Collision& collision) { c.OnContactEnd(collision); }
    static void SendTriggerEnter(Component& c, Collider& other) { c.OnTriggerEnter(other); }
    static bool SendMessageTo(Component& c, std::string_view method) { return c.ReceiveMessage(method); }

    // ---- statistics -----------------------------------------------------------------------
    std::size_t tickingCount(int list) const { return ticks_[list].live; }
    std::size_t coroutineCount() const;
    std::size_t timedCallCount() const { return calls_.size(); }

private:
    friend class SceneObject;
    friend class Component;
    friend struct detail::WaitAwaiter;

    struct TickList {
        std::vector<Component*> items;
        std::size_t live = 0;
        bool holes = false;
    };
    struct TimedCall {
        std::uint64_t seq;
        Component* owner;
        MethodKey key;
        std::function<void()> fn;
        double due;
        float interval;  // < 0: once
    };

    // lifecycle plumbing used by SceneObject and Component
    void ComponentGoesLive(Component& c);
    void ComponentGoesDead(Component& c, bool stopCoroutines);
    void DropFromTick(Component& c, int list);
    void CompactTicks();
    void JoinPending();
    void RunTick(int list);
    void RunTimedCalls();
    void ResumeCoroutines(detail::WaitKind phase);
    void ReleaseComponent(Component& c);
    void DestroyNow(SceneObject& object);
    void MarkDestroying(SceneObject& object);
    void CopyInto(const SceneObject& original, SceneObject& copy, CopyMap& map);
    void NotifyCopied(SceneObject& copy, const CopyMap& map);
    CoroutineId StartCoroutine(Component& owner, Task task);
    void StopCoroutines(Component& owner, CoroutineId id);  // id 0: all of them

    std::vector<std::unique_ptr<SceneObject>> roots_;
    Time time_;
    std::vector<WorldSystem*> systems_;
    std::array<TickList, 3> ticks_;
    std::vector<Component*> pendingJoin_;
    std::vector<Component*> joinBatch_;  // the batch JoinPending works through
    std::vector<SceneObject*> destroyQueue_;
    std::vector<Component*> destroyComponents_;
    std::vector<TimedCall> calls_;  // ordered by seq
    struct DelayedDestroy {
        double due;
        Handle<SceneObject> target;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::uint64_t nextCallSeq_ = 1;
    std::vector<std::unique_ptr<detail::CoroutineState>> coroutines_;
    std::uint64_t nextCoroutineId_ = 1;
    detail::CoroutineState* resuming_ = nullptr;
    bool sweeping_ = false;
    bool inFrame_ = false;  // a sweep inside the frame waits for its end
};

template <class T>
std::vector<T*> World::FindComponents(bool includeInactive) const {
    std::vector<T*> found;
    for (const auto& root : roots_) {
        for (T* t : root->GetComponentsInChildren<T>(includeInactive)) found.push_back(t);
    }
    return found;
}

}  // namespace engine
