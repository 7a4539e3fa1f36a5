/*
 * Runs a tile through sink, spring back, random wait and fall, one phase at a time. The hero's
 * contact starts the chain, Update ends each timed phase by setting the flag of the next, and
 * statusRun blocks a second run until the tile is enabled again.
 */
#include "runner/bonus_road_down.h"

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "state/game_layers.h"
#include "state/game_random.h"

namespace zelvaro {

void BonusRoadDown::OnEnabled() {
    statusRun = false;
    runStart = runEnd = runTrap = 0.0f;
    startRunStart = startRunEnd = startRunTrap = false;
    // A fall still waiting from the last use would otherwise drop the fresh tile.
    CancelInvoke(&BonusRoadDown::StartTrap);
}

void BonusRoadDown::OnContactBegin(const engine::Collision& collision) {
    if (statusRun) return;
    if (GameRandom::Range(0, 100) >= percentPlay) return;
    const engine::SceneObject* other = collision.otherCollider ? &collision.otherCollider->object() : collision.other.get();
    if (!other || other->layer() != GameLayers::kHero) return;
    statusRun = true;
    startRunStart = true;
    runStart = 0.0f;
}

void BonusRoadDown::StartTrap() {
    startRunTrap = true;
    runTrap = 0.0f;
}

void BonusRoadDown::Move(float dy) {
    engine::SceneObject* tile = parentTran ? parentTran.get() : &object();
    engine::Vec3 p = tile->position();
    p.y += dy;
    tile->SetPosition(p);
}

void BonusRoadDown::Update() {
    const float dt = world().time().deltaTime;
    if (startRunStart) {
        // With the default values it sinks 16 * 0.2 = 3.2 units and rises 8 * 0.4 = 3.2, give or
        // take the last frame's overshoot.
        Move(-speedDownStart * dt);
        runStart += dt;
        if (runStart >= timeDownStart) {
            startRunStart = false;
            startRunEnd = true;
            runEnd = 0.0f;
        }
    } else if (startRunEnd) {
        Move(speedDownEnd * dt);
        runEnd += dt;
        if (runEnd >= timeDownEnd) {
            startRunEnd = false;
            Invoke(&BonusRoadDown::StartTrap, GameRandom::Range(timeFall.x, timeFall.y));
        }
    } else if (startRunTrap && runTrap < timeDownTrap) {
        // The motion ends after timeDownTrap but startRunTrap stays set, so GetStatusTrap remains
        // true.
        Move(-speedDownTrap * dt);
        runTrap += dt;
    }
}

}  // namespace zelvaro
