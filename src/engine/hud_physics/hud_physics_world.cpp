/*
 * Keeps a Box2D world in step with HUD widgets by running three passes on each step. SyncIn
 * carries sizes, positions, velocities and pushes from the widgets to the bodies, Box2D then
 * steps, and SyncOut carries positions and velocities back. Add only lists a widget; its Box2D
 * body is made by the next SyncIn. The `written` position in each entry links both directions: a
 * widget found elsewhere was moved by other code, and its body must follow.
 */
#include "engine/hud_physics/hud_physics_world.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/hud_physics/hud_body.h"
#include "engine/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

namespace {
// Reads back the HudBody address that SyncIn stored in the body's user data, so a HudBody must
// stay at its address while its Box2D body exists.
HudBody* BodyOf(b2Fixture* f) { return reinterpret_cast<HudBody*>(f->GetBody()->GetUserData().pointer); }
}  // namespace

// Widgets of different parents live in different stacks and never touch.
class HudPhysicsWorld::Filter : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const HudBody* ha = BodyOf(a);
        const HudBody* hb = BodyOf(b);
        return ha && hb && ha->object().parent() == hb->object().parent();
    }
};

HudPhysicsWorld::HudPhysicsWorld(World& world)
    : world_(world), filter_(std::make_unique<Filter>()), b2_(std::make_unique<b2World>(b2Vec2(0.0f, 0.0f))) {
    // Box2D keeps only the raw pointer, so the filter has to outlive the world.
    b2_->SetContactFilter(filter_.get());
    world_.AddSystem(this, SystemPlace::hudPhysics);
    for (HudBody* b : world_.FindComponents<HudBody>()) Add(b);
}

HudPhysicsWorld::~HudPhysicsWorld() {
    world_.RemoveSystem(this);
    entries_.clear();
    b2_.reset();  // frees every body
}

void HudPhysicsWorld::Add(HudBody* body) {
    for (const Entry& e : entries_) {
        if (e.body == body) return;
    }
    Entry e;
    e.body = body;
    entries_.push_back(e);
}

void HudPhysicsWorld::Remove(HudBody* body) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [body](const Entry& e) { return e.body == body; });
    if (it == entries_.end()) return;
    // The parent is read before the entry goes, because the loop below needs it to find the
    // siblings.
    const SceneObject* stack = body->object().parent();
    Release(*it);
    entries_.erase(it);
    // What rested on it falls into the gap.
    for (Entry& e : entries_) {
        if (e.b2 && e.body->object().parent() == stack) e.b2->SetAwake(true);
    }
}

void HudPhysicsWorld::Release(Entry& e) {
    // An entry added since the last step has no Box2D body yet.
    if (e.b2) b2_->DestroyBody(e.b2);
    e.b2 = nullptr;
}

void HudPhysicsWorld::SyncIn(Entry& e) {
    HudBody& hb = *e.body;
    RectTransform* rt = RectTransform::Of(hb.object());
    const Rect r = rt->rect();
    // At least one canvas unit per side, so an empty rect still gives a box.
    const Vec2 size = glm::max(r.size(), Vec2(1.0f));
    const Vec2 local(hb.object().localPosition());
    const Vec2 centre = local + r.center();
    const int type = static_cast<int>(hb.type);
    const float upm = unitsPerMeter;

    // Box2D shapes are fixed at creation here, so these values are compared with the ones the body
    // was built from.
    if (e.b2 && (size != e.size || type != e.type || hb.mass != e.mass || hb.friction != e.friction ||
                 hb.restitution != e.restitution)) {
        // A new shape or kind of body: rebuilt in place, keeping its motion.
        const b2Vec2 v = e.b2->GetLinearVelocity();
        Release(e);
        e.b2 = nullptr;
        hb.velocity_ = Vec2(v.x, v.y) * upm;
        hb.setVelocity_ = true;
    }
    if (!e.b2) {
        b2BodyDef def;
        def.type = hb.type == HudBody::Type::staticBody    ? b2_staticBody
                   : hb.type == HudBody::Type::kinematicBody ? b2_kinematicBody
                                                             : b2_dynamicBody;
        def.position.Set(centre.x / upm, centre.y / upm);
        def.fixedRotation = true;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&hb);
        e.b2 = b2_->CreateBody(&def);
        // Box2D keeps a skin of b2_polygonRadius around polygons and lets resting contacts sink
        // b2_linearSlop into it; shrinking by the difference makes stacked widgets meet edge to
        // edge.
        const float skin = b2_polygonRadius - 0.5f * b2_linearSlop;
        const float hw = std::max(size.x * 0.5f / upm - skin, 0.001f);
        const float hh = std::max(size.y * 0.5f / upm - skin, 0.001f);
        b2PolygonShape box;
        box.SetAsBox(hw, hh);
        b2FixtureDef fd;
        fd.shape = &box;
        // Box2D computes mass as density times area, and the area is 2hw by 2hh, so this division
        // makes the body weigh `mass`.
        fd.density = std::max(hb.mass, 1e-4f) / (4.0f * hw * hh);
        fd.friction = hb.friction;
        fd.restitution = hb.restitution;
        e.b2->CreateFixture(&fd);
        e.size = size;
        e.type = type;
        e.mass = hb.mass;
        e.friction = hb.friction;
        e.restitution = hb.restitution;
        e.written = local;
    } else if (local != e.written) {
        // Moved by code (a copy placed, a slot changed): the body goes along.
        e.b2->SetTransform(b2Vec2(centre.x / upm, centre.y / upm), 0.0f);
        e.b2->SetAwake(true);
        e.written = local;
    }
    e.b2->SetGravityScale(hb.gravityScale);
    e.b2->SetLinearDamping(hb.linearDamping);
    // Velocity goes in before the impulse, so an impulse queued for the same step adds to it
    // instead of being overwritten.
    if (hb.setVelocity_) {
        e.b2->SetLinearVelocity(b2Vec2(hb.velocity_.x / upm, hb.velocity_.y / upm));
        hb.setVelocity_ = false;
    }
    if (hb.impulse_ != Vec2(0.0f)) {
        e.b2->ApplyLinearImpulseToCenter(b2Vec2(hb.impulse_.x / upm, hb.impulse_.y / upm), true);
        hb.impulse_ = Vec2(0.0f);
    }
    // Consumed like the impulse: a lasting push has to be queued again for every step.
    if (hb.force_ != Vec2(0.0f)) {
        e.b2->ApplyForceToCenter(b2Vec2(hb.force_.x / upm, hb.force_.y / upm), true);
        hb.force_ = Vec2(0.0f);
    }
    // Comes after the velocity and impulse so their horizontal part is dropped too; SyncOut undoes
    // what the step itself adds.
    if (hb.freezeX) {
        const b2Vec2 v = e.b2->GetLinearVelocity();
        e.b2->SetLinearVelocity(b2Vec2(0.0f, v.y));
    }
}

void HudPhysicsWorld::SyncOut(Entry& e, float xBefore) {
    HudBody& hb = *e.body;
    const float upm = unitsPerMeter;
    b2Vec2 p = e.b2->GetPosition();
    b2Vec2 v = e.b2->GetLinearVelocity();
    if (hb.freezeX && e.b2->GetType() != b2_staticBody) {
        p.x = xBefore;
        v.x = 0.0f;
        e.b2->SetTransform(p, 0.0f);
        e.b2->SetLinearVelocity(v);
    }
    hb.velocity_ = Vec2(v.x, v.y) * upm;
    hb.awake_ = e.b2->IsAwake();
    // Static widgets are never moved from here; the layout owns their position.
    if (e.b2->GetType() == b2_staticBody) return;
    RectTransform* rt = RectTransform::Of(hb.object());
    // Inverse of the centre computed in SyncIn: body centre back to the widget's local position.
    const Vec2 local = Vec2(p.x, p.y) * upm - rt->rect().center();
    if (local != e.written) {
        rt->SetLocalPosition(Vec3(local, hb.object().localPosition().z));
        // Read back from the object, so the next SyncIn compares against exactly what it holds and
        // doesn't mistake this write for a move by other code.
        e.written = Vec2(hb.object().localPosition());
    }
}

void HudPhysicsWorld::Step(float dt) {
    if (dt <= 0.0f) return;
    // Set on every step, so a changed `gravity` takes effect at once; the defaults give -2000 /
    // 100 = -20 m/s².
    b2_->SetGravity(b2Vec2(gravity.x / unitsPerMeter, gravity.y / unitsPerMeter));
    for (std::size_t i = 0; i < entries_.size(); ++i) SyncIn(entries_[i]);
    std::vector<float> xBefore;
    xBefore.reserve(entries_.size());
    // Taken after SyncIn, when every entry has a body, so a frozen widget that code moved sideways
    // keeps its new x. The indices match `entries_`.
    for (const Entry& e : entries_) xBefore.push_back(e.b2->GetPosition().x);
    b2_->Step(dt, velocityIterations, positionIterations);
    for (std::size_t i = 0; i < entries_.size(); ++i) SyncOut(entries_[i], xBefore[i]);
}

}  // namespace engine::ui
