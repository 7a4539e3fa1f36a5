#include "content/pickup_effects.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/particles/particle_system.h"
#include "engine/render/material.h"
#include "engine/render/particle_renderer.h"
#include "engine/scene_object.h"
#include "engine/sound.h"
#include "engine/world.h"
#include "runner/high_items_controller.h"

namespace zelvaro {

namespace {

std::shared_ptr<engine::Material> Glow() {
    static const auto material = [] {
        auto m = std::make_shared<engine::Material>(engine::ShaderKind::particle);
        m->name = "pick-up glow";
        m->blend = engine::BlendMode::additive;
        return m;
    }();
    return material;
}


}  // namespace

engine::ParticleSystem* PickupEffects::AddSparkle(engine::SceneObject& o, engine::Color tint, float radius) {
    auto* fx = o.AddComponent<engine::ParticleSystem>();
    fx->looping = true;
    fx->duration = 2.0f;
    fx->maxParticles = 24;
    fx->rateOverTime = 7.0f;
    fx->lifetimeMin = 0.45f;
    fx->lifetimeMax = 0.9f;
    fx->speedMin = 0.1f;
    fx->speedMax = 0.4f;
    fx->sizeMin = 0.1f;
    fx->sizeMax = 0.22f;
    // White-hot glints that cool to the pick-up's own colour as they fade.
    fx->startColor = engine::Color(1.0f, 1.0f, 0.95f, 1.0f);
    fx->endColor = engine::WithAlpha(tint, 0.0f);
    fx->shape = engine::ParticleShape::sphere;
    fx->radius = radius;
    fx->simulationSpace = engine::ParticleSpace::local;
    o.AddComponent<engine::ParticleRenderer>(Glow());
    return fx;
}

engine::ParticleSystem* PickupEffects::AddEat(engine::SceneObject& o, engine::Color tint) {
    auto* fx = o.AddComponent<engine::ParticleSystem>();
    fx->looping = false;
    fx->duration = 0.4f;
    fx->maxParticles = 32;
    fx->rateOverTime = 0.0f;
    fx->bursts = {{0.0f, 22}};
    fx->lifetimeMin = 0.25f;
    fx->lifetimeMax = 0.5f;
    fx->speedMin = 2.5f;
    fx->speedMax = 4.5f;
    fx->sizeMin = 0.2f;
    fx->sizeMax = 0.38f;
    fx->startColor = engine::Color(tint.r, tint.g, tint.b, 1.0f);
    fx->endColor = engine::WithAlpha(tint, 0.0f);
    fx->gravityModifier = 0.4f;
    fx->shape = engine::ParticleShape::sphere;
    fx->radius = 0.15f;
    // The flecks stay where they flew while the runner moves on.
    fx->simulationSpace = engine::ParticleSpace::world;
    o.AddComponent<engine::ParticleRenderer>(Glow());
    return fx;
}

void PickupEffects::FillPools(engine::World& world, HighItemsController& pools, std::shared_ptr<engine::Sound> coin,
                              std::shared_ptr<engine::Sound> item) {
    const engine::Color gold(1.0f, 0.8f, 0.2f, 1.0f), blue(0.35f, 0.8f, 1.0f, 1.0f);
    std::uint32_t seed = 101;
    // Each effect starts when a pick-up asks, not when its object comes on.
    const auto add = [&](const char* name, auto make, std::vector<engine::Handle<engine::SceneObject>>& list, int count) {
        for (int i = 0; i < count; ++i) {
            engine::SceneObject* o = world.CreateObject(name, &pools.object());
            o->SetActive(false);
            engine::ParticleSystem* fx = make(*o);
            fx->playOnEnable = false;
            fx->randomSeed = seed++;  // copies side by side should not glint in step
            o->SetActive(true);
            list.push_back(o->handle());
        }
    };
    add(
        "SparkleCoin",
        [](engine::SceneObject& o) {
            // A moment of glints as the pick-up comes into view, then the effect is free again.
            engine::ParticleSystem* fx = AddSparkle(o, engine::Color(1.0f, 0.8f, 0.2f, 1.0f), 0.5f);
            fx->looping = false;
            fx->duration = 1.0f;
            return fx;
        },
        pools.listParCoins, kSparkles);
    add("EatCoin", [&](engine::SceneObject& o) { return AddEat(o, gold); }, pools.listParEatCoins, kCoinBursts);
    add("EatItem", [&](engine::SceneObject& o) { return AddEat(o, blue); }, pools.listParEatItems, kItemBursts);
    // Pick-ups stand on their base and are about a metre tall: effects play at their middle.
    pools.effectHeight = 0.5f;
    pools.audioCoin = std::move(coin);
    pools.audioItem = std::move(item);
}

}  // namespace zelvaro
