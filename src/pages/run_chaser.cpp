/*
 * Builds the chaser from plain boxes and a sphere and gives it six short clips made in code. The
 * root object carries the clip player and the controller, while the mesh sits on a child named
 * Body, the name the clips' tracks aim at. A clip therefore moves the figure relative to the root
 * and leaves the root's own position to other code.
 */
#include "pages/run_chaser.h"

#include <initializer_list>
#include <memory>
#include <utility>

#include "engine/animation/animation_clip.h"
#include "engine/animation/clip_player.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "runner/enemy_controller.h"

namespace zelvaro {

namespace {

using engine::Vec3;

// Each key is a time in seconds and a value. Clips that hold the rest position still key it, which
// brings Body back from an offset another clip left, such as the attack's 1.5 forward.
engine::ClipRef BodyClip(const char* name, float length, bool loop, std::initializer_list<std::pair<float, Vec3>> positions,
                         std::initializer_list<std::pair<float, Vec3>> angles) {
    auto clip = std::make_shared<engine::AnimationClip>(name, length, loop);
    auto& p = clip->AddTrack("Body", engine::TrackProperty::position);
    for (const auto& [time, v] : positions) p.AddKey(time, v);
    auto& a = clip->AddTrack("Body", engine::TrackProperty::eulerAngles);
    for (const auto& [time, v] : angles) a.AddKey(time, v);
    return clip;
}

}  // namespace

EnemyController* RunChaser::Build(engine::World& world) {
    engine::SceneObject* chaser = world.CreateObject("EnemyLeft");
    engine::SceneObject* body = world.CreateObject("Body", chaser);
    engine::MeshBuilder mesh;
    mesh.AddBox(Vec3(0.0f, 0.45f, 0.0f), Vec3(0.5f, 0.9f, 0.4f), engine::Color(0.1f, 0.1f, 0.2f, 1));     // trousers
    mesh.AddBox(Vec3(0.0f, 1.3f, 0.0f), Vec3(0.9f, 0.9f, 0.55f), engine::Color(0.12f, 0.2f, 0.55f, 1));   // uniform
    mesh.AddSphere(Vec3(0.0f, 1.95f, 0.0f), 0.3f, 6, 8, engine::Color(0.9f, 0.72f, 0.55f, 1));            // head
    mesh.AddBox(Vec3(0.0f, 2.2f, 0.05f), Vec3(0.55f, 0.18f, 0.6f), engine::Color(0.05f, 0.05f, 0.12f, 1));  // cap
    body->AddComponent<engine::MeshRenderer>(mesh.Build("chaser"), std::make_shared<engine::Material>(engine::ShaderKind::lit));

    auto* player = chaser->AddComponent<engine::ClipPlayer>();
    player->playAutomatically = false;
    auto* enemy = chaser->AddComponent<EnemyController>();
    enemy->aniEnemy = player->HandleAs<engine::ClipPlayer>();
    const Vec3 rest(0.0f), level(0.0f);
    // First and last keys match, so the loop joins without a jump; the lean of 8 degrees is held
    // throughout.
    enemy->aniRun = BodyClip("enemyRun", 0.5f, true, {{0.0f, rest}, {0.25f, Vec3(0, 0.18f, 0)}, {0.5f, rest}}, {{0.0f, Vec3(8, 0, 0)}, {0.5f, Vec3(8, 0, 0)}});
    enemy->aniJump = BodyClip("enemyJump", 0.8f, false, {{0.0f, rest}, {0.8f, rest}}, {{0.0f, level}, {0.4f, Vec3(-20, 0, 0)}, {0.8f, level}});
    enemy->aniFall = BodyClip("enemyFall", 0.6f, false, {{0.0f, rest}, {0.6f, rest}}, {{0.0f, Vec3(10, 0, 0)}, {0.6f, level}});
    enemy->aniStan = BodyClip("enemyStan", 1.2f, false, {{0.0f, rest}, {1.2f, rest}}, {{0.0f, level}, {0.3f, Vec3(0, 0, 12)}, {0.6f, Vec3(0, 0, -12)}, {1.2f, level}});
    // The last two keys are equal: the lunge reaches 1.5 forward and 30 degrees at half a second
    // and stays there to the end.
    enemy->aniAttack = BodyClip("enemyAttack", 1.0f, false, {{0.0f, rest}, {0.5f, Vec3(0, 0, 1.5f)}, {1.0f, Vec3(0, 0, 1.5f)}}, {{0.0f, level}, {0.5f, Vec3(30, 0, 0)}, {1.0f, Vec3(30, 0, 0)}});
    enemy->aniIdleStart = BodyClip("enemyIdle", 2.0f, true, {{0.0f, rest}, {1.0f, Vec3(0, 0.05f, 0)}, {2.0f, rest}}, {{0.0f, level}, {2.0f, level}});
    return enemy;
}

}  // namespace zelvaro
