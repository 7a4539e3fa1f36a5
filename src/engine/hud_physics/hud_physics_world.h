#pragma once
// The HUD's 2D physics (Box2D): HudBody widgets fall under gravity onto each other and onto
// static floors, stepped on the world's fixed physics step (so a paused game freezes it). Units
// are canvas units; Box2D works in metres of `unitsPerMeter` canvas units each.
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/world.h"

class b2World;
class b2Body;

namespace engine::ui {

class HudBody;

class HudPhysicsWorld : public WorldSystem {
public:
    explicit HudPhysicsWorld(World& world);
    ~HudPhysicsWorld() override;
    HudPhysicsWorld(const HudPhysicsWorld&) = delete;
    HudPhysicsWorld& operator=(const HudPhysicsWorld&) = delete;

    /// Canvas units per second², downwards by default (the stacks settle towards the floor).
    Vec2 gravity{0.0f, -2000.0f};
    float unitsPerMeter = 100.0f;
    int velocityIterations = 8;
    int positionIterations = 3;

    void PhysicsStep(float dt) override { Step(dt); }
    /// One step of `dt` seconds: bodies follow moved widgets, the world steps, widgets follow bodies.
    void Step(float dt);

    void Add(HudBody* body);
    void Remove(HudBody* body);
    std::size_t bodyCount() const { return entries_.size(); }

private:
    struct Entry {
        HudBody* body = nullptr;
        b2Body* b2 = nullptr;
        Vec2 size{0.0f};
        Vec2 written{0.0f};  // the local position last written to the widget
        int type = -1;
        float mass = 0, friction = 0, restitution = 0;
    };
    class Filter;
    void SyncIn(Entry& e);
    void SyncOut(Entry& e, float xBefore);
    void Release(Entry& e);

    World& world_;
    std::unique_ptr<Filter> filter_;
    std::unique_ptr<b2World> b2_;
    std::vector<Entry> entries_;
};

}  // namespace engine::ui
