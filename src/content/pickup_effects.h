#pragma once
// The pick-ups' particle effects, as settings of the engine's particle system: the sparkle
// that hangs around a pick-up on the road (looping glints) and the eat burst when the runner
// takes it (one puff of bright flecks flying out, then it ends). Both glow (additive).
#include "engine/math.h"

namespace engine {
class ParticleSystem;
class SceneObject;
}  // namespace engine

namespace zelvaro {

struct PickupEffects {
    /// Glints around a pick-up about `radius` across, tinted `tint`, until the object goes.
    static engine::ParticleSystem* AddSparkle(engine::SceneObject& o, engine::Color tint, float radius = 0.5f);
    /// The burst of taking a pick-up; plays once each time the object is enabled (or Play()).
    static engine::ParticleSystem* AddEat(engine::SceneObject& o, engine::Color tint);
};

}  // namespace zelvaro
