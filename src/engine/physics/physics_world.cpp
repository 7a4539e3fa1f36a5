/*
 * Mirrors the scene's colliders and bodies into a Bullet world, steps it, and turns Bullet's
 * contacts into hooks on components. A solid collider below a registered body becomes a child of
 * that body's compound; triggers and colliders without a body get a static object of their own.
 * Changes mostly set dirty flags that the next sync applies, for queries as well as for steps. A
 * step syncs, wakes riders, runs Bullet, writes poses back, compares this step's touching pairs
 * with the last step's, and calls the hooks last. Bullet holds raw pointers to shapes and links
 * that the components own, so objects leave the world before those are freed.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/log.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_shape.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene_object.h"

namespace engine {

namespace {

// Rays without a limit still need an end for the broadphase; hits are measured exactly.
constexpr float kFarRay = 1.0e6f;
// All bits set, a version no transform is expected to reach. Stored in syncedVersion_ it makes the
// next sync treat the object as moved.
constexpr std::uint64_t kNever = ~std::uint64_t{0};

using bullet::FromBt;
using bullet::Pose;
using bullet::ToBt;

// AddBody and EnterOwnObject set the user pointer before the object joins the world, so the filter
// and the queries can read it from the first moment.
detail::PhysicsLink* LinkOf(const btCollisionObject* o) {
    return o ? static_cast<detail::PhysicsLink*>(o->getUserPointer()) : nullptr;
}

// The collider a contact point belongs to: a body's compound reports the child index.
Collider* ColliderAt(const detail::PhysicsLink& link, int index) {
    if (link.collider) return link.collider;
    if (!link.body) return nullptr;
    // The index is used as a position in the body's collider list, so that list has to keep the
    // order in which RebuildCompound added the shapes.
    const std::vector<Collider*>& children = link.body->colliders();
    if (index >= 0 && static_cast<std::size_t>(index) < children.size()) return children[index];
    // An index outside the list falls back on the first collider. A body without colliders gives
    // null, which CollectContacts skips.
    return children.empty() ? nullptr : children.front();
}

// Uses the sizes alone. Position and rotation go into the object's transform or the compound's
// child pose, which is why a shape can be kept for as long as SameSize holds.
std::unique_ptr<btCollisionShape> MakeShapeOf(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::box: {
            const Vec3 h = glm::max(s.halfExtents, Vec3(1e-4f));
            // Half extents of 0.5, 0.5 and 0.02 give a margin of min(0.04, 0.01) = 0.01, while a
            // box with 0.5 on each axis gets 0.04.
            auto box = std::make_unique<btBoxShape>(ToBt(h));
            // The margin lies inside a box; thin boxes need a thinner one.
            box->setMargin(std::min(0.04f, 0.5f * std::min({h.x, h.y, h.z})));
            return box;
        }
        case ColliderShape::Kind::sphere:
            return std::make_unique<btSphereShape>(std::max(s.radius, 1e-4f));
        case ColliderShape::Kind::capsule: {
            const float r = std::max(s.radius, 1e-4f);
            // Bullet takes the distance between the centres of the two caps, not the full height:
            // a half segment of 0.5 with radius 0.25 gives length 1.0 and a capsule 1.5 high.
            const float length = 2.0f * s.halfSegment;
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(r, length);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, length);
            return std::make_unique<btCapsuleShape>(r, length);
        }
    }
    // Reached when the kind matches none of the cases, so the caller still gets a shape it can
    // use.
    return std::make_unique<btSphereShape>(0.5f);
}

// Which objects may form pairs at all. Static against static never does; solid pairs need a
// dynamic body on one side; a trigger needs a body (kinematic or dynamic) on one side.
bool ShouldPair(const detail::PhysicsLink& a, const detail::PhysicsLink& b) {
    if (!a.body && !b.body) return false;
    // A trigger inside a body's subtree carries that body in its link, so it does not report the
    // body it is part of.
    if (a.body == b.body) return false;
    // Testing one direction is enough because SetLayerCollision writes both rows of the matrix.
    // For a compound the masks are unions over its children, so a pair let through here may still
    // be refused child by child in ChildShapesCollide.
    if ((a.layers & b.collidesWith) == 0) return false;
    if (a.trigger || b.trigger) return true;
    return (a.body && !a.body->isKinematic()) || (b.body && !b.body->isKinematic());
}

// Bullet asks this when it is about to form a pair and then keeps the pair. A later change to a
// link's layers or body therefore needs Refilter to have the question asked again.
class PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* a = LinkOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const auto* b = LinkOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        return a && b && ShouldPair(*a, *b);
    }
};

// How far past its first hit a continuous body's shape may go in a step, as a share of half its
// smallest size. Sunk less than half its depth into a floor, even one of two boxes meeting under
// it, one of the two still holds it more deeply across than along its motion, so the contact
// sends it back the way it came; sunk deeper, the shallowest way out may be along the seam.
constexpr float kContinuousSlop = 0.75f;

// The first hit of one child shape of a continuous body on its way through the step: solids it
// pairs with that hold still or are moved by hand, met face on (a surface it slides along is no
// hit).
class StepSweep : public btCollisionWorld::ClosestConvexResultCallback {
public:
    StepSweep(const btCollisionObject& self, const detail::PhysicsLink& link, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), self_(self), link_(link), motion_(to - from) {}

    // Stands in for Bullet's group and mask test. Dynamic bodies are left out because the sweep
    // knows only this body's motion, not where the other one will be by the end of the step.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == &self_) return false;
        const auto* other = LinkOf(o);
        if (!other || other->trigger || !ShouldPair(link_, *other)) return false;
        return !other->body || other->body->isKinematic();
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // Bullet may hand over the normal in the hit object's own space; it has to be in world
        // space to be compared with the motion.
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Falling along (0,-1,0) onto a floor with normal (0,1,0) gives -1 and counts. A wall with
        // normal (1,0,0) gives 0 and is passed over; the closest fraction stays as it was, so
        // other hits can still set it.
        if (n.dot(motion_) >= 0.0f) return 1.0f;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }

private:
    const btCollisionObject& self_;
    const detail::PhysicsLink& link_;
    btVector3 motion_;
};

// Bullet clamps a fast body's step only for a convex shape and sweeps a sphere round its origin;
// every body here is a compound, so each of its shapes is swept itself. The body's step is cut
// by slowing it for the integration only: its velocity stays for the contact that stops it.
class ContinuousDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    // With a share of 0.25 a body moving at 40 is integrated at 10 and gets its 40 back
    // afterwards. Both velocities are saved before scaling, and all of them are restored after the
    // base class has moved the bodies.
    void integrateTransforms(btScalar timeStep) override {
        held_.clear();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* rb = m_nonStaticRigidBodies[i];
            const auto* link = LinkOf(rb);
            // Sleeping, static and kinematic bodies are not moved by the base class either, so
            // there is no step to cut for them.
            if (!link || !link->body || !link->body->continuous() || !rb->isActive() || rb->isStaticOrKinematicObject()) continue;
            const btScalar share = StepShare(*rb, *link, timeStep);
            if (share >= 1.0f) continue;
            held_.push_back({rb, rb->getLinearVelocity(), rb->getAngularVelocity()});
            rb->setLinearVelocity(rb->getLinearVelocity() * share);
            rb->setAngularVelocity(rb->getAngularVelocity() * share);
        }
        btDiscreteDynamicsWorld::integrateTransforms(timeStep);
        for (const Held& h : held_) {
            h.body->setLinearVelocity(h.linear);
            h.body->setAngularVelocity(h.angular);
        }
    }

private:
    // The share of its step the body may go: up to its first hit and the slop past it.
    btScalar StepShare(btRigidBody& rb, const detail::PhysicsLink& link, btScalar timeStep) {
        btTransform to;
        rb.predictIntegratedTransform(timeStep, to);
        const btTransform& from = rb.getWorldTransform();
        // This is the travel of the body's origin. A body that only turns on the spot has length 0
        // and is not swept.
        const btScalar length = (to.getOrigin() - from.getOrigin()).length();
        const auto* compound = static_cast<const btCompoundShape*>(rb.getCollisionShape());
        btScalar share = 1.0f;
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            const btCollisionShape* shape = compound->getChildShape(i);
            // convexSweepTest takes a convex shape, and the cast below relies on this check.
            if (!shape->isConvex()) continue;
            btVector3 low, high;
            shape->getAabb(btTransform::getIdentity(), low, high);
            const btVector3 size = high - low;
            // A child 0.2 wide on each axis has a slop of 0.75 * 0.1 = 0.075. If the body travels
            // 0.5 and the child hits at fraction 0.4, the share is 0.4 + 0.075 / 0.5 = 0.55.
            const btScalar slop = kContinuousSlop * 0.5f * std::min({size.x(), size.y(), size.z()});
            // A step no longer than the slop cannot sink the shape too far, so the sweep is saved.
            // It also keeps a zero length out of the division below, and the negated test skips a
            // length that is not a number.
            if (!(length > slop)) continue;
            // Each child is swept between its own world poses, so an offset child follows the
            // body's turn as well as its travel.
            const btTransform a = from * compound->getChildTransform(i);
            const btTransform b = to * compound->getChildTransform(i);
            StepSweep sweep(rb, link, a.getOrigin(), b.getOrigin());
            convexSweepTest(static_cast<const btConvexShape*>(shape), a, b, sweep, getDispatchInfo().m_allowedCcdPenetration);
            if (sweep.hasHit()) share = std::min(share, sweep.m_closestHitFraction + slop / length);
        }
        // The child that is stopped first decides for the whole body; without a hit the share
        // stays 1 and the body's velocity is left alone.
        return share;
    }

    // A body's velocities from before the cut, needed for the length of one integrateTransforms
    // call.
    struct Held {
        btRigidBody* body;
        btVector3 linear, angular;
    };
    // A member rather than a local, so its memory is reused from step to step.
    std::vector<Held> held_;
};

// Scale is applied first, then rotation, then translation, so the local scale does not stretch the
// object's own position.
Mat4 LocalMatrix(const SceneObject& o) {
    Mat4 m = glm::translate(Mat4(1.0f), o.localPosition()) * glm::mat4_cast(o.localRotation());
    return glm::scale(m, o.localScale());
}

// Looks at the object's current layer, and the collision matrix plays no part: a query's mask
// alone picks the layers. A mask of 0 accepts nothing.
bool Accepts(const Collider& c, LayerMask mask, QueryTriggers triggers) {
    if ((mask & Layers::Bit(c.object().layer())) == 0) return false;
    return !(c.isTrigger() && triggers == QueryTriggers::ignore);
}

// A body's proxy is one box round all its children, so each collider behind it is offered for an
// exact test. The link's collider is checked first because a trigger inside a body has both
// pointers set and must be visited alone.
template <class Fn>
void ForEachCollider(const btBroadphaseProxy* proxy, Fn&& fn) {
    const auto* link = LinkOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!link) return;
    if (link->collider) {
        fn(*link->collider);
    } else if (link->body) {
        for (Collider* c : link->body->colliders()) fn(*c);
    }
}

// Takes candidates by box from the broadphase and measures each collider's own world shape. best_
// shrinks with each nearer hit, so boxes that start farther away drop out without an exact test.
// The direction must have unit length for the distances to be true ones.
class RayQuery : public btBroadphaseRayCallback {
public:
    RayQuery(const Vec3& origin, const Vec3& dir, float reach, LayerMask mask, QueryTriggers triggers)
        : origin_(origin), dir_(dir), best_(reach), mask_(mask), triggers_(triggers) {
        for (int i = 0; i < 3; ++i) {
            // A zero component gets a huge inverse in place of a division by zero. The sign picks
            // which box corner the ray meets first: a component of -0.5 has the inverse -2 and the
            // sign 1.
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        // The limit for the broadphase's own walk. It stays at the full reach, while process
        // applies the shrinking best_ itself.
        m_lambda_max = reach;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // Some broadphases hand over every proxy: check its box first.
        btScalar tmin = 0;
        const btVector3 bounds[2] = {proxy->m_aabbMin, proxy->m_aabbMax};
        if (!btRayAabb2(ToBt(origin_), m_rayDirectionInverse, m_signs, bounds, tmin, 0, best_)) return true;
        ForEachCollider(proxy, [this](Collider& c) {
            if (!Accepts(c, mask_, triggers_)) return;
            // best_ is both the limit and the distance to beat. If number 7 was hit at 2.0 and
            // number 5 is then hit at 2.0 too, 5 replaces it; the other way round 5 stays. Until
            // there is a first hit, whatever the shape reports is taken.
            const auto hit = c.worldShape().Raycast(origin_, dir_, best_);
            if (!hit) return;
            // Equally near surfaces: the lower number wins, whatever order the tree hands them in.
            if (result_ && (hit->distance > best_ ||
                            (hit->distance == best_ && c.physicsId() >= result_->collider->physicsId()))) {
                return;
            }
            best_ = hit->distance;
            result_ = RaycastHit{origin_ + dir_ * hit->distance, hit->normal, hit->distance, &c, &c.object()};
        });
        return true;
    }

    const std::optional<RaycastHit>& result() const { return result_; }

private:
    Vec3 origin_;
    Vec3 dir_;
    // The ray's reach at first, then the distance of the nearest hit so far.
    float best_;
    LayerMask mask_;
    QueryTriggers triggers_;
    std::optional<RaycastHit> result_;
};

// The broadphase finds boxes that meet the sphere's box, and the exact sphere test here weeds out
// the corners. Colliders are appended in the broadphase's order; OverlapSphere sorts them
// afterwards.
class SphereQuery : public btBroadphaseAabbCallback {
public:
    SphereQuery(const Vec3& center, float radius, LayerMask mask, QueryTriggers triggers, std::vector<Collider*>& out)
        : center_(center), radius_(radius), mask_(mask), triggers_(triggers), out_(out) {}

    bool process(const btBroadphaseProxy* proxy) override {
        ForEachCollider(proxy, [this](Collider& c) {
            if (Accepts(c, mask_, triggers_) && c.worldShape().OverlapsSphere(center_, radius_)) out_.push_back(&c);
        });
        return true;
    }

private:
    Vec3 center_;
    float radius_;
    LayerMask mask_;
    QueryTriggers triggers_;
    std::vector<Collider*>& out_;
};

// Every component on the collider's object and, when different, on its body's object.
void CollectRecipients(Collider& c, const Handle<SceneObject>& bodyObject, std::vector<Handle<Component>>& out) {
    // Handles are collected rather than pointers because a hook may destroy components while
    // Deliver is still going through the list. An empty body handle, or one whose object is gone,
    // leaves just the collider's own object.
    out.clear();
    SceneObject* own = &c.object();
    for (const auto& comp : own->components()) out.push_back(comp->handle());
    SceneObject* body = bodyObject.get();
    if (body && body != own) {
        for (const auto& comp : body->components()) out.push_back(comp->handle());
    }
}

// Orders by the first number, then the second: (3,2), (3,9), (4,1). touchPoints_ and pairs_ both
// use this order, and the merge in CollectContacts and the search in FindPair depend on it.
bool PairLess(std::uint64_t a0, std::uint64_t b0, std::uint64_t a1, std::uint64_t b1) {
    return a0 != a1 ? a0 < a1 : b0 < b1;
}

}  // namespace

// ---- construction ----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : PhysicsWorld(world, Settings{}) {}

// Bullet's parts keep raw pointers to one another, so each is made before the one that uses it.
// The filter and the matrix have to be in place before the first object enters at the end.
PhysicsWorld::PhysicsWorld(World& world, const Settings& settings) : world_(world), gravity_(settings.gravity) {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    // New contacts get several points at once, so a box landing flat rests flat at once.
    config_->setConvexConvexMultipointIterations(3, 3);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    // Box pairs through the general convex test: it keeps points within the contact threshold,
    // where the box-box test reports only overlap, so touching boxes that slide or tip stay in
    // contact instead of flickering between begin and end.
    dispatcher_->registerCollisionCreateFunc(
        BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
        config_->getCollisionAlgorithmCreateFunc(CONVEX_HULL_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE));
    if (settings.broadphase == Broadphase::sweepAndPrune) {
        // No ray accelerator: it would mirror every move into a second tree; queries test boxes.
        capacity_ = std::max(1, settings.maxObjects);
        // A maxObjects below 1 was raised to 1 because HasRoom reads 0 as no limit. HasRoom stops
        // at capacity_ objects, and the sweep gets room for one more than that.
        broadphase_ = std::make_unique<bt32BitAxisSweep3>(ToBt(settings.worldMin), ToBt(settings.worldMax),
                                                          static_cast<unsigned>(capacity_ + 1), nullptr, true);
    } else {
        auto tree = std::make_unique<btDbvtBroadphase>();
        // Pairs found once per step, tree against tree, rather than one tree walk per moved object.
        tree->m_deferedcollide = true;
        broadphase_ = std::move(tree);
    }
    filter_ = std::make_unique<PairFilter>();
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<ContinuousDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          config_.get());
    dynamics_->setGravity(ToBt(gravity_));
    // Static colliders are only marked active in the step they moved; the rest keep their boxes.
    dynamics_->setForceUpdateAllAabbs(false);
    // These two callbacks are Bullet globals shared by every physics world in the process. That is
    // why the function is static and finds its world through the collider.
    gCompoundChildShapePairCallback = &PhysicsWorld::ChildShapesCollide;
    gCompoundCompoundChildShapePairCallback = &PhysicsWorld::ChildShapesCollide;
    matrix_.fill(Layers::all);

    world_.AddSystem(this, SystemPlace::physics);
    // Bodies go first: AddCollider looks for an owner among the registered bodies, so in the other
    // order each collider would enter as a static object and have to be moved later. Components
    // that already have a physics world are passed over.
    for (RigidBody* b : world_.FindComponents<RigidBody>()) {
        if (b->isActiveAndEnabled() && !b->physics_) AddBody(*b);
    }
    for (Collider* c : world_.FindComponents<Collider>()) {
        if (c->isActiveAndEnabled() && !c->physics_) AddCollider(*c);
    }
}

PhysicsWorld::~PhysicsWorld() {
    world_.RemoveSystem(this);
    for (Collider* c : colliders_) {
        // A collider inside a compound, or one refused for want of room, can own an object that is
        // not in the world; the broadphase handle tells them apart.
        if (c->btObject_ && c->btObject_->getBroadphaseHandle()) dynamics_->removeCollisionObject(c->btObject_.get());
        c->btObject_.reset();
    }
    for (RigidBody* b : bodies_) {
        if (b->inWorld_) dynamics_->removeRigidBody(b->rb_.get());
        // The velocities go back into the component, so a later AddBody can carry on from them.
        b->velocity_ = FromBt(b->rb_->getLinearVelocity());
        b->angularVelocity_ = FromBt(b->rb_->getAngularVelocity());
        b->rb_.reset();
        b->compound_.reset();
        b->children_.clear();
        b->inWorld_ = false;
        b->physics_ = nullptr;
        b->index_ = -1;
    }
    // Child shapes last: the compounds pointed at them.
    for (Collider* c : colliders_) {
        c->btShape_.reset();
        c->physics_ = nullptr;
        c->body_ = nullptr;
        c->inCompound_ = false;
        c->index_ = -1;
        // Numbers are counted per world, so the collider must ask the next one for a fresh number.
        c->serial_ = 0;
        c->pairCount_ = 0;
    }
    // Parked components still own Bullet objects and point at this world through keeper_. Clearing
    // both keeps a later AddBody or AddCollider from calling into a world that is gone.
    for (RigidBody* b : parkedBodies_) {
        b->rb_.reset();
        b->compound_.reset();
        b->keeper_ = nullptr;
        b->parkedIndex_ = -1;
    }
    parkedBodies_.clear();
    for (Collider* c : parked_) {
        c->btObject_.reset();
        c->btShape_.reset();
        c->keeper_ = nullptr;
        c->parkedIndex_ = -1;
        c->serial_ = 0;
    }
    colliders_.clear();
    parked_.clear();
    bodies_.clear();
}

// ---- settings --------------------------------------------------------------------------------

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    gravity_ = gravity;
    dynamics_->setGravity(ToBt(gravity));
    // ApplyBodyKind turns world gravity off for each body, so setting it on the Bullet world does
    // not reach them and every body is given its own.
    for (RigidBody* b : bodies_) b->rb_->setGravity(b->useGravity_ ? ToBt(gravity) : btVector3(0, 0, 0));
}

// Sets both directions so the matrix stays symmetric: for layers 3 and 5, bit 5 in row 3 and bit 3
// in row 5. ShouldPair relies on that.
void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= Layers::count || b < 0 || b >= Layers::count) {
        Log::Error("physics", "SetLayerCollision: layer out of range (", a, ", ", b, ")");
        return;
    }
    if (collide) {
        matrix_[a] |= Layers::Bit(b);
        matrix_[b] |= Layers::Bit(a);
    } else {
        matrix_[a] &= ~Layers::Bit(b);
        matrix_[b] &= ~Layers::Bit(a);
    }
    // The masks stored in the links are brought up to date by the next sync, not here.
    matrixDirty_ = true;
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a >= Layers::count || b < 0 || b >= Layers::count) return false;
    return (matrix_[a] & Layers::Bit(b)) != 0;
}

// Joins the rows of all given layers: layers 1 and 4 give matrix_[1] | matrix_[4]. No layers give
// 0, which collides with nothing.
LayerMask PhysicsWorld::RowsOf(LayerMask layers) const {
    LayerMask rows = 0;
    for (int i = 0; i < Layers::count; ++i) {
        if (layers & Layers::Bit(i)) rows |= matrix_[i];
    }
    return rows;
}

// Bullet asks this for each pair of child shapes once the whole objects have paired. It sorts out
// what the joined masks let through, such as a body with children on layers 1 and 2 where just
// layer 1 meets the other side. It reads syncedLayer_, the layer the masks were built from.
bool PhysicsWorld::ChildShapesCollide(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* ca = static_cast<const Collider*>(a->getUserPointer());
    const auto* cb = static_cast<const Collider*>(b->getUserPointer());
    if (!ca || !cb || !ca->physics_) return true;
    return ca->physics_->LayersCollide(ca->syncedLayer_, cb->syncedLayer_);
}

// ---- registration ----------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.keeper_ == this) {
        Unpark(c);
    } else if (c.keeper_) {
        c.keeper_->ReleaseParked(c);
    }
    if (c.serial_ == 0) c.serial_ = ++nextSerial_;
    c.physics_ = this;
    c.index_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    c.syncedVersion_ = kNever;
    c.pairCount_ = 0;
    Attach(c, FindOwner(c));
}

// Detach runs first because it needs the collider's body and pairs. The lists are settled before
// FlushExits, since the hooks it runs may add or remove colliders themselves.
void PhysicsWorld::RemoveCollider(Collider& c, bool tell) {
    Detach(c);
    const int i = c.index_;
    if (i >= 0 && static_cast<std::size_t>(i) < colliders_.size() && colliders_[i] == &c) {
        // Removing B from [A, B, C] leaves [A, C] with C at index 1. The collider's own index is
        // cleared after this, because it may itself be the last one, whose index is written here.
        Collider* last = colliders_.back();
        colliders_[i] = last;
        last->index_ = i;
        colliders_.pop_back();
    }
    c.index_ = -1;
    c.physics_ = nullptr;
    Park(c);
    if (tell) {
        FlushExits();
    } else {
        // Half destroyed already: nobody may be shown it; the others' exits wait for the step.
        std::erase_if(pendingExits_, [&c](const Event& e) { return e.a.get() == &c || e.b.get() == &c; });
    }
}

// Attach reads trigger_ afresh, so the collider can change here between a compound's child and an
// object of its own. Exits queued by Detach are told before this returns.
void PhysicsWorld::ReattachCollider(Collider& c) {
    Detach(c);
    c.shapeDirty_ = true;
    Attach(c, FindOwner(c));
    FlushExits();
}

// Swap with the last, so removal costs nothing; the item's place is cleared.
template <class T>
void PhysicsWorld::Unlist(std::vector<T*>& list, T& item) {
    const int i = item.parkedIndex_;
    if (i >= 0 && static_cast<std::size_t>(i) < list.size() && list[i] == &item) {
        T* last = list.back();
        list[i] = last;
        last->parkedIndex_ = i;
        list.pop_back();
    }
    item.parkedIndex_ = -1;
}

// A parked collider keeps its object, shape and number, so switching it off and on again builds
// nothing. keeper_ records which world has it listed.
void PhysicsWorld::Park(Collider& c) {
    c.keeper_ = this;
    c.parkedIndex_ = static_cast<int>(parked_.size());
    parked_.push_back(&c);
}

void PhysicsWorld::Unpark(Collider& c) {
    Unlist(parked_, c);
    c.keeper_ = nullptr;
}

void PhysicsWorld::ReleaseParked(Collider& c) {
    Unpark(c);
    // The object goes before the shape it points at.
    c.btObject_.reset();
    c.btShape_.reset();
    c.serial_ = 0;
}

// Only registers the body and prepares its Bullet object. It joins the simulation in the next
// sync, once its compound is filled and its layers are known.
void PhysicsWorld::AddBody(RigidBody& b) {
    if (b.keeper_ == this) {
        const int i = b.parkedIndex_;
        if (i >= 0 && static_cast<std::size_t>(i) < parkedBodies_.size() && parkedBodies_[i] == &b) {
            RigidBody* last = parkedBodies_.back();
            parkedBodies_[i] = last;
            last->parkedIndex_ = i;
            parkedBodies_.pop_back();
        }
        b.parkedIndex_ = -1;
        b.keeper_ = nullptr;
    } else if (b.keeper_) {
        b.keeper_->ReleaseParkedBody(b);
    }
    b.physics_ = this;
    b.index_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&b);
    if (!b.rb_) {
        // The false turns off the compound's own tree of child boxes. The zero inertia passed
        // below is a placeholder until ApplyBodyKind sets mass and inertia.
        b.compound_ = std::make_unique<btCompoundShape>(false);
        btRigidBody::btRigidBodyConstructionInfo info(b.mass_, nullptr, b.compound_.get(), btVector3(0, 0, 0));
        b.rb_ = std::make_unique<btRigidBody>(info);
        ++counters_.objectsBuilt;
    } else {
        b.rb_->clearForces();  // a body back from the pool starts afresh
    }
    b.link_ = detail::PhysicsLink{nullptr, &b, 0, 0, false};
    b.rb_->setUserPointer(&b.link_);
    b.rb_->setSleepingThresholds(0.1f, 0.1f);
    ApplyBodyKind(b);
    b.rb_->setLinearVelocity(ToBt(b.velocity_));
    b.rb_->setAngularVelocity(ToBt(b.angularVelocity_));
    // Has to follow ApplyBodyKind, which forces a dynamic body awake. RemoveBody recorded whether
    // it was asleep.
    if (b.sleeping_ && !b.kinematic_) b.rb_->setActivationState(ISLAND_SLEEPING);
    b.inWorld_ = false;
    b.compoundDirty_ = true;
    b.layersDirty_ = true;
    b.syncedVersion_ = kNever;
    ownerRoots_.push_back(b.object().handle());  // colliders below it join it at the next sync
}

// Saves velocity and sleep state for a later AddBody, lets go of the colliders, and parks the
// emptied Bullet body. The colliders stay registered, and the next sync finds them a new owner or
// gives them static objects.
void PhysicsWorld::RemoveBody(RigidBody& b) {
    if (b.inWorld_) dynamics_->removeRigidBody(b.rb_.get());
    b.inWorld_ = false;
    b.velocity_ = FromBt(b.rb_->getLinearVelocity());
    b.angularVelocity_ = FromBt(b.rb_->getAngularVelocity());
    b.sleeping_ = !b.kinematic_ && b.rb_->getActivationState() == ISLAND_SLEEPING;
    for (Collider* c : b.children_) {
        c->inCompound_ = false;
        c->body_ = nullptr;
        ForgetPairs(*c);
    }
    b.children_.clear();
    // Triggers that belonged to it stay in the world without a body until the next sync. They
    // are all below its object (a collider belongs to the nearest body above it).
    DropTriggersOf(b, b.object());
    // Kept for the next time, empty: the colliders' shapes it pointed at may go meanwhile.
    while (b.compound_->getNumChildShapes() > 0) b.compound_->removeChildShapeByIndex(b.compound_->getNumChildShapes() - 1);
    b.keeper_ = this;
    b.parkedIndex_ = static_cast<int>(parkedBodies_.size());
    parkedBodies_.push_back(&b);
    const int i = b.index_;
    if (i >= 0 && static_cast<std::size_t>(i) < bodies_.size() && bodies_[i] == &b) {
        RigidBody* last = bodies_.back();
        bodies_[i] = last;
        last->index_ = i;
        bodies_.pop_back();
    }
    b.index_ = -1;
    b.physics_ = nullptr;
    ownerRoots_.push_back(b.object().handle());  // its colliders look for a body further up
    FlushExits();
}

// The compound's colliders have already lost their body when this runs, so those still pointing at
// it are the triggers with objects of their own. Without a body in the link they no longer pair
// with static colliders, which takes a refilter.
void PhysicsWorld::DropTriggersOf(RigidBody& b, SceneObject& o) {
    for (const auto& component : o.components()) {
        auto* c = dynamic_cast<Collider*>(component.get());
        if (!c || c->physics_ != this || c->body_ != &b) continue;
        c->body_ = nullptr;
        c->link_.body = nullptr;
        ForgetPairs(*c);
        if (c->btObject_) Refilter(c->btObject_.get());
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) DropTriggersOf(b, *o.child(i));
}

void PhysicsWorld::ReleaseParkedBody(RigidBody& b) {
    Unlist(parkedBodies_, b);
    b.keeper_ = nullptr;
    // The rigid body points at the compound, so it is freed first.
    b.rb_.reset();
    b.compound_.reset();
}

// The body is taken out before its flags and mass change, because Bullet decides on adding whether
// it belongs among the non-static bodies. Velocities from the old kind are dropped.
void PhysicsWorld::BodyKindChanged(RigidBody& b) {
    btRigidBody* rb = b.rb_.get();
    if (b.inWorld_) dynamics_->removeRigidBody(rb);
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    ApplyBodyKind(b);
    // Re-adding refilters its pairs (kinematic bodies do not touch static colliders).
    if (b.inWorld_) dynamics_->addRigidBody(rb);
}

void PhysicsWorld::BodyMassChanged(RigidBody& b) {
    btRigidBody* rb = b.rb_.get();
    if (b.kinematic_) {
        rb->setMassProps(0, btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        // With rotation frozen the inertia stays zero, which Bullet turns into an inverse of zero:
        // no impulse can turn the body. The angular factor below says the same to the solver.
        if (!b.freezeRotation_) {
            // A compound without shapes has no inertia to calculate. The stand-by value is that of
            // a solid ball of radius 0.5: 0.4 * mass * 0.25 = 0.1 * mass, so mass 10 gives 1 on
            // each axis.
            if (b.compound_->getNumChildShapes() > 0) {
                b.compound_->calculateLocalInertia(b.mass_, inertia);
            } else {
                inertia = btVector3(1, 1, 1) * (0.1f * b.mass_);  // a small solid ball
            }
        }
        rb->setMassProps(b.mass_, inertia);
    }
    const btScalar turn = b.freezeRotation_ ? 0 : 1;
    rb->setAngularFactor(btVector3(turn, turn, turn));
    // Bullet keeps a world-space inverse inertia as well; it is recalculated here from the new
    // local one.
    rb->updateInertiaTensor();
}

void PhysicsWorld::ApplyBodyKind(RigidBody& b) {
    btRigidBody* rb = b.rb_.get();
    // The kinematic bit is cleared first and then set if wanted, so the same code serves both
    // directions of the change.
    int flags = rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.kinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb->setCollisionFlags(flags);
    BodyMassChanged(b);  // mass 0 marks a kinematic body static for Bullet's bookkeeping
    if (b.kinematic_) {
        rb->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Forced, because the plain setter leaves a body alone once it is marked
        // DISABLE_DEACTIVATION, and one that was kinematic could then not fall asleep again.
        rb->forceActivationState(ACTIVE_TAG);
        rb->setDeactivationTime(0);
    }
    // Without this flag, addRigidBody would overwrite the body's gravity with the world's, and
    // useGravity_ would be lost each time the body is added again.
    rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Bullet turns this acceleration into a force using the current mass, so it comes after
    // BodyMassChanged.
    rb->setGravity(b.useGravity_ ? ToBt(gravity_) : btVector3(0, 0, 0));
}

// ---- attachment ------------------------------------------------------------------------------

RigidBody* PhysicsWorld::FindOwner(const Collider& c) const {
    // Climbs from the collider's own object towards the root, so the nearest registered body wins.
    // A switched-off body is not in bodies_ and is passed over. The cost is depth times bodies,
    // which is why callers search only after a change in the hierarchy.
    ++counters_.ownerSearches;
    for (const SceneObject* o = &c.object(); o; o = o->parent()) {
        for (RigidBody* b : bodies_) {
            if (&b->object() == o) return b;
        }
    }
    return nullptr;
}

void PhysicsWorld::RefreshOwners(SceneObject& o) {
    if (!o.activeInHierarchy()) return;  // switched-off colliders are out of the world anyway
    for (const auto& component : o.components()) {
        auto* c = dynamic_cast<Collider*>(component.get());
        if (c && c->physics_ == this) EnsureAttachment(*c);
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) RefreshOwners(*o.child(i));
}

// Moves the collider only if its owner or its kind of attachment differs, since Detach and Attach
// drop its contacts.
void PhysicsWorld::EnsureAttachment(Collider& c) {
    RigidBody* owner = FindOwner(c);
    const bool wantCompound = owner && !c.trigger_;
    // An own object counts only while it is in the broadphase, so a collider refused for want of
    // room is tried again here.
    const bool attached = c.inCompound_ || (c.btObject_ && c.btObject_->getBroadphaseHandle());
    // Noted before the early return; otherwise each sync would repeat the owner search for a
    // collider that stays where it is.
    c.chainVersion_ = c.object().parentChainVersion();
    if (attached && owner == c.body_ && wantCompound == c.inCompound_) return;
    Detach(c);
    Attach(c, owner);
}

// For a compound this just lists the collider and marks the body; the next sync builds the shape
// and the masks. An own object enters the Bullet world at once.
void PhysicsWorld::Attach(Collider& c, RigidBody* owner) {
    c.body_ = owner;
    c.syncedLayer_ = c.object().layer();
    c.chainVersion_ = c.object().parentChainVersion();
    if (owner && !c.trigger_) {
        owner->children_.push_back(&c);
        c.inCompound_ = true;
        c.syncedVersion_ = kNever;
        owner->compoundDirty_ = true;
        owner->layersDirty_ = true;
    } else {
        EnterOwnObject(c);
    }
}

// No broadphase handle means the object is not in the world: it has not entered, was refused for
// want of room, or has left already.
void PhysicsWorld::LeaveBroadphase(Collider& c) {
    if (c.btObject_ && c.btObject_->getBroadphaseHandle()) dynamics_->removeCollisionObject(c.btObject_.get());
}

// Afterwards the collider is in neither kind of object but still in colliders_, so the caller
// follows up with Attach or takes it off the list.
void PhysicsWorld::Detach(Collider& c) {
    LeaveBroadphase(c);  // the object and its shape are kept for the next time
    if (c.inCompound_ && c.body_) {
        RigidBody& b = *c.body_;
        // Erased before the rebuild, which would otherwise add the collider's shape again.
        std::erase(b.children_, &c);
        c.inCompound_ = false;
        RebuildCompound(b);  // at once: the old compound still points at this collider's shape
    }
    c.inCompound_ = false;
    c.body_ = nullptr;
    c.link_.body = nullptr;
    ForgetPairs(c);
}

void PhysicsWorld::EnterOwnObject(Collider& c) {
    if (!c.btObject_) {
        c.btObject_ = std::make_unique<btCollisionObject>();
        ++counters_.objectsBuilt;
    }
    btCollisionObject* object = c.btObject_.get();
    // The link is filled before the object is added, because adding it makes the pair filter read
    // the link.
    const LayerMask layer = Layers::Bit(c.syncedLayer_);
    c.link_ = detail::PhysicsLink{&c, c.body_, layer, RowsOf(layer), c.trigger_};
    object->setUserPointer(&c.link_);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    // A trigger still yields contact points, from which its overlaps are found, but the solver
    // does not push anything away from it.
    if (c.trigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    const Mat4& m = c.object().localToWorld();
    c.syncedVersion_ = c.object().transformVersion();
    c.syncedBasis_ = glm::mat3(m);
    PlaceOwnObject(c, c.ShapeIn(m));
    // The shape may have been kept from a compound or an earlier stint: point at it again.
    object->setCollisionShape(c.btShape_.get());
    // When there is no room the object stays built and outside the world; EnsureAttachment can
    // enter it later.
    if (HasRoom()) dynamics_->addCollisionObject(object);
}

// The user pointer leads from a child shape back to its collider, which ChildShapesCollide needs
// for the layers.
std::unique_ptr<btCollisionShape> PhysicsWorld::MakeShape(Collider& c, const ColliderShape& shape) {
    std::unique_ptr<btCollisionShape> made = MakeShapeOf(shape);
    made->setUserPointer(&c);
    ++counters_.shapesBuilt;
    return made;
}

// Counts bodies and own objects together. The error is logged once, while each caller still gets
// the answer for the present moment, so things can enter again when others have left.
bool PhysicsWorld::HasRoom() {
    if (capacity_ == 0 || dynamics_->getNumCollisionObjects() < capacity_) return true;
    if (!fullReported_) {
        Log::Error("physics", "the sweep-and-prune broadphase is full (", capacity_,
                   " objects): further colliders and bodies stay out of the simulation");
        fullReported_ = true;
    }
    return false;
}

void PhysicsWorld::PlaceOwnObject(Collider& c, const ColliderShape& shape) {
    btCollisionObject* object = c.btObject_.get();
    if (!c.btShape_ || !shape.SameSize(c.built_)) {
        std::unique_ptr<btCollisionShape> fresh = MakeShape(c, shape);
        object->setCollisionShape(fresh.get());
        // Bullet caches collision algorithms per pair, and those may refer to the old shape. They
        // are thrown away before the assignment below frees it.
        if (btBroadphaseProxy* proxy = object->getBroadphaseHandle()) {
            broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
        }
        c.btShape_ = std::move(fresh);
    }
    c.shapeDirty_ = false;
    c.built_ = shape;
    object->setWorldTransform(Pose(shape.position, shape.rotation));
    MoveOwnObject(c);
}

void PhysicsWorld::MoveOwnObject(Collider& c) {
    btCollisionObject* object = c.btObject_.get();
    // Just the origin is replaced; the rotation already in the object stays. That is enough for
    // the sync's shortcut for colliders that were only carried along.
    btTransform t = object->getWorldTransform();
    t.setOrigin(ToBt(c.built_.position));
    object->setWorldTransform(t);
    // No velocity: a static collider moved by its transform slides under what rests on it.
    object->setInterpolationWorldTransform(t);
    object->forceActivationState(ACTIVE_TAG);  // refreshes its box and its contacts this step
    // stepsTaken_ rises after the contacts are collected, so the mark holds through the whole
    // coming step: moved at count 7, the collider passes MovedForThisStep until the count becomes
    // 8.
    c.movedAt_ = stepsTaken_;
    // A query made before that step has to refresh the boxes first.
    aabbsStale_ = true;
}

Mat4 PhysicsWorld::RelativeMatrix(const Collider& c, const SceneObject& bodyObject) {
    // From the local transforms along the path, so the body's own motion adds no rounding.
    Mat4 m(1.0f);
    // Each parent is multiplied on from the left, up to but not including the body's object. A
    // collider on the body's own object skips the loop.
    for (const SceneObject* o = &c.object(); o && o != &bodyObject; o = o->parent()) m = LocalMatrix(*o) * m;
    // Bullet's body transform holds no scale, so the body's scale goes into the child's pose and
    // size: with a scale of 2, a child at local x = 3 sits at x = 6 in the compound.
    return glm::scale(Mat4(1.0f), bodyObject.lossyScale()) * m;
}

void PhysicsWorld::RebuildCompound(RigidBody& b) {
    // The same compound, emptied and filled again: its children are the colliders' own shapes.
    btCompoundShape* compound = b.compound_.get();
    while (compound->getNumChildShapes() > 0) compound->removeChildShapeByIndex(compound->getNumChildShapes() - 1);
    std::vector<std::unique_ptr<btCollisionShape>> retired;  // live until Bullet's pairs forgot them
    // Children are added in list order, which gives each the child index that ColliderAt looks up.
    for (Collider* c : b.children_) {
        const ColliderShape s = c->ShapeIn(RelativeMatrix(*c, b.object()));
        if (!c->btShape_ || !s.SameSize(c->built_)) {
            std::unique_ptr<btCollisionShape> fresh = MakeShape(*c, s);
            if (c->btShape_) retired.push_back(std::move(c->btShape_));
            c->btShape_ = std::move(fresh);
        }
        c->shapeDirty_ = false;
        c->built_ = s;
        (void)c->object().localToWorld();  // clean, so later moves of its parents bump its version
        c->syncedVersion_ = c->object().transformVersion();
        compound->addChildShape(Pose(s.position, s.rotation), c->btShape_.get());
    }
    btRigidBody* rb = b.rb_.get();
    rb->setCollisionShape(compound);
    if (b.inWorld_) {
        // Cached algorithms still refer to the old children and are dropped before the retired
        // shapes are freed at the end of this method.
        broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(rb->getBroadphaseHandle(), dispatcher_.get());
        dynamics_->updateSingleAabb(rb);
    }
    b.compoundDirty_ = false;
    b.layersDirty_ = true;
    // Inertia depends on the shapes, so it is worked out anew from the refilled compound.
    BodyMassChanged(b);
}

// Refilters only when a mask has really changed, because that throws away Bullet's contacts for
// the body. A body without colliders ends up with layers 0 and pairs with nothing.
void PhysicsWorld::UpdateBodyLayers(RigidBody& b) {
    LayerMask layers = 0;
    for (const Collider* c : b.children_) layers |= Layers::Bit(c->syncedLayer_);
    const LayerMask rows = RowsOf(layers);
    const bool changed = layers != b.link_.layers || rows != b.link_.collidesWith;
    b.link_.layers = layers;
    b.link_.collidesWith = rows;
    b.layersDirty_ = false;
    if (changed && b.inWorld_) Refilter(b.rb_.get());
}

void PhysicsWorld::AddBodyToWorld(RigidBody& b) {
    SceneObject& o = b.object();
    const btTransform t = Pose(o.position(), o.rotation());
    b.rb_->setWorldTransform(t);
    // Bullet derives a kinematic body's velocity from the gap between this pose and the world
    // pose; setting both alike keeps entry from looking like a sudden rush.
    b.rb_->setInterpolationWorldTransform(t);
    b.syncedVersion_ = o.transformVersion();
    if (!HasRoom()) return;  // tried again at the next sync
    dynamics_->addRigidBody(b.rb_.get());
    b.inWorld_ = true;
}

// Takes the object out and puts it back, so that the filter judges all its pairs again. pairs_ is
// left alone: a contact found again in the next step still counts as the same one and brings no
// new begin.
void PhysicsWorld::Refilter(btCollisionObject* object) {
    if (!object->getBroadphaseHandle()) return;  // refused for want of room
    if (auto* rb = btRigidBody::upcast(object)) {
        dynamics_->removeRigidBody(rb);
        dynamics_->addRigidBody(rb);
    } else {
        dynamics_->removeCollisionObject(object);
        dynamics_->addCollisionObject(object);
    }
}

// pairs_ holds raw pointers, so a collider's pairs must be gone before the collider is. erase_if
// keeps the rest in order, as FindPair needs. An exit is owed only for trigger pairs whose enter
// was delivered.
void PhysicsWorld::ForgetPairs(const Collider& c) {
    if (c.pairCount_ == 0) return;  // the common case for pooled pieces: nothing to scan
    std::erase_if(pairs_, [this, &c](const Pair& p) {
        if (p.a != &c && p.b != &c) return false;
        --p.a->pairCount_;
        --p.b->pairCount_;
        if (p.trigger && p.announced) QueueExit(p);
        return true;
    });
}

// Stores handles instead of pointers, because the event may wait until the next step and a side
// may be destroyed by then.
void PhysicsWorld::QueueExit(const Pair& p) {
    Event e{EventKind::exit, p.a->HandleAs<Collider>(), p.b->HandleAs<Collider>(), {}, {}, p.sa, p.sb, 0, 0};
    if (p.a->body_) e.aBody = p.a->body_->object().handle();
    if (p.b->body_) e.bBody = p.b->body_->object().handle();
    pendingExits_.push_back(std::move(e));
}

void PhysicsWorld::FlushExits() {
    if (pendingExits_.empty()) return;
    Scratch& s = AcquireScratch();
    s.exits.swap(pendingExits_);  // hooks may end more overlaps: those queue afresh
    for (const Event& e : s.exits) Deliver(e, s);
    s.exits.clear();
    ReleaseScratch();
}

// Hooks can call back into this class and deliver more events while an outer delivery is still
// using its lists, so each depth has its own scratch. The unique_ptr keeps the outer reference
// valid when the vector grows.
PhysicsWorld::Scratch& PhysicsWorld::AcquireScratch() {
    if (scratchDepth_ == scratch_.size()) scratch_.push_back(std::make_unique<Scratch>());
    return *scratch_[scratchDepth_++];
}

// A binary search, which needs pairs_ sorted by PairLess. The pointer holds until pairs_ next
// changes.
PhysicsWorld::Pair* PhysicsWorld::FindPair(std::uint64_t sa, std::uint64_t sb) {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), std::pair{sa, sb}, [](const Pair& p, const auto& key) {
        return PairLess(p.sa, p.sb, key.first, key.second);
    });
    return it != pairs_.end() && it->sa == sa && it->sb == sb ? &*it : nullptr;
}

// ---- sync ------------------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    // The order matters: the matrix and the owners come first, then the colliders, which mark
    // their bodies dirty, then the bodies, which act on those marks. Exits that arise here are
    // queued, so no hook runs while the lists are being walked.
    if (matrixDirty_) {
        matrixDirty_ = false;
        for (Collider* c : colliders_) {
            if (!c->btObject_) continue;
            const LayerMask rows = RowsOf(c->link_.layers);
            if (rows == c->link_.collidesWith) continue;
            c->link_.collidesWith = rows;
            Refilter(c->btObject_.get());
        }
        for (RigidBody* b : bodies_) b->layersDirty_ = true;
    }
    // Only the subtrees of bodies that came or went can have colliders with another owner now.
    for (const Handle<SceneObject>& root : ownerRoots_) {
        // A body's object may have been destroyed since it was noted; its handle then gives null
        // and is skipped.
        if (SceneObject* o = root.get()) RefreshOwners(*o);
    }
    ownerRoots_.clear();

    for (Collider* c : colliders_) {
        SceneObject& o = c->object();
        if (o.parentChainVersion() != c->chainVersion_) EnsureAttachment(*c);  // it may belong to another body
        // Compared after EnsureAttachment, which may just have placed the collider and updated its
        // version.
        const bool moved = o.transformVersion() != c->syncedVersion_;
        if (!c->inCompound_ && c->btObject_) {
            if (o.layer() != c->syncedLayer_) {
                c->syncedLayer_ = o.layer();
                c->link_.layers = Layers::Bit(o.layer());
                c->link_.collidesWith = RowsOf(c->link_.layers);
                Refilter(c->btObject_.get());
            }
            if (moved || c->shapeDirty_) {
                const Mat4& m = o.localToWorld();
                c->syncedVersion_ = o.transformVersion();
                const glm::mat3 basis(m);
                // An equal basis means the same rotation and scale, so neither size nor turn can
                // have changed and the centre is all there is to recompute.
                if (!c->shapeDirty_ && basis == c->syncedBasis_) {
                    // Only carried along (how the track moves): same shape, same turn.
                    c->built_.position = Vec3(m * Vec4(c->center(), 1.0f));
                    MoveOwnObject(*c);
                } else {
                    c->syncedBasis_ = basis;
                    PlaceOwnObject(*c, c->ShapeIn(m));
                }
            } else if (c->movedAt_ != stepsTaken_ && c->btObject_->getActivationState() == ACTIVE_TAG) {
                c->btObject_->setActivationState(ISLAND_SLEEPING);  // unmoved: Bullet may skip it
            }
        } else if (c->inCompound_) {
            RigidBody& b = *c->body_;
            if (o.layer() != c->syncedLayer_) {
                c->syncedLayer_ = o.layer();
                b.layersDirty_ = true;
            }
            if (moved || c->shapeDirty_) {
                (void)o.localToWorld();
                c->syncedVersion_ = o.transformVersion();
                if (!b.compoundDirty_) {
                    // A collider below a moving body gets a new version whenever the body moves,
                    // but its pose relative to the body comes out the same. Comparing the two
                    // saves a rebuild in every step.
                    const ColliderShape s = c->ShapeIn(RelativeMatrix(*c, b.object()));
                    if (c->shapeDirty_ || !s.SameSize(c->built_) || !s.SamePose(c->built_)) b.compoundDirty_ = true;
                }
            }
        }
    }

    for (RigidBody* b : bodies_) {
        // The rebuild marks the layers dirty, so they come second. Both precede AddBodyToWorld, so
        // a body enters with its shapes and masks complete.
        if (b->compoundDirty_) RebuildCompound(*b);
        if (b->layersDirty_) UpdateBodyLayers(*b);
        btRigidBody* rb = b->rb_.get();
        SceneObject& o = b->object();
        if (!b->inWorld_) {
            AddBodyToWorld(*b);
        } else if (o.transformVersion() != b->syncedVersion_) {
            // Moved by its transform: a teleport that keeps the velocities and wakes the body.
            const btTransform t = Pose(o.position(), o.rotation());
            rb->setWorldTransform(t);
            rb->setInterpolationWorldTransform(t);
            b->syncedVersion_ = o.transformVersion();
            if (!b->kinematic_) rb->activate(true);
            aabbsStale_ = true;
        }
        if (b->hasMovePosition_ || b->hasMoveRotation_) {
            // Starts from the current pose, so with only a position or only a rotation given the
            // other part stays. It runs after the teleport check, so a move target wins over a
            // transform change made in the same step.
            btTransform t = rb->getWorldTransform();
            if (b->hasMovePosition_) t.setOrigin(ToBt(b->movePosition_));
            if (b->hasMoveRotation_) t.setRotation(ToBt(glm::normalize(b->moveRotation_)));
            rb->setWorldTransform(t);
            // Kinematic: Bullet derives the velocity from the last pose; dynamic: a teleport.
            if (!b->kinematic_) rb->setInterpolationWorldTransform(t);
            b->hasMovePosition_ = b->hasMoveRotation_ = false;
            // Tells WriteBack to copy the pose to the scene even for a kinematic body, which it
            // otherwise leaves alone.
            b->movedByTarget_ = true;
            if (!b->kinematic_) rb->activate(true);
            aabbsStale_ = true;
        }
        if (b->freezeRotation_) rb->setAngularVelocity(btVector3(0, 0, 0));
    }
}

// Queries pick their candidates by box, so something moved since the last refresh could be missed
// without this. Bullet updates the boxes of active objects here, which is why MoveOwnObject marks
// its object active.
void PhysicsWorld::PrepareQueries() {
    SyncTransforms();
    if (aabbsStale_) {
        dynamics_->updateAabbs();
        aabbsStale_ = false;
    }
}

// True just for colliders without a body, whose own object was placed or moved since the last
// step.
bool PhysicsWorld::MovedForThisStep(const Collider& c) const {
    return c.btObject_ && !c.body_ && c.movedAt_ == stepsTaken_;
}

// Callers try both roles of a pair, since either side may be the sleeping body. Kinematic bodies
// and bodies outside the world are left alone.
void PhysicsWorld::WakeIfRiding(Collider& rider, const Collider& support) {
    RigidBody* b = rider.body_;
    if (!b || b->kinematic_ || !b->inWorld_ || !MovedForThisStep(support)) return;
    if (b->rb_->getActivationState() == ISLAND_SLEEPING) b->rb_->activate(true);
}

// Works on the pairs found in the last step, after the sync has marked what moved and before
// Bullet runs, so a woken body takes part in this very step.
void PhysicsWorld::WakeRidersOfMovedColliders() {
    // A sleeping body is not simulated: when what it rests on moves, it has to wake.
    for (const Pair& p : pairs_) {
        WakeIfRiding(*p.a, *p.b);
        WakeIfRiding(*p.b, *p.a);
    }
}

// ---- queries ---------------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                LayerMask mask, QueryTriggers triggers) {
    const float length = glm::length(direction);
    // The negated comparisons also turn away values that are not numbers. An infinite maxDistance
    // passes and is replaced by kFarRay below.
    if (!(length > 1e-12f) || !std::isfinite(length) || !(maxDistance > 0.0f)) return std::nullopt;
    PrepareQueries();
    // Normalised, so a direction of (0, 0, 2) reports the same distances as (0, 0, 1).
    const Vec3 dir = direction / length;
    const float reach = std::isfinite(maxDistance) ? maxDistance : kFarRay;
    RayQuery query(origin, dir, reach, mask, triggers);
    broadphase_->rayTest(ToBt(origin), ToBt(origin + dir * reach), query);
    return query.result();
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                                   QueryTriggers triggers) {
    std::vector<Collider*> found;
    // An infinite radius or one that is not a number finds nothing; a negative one is treated as 0
    // below, which tests the centre point.
    if (!std::isfinite(radius)) return found;
    PrepareQueries();
    const float r = std::max(0.0f, radius);
    SphereQuery query(center, r, mask, triggers, found);
    broadphase_->aabbTest(ToBt(center - Vec3(r)), ToBt(center + Vec3(r)), query);
    // Sorted by number, so the result does not depend on how the broadphase happens to be
    // arranged.
    std::sort(found.begin(), found.end(), [](const Collider* a, const Collider* b) { return a->physicsId() < b->physicsId(); });
    return found;
}

// ---- the step --------------------------------------------------------------------------------

void PhysicsWorld::PhysicsStep(float dt) {
    // Zero, negative and not-a-number times leave the world untouched, without a sync or a hook.
    if (!(dt > 0.0f)) return;
    SyncTransforms();
    WakeRidersOfMovedColliders();
    for (RigidBody* b : bodies_) {
        // A body that falls asleep during the step has still moved in it; WriteBack needs to know
        // that it was awake at the start.
        b->awakeBeforeStep_ = b->inWorld_ && b->rb_->isActive();
        if (b->interpolation_) b->BeginInterpolationStep();
    }
    dynamics_->stepSimulation(dt, 0);  // exactly one internal step of dt
    aabbsStale_ = false;
    WriteBack();
    for (RigidBody* b : bodies_) {
        if (b->interpolation_) b->EndInterpolationStep();
    }
    CollectContacts();
    // Raised after CollectContacts, which still asks what moved for this step, and before the
    // hooks, so a collider they place counts as moved for the next one.
    ++stepsTaken_;
    // Last, because hooks may add or remove bodies and colliders, and none of the loops above may
    // be running then.
    Dispatch();
}

void PhysicsWorld::WriteBack() {
    for (RigidBody* b : bodies_) {
        if (!b->inWorld_) continue;
        // A kinematic body follows the scene and is written only after a move target. A dynamic
        // one is skipped when it slept through the step, so its transform version does not change
        // for nothing.
        const bool write = b->movedByTarget_ || (!b->kinematic_ && (b->awakeBeforeStep_ || b->rb_->isActive()));
        b->movedByTarget_ = false;
        if (!write) continue;
        const btTransform& t = b->rb_->getWorldTransform();
        SceneObject& o = b->object();
        o.SetPosition(FromBt(t.getOrigin()));
        // A dynamic body with frozen rotation keeps the scene's exact rotation instead of one that
        // has been through Bullet's matrix and back.
        if (!b->freezeRotation_ || b->kinematic_) o.SetRotation(FromBt(t.getRotation()));
        (void)o.localToWorld();
        // Without this the next sync would take the write for a move by hand and teleport the
        // body.
        b->syncedVersion_ = o.transformVersion();
    }
}

void PhysicsWorld::CollectContacts() {
    touchPoints_.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        const auto* l0 = LinkOf(m->getBody0());
        const auto* l1 = LinkOf(m->getBody1());
        if (!l0 || !l1) continue;
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            Collider* c0 = ColliderAt(*l0, p.m_index0);
            Collider* c1 = ColliderAt(*l1, p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // The collider with the lower number becomes a, so a pair has the same key in each
            // step whichever way round Bullet reports it.
            const bool swapped = c1->serial_ < c0->serial_;
            Collider* a = swapped ? c1 : c0;
            Collider* b = swapped ? c0 : c1;
            const bool trigger = c0->trigger_ || c1->trigger_;
            // Triggers pass on no points, so one entry is enough to show the overlap.
            if (trigger && !touchPoints_.empty() && touchPoints_.back().a == a && touchPoints_.back().b == b) continue;
            // Bullet's normal points from body 1 towards body 0; each side gets the point on the
            // other side's surface and the normal pointing at itself.
            const Vec3 normal = FromBt(p.m_normalWorldOnB);
            const ContactPoint on1{FromBt(p.getPositionWorldOnB()), normal, p.getDistance()};
            const ContactPoint on0{FromBt(p.getPositionWorldOnA()), -normal, p.getDistance()};
            // Each side sees the point on the other's surface. With numbers 9 for c0 and 4 for c1
            // the pair is swapped: a is c1 and gets on0, b is c0 and gets on1.
            touchPoints_.push_back(TouchPoint{a, b, a->serial_, b->serial_, static_cast<std::uint32_t>(touchPoints_.size()),
                                              trigger, swapped ? on0 : on1, swapped ? on1 : on0});
        }
    }
    std::sort(touchPoints_.begin(), touchPoints_.end(), [](const TouchPoint& x, const TouchPoint& y) {
        if (x.sa != y.sa || x.sb != y.sb) return PairLess(x.sa, x.sb, y.sa, y.sb);
        // std::sort does not keep equal elements in place, so the running number restores Bullet's
        // order among the points of one pair.
        return x.order < y.order;
    });

    // Walk this step's pairs and the last step's together, both in order of their numbers.
    events_.clear();
    beginEvents_.clear();
    eventPointsA_.clear();
    eventPointsB_.clear();
    nextPairs_.clear();
    // With old pairs (1,2) and (1,5) and touches (1,5) and (3,4), the walk ends (1,2), carries
    // (1,5) over and begins (3,4).
    std::size_t old = 0;
    auto endOld = [this](const Pair& p) {
        // The support may have moved away from under a sleeping body; it has to wake in order to
        // fall.
        WakeIfRiding(*p.a, *p.b);
        WakeIfRiding(*p.b, *p.a);
        --p.a->pairCount_;
        --p.b->pairCount_;
        // A pair whose begin or enter was not delivered ends without a hook as well.
        if (p.announced) AddEvent(events_, p.trigger ? EventKind::exit : EventKind::end, p, 0, 0);
    };
    for (std::size_t i = 0; i < touchPoints_.size();) {
        const TouchPoint& t = touchPoints_[i];
        // Finds the end of the points that belong to this pair; they stand side by side after the
        // sort.
        std::size_t run = i + 1;
        while (run < touchPoints_.size() && touchPoints_[run].sa == t.sa && touchPoints_[run].sb == t.sb) ++run;
        while (old < pairs_.size() && PairLess(pairs_[old].sa, pairs_[old].sb, t.sa, t.sb)) endOld(pairs_[old++]);
        if (old < pairs_.size() && pairs_[old].sa == t.sa && pairs_[old].sb == t.sb) {
            // Copied whole, so the announced flag lasts as long as the contact and no second begin
            // is sent.
            nextPairs_.push_back(pairs_[old++]);
        } else {
            // Not announced yet: Dispatch sets the flag just before it tells the hooks.
            const Pair p{t.a, t.b, t.sa, t.sb, t.trigger, false};
            nextPairs_.push_back(p);
            ++p.a->pairCount_;
            ++p.b->pairCount_;
            // Something teleported into a sleeping body: wake it so it responds next step.
            WakeIfRiding(*p.a, *p.b);
            WakeIfRiding(*p.b, *p.a);
            // One range serves both point lists, which grow together. If 4 points are stored and
            // this pair adds 3, first is 4 and the count is 3. A trigger gets an empty range.
            const auto first = static_cast<std::uint32_t>(eventPointsA_.size());
            if (!t.trigger) {
                for (std::size_t k = i; k < run; ++k) {
                    eventPointsA_.push_back(touchPoints_[k].seenByA);
                    eventPointsB_.push_back(touchPoints_[k].seenByB);
                }
            }
            AddEvent(beginEvents_, t.trigger ? EventKind::enter : EventKind::begin, p, first,
                     static_cast<std::uint32_t>(eventPointsA_.size()) - first);
        }
        i = run;
    }
    while (old < pairs_.size()) endOld(pairs_[old++]);
    // nextPairs_ was filled in the order of the touches, so pairs_ is sorted again without further
    // work.
    pairs_.swap(nextPairs_);
    // Ends and exits come before begins and enters, so a component moving from one contact to
    // another hears of the old one first.
    events_.insert(events_.end(), beginEvents_.begin(), beginEvents_.end());
    beginEvents_.clear();
}

// The body objects are noted now, so delivery still reaches them if an earlier hook has attached
// the collider elsewhere.
void PhysicsWorld::AddEvent(std::vector<Event>& to, EventKind kind, const Pair& p, std::uint32_t first,
                            std::uint32_t count) {
    Event& e = to.emplace_back(Event{kind, p.a->HandleAs<Collider>(), p.b->HandleAs<Collider>(), {}, {}, p.sa, p.sb,
                                     first, count});
    if (p.a->body_) e.aBody = p.a->body_->object().handle();
    if (p.b->body_) e.bBody = p.b->body_->object().handle();
}

void PhysicsWorld::Dispatch() {
    Scratch& s = AcquireScratch();
    // Exits owed from the sync (colliders that moved to another body) go first.
    s.exits.swap(pendingExits_);
    for (const Event& e : s.exits) Deliver(e, s);
    s.exits.clear();
    for (const Event& e : events_) {
        if (e.kind == EventKind::begin || e.kind == EventKind::enter) {
            // A hook before this one may have taken a side out: then the pair is gone, unheard.
            Pair* p = FindPair(e.sa, e.sb);
            if (!p) continue;
            // Set before delivery: if a hook removes one of the colliders, ForgetPairs sees the
            // flag and queues the exit that matches this enter.
            p->announced = true;
        }
        Deliver(e, s);
    }
    ReleaseScratch();
    // Tells the exits that the hooks above have caused, rather than leaving them for the next
    // step.
    FlushExits();
}

void PhysicsWorld::Deliver(const Event& e, Scratch& s) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    // When either side has been destroyed in the meantime, neither is told.
    if (!a || !b) return;
    if (e.kind == EventKind::enter || e.kind == EventKind::exit) {
        const bool enter = e.kind == EventKind::enter;
        CollectRecipients(*a, e.aBody, s.recipients);
        for (const auto& h : s.recipients) {
            // Checked for each component just before its call, because an earlier hook may have
            // destroyed it or switched it off.
            if (Component* c = h.get(); c && c->isActiveAndEnabled()) {
                enter ? World::SendTriggerEnter(*c, *b) : World::SendTriggerExit(*c, *b);
            }
        }
        CollectRecipients(*b, e.bBody, s.recipients);
        for (const auto& h : s.recipients) {
            if (Component* c = h.get(); c && c->isActiveAndEnabled()) {
                enter ? World::SendTriggerEnter(*c, *a) : World::SendTriggerExit(*c, *a);
            }
        }
        s.recipients.clear();
        return;
    }
    const bool begin = e.kind == EventKind::begin;
    s.seenByA.other = e.bBody ? e.bBody : b->object().handle();
    s.seenByA.otherCollider = b;
    s.seenByA.thisCollider = a;
    // A range of first 4 and count 3 copies points 4 to 6. Ends are stored with 0 and 0 and so get
    // an empty list. Assigning reuses the memory of earlier events.
    s.seenByA.contacts.assign(eventPointsA_.begin() + e.firstPoint, eventPointsA_.begin() + e.firstPoint + e.pointCount);
    s.seenByB.other = e.aBody ? e.aBody : a->object().handle();
    s.seenByB.otherCollider = a;
    s.seenByB.thisCollider = b;
    s.seenByB.contacts.assign(eventPointsB_.begin() + e.firstPoint, eventPointsB_.begin() + e.firstPoint + e.pointCount);
    // The side with the lower number is told first, which keeps the order of hooks the same from
    // run to run for equal numbering.
    CollectRecipients(*a, e.aBody, s.recipients);
    for (const auto& h : s.recipients) {
        Component* c = h.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        begin ? World::SendContactBegin(*c, s.seenByA) : World::SendContactEnd(*c, s.seenByA);
    }
    CollectRecipients(*b, e.bBody, s.recipients);
    for (const auto& h : s.recipients) {
        Component* c = h.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        begin ? World::SendContactBegin(*c, s.seenByB) : World::SendContactEnd(*c, s.seenByB);
    }
    s.recipients.clear();
    // The scratch lives on between events, so the handles are dropped here instead of being held
    // until its next use.
    s.seenByA.other = {};
    s.seenByB.other = {};
}

}  // namespace engine
