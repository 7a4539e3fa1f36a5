/*
 * Builds particle effects in code and draws one of them as stretched streaks. The speed lines keep
 * an ordinary particle system for the motion, while SpeedLines hides its sprites and, in
 * LateUpdate, rebuilds a mesh with a thin quad for each particle that is moving and visible. The
 * other two effects are pairs of one-shot bursts on child objects, left switched off so that
 * switching the parent on plays them. Speed lines instead wait for an explicit play, since they
 * loop and do not start on enable.
 */
#include "content/run_effects.h"

#include <algorithm>
#include <memory>

#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_renderer.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace zelvaro {

namespace {

using engine::Color;
using engine::Vec3;

// Makes a new material on each call, so changing one effect's look leaves the others alone;
// AddReborn calls it once and shares the result between its two bursts.
std::shared_ptr<engine::Material> Particles(const char* name, engine::BlendMode blend) {
    auto m = std::make_shared<engine::Material>(engine::ShaderKind::particle);
    m->name = name;
    m->blend = blend;
    return m;
}


// A burst that plays whenever its object comes on, on a child of `o` so that one effect can
// stack several.
engine::ParticleSystem* Burst(engine::SceneObject& o, const char* name, std::shared_ptr<engine::Material> look) {
    engine::SceneObject* child = o.world().CreateObject(name, &o);
    auto* fx = child->AddComponent<engine::ParticleSystem>();
    fx->looping = false;
    // With no steady rate, particles come only from the `bursts` list, which the caller must fill
    // in.
    fx->rateOverTime = 0.0f;
    fx->playOnEnable = true;
    child->AddComponent<engine::ParticleRenderer>(std::move(look));
    return fx;
}

}  // namespace

// ---- SpeedLines ---------------------------------------------------------------------------------

const engine::Mesh* SpeedLines::mesh() const { return renderer_ ? renderer_->mesh.get() : nullptr; }

void SpeedLines::Start() { Ensure(); }

// Runs its setup once and returns early after that, so both Start and LateUpdate can call it
// whichever comes first. A MeshRenderer already on the object is used as it is, with its own mesh
// and material.
void SpeedLines::Ensure() {
    if (renderer_) return;
    renderer_ = object().GetComponent<engine::MeshRenderer>();
    if (!renderer_) {
        auto material = std::make_shared<engine::Material>(engine::ShaderKind::unlit);
        material->name = "speed lines";
        material->blend = engine::BlendMode::additive;
        material->doubleSided = true;
        material->fog = false;   // close to the camera, always clear
        material->bend = false;  // fixed to the camera, not to the street
        renderer_ = object().AddComponent<engine::MeshRenderer>(std::make_shared<engine::Mesh>(), material);
    }
    // The particles show only as streaks.
    if (auto* sprites = object().GetComponent<engine::ParticleRenderer>()) sprites->SetEnabled(false);
}

void SpeedLines::LateUpdate() {
    Ensure();
    const auto* fx = object().GetComponent<engine::ParticleSystem>();
    engine::Mesh& m = *renderer_->mesh;
    // Remembered before clearing, so the mesh is marked changed once when the last streak goes and
    // not again on idle frames.
    const bool hadLines = !m.indices.empty();
    m.positions.clear();
    m.normals.clear();
    m.colors.clear();
    m.indices.clear();
    const engine::ParticleView view = fx ? fx->view() : engine::ParticleView{};
    if (view.count == 0) {
        if (hadLines) m.MarkChanged();
        return;
    }
    // Particle positions arrive in world space, but the mesh is drawn through this object's
    // transform, so they are taken back into its local space first.
    const engine::Mat4 toLocal = glm::inverse(object().localToWorld());
    // Streaks turn their face to the camera that carries them (or, failing one, to -z).
    Vec3 eye(0.0f, 0.0f, -1000.0f);
    // The search starts at this object and climbs, so the nearest camera wins.
    for (const engine::SceneObject* o = &object(); o; o = o->parent()) {
        if (o->GetComponent<engine::Camera>()) {
            eye = Vec3(toLocal * engine::Vec4(o->position(), 1.0f));
            break;
        }
    }
    // Velocities are given in the simulation space: local ones already match the mesh axes, while
    // world ones need turning. The w of 0 used for that leaves out the translation.
    const bool local = fx->simulationSpace == engine::ParticleSpace::local;
    for (std::size_t i = 0; i < view.count; ++i) {
        const Vec3 head = Vec3(toLocal * engine::Vec4(view.positions[i], 1.0f));
        const Vec3 velocity = local ? view.velocities[i] : Vec3(toLocal * engine::Vec4(view.velocities[i], 0.0f));
        const float speed = glm::length(velocity);
        // A particle almost at rest has no direction, and dividing by its speed below would blow
        // up.
        if (speed < 1e-4f) continue;
        const float off = glm::length(engine::Vec2(head.x, head.y));
        // Keeps the middle of the view free: nothing shows within clearRadius of the local z axis,
        // then streaks fade in over `fade`. With clearRadius 2 and fade 1, a particle 2.5 out gets
        // half its alpha. The lower limit on `fade` avoids dividing by zero.
        const float show = std::clamp((off - clearRadius) / std::max(fade, 1e-3f), 0.0f, 1.0f);
        Color c = view.colors ? view.colors[i] : Color(1.0f);
        c.a *= show;
        if (c.a <= 0.004f) continue;
        const Vec3 along = velocity / speed;
        // Length grows with speed: at speed 40 a stretch of 0.05 gives a streak 2 units long,
        // trailing behind the particle.
        const Vec3 tail = head - along * (speed * stretch);
        // Perpendicular to both the flight and the line to the eye, so the quad shows its full
        // width to the camera.
        Vec3 side = glm::cross(along, eye - head);
        const float sideLength = glm::length(side);
        if (sideLength < 1e-5f) continue;  // flying straight at the eye: a dot, not a line
        // Brings the cross product to half the particle's size, as the quad extends by `side` both
        // ways: size 0.1 gives 0.05 on each side.
        side *= (view.sizes ? view.sizes[i] : 0.05f) * 0.5f / sideLength;
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        m.positions.insert(m.positions.end(), {head - side, head + side, tail + side, tail - side});
        m.normals.insert(m.normals.end(), 4, Vec3(0.0f, 0.0f, -1.0f));
        // Same order as the positions: the two head corners keep the colour, the two tail corners
        // fade to nothing.
        m.colors.insert(m.colors.end(), {c, c, engine::WithAlpha(c, 0.0f), engine::WithAlpha(c, 0.0f)});
        // Two triangles sharing the diagonal from first to third corner; the second streak, with
        // base 4, gets 4, 5, 6 and 4, 6, 7.
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    m.MarkChanged();
}

// ---- the effects ----------------------------------------------------------------------------------

engine::ParticleSystem* RunEffects::AddSpeedLines(engine::SceneObject& o) {
    // Off while it is made, so that it is not enabled (and played) before it knows to wait.
    const bool wasActive = o.activeSelf();
    o.SetActive(false);
    auto* fx = o.AddComponent<engine::ParticleSystem>();
    fx->playOnEnable = false;
    fx->looping = true;
    fx->duration = 1.0f;
    // Above what the rate can keep alive: 120 a second for at most 0.7 s is 84 particles.
    fx->maxParticles = 150;
    fx->rateOverTime = 120.0f;
    fx->lifetimeMin = 0.45f;
    fx->lifetimeMax = 0.7f;
    fx->speedMin = 34.0f;
    fx->speedMax = 48.0f;
    fx->sizeMin = 0.06f;
    fx->sizeMax = 0.11f;
    fx->startColor = Color(0.92f, 0.97f, 1.0f, 0.9f);
    fx->endColor = Color(0.75f, 0.88f, 1.0f, 0.0f);
    fx->shape = engine::ParticleShape::box;
    fx->boxSize = Vec3(16.0f, 10.0f, 3.0f);
    // The lines belong to the view: they keep their place on the screen as the camera moves.
    fx->simulationSpace = engine::ParticleSpace::local;
    fx->randomSeed = 57;
    o.AddComponent<engine::ParticleRenderer>(Particles("speed lines", engine::BlendMode::additive));
    // Goes on after the sprite renderer, because SpeedLines switches that off only once, during
    // its first setup.
    o.AddComponent<SpeedLines>();
    o.SetActive(wasActive);
    return fx;
}

void RunEffects::AddReborn(engine::SceneObject& o) {
    const Color gold(1.0f, 0.82f, 0.25f, 1.0f);
    const auto glow = Particles("revive glow", engine::BlendMode::additive);
    // Sparks flung out all round that drift upwards as they cool.
    engine::ParticleSystem* sparks = Burst(o, "Sparks", glow);
    sparks->duration = 0.3f;
    sparks->maxParticles = 60;
    sparks->bursts = {{0.0f, 46}};
    sparks->lifetimeMin = 0.6f;
    sparks->lifetimeMax = 1.1f;
    sparks->speedMin = 2.5f;
    sparks->speedMax = 5.5f;
    sparks->sizeMin = 0.16f;
    sparks->sizeMax = 0.32f;
    sparks->startColor = Color(1.0f, 0.98f, 0.8f, 1.0f);
    sparks->endColor = engine::WithAlpha(gold, 0.0f);
    sparks->gravityModifier = -0.35f;
    sparks->shape = engine::ParticleShape::sphere;
    sparks->radius = 0.5f;
    sparks->simulationSpace = engine::ParticleSpace::local;
    sparks->randomSeed = 61;
    // Big soft glows rising up the body: the hero is back.
    engine::ParticleSystem* rise = Burst(o, "Rise", glow);
    rise->duration = 0.6f;
    rise->maxParticles = 24;
    // The second puff comes while the first is still alive (at least 0.5 s), so up to 18 glows
    // overlap, within the limit of 24. The duration must stay longer than 0.2 s for it to fire.
    rise->bursts = {{0.0f, 10}, {0.2f, 8}};
    rise->lifetimeMin = 0.5f;
    rise->lifetimeMax = 0.9f;
    rise->speedMin = 1.5f;
    rise->speedMax = 3.0f;
    rise->sizeMin = 0.6f;
    rise->sizeMax = 1.1f;
    rise->startColor = Color(gold.r, gold.g, gold.b, 0.55f);
    rise->endColor = engine::WithAlpha(gold, 0.0f);
    rise->shape = engine::ParticleShape::cone;
    rise->radius = 0.45f;
    rise->coneAngle = 12.0f;
    rise->simulationSpace = engine::ParticleSpace::local;
    rise->randomSeed = 67;
    // Moves only this child down, so the glows start low while the sparks stay centred on the
    // parent.
    rise->object().SetLocalPosition(Vec3(0.0f, -0.9f, 0.0f));
    rise->object().SetLocalEulerAngles(Vec3(-90.0f, 0.0f, 0.0f));  // the cone's +z points up
    // Left off once built: the bursts play on enable, so the effect starts when its user switches
    // the object on.
    o.SetActive(false);
}

// Uses two materials because the smoke blends over the street while the shards add light. Both
// simulate in world space, so particles already out do not follow the object.
void RunEffects::AddBoardPuff(engine::SceneObject& o) {
    // A grey-blue cloud where the board broke, left behind on the street.
    engine::ParticleSystem* smoke = Burst(o, "Smoke", Particles("board smoke", engine::BlendMode::alpha));
    smoke->duration = 0.3f;
    smoke->maxParticles = 24;
    smoke->bursts = {{0.0f, 18}};
    smoke->lifetimeMin = 0.5f;
    smoke->lifetimeMax = 0.9f;
    smoke->speedMin = 1.0f;
    smoke->speedMax = 2.6f;
    smoke->sizeMin = 0.55f;
    smoke->sizeMax = 1.0f;
    smoke->startColor = Color(0.9f, 0.93f, 1.0f, 0.75f);
    smoke->endColor = Color(0.7f, 0.74f, 0.84f, 0.0f);
    smoke->gravityModifier = -0.1f;
    smoke->shape = engine::ParticleShape::sphere;
    smoke->radius = 0.35f;
    smoke->simulationSpace = engine::ParticleSpace::world;
    smoke->randomSeed = 71;
    // Bright shards of the board thrown up, falling back.
    engine::ParticleSystem* shards = Burst(o, "Shards", Particles("board shards", engine::BlendMode::additive));
    shards->duration = 0.2f;
    shards->maxParticles = 30;
    shards->bursts = {{0.0f, 22}};
    shards->lifetimeMin = 0.4f;
    shards->lifetimeMax = 0.75f;
    shards->speedMin = 3.5f;
    shards->speedMax = 7.0f;
    shards->sizeMin = 0.08f;
    shards->sizeMax = 0.18f;
    shards->startColor = Color(0.55f, 0.9f, 1.0f, 1.0f);
    shards->endColor = Color(0.2f, 0.5f, 1.0f, 0.0f);
    shards->gravityModifier = 1.6f;
    shards->shape = engine::ParticleShape::cone;
    shards->radius = 0.3f;
    shards->coneAngle = 40.0f;
    shards->simulationSpace = engine::ParticleSpace::world;
    shards->randomSeed = 73;
    shards->object().SetLocalEulerAngles(Vec3(-90.0f, 0.0f, 0.0f));  // the cone's +z points up
    o.SetActive(false);
}

}  // namespace zelvaro
