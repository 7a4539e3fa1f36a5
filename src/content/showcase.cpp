/*
 * Sets up still-life stages in the world, one per named kind, for looking at the game's models and
 * attachments under fixed light. A kind's name is looked up in a table whose row holds a builder
 * function, and a Stage passed from step to step carries the camera, the shared material and the
 * name labels. The order matters: the look comes first because builders use its material and may
 * change its fog, the builder then places the camera and the models, and the labels come last
 * because they are projected through that camera. The icon sheet has no builder and bypasses the
 * stage entirely. Movement afterwards comes from small components that turn or drive objects each
 * frame.
 */
#include "content/showcase.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/cast.h"
#include "content/icons.h"
#include "content/pickup_effects.h"
#include "engine/particles/particle_system.h"
#include "engine/animation/clip_player.h"
#include "engine/log.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "state/all_languages.h"
#include "state/modules.h"
#include "state/profile.h"

namespace zelvaro {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

namespace {


// Swings a model to and fro about its upright, so it shows its front and both sides.
class Turntable : public engine::Component {
public:
    // Yaw in degrees around which the swing is centred. The cameras here look towards +z, so 180
    // turns an object's +z side to them.
    float baseYaw = 180.0f;
    // Degrees to either side of baseYaw: the defaults run from 145 to 215.
    float swing = 35.0f;
    // Radians per second inside the sine, so 0.7 gives one full swing in about 9 seconds. Spinning
    // ignores it.
    float rate = 0.7f;
    // Keeps neighbours out of step. It is an angle in radians when swinging, but counts as 40
    // degrees per unit when spinning.
    float phase = 0.0f;
    float tilt = 0.0f;
    // Full turns in one direction instead of the swing; `swing` and `rate` then have no effect.
    bool spin = false;

protected:
    void Update() override {
        const float t = static_cast<float>(world().time().time);
        // The yaw is worked out from the world's time instead of being added up, so it does not
        // depend on the frame rate. Spinning runs at 30 degrees a second, a full turn in 12
        // seconds.
        const float yaw = spin ? baseYaw + t * 30.0f + phase * 40.0f : baseYaw + swing * std::sin(t * rate + phase);
        // Replaces the whole local rotation every frame, so a rotation set on this object from
        // outside does not last. Its position is left alone, and stages use that to raise a model.
        object().SetLocalEulerAngles(Vec3(tilt, yaw, 0.0f));
    }
};

// Drives an object along z at `speed` (negative: towards the camera), back to `from` after `to`.
class Drive : public engine::Component {
public:
    float speed = -3.0f;
    // `to` must lie beyond `from` in the direction of `speed`. With a positive speed and `to`
    // below `from`, the object would be put back to `from` every frame.
    float from = 40.0f, to = -20.0f;

protected:
    void Update() override {
        Vec3 p = object().localPosition();
        p.z += speed * world().time().deltaTime;
        // The overshoot is dropped and the object restarts exactly at `from`. Its first position
        // need not be `from`: the moving train starts at 26, runs to -30 and from then on repeats
        // from 60.
        if ((speed < 0.0f && p.z < to) || (speed > 0.0f && p.z > to)) p.z = from;
        object().SetLocalPosition(p);
    }
};

// The working state of one Build call. It lives only during that call, while the objects made
// through it stay in the world.
struct Stage {
    engine::World& world;
    // Set by Camera(). Labels() uses it without a null check, so a builder that adds labels has to
    // call Camera().
    engine::Camera* camera = nullptr;
    // Made by SetLook() and shared by the ground, city, stands and road, whose colours come from
    // their meshes.
    std::shared_ptr<engine::Material> lit;
    std::vector<std::pair<Vec3, std::string>> labels;  // world point under a model, its name
    // One size for all the stage's labels, read when the builder has finished; the pills' height
    // and padding scale with it.
    float labelSize = 15.0f;
};

// The name a description starts with, without its "Name: " label.
std::string FirstLine(const std::string& text) {
    // Without a line break, find gives npos and substr keeps the whole text.
    std::string line = text.substr(0, text.find('\n'));
    // The colon with a space is tried before the bare one so that the space goes too: "Name: Ann"
    // gives "Ann", not " Ann". The wide colon serves texts that use full-width punctuation.
    for (const std::string sep : {": ", "：", ":"}) {
        const auto at = line.find(sep);
        // The limit counts bytes, not characters. A separator further in is taken as part of the
        // text, and the line is then kept whole.
        if (at != std::string::npos && at < 24) return line.substr(at + sep.size());
    }
    return line;
}

// Looks up list[index][language]. An index outside the list or a language without a text gives the
// fallback, so a catalogue entry lacking a translation still gets a label.
std::string LocalName(const AllLanguages::TextList& list, int index, const std::string& fallback) {
    const int lang = Profile.settings.language;
    if (index < 0 || index >= static_cast<int>(list.size())) return fallback;
    const auto& texts = list[static_cast<std::size_t>(index)];
    if (lang < 0 || lang >= static_cast<int>(texts.size())) return fallback;
    return FirstLine(texts[static_cast<std::size_t>(lang)]);
}

// Writes the global render settings and makes the sun, ground and city. The settings are static,
// so they outlast the stage and apply until something else sets them.
void SetLook(Stage& s) {
    auto sky = std::make_shared<engine::Material>(engine::ShaderKind::sky);
    sky->name = "showcase sky";
    // Dusk turning to day: a deep blue top over a warm peach horizon.
    sky->SetColor("_TopColor", Color(0.27f, 0.42f, 0.86f, 1));
    sky->SetColor("_HorizonColor", Color(1.0f, 0.8f, 0.66f, 1));
    sky->SetColor("_BottomColor", Color(0.86f, 0.66f, 0.7f, 1));
    engine::RenderSettings::skybox = sky;
    engine::RenderSettings::fog = true;
    // The ground fades into the horizon's own colour, so there is no seam.
    engine::RenderSettings::fogColor = Color(1.0f, 0.8f, 0.66f, 1);
    // The city begins at z = 58, some 70 units from the cameras near z = -12, so it stands inside
    // this range and is partly hazed. The street stages replace both distances.
    engine::RenderSettings::fogStartDistance = 18.0f;
    engine::RenderSettings::fogEndDistance = 100.0f;
    // Sky light from above, warm light bounced off the plaza from below, bright edges.
    engine::RenderSettings::ambientLight = Color(0.6f, 0.62f, 0.76f, 1);
    engine::RenderSettings::groundAmbientLight = Color(0.62f, 0.5f, 0.48f, 1);
    engine::RenderSettings::rimLight = 0.35f;
    engine::SceneObject* sun = s.world.CreateObject("Sun");
    // By the convention in Camera(), a pitch of 42 points the forward axis down and a yaw of -30
    // points it towards -x and +z, away from the viewer.
    sun->SetLocalEulerAngles(Vec3(42, -30, 0));
    auto* light = sun->AddComponent<engine::Light>();
    light->intensity = 0.78f;
    light->color = Color(1.0f, 0.93f, 0.82f, 1);
    s.lit = std::make_shared<engine::Material>(engine::ShaderKind::lit);
    s.lit->name = "showcase set";

    // A plaza: soft pink paving with lighter rings.
    engine::MeshBuilder b;
    b.AddPlane(Vec3(0, 0, 40), 300.0f, 300.0f, Color(0.84f, 0.78f, 0.9f, 1));
    engine::SceneObject* ground = s.world.CreateObject("Ground");
    ground->AddComponent<engine::MeshRenderer>(b.Build("plaza"), s.lit);
    // The road's top lies at exactly y = 0. Lowering the plaza a little keeps the two surfaces out
    // of one plane, where they would flicker.
    ground->SetLocalPosition(Vec3(0, -0.02f, 0));

    // A pastel city behind, fading into the warm horizon.
    const Color pastel[] = {Color(0.98f, 0.72f, 0.7f, 1), Color(0.72f, 0.8f, 0.98f, 1), Color(0.98f, 0.88f, 0.62f, 1),
                            Color(0.74f, 0.92f, 0.82f, 1), Color(0.86f, 0.76f, 0.96f, 1)};
    // A fixed seed gives the same city on every run, so pictures of a stage can be compared.
    std::uint32_t dice = 12345u;
    // A linear congruential generator that relies on unsigned wrap-around. The upper 24 bits
    // divided by 2^24 fit a float exactly and give a value from 0 up to but not including 1. Each
    // call advances one shared sequence, so adding or removing a call changes every building after
    // it.
    auto next = [&dice] {
        dice = dice * 1664525u + 1013904223u;
        return static_cast<float>(dice >> 8) / static_cast<float>(1u << 24);
    };
    for (int row = 0; row < 2; ++row) {
        for (float x = -70.0f; x < 70.0f;) {
            // Widths run from 4 to 9 and depths from 4 to 7. Heights reach 8 in the front row and
            // 13 in the back row, so the back row can show above the front one.
            const float w = 4.0f + 5.0f * next(), hgt = 3.0f + (row ? 10.0f : 5.0f) * next(), d = 4.0f + 3.0f * next();
            const Color c = pastel[static_cast<int>(next() * 5.0f) % 5];
            // `x` is the building's left edge and boxes are placed by their centre, hence the half
            // width; half the height puts the foot at y = 0. The front row falls at z 58 to 62,
            // the back row at 72 to 76.
            const Vec3 at(x + w * 0.5f, hgt * 0.5f, 58.0f + row * 14.0f + next() * 4.0f);
            b.AddBox(at, Vec3(w, hgt, d), c);
            // The roof slab is 0.6 high, so raising its centre 0.3 above the block's top rests it
            // there. It is 6% wider to form an overhang.
            b.AddBox(at + Vec3(0, hgt * 0.5f + 0.3f, 0), Vec3(w * 1.06f, 0.6f, d * 1.06f), c * 0.86f);
            // A few lit windows.
            for (float wy = 2.0f; wy < hgt - 1.5f; wy += 2.4f) {
                // `wx` is measured from the building's centre. A width of 6 gives the places -2,
                // -0.4 and 1.2, three windows in a row.
                for (float wx = -w * 0.5f + 1.0f; wx < w * 0.5f - 0.8f; wx += 1.6f) {
                    // About 55% of the places get a window, and about 30% of those are warmly lit.
                    // The pane is 0.1 thick and centred 0.05 before the wall, so its back touches
                    // the side facing the camera.
                    if (next() < 0.55f) b.AddBox(Vec3(at.x + wx, wy, at.z - d * 0.5f - 0.05f), Vec3(0.8f, 1.1f, 0.1f),
                                                 next() < 0.3f ? Color(1.0f, 0.93f, 0.7f, 1) : Color(0.62f, 0.72f, 0.9f, 1));
                }
            }
            // Leaves a gap of 0.6 to 2.6 before the next building.
            x += w + 0.6f + 2.0f * next();
        }
    }
    engine::SceneObject* city = s.world.CreateObject("City");
    city->AddComponent<engine::MeshRenderer>(b.Build("city"), s.lit);
}

void Camera(Stage& s, Vec3 position, Vec3 lookAt, float fov) {
    engine::SceneObject* eye = s.world.CreateObject("MainCamera");
    eye->SetLocalPosition(position);
    // The two points must differ, or normalizing a zero vector gives no usable direction.
    const Vec3 d = glm::normalize(lookAt - position);
    const float yaw = glm::degrees(std::atan2(d.x, d.z));
    // Positive pitch looks down. For the heroes the view drops 1.95 over a distance of 14.2, which
    // gives about 7.8 degrees.
    const float pitch = glm::degrees(std::asin(-d.y));
    eye->SetLocalEulerAngles(Vec3(pitch, yaw, 0));
    s.camera = eye->AddComponent<engine::Camera>();
    s.camera->fieldOfView = fov;
    // Lies beyond the longest fog range, 190, so distant things fade out before the clip plane
    // could cut them.
    s.camera->farClip = 300.0f;
}

// A round stand: a pale top with a coloured rim, and a soft shadow on it.
engine::SceneObject* Pedestal(Stage& s, Vec3 at, float radius, Color rim) {
    engine::MeshBuilder b;
    // The rim reaches from -0.3 to -0.08 and the pale top from there to 0. The stand's origin is
    // therefore its upper surface, and a child at height 0 stands on it.
    b.AddCylinder(Vec3(0, -0.3f, 0), radius, 0.22f, 28, rim);
    b.AddCylinder(Vec3(0, -0.08f, 0), radius * 0.94f, 0.08f, 28, Color(0.98f, 0.96f, 0.94f, 1));
    engine::SceneObject* stand = s.world.CreateObject("Pedestal");
    stand->AddComponent<engine::MeshRenderer>(b.Build("pedestal"), s.lit);
    stand->SetLocalPosition(at);
    engine::SceneObject* shadow = s.world.CreateObject("Shadow", stand);
    shadow->AddComponent<engine::MeshRenderer>(engine::BlobShadow::MakeQuad(radius * 1.5f), engine::BlobShadow::SharedMaterial());
    // Just above the stand's top, so the two surfaces do not flicker against each other.
    shadow->SetLocalPosition(Vec3(0, 0.005f, 0));
    return stand;
}

// Does nothing without an object or a clip, so callers can pass lookups straight in.
void Play(engine::SceneObject* o, const engine::ClipRef& clip, float phase) {
    if (!o || !clip) return;
    // An existing player is reused, so a second call on the same object changes its clip instead
    // of adding another player.
    auto* player = o->GetComponent<engine::ClipPlayer>();
    if (!player) player = o->AddComponent<engine::ClipPlayer>();
    // Despite its name, `phase` changes the speed, not the starting point: the first seven heroes
    // play at 1.00 to 1.42 times normal speed and drift apart.
    player->Play(clip, 1.0f + 0.07f * phase, true);
}

// Places the pills once, from where the points are at build time. They do not follow a model that
// drives on or a camera that moves later.
void Labels(Stage& s) {
    auto* root = engine::ui::RectTransform::Create(s.world, "ShowcaseCanvas", nullptr);
    auto* canvas = root->object().AddComponent<engine::ui::Canvas>();
    canvas->referenceResolution = Vec2(engine::ui::kReferenceWidth, engine::ui::kReferenceHeight);
    const int lang = std::clamp(Profile.settings.language, 0, AllLanguages::kLanguageCount - 1);
    const FontChoice& f = AllLanguages::listFontLangA[static_cast<std::size_t>(lang)];
    auto font = std::make_shared<engine::ui::Font>();
    font->name = "showcase";
    font->path = f.path;
    font->faceIndex = f.faceIndex;
    font->role = engine::ui::FontRole::a;
    // The projection uses the canvas's reference proportions, matching the reference size that the
    // result is multiplied by below.
    const float aspect = engine::ui::kReferenceWidth / engine::ui::kReferenceHeight;
    for (const auto& [point, name] : s.labels) {
        const Vec3 v = s.camera->WorldToViewportPoint(point, aspect);
        // A point behind the camera would still project to a place on the screen, so it gets no
        // pill.
        if (v.z <= 0) continue;
        // Viewport shares become canvas units from the lower left corner: (0.5, 0.5) is the middle
        // of the canvas.
        const Vec2 centre(v.x * engine::ui::kReferenceWidth, v.y * engine::ui::kReferenceHeight);
        auto* pill = engine::ui::RectTransform::Create(s.world, "NamePill", &root->object());
        auto* back = pill->object().AddComponent<engine::ui::Image>();
        back->picture = Icons::Shared().Get("pill");
        // The names are for reading only and must not catch taps.
        back->raycastTarget = false;
        auto* text = engine::ui::RectTransform::Create(s.world, "Name", &pill->object());
        auto* label = text->object().AddComponent<engine::ui::Label>();
        label->text = name;
        label->font = font;
        label->fontSize = s.labelSize;
        label->alignment = engine::ui::Alignment::middleCenter;
        label->horizontalOverflow = engine::ui::HorizontalOverflow::overflow;
        label->color = Color(0.22f, 0.2f, 0.36f, 1);
        // The pill fits its name.
        const float w = std::max(label->preferredWidth() + s.labelSize * 1.6f, 60.0f), h = s.labelSize * 1.75f;
        // Zero anchors measure `centre` from the lower left corner, as it was computed. The width
        // relies on the label's text, font and size being set already; at size 15 the pill adds 24
        // to the name's width and is 26.25 high.
        pill->SetPlacement(Vec2(0.0f), Vec2(0.0f), Vec2(w, h), centre);
        text->Stretch();
    }
}

// Stages pick a rim with index % 5, so the number of colours and that divisor must change
// together.
const Color kRims[] = {Color(0.2f, 0.7f, 0.78f, 1), Color(1.0f, 0.55f, 0.45f, 1), Color(0.55f, 0.45f, 0.9f, 1),
                       Color(1.0f, 0.75f, 0.25f, 1), Color(0.4f, 0.78f, 0.5f, 1)};

void Heroes(Stage& s, Cast& cast) {
    Camera(s, Vec3(0, 4.4f, -12.0f), Vec3(0, 2.45f, 2.2f), 35.0f);
    // Three tiers like a team photo: two at the back, three in the middle, two in front.
    const int rows[3] = {2, 3, 2};
    // Both arrays are indexed by tier, 0 being the front: each tier further back is 1.35 higher
    // and 2.6 deeper.
    const float tierY[3] = {0.0f, 1.35f, 2.7f}, tierZ[3] = {0.0f, 2.6f, 5.2f};
    const auto& heroes = cast.catalog().heroes;
    // Runs on across the tiers, which hold seven heroes in all. Further catalogue entries are not
    // shown, and a shorter list leaves the last places empty.
    std::size_t index = 0;
    const int order[3] = {0, 1, 2};
    for (int t : order) {
        const int row = t;  // front row first
        const int count = rows[row];
        for (int i = 0; i < count && index < heroes.size(); ++i, ++index) {
            // Centres a tier on x = 0: three heroes stand at -2.15, 0 and 2.15, two at -1.075 and
            // 1.075.
            const float x = (static_cast<float>(i) - (count - 1) * 0.5f) * 2.15f;
            const Vec3 at(x, tierY[row], tierZ[row]);
            engine::SceneObject* stand = Pedestal(s, at, 0.62f, kRims[index % 5]);
            engine::SceneObject* turn = s.world.CreateObject("Turntable", stand);
            auto* spin = turn->AddComponent<Turntable>();
            spin->phase = static_cast<float>(index) * 0.9f;
            const CastEntry& hero = heroes[index];
            engine::SceneObject* o = cast.MakeHero(s.world, hero, turn);
            Play(o, cast.HeroClip("idleMenu"), static_cast<float>(index));
            // The point lies just before the stand's rim (0.7 against a radius of 0.62), so the
            // pill hangs below the feet. `note` is the index into the translated hero texts.
            s.labels.push_back({at + Vec3(0, -0.05f, -0.7f), LocalName(AllLanguages::heroInfoHero, hero.note, hero.name)});
        }
    }
}

void Boards(Stage& s, Cast& cast) {
    Camera(s, Vec3(0, 3.3f, -11.8f), Vec3(0, 2.0f, 0.8f), 40.0f);
    {
        // The step the back row stands on.
        engine::MeshBuilder b;
        // The step and its cover reach up to 1.96. The back stands sit at 2.15 with a foot 0.3
        // lower, at 1.85, so they sink slightly into it and show no gap.
        b.AddBox(Vec3(0, 0.95f, 1.8f), Vec3(5.4f, 1.9f, 1.3f), Color(0.9f, 0.74f, 0.86f, 1));
        b.AddBox(Vec3(0, 1.92f, 1.8f), Vec3(5.5f, 0.08f, 1.4f), Color(0.98f, 0.95f, 0.97f, 1));
        s.world.CreateObject("Step")->AddComponent<engine::MeshRenderer>(b.Build("step"), s.lit);
    }
    // Like a shop's wall: the boards stand on their tails in two rows, tops to the front.
    s.labelSize = 10.5f;
    const auto& boards = cast.catalog().hoverboards;
    for (std::size_t i = 0; i < boards.size(); ++i) {
        // Five to a row, the first five on the step. There are places for ten boards; an eleventh
        // would take the same place as the sixth.
        const int row = static_cast<int>(i / 5), col = static_cast<int>(i % 5);
        const Vec3 at((static_cast<float>(col) - 2.0f) * 0.95f, row == 0 ? 2.15f : 0.0f, row == 0 ? 1.8f : 0.0f);
        engine::SceneObject* stand = Pedestal(s, at, 0.42f, kRims[i % 5]);
        engine::SceneObject* turn = s.world.CreateObject("Turntable", stand);
        // Lifts the turning point above the stand, because the upright board reaches both above
        // and below it.
        turn->SetLocalPosition(Vec3(0, 0.88f, 0));
        auto* spin = turn->AddComponent<Turntable>();
        spin->baseYaw = 0.0f;
        spin->swing = 40.0f;
        spin->phase = static_cast<float>(i) * 0.7f;
        // Negative pitch raises the front, here to 76 degrees, so the board leans a little instead
        // of standing straight up.
        spin->tilt = -76.0f;
        if (auto m = cast.Model(boards[i].model)) m->Instantiate(s.world, turn, boards[i].name);
        s.labels.push_back(
            {at + Vec3(0, 0.0f, -0.5f), LocalName(AllLanguages::heroInfoHoverboard, boards[i].note, boards[i].name)});
    }
}

void Chaser(Stage& s, Cast& cast) {
    Camera(s, Vec3(0, 3.8f, -11.5f), Vec3(0, 1.4f, 2.0f), 40.0f);
    engine::SceneObject* stand = Pedestal(s, Vec3(1.4f, 0, 0.5f), 0.75f, kRims[0]);
    engine::SceneObject* turn = s.world.CreateObject("Turntable", stand);
    turn->AddComponent<Turntable>();
    engine::SceneObject* guard = cast.MakeChaser(s.world, turn);
    Play(guard, cast.ChaserClip("idle"), 0.0f);
    s.labels.push_back({Vec3(1.4f, -0.05f, -0.3f), "Guard"});
    // Every prop with a model gets the same position and label point, so the layout has room for
    // one.
    for (const CastEntry& p : cast.catalog().props) {
        if (auto m = cast.Model(p.model)) {
            engine::SceneObject* car = m->Instantiate(s.world, nullptr, p.name);
            car->SetLocalPosition(Vec3(-1.2f, 0, 4.2f));
            car->SetLocalEulerAngles(Vec3(0, 145, 0));
            s.labels.push_back({Vec3(-1.2f, -0.05f, 1.6f), p.name == "PoliceCar" ? "Police car" : p.name});
        }
    }
}

void PowerUps(Stage& s, Cast& cast) {
    Camera(s, Vec3(0, 6.6f, -10.0f), Vec3(0, 1.1f, 2.6f), 44.0f);
    // A hero wearing every attachment in the middle, the models on stands around.
    const auto& heroes = cast.catalog().heroes;
    if (!heroes.empty()) {
        engine::SceneObject* stand = Pedestal(s, Vec3(-0.95f, 0, -1.3f), 0.7f, kRims[2]);
        engine::SceneObject* turn = s.world.CreateObject("Turntable", stand);
        auto* spin = turn->AddComponent<Turntable>();
        spin->swing = 40.0f;
        engine::SceneObject* hero = cast.MakeHero(s.world, heroes[0], turn);
        for (const CastItem& item : cast.catalog().items) {
            // The balloon and the cable are left off the hero and appear on their own stands
            // further back.
            if (item.model.empty() || item.name == "Balloon" || item.name == "Cable") continue;
            cast.Attach(s.world, *hero, heroes[0].codeBody, item, item.model, item.name);
        }
        Play(hero, cast.HeroClip("runMagnet"), 0.0f);
        // A second runner rides a board: the hoverboard is an attachment too.
        if (heroes.size() > 1 && !cast.catalog().hoverboards.empty()) {
            engine::SceneObject* rideStand = Pedestal(s, Vec3(1.05f, 0, -0.7f), 0.8f, kRims[4]);
            engine::SceneObject* rideTurn = s.world.CreateObject("Turntable", rideStand);
            auto* rideSpin = rideTurn->AddComponent<Turntable>();
            rideSpin->swing = 40.0f;
            rideSpin->phase = 2.0f;
            engine::SceneObject* rider = cast.MakeHero(s.world, heroes[1], rideTurn);
            if (const CastItem* skis = cast.catalog().FindItem("Skis")) {
                cast.Attach(s.world, *rider, heroes[1].codeBody, *skis, cast.catalog().hoverboards[1].model, "Skis");
            }
            Play(rider, cast.HeroClip("runSkis"), 0.0f);
        }
    }
    // The shop's names for them, in the current language.
    auto local = [](const AllLanguages::Texts& texts) {
        // The clamp guards against a saved language out of range. A list shorter than the language
        // index gives its first text, so the list must not be empty.
        const auto lang = static_cast<std::size_t>(std::clamp(Profile.settings.language, 0, AllLanguages::kLanguageCount - 1));
        return lang < texts.size() ? texts[lang] : texts.front();
    };
    // Catalogue names paired with the names to show. Each row takes the place with the same index
    // in `places`, so the two lists must grow together.
    const std::vector<std::pair<std::string, std::string>> shown = {{"ShoeLeft", local(AllLanguages::shopSneaker)},
                                                                    {"Magnet", local(AllLanguages::shopCoinMagnet)},
                                                                    {"Rocket", local(AllLanguages::shopJetpack)},
                                                                    {"Cable", local(AllLanguages::shopHoverbike)},
                                                                    {"Balloon", "BALLOON"}};
    const Vec3 places[] = {{2.2f, 0, 3.0f}, {-2.2f, 0, 3.0f}, {1.3f, 0, 4.8f}, {-1.3f, 0, 4.8f}, {0.0f, 0, 6.6f}};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const CastItem* item = cast.catalog().FindItem(shown[i].first);
        // An item missing from the catalogue leaves its own place empty; the others do not move
        // up.
        if (!item) continue;
        engine::SceneObject* stand = Pedestal(s, places[i], 0.6f, kRims[i % 5]);
        engine::SceneObject* turn = s.world.CreateObject("Turntable", stand);
        turn->SetLocalPosition(Vec3(0, 0.45f, 0));
        auto* spin = turn->AddComponent<Turntable>();
        spin->spin = true;
        // One unit is 40 degrees when spinning, so each model is that far ahead of the one before.
        spin->phase = static_cast<float>(i);
        if (auto m = cast.Model(item->model)) {
            engine::SceneObject* o = m->Instantiate(s.world, turn, item->name);
            // Worn things are small: show them larger than life.
            o->SetLocalScale(Vec3(item->name == "Balloon" ? 0.8f : (item->name == "Rocket" || item->name == "Cable" ? 2.0f : 2.6f)));
        }
        s.labels.push_back({places[i] + Vec3(0, -0.05f, -0.65f), shown[i].second});
    }
}

// ---- the street's library ------------------------------------------------------------------

constexpr float kLane = 5.0f;        // lanes are this far apart
// One and a half lanes: the lane centres are at -5, 0 and 5 and the edges at 7.5 on either side,
// so this must change with kLane.
constexpr float kRoadHalf = 7.5f;    // the road is three lanes wide

// A model of data/models placed in the world, turned by `yaw` degrees; null when it is missing.
engine::SceneObject* Put(Stage& s, Cast& cast, const std::string& model, Vec3 at, float yaw = 0.0f, float scale = 1.0f,
                         engine::SceneObject* parent = nullptr) {
    const auto m = cast.Model(model);
    // A missing model leaves a gap and the stage goes on. Callers that use the result have to
    // check it.
    if (!m) return nullptr;
    engine::SceneObject* o = m->Instantiate(s.world, parent, model);
    // The placement is local: relative to `parent` when there is one, otherwise in the world.
    o->SetLocalPosition(at);
    o->SetLocalEulerAngles(Vec3(0, yaw, 0));
    o->SetLocalScale(Vec3(scale));
    return o;
}

// The road of a run from `z0` to `z1`: asphalt, lane dashes, kerbs and pavements.
void Road(Stage& s, float z0, float z1) {
    engine::MeshBuilder b;
    const float mid = 0.5f * (z0 + z1), len = z1 - z0;
    b.AddBox(Vec3(0, -0.05f, mid), Vec3(2.0f * kRoadHalf, 0.1f, len), Color(0.46f, 0.47f, 0.6f, 1));
    for (float x : {-0.5f * kLane, 0.5f * kLane}) {
        // Dashes 3 long repeat every 6. `z` is a dash's near end: a road from -30 has its first
        // dash from -29 to -26.
        for (float z = z0 + 1.0f; z < z1; z += 6.0f) b.AddBox(Vec3(x, 0.005f, z + 1.5f), Vec3(0.22f, 0.02f, 3.0f), Color(0.96f, 0.94f, 0.86f, 1));
    }
    for (float side : {-1.0f, 1.0f}) {
        b.AddBox(Vec3(side * (kRoadHalf + 0.2f), 0.1f, mid), Vec3(0.4f, 0.2f, len), Color(0.95f, 0.9f, 0.86f, 1));
        // The pavement runs from 7.9 to 15.9 on each side with its top at 0.16, the height at
        // which Kerb() stands its models.
        b.AddBox(Vec3(side * (kRoadHalf + 4.4f), 0.08f, mid), Vec3(8.0f, 0.16f, len), Color(0.9f, 0.8f, 0.78f, 1));
    }
    s.world.CreateObject("Road")->AddComponent<engine::MeshRenderer>(b.Build("road"), s.lit);
}

// A scenery model on a kerb: it is made for the right one, facing the road; turned round on the left.
engine::SceneObject* Kerb(Stage& s, Cast& cast, const std::string& model, float side, float x, float z) {
    // `x` is the distance from the road's middle and `side` is 1 or -1, which mirrors the place.
    return Put(s, cast, model, Vec3(side * x, 0.16f, z), side > 0 ? 0.0f : 180.0f);
}

// A street is seen down its length: the haze starts further off than on the plaza.
void StreetAir() {
    // Overrides the values from SetLook(), so it has to run after it; the builders call it first
    // thing.
    engine::RenderSettings::fogStartDistance = 45.0f;
    engine::RenderSettings::fogEndDistance = 190.0f;
}

void Obstacles(Stage& s, Cast& cast) {
    StreetAir();
    Camera(s, Vec3(0, 12.0f, -25.0f), Vec3(0, 1.0f, 12.0f), 52.0f);
    Road(s, -30.0f, 120.0f);
    s.labelSize = 11.0f;
    // The near row: what is jumped, rolled under or stumbled over.
    Put(s, cast, "barrier_low", Vec3(-kLane, 0, 0));
    s.labels.push_back({Vec3(-kLane, 0, -0.8f), "Low barrier"});
    Put(s, cast, "cone", Vec3(-0.9f, 0, -0.5f));
    Put(s, cast, "bin", Vec3(0.9f, 0, 0.2f), -15.0f);
    s.labels.push_back({Vec3(0, 0, -1.2f), "Cone, bin"});
    // Raised 1.6 above the road to leave the gap the runner rolls through.
    Put(s, cast, "barrier_high", Vec3(kLane, 1.6f, 0));
    s.labels.push_back({Vec3(kLane, 0, -0.8f), "High barrier"});
    // Further on: a wall, a ramp up onto a standing train, a train driving at the runner.
    Put(s, cast, "wall", Vec3(-kLane, 0, 12.0f));
    s.labels.push_back({Vec3(-kLane, 0, 8.6f), "Wall"});
    Put(s, cast, "ramp", Vec3(0, 0, 11.0f));
    s.labels.push_back({Vec3(0, 0, 5.6f), "Ramp"});
    Put(s, cast, "train", Vec3(0, 0, 26.0f));
    s.labels.push_back({Vec3(0, 4.2f, 24.0f), "Train"});
    // The train drives on from here, while its label stays where the train started.
    if (engine::SceneObject* train = Put(s, cast, "train_moving", Vec3(kLane, 0, 26.0f))) {
        auto* drive = train->AddComponent<Drive>();
        drive->from = 60.0f;
        drive->to = -30.0f;
        drive->speed = -2.0f;
    }
    s.labels.push_back({Vec3(kLane, 0, 13.2f), "Moving train"});
    // A tunnel at the end of the street.
    Put(s, cast, "tunnel_portal", Vec3(0, 0, 52.0f));
    // Sections stand at 64, 84 and 104, behind the portal at 52.
    for (int i = 0; i < 3; ++i) Put(s, cast, "tunnel_section", Vec3(0, 0, 64.0f + 20.0f * i));
    s.labels.push_back({Vec3(0, 9.6f, 52.0f), "Tunnel"});
    for (float side : {-1.0f, 1.0f}) {
        // The last fence is placed at z = 40, short of the tunnel.
        for (float z = -20.0f; z < 50.0f; z += 10.0f) Kerb(s, cast, "fence", side, kRoadHalf + 0.6f, z);
    }
}

void Scenery(Stage& s, Cast& cast) {
    StreetAir();
    // From the left lane looking over to the right kerb and on down the street.
    Camera(s, Vec3(-3.0f, 10.0f, -24.0f), Vec3(9.0f, 2.5f, 20.0f), 50.0f);
    // A car going up the street.
    if (engine::SceneObject* car = Put(s, cast, "police_car", Vec3(kLane, 0, 4.0f))) {
        auto* drive = car->AddComponent<Drive>();
        // Driving away needs a positive speed with `to` above `from`. After its first run from 4
        // the car covers 140 units a lap, 28 seconds.
        drive->speed = 5.0f;
        drive->from = -20.0f;
        drive->to = 120.0f;
    }
    Road(s, -40.0f, 160.0f);
    s.labelSize = 11.0f;
    const char* buildings[] = {"building_shop", "building_house", "building_tower", "building_brick"};
    // Each building's length along the street, in the same order as `buildings` and `names`; the
    // three arrays share one index.
    const float widths[] = {10.0f, 9.0f, 9.0f, 12.0f};
    const char* names[] = {"Shop", "House", "Tower", "Warehouse"};
    for (float side : {-1.0f, 1.0f}) {
        float z = side > 0 ? -2.0f : 4.0f;
        for (int i = 0; i < 10; ++i) {
            // The left side starts two models further on, so that the two sides differ at the same
            // step.
            const int k = (i + (side > 0 ? 0 : 2)) % 4;
            // `z` is the near edge of the plot and the model is placed by its middle. On the
            // right, the shop covers -2 to 8 with its middle at 3; after the gap of 1.5 the house
            // starts at 9.5 with its middle at 14.
            Kerb(s, cast, buildings[k], side, kRoadHalf + 8.4f, z + 0.5f * widths[k]);
            // Four buildings go once through the four models, so each is named once, on the side
            // the camera looks at.
            if (side > 0 && i < 4) s.labels.push_back({Vec3(kRoadHalf + 4.9f, 5.2f, z + 0.5f * widths[k]), names[k]});
            z += widths[k] + 1.5f;
        }
        for (float zz = -30.0f; zz < 150.0f; zz += 10.0f) Kerb(s, cast, "fence", side, kRoadHalf + 0.6f, zz);
    }
    // The kerb's furniture in front of them, spread from near to far.
    struct Furniture {
        const char* model;
        // `x` counts outwards from the road's edge, not from its middle.
        float x, z;
        const char* name;
    };
    const Furniture furniture[] = {{"traffic_light", 1.2f, 2.0f, "Traffic light"}, {"tree_round", 2.6f, 8.0f, "Tree"},
                                   {"street_lamp", 1.2f, 14.0f, "Lamp"},            {"sign_street", 1.4f, 19.0f, "Sign"},
                                   {"tree_pine", 2.6f, 25.0f, "Pine"},              {"billboard", 3.2f, 34.0f, "Billboard"}};
    for (const Furniture& f : furniture) {
        Kerb(s, cast, f.model, 1.0f, kRoadHalf + f.x, f.z);
        s.labels.push_back({Vec3(kRoadHalf + f.x, 0, f.z - 1.2f), f.name});
    }
    s.labels.push_back({Vec3(kRoadHalf + 0.6f, 0, -3.0f), "Fence"});
    for (float z : {40.0f, 60.0f, 80.0f, 100.0f}) {
        Kerb(s, cast, "tree_round", 1.0f, kRoadHalf + 2.6f, z);
        Kerb(s, cast, "street_lamp", 1.0f, kRoadHalf + 1.2f, z + 6.0f);
    }
    for (float z : {0.0f, 20.0f, 40.0f, 60.0f, 80.0f}) {
        Kerb(s, cast, "tree_pine", -1.0f, kRoadHalf + 2.6f, z + 4.0f);
        Kerb(s, cast, "street_lamp", -1.0f, kRoadHalf + 1.2f, z + 10.0f);
    }
    Kerb(s, cast, "traffic_light", -1.0f, kRoadHalf + 1.2f, 30.0f);
}

void Pickups(Stage& s, Cast& cast) {
    StreetAir();
    Camera(s, Vec3(0, 13.5f, -7.6f), Vec3(0, 0.0f, 6.5f), 47.0f);
    s.labelSize = 10.0f;
    struct Shown {
        const char* model;
        const char* name;
        float scale;
    };
    const Shown shown[] = {
        {"coin", "Coin", 1.3f},           {"key", "Key", 1.3f},
        {"pickup_sneaker", "Power shoes", 1.0f}, {"pickup_magnet", "Magnet", 1.0f},
        {"pickup_jetpack", "Jetpack", 1.0f},     {"pickup_hoverboard", "Hoverboard", 1.0f},
        {"pickup_hoverbike", "Hoverbike", 1.0f}, {"pickup_balloon", "Balloon", 0.9f},
        {"trampoline", "Trampoline", 0.5f},      {"xpoint", "X-point", 1.0f},
        {"score_booster", "Score booster", 1.0f}, {"head_start", "Head start", 1.0f},
        {"mystery_box", "Mystery box", 1.0f},    {"mission_gem", "Mission gem", 1.2f},
        {"mission_star", "Mission star", 1.0f},  {"mission_donut", "Mission donut", 1.1f},
        {"mission_trophy", "Trophy", 1.1f},      {"camera_gate", "Camera gate", 0.3f},
        {"bonus_item", "Bonus road", 1.0f},      {"bonus_tile", "Sky tile", 0.3f},
        {"reward_box", "Reward box", 0.65f},
    };
    const int columns = 4;
    // Taken from the table, so a new row needs no other change here. The 21 entries fill five rows
    // of four and start a sixth.
    const int count = static_cast<int>(sizeof shown / sizeof shown[0]);
    for (int i = 0; i < count; ++i) {
        const int row = i / columns, col = i % columns;
        // Columns stand at -2.7, -0.9, 0.9 and 2.7; rows start at -0.6 and go back 2.05 each.
        const Vec3 at((static_cast<float>(col) - 1.5f) * 1.8f, 0, -0.6f + static_cast<float>(row) * 2.05f);
        engine::SceneObject* stand = Pedestal(s, at, 0.55f, kRims[i % 5]);
        engine::SceneObject* turn = s.world.CreateObject("Turntable", stand);
        auto* spin = turn->AddComponent<Turntable>();
        spin->baseYaw = 0.0f;
        spin->swing = 28.0f;
        spin->phase = static_cast<float>(i) * 0.8f;
        // Wrapped in a string so that the text is compared, not the pointers.
        const float y = std::string(shown[i].model) == "bonus_tile" ? 0.25f : 0.0f;
        engine::SceneObject* item = Put(s, cast, shown[i].model, Vec3(0, y, 0), 0.0f, shown[i].scale, turn);
        // The coin and the key glint as on the road; the magnet shows the burst of being taken.
        if (item && (i == 0 || i == 1)) {
            // Hung on the stand, not the turntable, so the glints do not swing with the model. The
            // indices 0, 1 and, below, 3 refer to the table's order and must follow it when rows
            // move.
            engine::SceneObject* fx = s.world.CreateObject("Sparkle", stand);
            fx->SetLocalPosition(Vec3(0, 0.5f, 0));
            // Fixed seeds, 7 for the coin and 8 for the key, make the glints repeat from run to
            // run yet differ from each other.
            PickupEffects::AddSparkle(*fx, i == 0 ? Color(1.0f, 0.8f, 0.2f, 1) : Color(0.3f, 0.8f, 1.0f, 1), 0.55f)->randomSeed = 7u + static_cast<std::uint32_t>(i);
        }
        if (item && i == 3) {
            engine::SceneObject* fx = s.world.CreateObject("Eat", stand);
            fx->SetLocalPosition(Vec3(0, 0.6f, 0));
            auto* eat = PickupEffects::AddEat(*fx, Color(1.0f, 0.45f, 0.4f, 1));
            // The burst is repeated every 1.3 seconds so that it can be seen at any moment.
            eat->looping = true;
            eat->duration = 1.3f;
        }
        s.labels.push_back({at + Vec3(0, -0.05f, -0.62f), shown[i].name});
    }
    // The letters of the challenges, a banner of two rows at the back.
    if (const auto letters = cast.Model("letters")) {
        for (int i = 0; i < 26; ++i) {
            const int row = i / 13, col = i % 13;
            // The model holds the letters as children, so each place gets a full copy with every
            // letter but its own switched off.
            engine::SceneObject* o = letters->Instantiate(s.world, nullptr, "Letter");
            const std::string keep = std::string("Letter_") + static_cast<char>('A' + i);
            for (std::size_t c = 0; c < o->childCount(); ++c) o->child(c)->SetActive(o->child(c)->name() == keep);
            // A to M form the far row at z = 14.6, and N to Z the nearer one at 12.7.
            o->SetLocalPosition(Vec3((static_cast<float>(col) - 6.0f) * 0.62f, 0.0f, 14.6f - 1.9f * row));
            o->SetLocalScale(Vec3(0.9f));
        }
        s.labels.push_back({Vec3(0, 0.0f, 12.1f), "Letters A-Z"});
    }
}

}  // namespace

namespace {

// Every kind, in the order --help lists them; icons is a sheet of pictures, not a stage.
struct Kind {
    std::string_view name;
    // Null marks a kind that Build() shows as the icon sheet, without a stage or a cast.
    void (*build)(Stage&, Cast&);
};
// The one list behind KindList(), Known() and Build(): a new kind needs a builder and a row here.
constexpr Kind kKinds[] = {
    {"heroes", Heroes},       {"boards", Boards},   {"chaser", Chaser},   {"powerups", PowerUps},
    {"icons", nullptr},       {"obstacles", Obstacles}, {"pickups", Pickups}, {"scenery", Scenery},
};

// The match is exact, including case. The pointer leads into the constant table, so it stays
// valid.
const Kind* Find(std::string_view name) {
    for (const Kind& k : kKinds) {
        if (k.name == name) return &k;
    }
    return nullptr;
}

}  // namespace

std::string Showcase::KindList() {
    std::string out;
    for (const Kind& k : kKinds) {
        // Puts the separator before every name but the first, so none is left at the end.
        if (!out.empty()) out += ", ";
        out += k.name;
    }
    return out;
}

bool Showcase::Known(std::string_view kind) { return Find(kind) != nullptr; }

// Returns false for an unknown kind, which is logged with the list of valid ones, and for a cast
// that is not ready; in both cases nothing has been added to the world yet.
bool Showcase::Build(engine::World& world, Cast& cast, std::string_view kind) {
    const Kind* k = Find(kind);
    if (!k) {
        engine::Log::Error("showcase", "no showcase '", std::string(kind), "' (", KindList(), ")");
        return false;
    }
    // Handled before the cast is checked, so the icon sheet works even when the models could not
    // be loaded.
    if (!k->build) {
        Icons::BuildSheet(world);
        return true;
    }
    if (!cast.ok()) return false;
    Stage s{world};
    SetLook(s);
    k->build(s, cast);
    Labels(s);
    return true;
}

}  // namespace zelvaro
