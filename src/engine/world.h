#pragma once
// The world: owns the scene tree, the clocks, the tick lists, timed calls and coroutines, and
// runs one frame at a time. The engine's systems (physics, animation, particles, sound,
// rendering) plug in as WorldSystems.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/scene_load.h"
#include "engine/scene_object.h"
#include "engine/time.h"

namespace engine {

/// Where a system runs among the others: at each of the frame's points below, systems run by
/// ascending place, systems of one place in the order they were added. Game systems may take a
/// place between these (static_cast<SystemPlace>(450)).
enum class SystemPlace : int {
    input = 100,       // reads the devices at the frame start
    ui = 200,          // turns this frame's input into widget events
    network = 300,     // finishes online requests and calls their handlers
    physics = 400,     // the 3D physics world
    hudPhysics = 450,  // the 2D HUD physics world
    animation = 500,   // animators and clips (their events may start sounds and particles)
    particles = 600,
    audio = 700,       // after everything that may start or move a sound
    render = 900,
};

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
    /// First object, roots first and then depth-first, with this name. Allocates nothing.
    SceneObject* Find(std::string_view name, bool includeInactive = false) const;
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    /// Every component of the type in the whole world (active ones unless told otherwise).
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const;

    // ---- time and the loop ----------------------------------------------------------------
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    /// Runs one frame of `unscaledSeconds` (see the order above World::Frame in world.cpp).
    void Frame(float unscaledSeconds);
    /// Steps `system` at its place in every frame from now on.
    void AddSystem(WorldSystem* system, SystemPlace place);
    void RemoveSystem(WorldSystem* system);
    /// The added system of this type (physics, animation, sound …), or null.
    template <class T>
    T* FindSystem() const {
        for (const PlacedSystem& s : systems_) {
            if (auto* t = dynamic_cast<T*>(s.system)) return t;
        }
        return nullptr;
    }

    // ---- scenes ---------------------------------------------------------------------------
    // A scene is built by a builder: a coroutine that creates the scene's objects under the root
    // it is given, a few at a time, and yields its progress (0..1) between the steps. Loading
    // runs one step per frame; meanwhile the old scene goes on and a loading bar reads
    // sceneLoad()->progress(). The root stays inactive while the scene is built. When the
    // builder ends, every root that does not survive scene changes is destroyed, the new
    // scene's objects become roots and are activated, and the build root goes.
    /// Builds and swaps in a scene over the coming frames; false (with a log line) while
    /// another scene is loading.
    bool LoadSceneAsync(std::string name, SceneBuilder builder);
    /// The load under way or the last one finished (null before any).
    const SceneLoad* sceneLoad() const { return sceneLoad_.get(); }
    /// The name of the scene last swapped in ("" before any).
    const std::string& sceneName() const { return sceneName_; }
    /// Keeps the object (moved to the roots, keeping its world pose) through scene changes:
    /// pools, the music player, the loading bar itself.
    void DontDestroyOnLoad(SceneObject* object);

    // ---- hooks delivered by systems -------------------------------------------------------
    static void SendContactBegin(Component& c, const Collision& collision) { c.OnContactBegin(collision); }
    static void SendContactEnd(Component& c, const Collision& collision) { c.OnContactEnd(collision); }
    static void SendTriggerEnter(Component& c, Collider& other) { c.OnTriggerEnter(other); }
    static void SendTriggerExit(Component& c, Collider& other) { c.OnTriggerExit(other); }
    static bool SendMessageTo(Component& c, std::string_view method) { return c.ReceiveMessage(method); }

    // ---- statistics -----------------------------------------------------------------------
    std::size_t tickingCount(int list) const { return ticks_[list].live; }
    std::size_t coroutineCount() const;
    std::size_t timedCallCount() const { return calls_.size(); }
    bool IsCoroutineRunning(CoroutineId id) const;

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
        double due;
        std::uint64_t seq;  // ties of `due` go in the order the calls were made
        Component* owner;
        MethodKey key;
        Component::MethodThunk thunk;
        float interval;  // < 0: once
    };
    /// Heap order of timed calls: earliest due on top, the call made first among equals.
    static bool CallLater(const TimedCall& a, const TimedCall& b) {
        return a.due > b.due || (a.due == b.due && a.seq > b.seq);
    }
    struct PlacedSystem {
        int place;
        std::uint64_t seq;
        WorldSystem* system;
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
    void RefreshDestroying(SceneObject& object, bool parentDying);
    void ComplainTreeChanged(const char* change, const SceneObject* parent, const SceneObject& object) const;
    // Only objects' child lists are walked with hooks running; the roots never are.
    static bool ListWalked(const SceneObject* parent) { return parent && parent->childWalks_ > 0; }
    void EraseCallsOf(const Component& c);
    void StepSceneLoad();
    void SwapInScene();
    void CopyInto(const SceneObject& original, SceneObject& copy, CopyMap& map);
    void NotifyCopied(SceneObject& copy, const CopyMap& map);
    CoroutineId StartCoroutine(Component& owner, Task task);
    void StopCoroutines(Component& owner, CoroutineId id);  // id 0: all of them

    std::vector<std::unique_ptr<SceneObject>> roots_;
    Time time_;
    std::vector<PlacedSystem> systems_;  // by (place, seq)
    std::uint64_t nextSystemSeq_ = 1;
    std::array<TickList, 3> ticks_;
    // The queues below keep their capacity from frame to frame (each has a twin that is swapped
    // in while the other is worked off), so the steady state allocates nothing.
    std::vector<Component*> pendingJoin_, joining_;
    std::vector<SceneObject*> destroyQueue_, sweepObjects_;
    std::vector<Handle<SceneObject>> sweepHandles_;
    std::vector<SceneObject*> subtree_;
    std::vector<Component*> destroyComponents_, sweepComponents_;
    std::vector<TimedCall> calls_;  // a binary heap, earliest (due, seq) first
    struct DelayedDestroy {
        double due;
        Handle<SceneObject> target;
    };
    std::vector<DelayedDestroy> delayedDestroys_;  // in the order asked
    std::vector<Handle<SceneObject>> dueDestroys_;
    std::uint64_t nextCallSeq_ = 1;
    std::vector<std::unique_ptr<detail::CoroutineState>> coroutines_;  // in start order
    std::vector<std::unique_ptr<detail::CoroutineState>> freeCoroutines_;
    std::uint64_t nextCoroutineId_ = 1;
    std::unique_ptr<SceneLoad> sceneLoad_;
    std::string sceneName_;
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
