/*
 * Builds two non-looping spark emitters as children of a board and hands their handles to its
 * PlaySparksSkis, which is reused if the board already has one. Add runs Emitter once per side,
 * with -1 for left and 1 for right, and that sign mirrors the position and the yaw. Both emitters
 * draw with the one material that Hot makes on its first call.
 */
#include "content/board_sparks.h"

#include <memory>

#include "engine/particles/particle_system.h"
#include "engine/render/material.h"
#include "engine/render/particle_renderer.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "runner/hoverboard_helpers.h"

namespace zelvaro {

namespace {

std::shared_ptr<engine::Material> Hot() {
    static const auto material = [] {
        auto m = std::make_shared<engine::Material>(engine::ShaderKind::particle);
        m->name = "board sparks";
        m->blend = engine::BlendMode::additive;
        return m;
    }();
    return material;
}

engine::SceneObject* Emitter(engine::SceneObject& board, const char* name, float side) {
    engine::SceneObject* o = board.world().CreateObject(name, &board);
    // Off until both components are on and filled in, so enabling happens with playOnEnable
    // already false and no burst starts by itself.
    o->SetActive(false);
    // At the board's rear edge on that side, spraying back and away from the wall.
    o->SetLocalPosition(engine::Vec3(side * 0.3f, 0.05f, -0.35f));
    o->SetLocalEulerAngles(engine::Vec3(-15.0f, -side * 150.0f, 0.0f));
    auto* fx = o->AddComponent<engine::ParticleSystem>();
    fx->playOnEnable = false;
    fx->looping = false;
    fx->duration = 0.6f;
    // At 70 a second for 0.6 s one play emits about 42 particles, so this cap doesn't cut it
    // short.
    fx->maxParticles = 48;
    fx->rateOverTime = 70.0f;
    fx->lifetimeMin = 0.12f;
    fx->lifetimeMax = 0.3f;
    fx->speedMin = 3.0f;
    fx->speedMax = 6.5f;
    fx->sizeMin = 0.04f;
    fx->sizeMax = 0.1f;
    fx->startColor = engine::Color(1.0f, 0.95f, 0.6f, 1.0f);
    fx->endColor = engine::Color(1.0f, 0.35f, 0.05f, 0.0f);
    fx->gravityModifier = 1.2f;
    fx->shape = engine::ParticleShape::cone;
    fx->radius = 0.05f;
    fx->coneAngle = 30.0f;
    // Flung off the board, the sparks fly on their own while the rider moves along the wall.
    fx->simulationSpace = engine::ParticleSpace::world;
    // Fixed but different seeds keep the two sides from spraying the same pattern.
    fx->randomSeed = side < 0.0f ? 31u : 37u;
    o->AddComponent<engine::ParticleRenderer>(Hot());
    o->SetActive(true);
    return o;
}

}  // namespace

PlaySparksSkis* BoardSparks::Add(engine::SceneObject& board) {
    auto* sparks = board.GetComponent<PlaySparksSkis>();
    if (!sparks) sparks = board.AddComponent<PlaySparksSkis>();
    sparks->parLeft = Emitter(board, "SparksLeft", -1.0f)->handle();
    sparks->parRight = Emitter(board, "SparksRight", 1.0f)->handle();
    return sparks;
}

}  // namespace zelvaro
