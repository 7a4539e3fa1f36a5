#pragma once
// The pick-ups' particle effects, as settings of the engine's particle system: the sparkle
// that hangs around a pick-up on the road (looping glints) and the eat burst when the runner
// takes it (one puff of bright flecks flying out, then it ends). Both glow (additive). Also the
// run's pools of them, which the pick-ups play from.
#include <memory>

#include "engine/math.h"

namespace engine {
class ParticleSystem;
class SceneObject;
class Sound;
class World;
}  // namespace engine

namespace zelvaro {

class HighItemsController;

struct PickupEffects {
    /// Glints around a pick-up about `radius` across, tinted `tint`, until the object goes.
    static engine::ParticleSystem* AddSparkle(engine::SceneObject& o, engine::Color tint, float radius = 0.5f);
    /// The burst of taking a pick-up; plays once each time the object is enabled (or Play()).
    static engine::ParticleSystem* AddEat(engine::SceneObject& o, engine::Color tint);

    /// Pool sizes: enough for the coins revealed and taken in the time one effect lasts at the
    /// run's top speed; past that a pick-up simply shows no effect.
    static constexpr int kSparkles = 12, kCoinBursts = 10, kItemBursts = 4;
    /// Fills the pick-up effect pools of `pools` with effect objects under its object, each
    /// waiting to be played (a sparkle that glints for a moment, the coin and item bursts), and
    /// gives it the eat sounds (`coin` takes part in the coin pitch ramp).
    static void FillPools(engine::World& world, HighItemsController& pools, std::shared_ptr<engine::Sound> coin,
                          std::shared_ptr<engine::Sound> item);
};

}  // namespace zelvaro
