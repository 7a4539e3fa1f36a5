#pragma once
// The physics world of a World: Bullet rigid-body dynamics stepped once per World physics step
// (World::PhysicsStep, fixed 0.02 s), layer filtering, contact and trigger events and queries.
//
// Create it after the World and destroy it before (it adds and removes itself). Colliders and
// bodies of active objects enter it when enabled and leave when disabled or destroyed; those that
// existed before it was created are taken in by the constructor.
//
// Every step: transforms moved since the last step are pushed to Bullet (static colliders move
// without velocity, so what rests on them keeps its place in the world while they slide under
// it), Bullet takes one step, dynamic bodies write their poses back to their objects, and then
// the hooks run: OnContactBegin/OnContactEnd for solid pairs (one of them a dynamic body) when
// they start and stop touching, OnTriggerEnter/OnTriggerExit once each time a pair with a trigger
// (one of them with a body) starts and stops overlapping. Each hook goes to every live component
// on the collider's object and, when different, on its body's object; the other side hears the
// same with the roles swapped.
//
// The order is defined, so a seeded run replays exactly: colliders are numbered as they first
// enter (physicsId), a pair's first side is the lower number, and the hooks of a step go out
// ends and exits first, then begins and enters, each in the order of the pairs' numbers.
//
// A collider that leaves the world (switched off, destroyed, moved to another body) ends its
// contacts silently and its trigger overlaps with OnTriggerExit on both sides at once. It keeps
// its Bullet object and shape while switched off, so switching it on again costs a broadphase
// insertion only. A step in the steady state allocates nothing.
//
// Queries test the exact shapes as the objects stand at the moment of the call.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/handle.h"
#include "engine/layers.h"
#include "engine/math.h"
#include "engine/physics/collision.h"
#include "engine/physics/contact_point.h"
#include "engine/physics/raycast_hit.h"
#include "engine/world.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;
class btSequentialImpulseConstraintSolver;

namespace engine {

class Collider;
class RigidBody;
struct ColliderShape;

/// Whether queries see trigger colliders.
enum class QueryTriggers { collide, ignore };

class PhysicsWorld : public WorldSystem {
public:
    enum class Broadphase {
        /// Bullet's dynamic AABB trees: no bounds, good for anything.
        dynamicTree,
        /// Sweep and prune inside `worldMin`..`worldMax`: cheaper when many objects move a little,
        /// but each collider switched on or off costs a pass along its sorted axes, so pools that
        /// recycle pieces every frame are better served by the tree.
        sweepAndPrune,
    };
    struct Settings {
        Vec3 gravity{0.0f, -9.81f, 0.0f};
        Broadphase broadphase = Broadphase::dynamicTree;
        /// Sweep and prune only: its bounds (objects outside still work, less efficiently) and
        /// how many objects it holds at once (more are refused with a log line).
        Vec3 worldMin{-2000.0f};
        Vec3 worldMax{2000.0f};
        int maxObjects = 16384;
    };
    /// What rays see unless told otherwise: every layer but 2, "Ignore Raycast".
    static constexpr LayerMask defaultRaycastLayers = Layers::all & ~Layers::Bit(2);
    static constexpr float infinity = std::numeric_limits<float>::infinity();

    explicit PhysicsWorld(World& world);
    PhysicsWorld(World& world, const Settings& settings);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    World& world() const { return world_; }

    // ---- settings ---------------------------------------------------------------------------
    const Vec3& gravity() const { return gravity_; }
    void SetGravity(const Vec3& gravity);
    /// Whether colliders on layers a and b collide, touch and trigger (all pairs by default).
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;

    // ---- queries (they see transforms moved since the last step) ---------------------------
    /// The nearest surface along the ray within maxDistance, on layers in `mask`. Colliders the
    /// ray starts inside are not hit. A zero direction hits nothing.
    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = infinity,
                                      LayerMask mask = defaultRaycastLayers,
                                      QueryTriggers triggers = QueryTriggers::collide);
    /// Every collider on a layer in `mask` that touches or lies inside the sphere.
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, LayerMask mask = Layers::all,
                                         QueryTriggers triggers = QueryTriggers::collide);
    /// Pushes moved transforms and changed shapes to Bullet now (steps and queries do it first).
    void SyncTransforms();

    // ---- the step ---------------------------------------------------------------------------
    void PhysicsStep(float dt) override;

    // ---- statistics -------------------------------------------------------------------------
    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t bodyCount() const { return bodies_.size(); }
    /// Pairs touching or overlapping after the last step.
    std::size_t touchingPairCount() const { return pairs_.size(); }
    /// Work counted since the world was made: Bullet shapes built, Bullet collision objects and
    /// bodies built, and searches for the body a collider belongs to.
    struct Counters {
        std::uint64_t shapesBuilt = 0;
        std::uint64_t objectsBuilt = 0;
        std::uint64_t ownerSearches = 0;
    };
    const Counters& counters() const { return counters_; }

private:
    friend class Collider;
    friend class RigidBody;

    // A touching or overlapping pair; a has the lower physicsId.
    struct Pair {
        Collider* a;
        Collider* b;
        std::uint64_t sa, sb;
        bool trigger;
        bool announced;  // its begin or enter went out (so an end or exit is owed)
    };
    // One contact point (or, for triggers, one overlap) as Bullet reported it this step.
    struct TouchPoint {
        Collider* a;
        Collider* b;
        std::uint64_t sa, sb;
        std::uint32_t order;  // Bullet's order, kept among the points of one pair
        bool trigger;
        ContactPoint seenByA, seenByB;
    };
    enum class EventKind { begin, end, enter, exit };
    struct Event {
        EventKind kind;
        Handle<Collider> a, b;
        Handle<SceneObject> aBody, bBody;  // body objects, empty without a body
        std::uint64_t sa, sb;
        std::uint32_t firstPoint, pointCount;  // into eventPointsA_/B_
    };
    // Buffers for delivering hooks; one per nesting level (a hook that switches a trigger off
    // hears the exits inside the hook), kept for reuse.
    struct Scratch {
        std::vector<Handle<Component>> recipients;
        std::vector<Event> exits;
        Collision seenByA, seenByB;
    };

    // registration (components call these)
    void AddCollider(Collider& c);
    /// `tell`: deliver the trigger exits it causes now (not from a destructor).
    void RemoveCollider(Collider& c, bool tell);
    void ReattachCollider(Collider& c);
    void ReleaseParked(Collider& c);
    void AddBody(RigidBody& b);
    void RemoveBody(RigidBody& b);
    void ReleaseParkedBody(RigidBody& b);
    void DropTriggersOf(RigidBody& b, SceneObject& o);
    void BodyKindChanged(RigidBody& b);
    void BodyMassChanged(RigidBody& b);

    // attachment of colliders to bodies or own objects
    RigidBody* FindOwner(const Collider& c) const;
    void EnsureAttachment(Collider& c);
    void RefreshOwners(SceneObject& o);
    void Attach(Collider& c, RigidBody* owner);
    void Detach(Collider& c);
    void EnterOwnObject(Collider& c);
    void LeaveBroadphase(Collider& c);
    void Park(Collider& c);
    void Unpark(Collider& c);
    /// Takes `item` out of a parked list that records each member's place in `parkedIndex_`.
    template <class T>
    static void Unlist(std::vector<T*>& list, T& item);
    void PlaceOwnObject(Collider& c, const ColliderShape& shape);
    void MoveOwnObject(Collider& c);
    void RebuildCompound(RigidBody& b);
    void UpdateBodyLayers(RigidBody& b);
    void ApplyBodyKind(RigidBody& b);
    void AddBodyToWorld(RigidBody& b);
    void Refilter(btCollisionObject* object);
    std::unique_ptr<btCollisionShape> MakeShape(Collider& c, const ColliderShape& shape);
    bool HasRoom();
    void ForgetPairs(const Collider& c);
    void QueueExit(const Pair& p);
    void FlushExits();
    Scratch& AcquireScratch();
    void ReleaseScratch() { --scratchDepth_; }
    void Deliver(const Event& e, Scratch& s);
    Pair* FindPair(std::uint64_t sa, std::uint64_t sb);
    LayerMask RowsOf(LayerMask layers) const;
    bool MovedForThisStep(const Collider& c) const;
    void WakeIfRiding(Collider& rider, const Collider& support);
    static Mat4 RelativeMatrix(const Collider& c, const SceneObject& bodyObject);
    static bool ChildShapesCollide(const btCollisionShape* a, const btCollisionShape* b);

    // the step
    void PrepareQueries();
    void WakeRidersOfMovedColliders();
    void WriteBack();
    void CollectContacts();
    void AddEvent(std::vector<Event>& to, EventKind kind, const Pair& p, std::uint32_t first, std::uint32_t count);
    void Dispatch();

    World& world_;
    Vec3 gravity_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;

    std::array<LayerMask, Layers::count> matrix_;
    bool matrixDirty_ = false;
    std::vector<Collider*> colliders_;
    std::vector<Collider*> parked_;  // switched off, Bullet objects kept
    std::vector<RigidBody*> parkedBodies_;
    std::uint64_t nextSerial_ = 0;
    mutable Counters counters_;  // owner searches are counted in const lookups
    std::vector<RigidBody*> bodies_;
    std::vector<Handle<SceneObject>> ownerRoots_;  // objects whose body came or went
    bool aabbsStale_ = false;
    int capacity_ = 0;  // 0: unlimited
    bool fullReported_ = false;
    std::uint64_t stepsTaken_ = 0;  // completed steps; a move before the next one is stamped with it
    std::uint64_t pairStamp_ = 0;

    // Every buffer of the step keeps its capacity, so the steady state allocates nothing.
    std::vector<Pair> pairs_;      // ordered by (sa, sb)
    std::vector<Pair> nextPairs_;  // built by CollectContacts, then swapped in
    std::vector<TouchPoint> touchPoints_;
    std::vector<Event> events_;       // this step's, in dispatch order
    std::vector<Event> beginEvents_;  // begins and enters, appended after the ends
    std::vector<ContactPoint> eventPointsA_, eventPointsB_;  // the points of begin events
    std::vector<Event> pendingExits_;        // trigger overlaps ended outside the step's hooks
    std::vector<std::unique_ptr<Scratch>> scratch_;
    std::size_t scratchDepth_ = 0;
};

}  // namespace engine
