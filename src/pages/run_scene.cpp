/*
 * Puts a playable run together in code and starts it. Build creates the streamer, hero, camera
 * control and chaser around the piece pools, then joins them through callbacks on the hero, so
 * that the hero's code needs no pointers to the others. FinishPools then runs frames until the
 * pieces exist, and StartRun resets everything and sets the game playing; it uses the pointers
 * Build filled in. What other code has to find, such as the hero and the score label, is shared
 * through `Modules`.
 */
#include "pages/run_scene.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/animation/animation_clip.h"
#include "engine/animation/clip_player.h"
#include "engine/layers.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/world_bend.h"
#include "engine/scene_object.h"
#include "engine/sound_player.h"
#include "engine/ui/alignment.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "pages/game_pools.h"
#include "pages/page_main_game.h"
#include "pages/run_chaser.h"
#include "pages/rival_panel.h"
#include "pages/run_listeners.h"
#include "runner/camera_controller.h"
#include "runner/enemy_controller.h"
#include "runner/high_items_controller.h"
#include "runner/hero_autopilot.h"
#include "runner/hero_controller.h"
#include "state/all_languages.h"
#include "state/font_choice.h"
#include "state/game_layers.h"
#include "state/modules.h"
#include "track/change_height_fog.h"
#include "track/create_pool_terrains.h"
#include "track/curved_controller.h"
#include "track/rotate_sky_box.h"
#include "track/scene_look.h"
#include "track/shadow_fixed.h"
#include "track/terrain_controller.h"

namespace zelvaro {

namespace {

using engine::Vec3;

// Each list holds pairs of time and value for the child named "Body", so a clip moves the model
// and leaves the hero's root and his collider to the physics. An empty list adds no track at all,
// which means the clip does not write that property.
engine::ClipRef MakeClip(const char* name, float length, bool loop, std::initializer_list<std::pair<float, Vec3>> bodyPositions,
                         std::initializer_list<std::pair<float, Vec3>> bodyScales = {},
                         std::initializer_list<std::pair<float, Vec3>> bodyAngles = {}) {
    auto clip = std::make_shared<engine::AnimationClip>(name, length, loop);
    if (bodyPositions.size()) {
        auto& t = clip->AddTrack("Body", engine::TrackProperty::position);
        for (const auto& [time, v] : bodyPositions) t.AddKey(time, v);
    }
    if (bodyScales.size()) {
        auto& t = clip->AddTrack("Body", engine::TrackProperty::scale);
        for (const auto& [time, v] : bodyScales) t.AddKey(time, v);
    }
    if (bodyAngles.size()) {
        auto& t = clip->AddTrack("Body", engine::TrackProperty::eulerAngles);
        for (const auto& [time, v] : bodyAngles) t.AddKey(time, v);
    }
    return clip;
}

// Every clip ends with the body at its neutral place, size and angle as far as it has tracks for
// them, so the next one can start from there. Some clips serve two types: `jump` for the normal
// and the power jump, `left` and `right` for the lane change and the side look.
void GiveClips(HeroController& hero) {
    const Vec3 up(0.0f), one(1.0f), none(0.0f);
    // The body is 0.15 higher at 0.25 s and back down at 0.5 s, so the loop's end meets its start.
    // The two zero angle keys hold the body upright while running.
    const auto run = MakeClip("run", 0.5f, true, {{0.0f, up}, {0.25f, Vec3(0, 0.15f, 0)}, {0.5f, up}}, {}, {{0.0f, none}, {0.5f, none}});
    const auto jump = MakeClip("jump", 0.9f, false, {{0.0f, up}, {0.9f, up}}, {{0.0f, one}, {0.3f, Vec3(1, 0.8f, 1)}, {0.9f, one}},
                               {{0.0f, none}, {0.45f, Vec3(-25, 0, 0)}, {0.9f, none}});
    // The body stays at half height until 1.1 s and grows back in the last 0.1 s, during one full
    // turn about x; 360 degrees leaves it facing as it began.
    const auto roll = MakeClip("roll", 1.2f, false, {{0.0f, up}, {1.2f, up}}, {{0.0f, Vec3(1, 0.5f, 1)}, {1.1f, Vec3(1, 0.5f, 1)}, {1.2f, one}},
                               {{0.0f, none}, {1.2f, Vec3(360, 0, 0)}});
    // Leans 15 degrees by 0.2 s and straightens by 0.4 s; `right` is the same with the sign
    // turned.
    const auto left = MakeClip("left", 0.4f, false, {{0.0f, up}, {0.4f, up}}, {}, {{0.0f, none}, {0.2f, Vec3(0, 0, 15)}, {0.4f, none}});
    const auto right = MakeClip("right", 0.4f, false, {{0.0f, up}, {0.4f, up}}, {}, {{0.0f, none}, {0.2f, Vec3(0, 0, -15)}, {0.4f, none}});
    const auto fall = MakeClip("fall", 0.6f, false, {{0.0f, up}, {0.6f, up}}, {}, {{0.0f, Vec3(10, 0, 0)}, {0.6f, none}});
    using T = TypeAniRun;
    hero.SetClip(T::runNormal, run);
    hero.SetClip(T::jumpNormal, jump);
    hero.SetClip(T::jumpPower, jump);
    hero.SetClip(T::downNormal, roll);
    hero.SetClip(T::moveNormalLeft, left);
    hero.SetClip(T::moveNormalRight, right);
    hero.SetClip(T::fallNormal, fall);
    hero.SetClip(T::seeSideLeft, left);
    hero.SetClip(T::seeSideRight, right);
}

}  // namespace

engine::SceneObject* RunScene::BuildHero(engine::World& world) {
    auto lit = std::make_shared<engine::Material>(engine::ShaderKind::lit);
    engine::SceneObject* hero = world.CreateObject("Hero");
    // The hero's own layer is what lets the ground mask below leave him out.
    hero->SetLayer(GameLayers::kHero);
    hero->SetLocalPosition(Vec3(0.0f, 0.05f, 0.0f));
    auto* body = hero->AddComponent<engine::RigidBody>();
    // Contacts with the road and obstacles must not tip him over; the visible turns come from the
    // clips on "Body".
    body->SetFreezeRotation(true);
    body->SetInterpolation(true);
    // A roll's push in the air and the fall after a balloon or a flight come down on the road
    // faster than one step may sink him into it.
    body->SetContinuous(true);
    // A unit box scaled to 0.8 x 2 x 0.8 and centred at height 1 reaches from the hero's origin at
    // his feet to height 2. It is a child of its own so that the scale does not reach the model or
    // the ray point.
    engine::SceneObject* collider = world.CreateObject("Collider", hero);
    collider->SetLayer(GameLayers::kHero);
    collider->SetLocalScale(Vec3(0.8f, 2.0f, 0.8f));
    collider->SetLocalPosition(Vec3(0.0f, 1.0f, 0.0f));
    collider->AddComponent<engine::BoxCollider>(Vec3(1.0f));
    engine::SceneObject* ray = world.CreateObject("PointCheckRay", hero);
    ray->SetLocalPosition(Vec3(0.0f, 1.0f, 0.0f));

    // The clips address this child by its name, so renaming it here means renaming it in MakeClip
    // too.
    engine::SceneObject* look = world.CreateObject("Body", hero);
    engine::MeshBuilder mesh;
    mesh.AddBox(Vec3(0.0f, 0.45f, 0.0f), Vec3(0.5f, 0.9f, 0.4f), engine::Color(0.15f, 0.25f, 0.6f, 1));  // legs
    mesh.AddBox(Vec3(0.0f, 1.25f, 0.0f), Vec3(0.8f, 0.8f, 0.5f), engine::Color(0.95f, 0.45f, 0.1f, 1));  // jacket
    mesh.AddSphere(Vec3(0.0f, 1.9f, 0.0f), 0.3f, 6, 8, engine::Color(0.95f, 0.78f, 0.6f, 1));            // head
    mesh.AddBox(Vec3(0.0f, 2.15f, -0.02f), Vec3(0.5f, 0.15f, 0.5f), engine::Color(0.8f, 0.1f, 0.1f, 1));  // cap
    look->AddComponent<engine::MeshRenderer>(mesh.Build("hero"), lit);
    // The controller chooses the clips, so none may start by itself.
    hero->AddComponent<engine::ClipPlayer>()->playAutomatically = false;

    auto* controller = hero->AddComponent<HeroController>();
    controller->pointCheckRay = ray->handle();
    controller->myCollider = collider->handle();
    // The ray point lies at height 1, in the middle of the hero's own collider. Every layer but
    // his counts as ground; with his included, a ground check could find the hero himself.
    controller->groundMask = engine::Layers::all & ~engine::Layers::Bit(GameLayers::kHero);
    // Lane changes and jumps that feel right at the run's speeds.
    controller->speedMoveLeftRight = 12.0f;
    controller->speedMoveBack = 8.0f;
    controller->speedJumpNormal = 7.0f;
    controller->speedJumpPower = 8.0f;
    controller->speedJumpJumper = 10.0f;
    controller->speedJumpRocket = 10.0f;
    controller->speedJumpCable = 10.0f;
    controller->speedBalloonFly = 12.0f;  // up to the balloon height in about four seconds
    controller->speedJumpBonus = 5.0f;    // and up to the sky road in one
    GiveClips(*controller);
    return hero;
}

// Adds to the camera and the hero and reads the terrain and the hero's controller, so these must
// be set before the call. `content` may be null, and then SceneLook is given no scenes.
void RunScene::BuildWorldLook(engine::World& world, const TrackContent* content) const {
    // One material is shared by the render settings, RotateSkyBox and SceneLook, so a change made
    // through any of them shows in the sky that is drawn.
    auto sky = std::make_shared<engine::Material>(engine::ShaderKind::sky);
    sky->SetColor("_TopColor", engine::Color(0.22f, 0.42f, 0.82f, 1));
    sky->SetColor("_HorizonColor", engine::Color(0.80f, 0.87f, 0.95f, 1));
    sky->SetColor("_BottomColor", engine::Color(0.6f, 0.66f, 0.74f, 1));
    engine::RenderSettings::skybox = sky;
    engine::RenderSettings::fog = true;
    // The same colour as the sky's horizon, so that the far end of the road fades into the sky
    // without a visible edge. Change both together.
    engine::RenderSettings::fogColor = engine::Color(0.80f, 0.87f, 0.95f, 1);
    engine::RenderSettings::ambientLight = engine::Color(0.5f, 0.52f, 0.58f, 1);

    engine::SceneObject* look = world.CreateObject("WorldLook");
    look->AddComponent<RotateSkyBox>()->myMatSky = sky;
    auto* bend = look->AddComponent<engine::WorldBend>();
    bend->horizontalBend = 0.0f;
    bend->verticalBend = 0.5f;
    bend->horizontalBias = 5.0f;
    bend->verticalBias = 5.0f;
    look->AddComponent<CurvedController>();
    engine::SceneObject* sun = world.CreateObject("Sun");
    sun->SetLocalEulerAngles(Vec3(50, -35, 0));
    auto* light = sun->AddComponent<engine::Light>();
    light->intensity = 0.85f;
    // Each scene's own sky, fog, sun and ambient, following the streamer.
    auto* sceneLook = look->AddComponent<SceneLook>();
    if (content) sceneLook->SetScenes(*content);
    sceneLook->terrain = terrain->HandleAs<TerrainController>();
    sceneLook->sky = sky;
    sceneLook->sun = light->HandleAs<engine::Light>();

    auto* cam = camera->AddComponent<engine::Camera>();
    cam->fieldOfView = 60.0f;
    cam->farClip = 400.0f;
    auto* fog = camera->AddComponent<ChangeHeightFog>();
    fog->ResetValue();

    // The shadow under the hero.
    engine::SceneObject* templates = world.CreateObject("ShadowTemplate");
    // The disc below hangs under an inactive parent, so it is not drawn as an object of its own;
    // ShadowFixed is given it as the shadow to use.
    templates->SetActive(false);
    engine::SceneObject* disc = world.CreateObject("FakeShadow", templates);
    disc->AddComponent<engine::MeshRenderer>(engine::BlobShadow::MakeQuad(1.6f), engine::BlobShadow::SharedMaterial());
    auto* shadow = hero->AddComponent<ShadowFixed>();
    shadow->fakeShadow = disc->handle();
    // The shadow's ray starts from the same point as the hero's ground check.
    shadow->pointRaycast = heroController->pointCheckRay;
    // Only the road's and the barriers' layers can receive the shadow; whatever is on another
    // layer is ignored.
    shadow->colliderAllow = engine::Layers::Bit(GameLayers::kTerrain) | engine::Layers::Bit(GameLayers::kBarrier);
}

namespace {

// The stand-in run's screen: the main page's container and the score in the top right corner.
void BuildRunHud(engine::World& world) {
    // RunListeners reports this container as the main page when the run asks which page is
    // visible, so it has to be entered in `Modules`.
    engine::SceneObject* container = world.CreateObject("ContainMainGame");
    Modules.containMainGame = container->handle();

    // The score in the top right corner; the streamer writes it.
    auto* root = engine::ui::RectTransform::Create(world, "RunCanvas", nullptr);
    root->object().AddComponent<engine::ui::Canvas>()->referenceResolution = Modules.KTCScenes;
    auto* box = engine::ui::RectTransform::Create(world, "TextScorePlay", &root->object());
    // Both anchors are the top right corner, so the box stays there at any window size. Counted
    // from its centre, a box of 200 x 40 at (-112, -32) leaves 12 units free at the right and at
    // the top.
    box->SetPlacement(engine::Vec2(1.0f), engine::Vec2(1.0f), engine::Vec2(200.0f, 40.0f), engine::Vec2(-112.0f, -32.0f));
    auto* label = box->object().AddComponent<engine::ui::Label>();
    auto font = std::make_shared<engine::ui::Font>();
    const FontChoice& choice = AllLanguages::listFontLangA[0];
    font->name = "score";
    font->path = choice.path;
    font->faceIndex = choice.faceIndex;
    label->font = font;
    label->fontSize = 30.0f;
    label->color = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    label->alignment = engine::ui::Alignment::middleRight;
    // Stands until the first ScoreChanged, when ShowScore overwrites it.
    label->text = "0000000";
    // A score wider than the box is drawn past its edge instead of being wrapped or cut; with the
    // right alignment it grows to the left, away from the screen's edge.
    label->horizontalOverflow = engine::ui::HorizontalOverflow::overflow;
    label->verticalOverflow = engine::ui::VerticalOverflow::overflow;
    // ShowScore writes through this handle.
    Modules.textScorePlay = box->object().handle();
}

}  // namespace

RunScene RunScene::Build(engine::World& world, const TrackContent& content, const Options& options) {
    // Comes before any object below is put on one of the game's layers.
    GameLayers::Define();
    RunScene scene;

    // The pools the loading screen made, or new ones built from the content.
    const GamePools pools = GamePools::Ensure(world, content);
    scene.pool = pools.pool;

    // The name matters: RunListeners looks the object up by it to play the run's music there.
    scene.camera = world.CreateObject("MainCamera");
    scene.camera->AddComponent<RunListeners>();
    scene.camera->AddComponent<RivalPanel>();
    scene.terrain = scene.camera->AddComponent<TerrainController>();
    scene.terrain->poolTerrains = scene.pool->HandleAs<CreatePoolTerrains>();
    // The streamer keeps ordinary and bonus scenes in separate index lists; the flag selects which
    // kind is returned.
    scene.terrain->listIndexScenesNormal = content.SceneIndices(false);
    scene.terrain->listIndexScenesBonus = content.SceneIndices(true);
    scene.terrain->numEditSpeed = options.trackSpeed;

    scene.hero = BuildHero(world);
    scene.heroController = scene.hero->GetComponent<HeroController>();
    // Read again whenever the camera is sent back to the hero, so it must hold the hero before the
    // run's callbacks are used.
    Modules.mainCharacter = scene.hero->handle();
    // The streamer asks the hero for his ground height through this function and needs no
    // knowledge of his class. The handle is checked at each call, so a hero that is gone gives 0.
    scene.terrain->heroGroundNear = [h = scene.heroController->HandleAs<HeroController>()] {
        return h ? h->GetGroundNear() : 0.0f;
    };

    scene.cameraController = scene.camera->AddComponent<CameraController>();
    scene.enemy = RunChaser::Build(world);
    // The crash and the bonus road move the chaser, the camera and the streamer.
    {
        // The callbacks capture handles by value and never `scene`, which is a local that ends
        // with this function. Each one tests its handle first, so a chaser, camera or streamer
        // destroyed before the hero turns the call into nothing.
        HeroController& h = *scene.heroController;
        auto enemy = scene.enemy->HandleAs<EnemyController>();
        auto camera = scene.cameraController->HandleAs<CameraController>();
        auto terrain = scene.terrain->HandleAs<TerrainController>();
        // FIXME(item panels): the hoverboard's panel closes and removes it; until the panels
        // exist, losing it removes it here.
        h.onLoseSkis = [hero = h.HandleAs<HeroController>()] {
            if (hero) hero->EndPowerUp(PowerUp::hoverboard, true);
        };
        h.onChaserCatch = [enemy] {
            if (enemy) enemy->SetNearFarPoint(false);
        };
        h.onShowChaser = [enemy] {
            if (enemy) enemy->ShowMesh();
        };
        h.onCameraBack = [camera] {
            if (!camera) return;
            // The follow time set by onCameraFollow is undone here, before the camera gets the
            // hero as its target again.
            camera->ResetTimeFollow();
            camera->SetObjectFollow(Modules.mainCharacter.get());
        };
        h.onCameraFollow = [camera](engine::SceneObject& target, float timeFollow) {
            if (!camera) return;
            camera->SetObjectFollow(&target);
            camera->timeFollow = timeFollow;
        };
        h.onCameraRaise = [camera](const Vec3& addMore) {
            if (camera) camera->UpdateDeltaPoint(addMore);
        };
        h.onCameraRaiseEnd = [camera] {
            if (camera) camera->ResetDeltaPoint();
        };
        h.onNormalScene = [terrain] {
            if (terrain) terrain->SetNewScene(-1);
        };
        h.onBonusScene = [enemy, camera, terrain] {
            // The chaser stays out of sight on the bonus road; ShowMesh in onShowChaser is the
            // call that brings it back.
            if (enemy) enemy->HideMesh();
            if (terrain) terrain->SetBonusScene();
            if (camera) camera->SetPointAngle(Vec3(0.0f, 19.5f, -5.5f), Vec3(25.0f, 0.0f, 0.0f), Modules.timeShowChest, 1.0f);
        };
    }

    // The pools may have been made by the loading screen before this streamer existed, so the sky
    // pool gets its streamer only now.
    pools.sky->terrain = scene.terrain->HandleAs<TerrainController>();

    // The effect players the sound helpers share (the start-up scene hands over its own).
    if (Modules.audioSource.empty()) {
        engine::SceneObject* players = world.CreateObject("AudioSource");
        for (int i = 0; i < 8; ++i) Modules.audioSource.push_back(players->AddComponent<engine::SoundPlayer>()->HandleAs<engine::SoundPlayer>());
    }

    scene.page = world.CreateObject("PageMainGame")->AddComponent<PageMainGame>();
    // Without this option `autopilot` stays null in the returned scene.
    if (options.autopilot) {
        scene.autopilot = world.CreateObject("Autopilot")->AddComponent<HeroAutopilot>();
        scene.autopilot->hero = scene.heroController->HandleAs<HeroController>();
        scene.autopilot->terrain = scene.terrain->HandleAs<TerrainController>();
    }
    // Comes last because the look needs the hero, camera and terrain made above. Without it no
    // score label is created here, and ShowScore then has nothing to write to unless another label
    // is set.
    if (options.look) {
        scene.BuildWorldLook(world, &content);
        BuildRunHud(world);
    }
    // The struct holds plain pointers to objects that live in `world`; they are good only while
    // the world keeps those objects.
    return scene;
}

void RunScene::FinishPools(engine::World& world, float frameTime) const {
    // The limit stops a pool that never finishes from hanging the caller: with frames of 1/60 s it
    // gives up after about 1667 seconds of game time. The loop does not report which way it ended,
    // so a caller that depends on the pieces should ask `pool->done()`. A null pool returns at
    // once.
    for (int guard = 0; pool && !pool->done() && guard < 100000; ++guard) world.Frame(frameTime);
}

void RunScene::StartRun() const {
    // The global reset goes first, and the state becomes `play` only after the menu set-up and the
    // track's reset have run.
    Modules.ResetGame();
    heroController->SetupShowMenu(0);
    terrain->ResetTerrain();
    Modules.statusGame = StatusGame::play;
    // The hero stands on the road of the first piece, whatever happened while the pools built.
    hero->SetPosition(Vec3(0.0f, 0.05f, 0.0f));
    // The hero is in place and restarted before the camera and the chaser, so that both begin with
    // him at his starting point.
    heroController->RemoveForceHero(false);
    heroController->ReStart();
    cameraController->CallStart();
    enemy->ReStart(true);
    enemy->CallAniMenu(enemy->aniRun, 1.0f);  // the start animation's run, which a direct start skips
    // The same clip on the same object as PlayRunMusic uses for the ordinary road, so a later
    // change of music acts on the camera too. An unset clip starts the run without music.
    if (Modules.audioBackgrond) Modules.PlayAudioClipLoop(Modules.audioBackgrond, camera);  // as the main page's reset does
}

}  // namespace zelvaro
