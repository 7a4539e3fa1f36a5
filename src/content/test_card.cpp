/*
 * Builds a scene that exercises the renderer in one picture: sky, fog, world bend, lit meshes,
 * particles, a render target and interface text. TestCard::Build first sets the global render
 * settings, then adds the objects; the street has to come after the other meshes because it counts
 * their triangles and fills the rest of the budget with windows. A second camera draws a coloured
 * card into a render target, a component reads it back through JPEG into a texture, and the
 * interface shows that same texture object. The static rectangles give the layout in reference
 * units from the upper left.
 */
#include "content/test_card.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/image_codec.h"
#include "engine/layers.h"
#include "engine/log.h"
#include "engine/particles/particle_system.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_target.h"
#include "engine/render/world_bend.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/texture_image.h"
#include "engine/world.h"
#include "state/all_languages.h"

namespace zelvaro {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// The index is shared: BuildInterface uses the same i for the name here, the font in
// AllLanguages::listFontLangA and the place from LanguageRect. Reordering one without the others
// draws names in the wrong font.
const std::array<std::string_view, TestCard::kLanguageCount> TestCard::kLanguageNames = {
    "English", "Русский", "Français", "Deutsche", "Español", "Português", "عربى", "日本語", "한국어", "中文", "Tiếng Việt"};

// In the order BuildTargetCard lays them out as the camera sees them: lower left, lower right,
// upper left, upper right.
const std::array<Color, 4> TestCard::kTargetColors = {Color(0.9f, 0.1f, 0.1f, 1), Color(0.1f, 0.8f, 0.2f, 1),
                                                      Color(0.15f, 0.25f, 0.9f, 1), Color(0.95f, 0.85f, 0.1f, 1)};

namespace {

constexpr int kTargetLayer = 30;          // only the target camera sees its card
// The z at which the road ends, not its length: the street starts at z = -20, so it runs for 440
// units.
constexpr float kRoadLength = 420.0f;
constexpr float kLaneWidth = TestCard::kLaneWidth;
// Three lanes wide in all, with the middle lane centred on x = 0.
constexpr float kRoadHalfWidth = kLaneWidth * 1.5f;

// A small deterministic generator, so the street looks the same on every machine.
class Dice {
public:
    // The arithmetic is unsigned, so overflow simply wraps. The added 1 keeps seed 0 from starting
    // at state 0.
    explicit Dice(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    // Steps the state and returns a value from 0 up to but not including 1. The top 24 bits are
    // used because a float holds 24 bits exactly; the largest result is 16777215 / 16777216. Each
    // call moves the sequence on, so adding or removing a draw changes everything drawn after it
    // from the same Dice.
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

private:
    std::uint32_t state_;
};

// Turns the sky, as the game's sky turner does.
class SkyTurner : public engine::Component {
public:
    // The same material that RenderSettings::skybox holds, so writing to it turns the sky that is
    // drawn.
    std::shared_ptr<engine::Material> sky;
    float degreesPerSecond = 2.0f;

protected:
    void Update() override {
        // The angle comes from the absolute time rather than being added up per frame, so it
        // doesn't depend on the frame rate. At 2 degrees per second a full turn takes 180 s.
        if (sky) sky->SetFloat("_Rotation", static_cast<float>(world().time().time) * degreesPerSecond);
    }
};

// Reads the target camera's picture back every 0.05 s and sends it through JPEG and back, the
// way the race streams its 60 x 80 opponent picture.
class TargetRoundTrip : public engine::Component {
public:
    std::shared_ptr<engine::RenderTarget> target;
    // Shared with the TextureImage in the interface. It starts as one black pixel so there is
    // something to show before the first capture, and the pointer must stay the same because the
    // image keeps its own copy of it.
    std::shared_ptr<engine::Texture> received = std::make_shared<engine::Texture>(1, 1, Color(0, 0, 0, 1));

protected:
    void Start() override { InvokeRepeating(&TargetRoundTrip::Capture, 0.05f, 0.05f); }

private:
    // Does one round trip: read back, encode at quality 80, decode. If the read or the decoding
    // fails, the previous picture stays up and the next repeat tries again.
    void Capture() {
        if (!target || !target->ReadPixels(0, 0, TestCard::kTargetWidth, TestCard::kTargetHeight, sent_)) return;
        const auto jpeg = engine::ImageCodec::EncodeJpeg(sent_, 80);
        if (auto decoded = engine::ImageCodec::Decode(jpeg, "test card picture")) {
            // The move replaces the whole texture, its version included, so the next number is
            // worked out beforehand and put back afterwards. Without that the version could stand
            // still or fall although the pixels have changed.
            const std::uint64_t version = received->version + 1;
            *received = std::move(*decoded);
            received->version = version;
        }
    }
    // Kept between captures as the read-back buffer.
    engine::Texture sent_;
};

// The F key turns the fog on and off.
class FogKey : public engine::Component {
protected:
    // Flips the global setting, so it overrides the fog choice Build took from the options. A
    // world without an input system is left alone.
    void Update() override {
        const auto* input = world().FindSystem<engine::InputSystem>();
        if (input && input->input().GetKeyDown(engine::Key::f)) engine::RenderSettings::fog = !engine::RenderSettings::fog;
    }
};

// Lets the model breathe so the card is visibly live.
class Bob : public engine::Component {
public:
    float height = 0.08f;
    // The resting height, taken from the object at Start; a value set here beforehand is
    // overwritten.
    float base = 0.0f;

protected:
    void Start() override { base = object().localPosition().y; }
    // Swings y between base - height and base + height, one cycle in about 2.1 s (2π / 3). Working
    // from base rather than from the current y keeps the object from drifting, and x and z stay as
    // they are.
    void Update() override {
        Vec3 p = object().localPosition();
        p.y = base + height * std::sin(static_cast<float>(world().time().time) * 3.0f);
        object().SetLocalPosition(p);
    }
};

// Returns the new object so that the caller can place it, set its layer or add components to it.
engine::SceneObject* AddMesh(engine::World& world, const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                             std::shared_ptr<engine::Material> material, engine::SceneObject* parent = nullptr) {
    engine::SceneObject* o = world.CreateObject(name, parent);
    o->AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
    return o;
}

// Paints 70 round puffs into a 512 x 256 panorama. Every pixel is tested against every puff, about
// 9.2 million distance checks, so this is work for building time and not for each frame.
std::shared_ptr<engine::Texture> CloudPanorama() {
    // Soft clouds in a band above the horizon; clear sky elsewhere (alpha 0 shows the gradient).
    const int w = 512, h = 256;
    auto t = std::make_shared<engine::Texture>(w, h, Color(1, 1, 1, 0));
    t->name = "clouds";
    Dice dice(11);
    struct Puff {
        float u, v, r;
    };
    std::vector<Puff> puffs;
    // The braces evaluate from left to right, so each puff draws u, v and r in that fixed order.
    for (int i = 0; i < 70; ++i) puffs.push_back({dice.Next(), dice.Range(0.52f, 0.72f), dice.Range(0.015f, 0.05f)});
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
            float a = 0;
            for (const Puff& p : puffs) {
                float du = std::abs(u - p.u);
                // The left and right edges of a panorama meet. A puff at u = 0.98 and a pixel at u
                // = 0.02 are 0.96 apart directly but 0.04 across the seam, and the shorter way
                // counts.
                du = std::min(du, 1.0f - du);  // wraps around
                // The panorama is twice as wide as it is high, so du is doubled to bring it to the
                // scale of v; otherwise the puffs would be stretched sideways. The result is 0 at
                // the centre of the puff and 1 at its rim.
                const float d = std::hypot(du * 2.0f, (v - p.v) * 1.0f) / p.r;
                // Overlapping puffs take the strongest value instead of the sum, so a cluster gets
                // no denser than its densest puff.
                a = std::max(a, std::clamp(1.0f - d, 0.0f, 1.0f));
            }
            // The 1.6 gives each puff a flat core: from a = 0.625 upwards alpha stays at 0.85,
            // while a = 0.5 gives 0.8 * 0.85 = 0.68.
            t->SetPixel(x, y, Color(1.0f, 1.0f, 1.0f, std::min(1.0f, a * 1.6f) * 0.85f));
        }
    }
    return t;
}

// Counts per renderer, so a mesh shared by two renderers counts twice. Renderers without a mesh
// add nothing.
std::size_t SceneTriangles(const engine::World& world) {
    std::size_t n = 0;
    for (const auto* r : world.FindComponents<engine::MeshRenderer>(true)) {
        if (r->mesh) n += r->mesh->triangleCount();
    }
    return n;
}

// The street and its buildings; building windows make up the scene's triangle budget, so this
// is built last.
void BuildStreet(engine::World& world, const TestCard::Options& options) {
    auto lit = std::make_shared<engine::Material>(engine::ShaderKind::lit);
    lit->name = "street";
    engine::MeshBuilder b;
    const Color asphalt(0.30f, 0.31f, 0.35f, 1), stripe(0.95f, 0.95f, 0.9f, 1), kerb(0.72f, 0.7f, 0.66f, 1),
        pavement(0.58f, 0.56f, 0.52f, 1), grass(0.35f, 0.55f, 0.3f, 1);
    const float chunk = 60.0f;
    int chunkIndex = 0;
    // Eight pieces: seven of 60 units from z = -20 to 400, then one of 20 up to 420. The builder
    // is used again for each piece, which relies on Build leaving it empty.
    for (float z0 = -20.0f; z0 < kRoadLength; z0 += chunk, ++chunkIndex) {
        const float z1 = std::min(z0 + chunk, kRoadLength), mid = (z0 + z1) * 0.5f, len = z1 - z0;
        b.AddPlane(Vec3(0, 0, mid), kRoadHalfWidth * 2, len, asphalt);
        // A 3 unit dash and a 3 unit gap. The piece length of 60 is a multiple of 6, so the
        // pattern runs on across the joins. The stripes lie 0.02 above the asphalt so that the two
        // surfaces don't fight for the same depth.
        for (float z = z0; z < z1; z += 6.0f) {
            for (float x : {-kLaneWidth * 0.5f, kLaneWidth * 0.5f}) b.AddPlane(Vec3(x, 0.02f, z + 1.5f), 0.18f, 3.0f, stripe);
        }
        for (float side : {-1.0f, 1.0f}) {
            b.AddBox(Vec3(side * (kRoadHalfWidth + 0.2f), 0.12f, mid), Vec3(0.4f, 0.24f, len), kerb);
            b.AddBox(Vec3(side * (kRoadHalfWidth + 2.4f), 0.1f, mid), Vec3(4.0f, 0.2f, len), pavement);
            // The grass reaches from x = 4.5 to 115.5 on each side and lies a little below the
            // road, which covers it where they overlap.
            b.AddPlane(Vec3(side * 60.0f, -0.02f, mid), 111.0f, len, grass);
        }
        AddMesh(world, "Street " + std::to_string(chunkIndex), b.Build("street"), lit);
    }

    // Buildings, merged per stretch of street; windows fill the triangle budget.
    Dice dice(7);
    struct Block {
        Vec3 center, size;
        Color color;
        float side;
    };
    // The whole layout is drawn before any window, because the budget needs the number of blocks.
    // It also means that another triangle count changes the windows but not the buildings.
    std::vector<Block> blocks;
    for (float side : {-1.0f, 1.0f}) {
        for (float z = 4.0f; z < kRoadLength - 10.0f;) {
            const float depth = dice.Range(8, 14), width = dice.Range(7, 11), height = dice.Range(8, 26);
            const Color c(dice.Range(0.55f, 0.95f), dice.Range(0.5f, 0.85f), dice.Range(0.45f, 0.8f), 1);
            // The pavement ends 4.4 beyond the road's edge, and the front wall stands at 4.6
            // whatever the building's width.
            blocks.push_back({Vec3(side * (kRoadHalfWidth + 4.6f + width * 0.5f), height * 0.5f, z + depth * 0.5f),
                              Vec3(width, height, depth), c, side});
            z += depth + dice.Range(0.5f, 3.0f);
        }
    }
    // Covers the street pieces above and every mesh Build added before this function, the blob
    // shadow and the target card included.
    const long built = static_cast<long>(SceneTriangles(world));
    // The 24 is two boxes of 12 triangles for each block, the walls and the roof slab. The result
    // is negative when the scene already exceeds the requested count.
    const long budget = options.triangles - built - static_cast<long>(blocks.size()) * 24;
    // Rounds up to whole windows of 12 triangles, with at least one per block, so a small or zero
    // request still gives every building a window.
    const long windows = std::max<long>((budget + 11) / 12, static_cast<long>(blocks.size()));
    // Rounds up again, so the requested count is a floor and not a limit. With 100000 requested,
    // 2000 built and 60 blocks, the budget is 96560, which makes 8047 windows and 135 per block.
    // The division needs at least one block, and the loops above always add some.
    const int perBlock = static_cast<int>((windows + static_cast<long>(blocks.size()) - 1) / static_cast<long>(blocks.size()));
    const float blockChunk = 70.0f;
    for (float z0 = 0.0f; z0 < kRoadLength; z0 += blockChunk) {
        for (float side : {-1.0f, 1.0f}) {
            for (const Block& k : blocks) {
                // The range is half open, so a block whose centre lies on a border belongs to one
                // stretch only. Centres stay below z = 417 and the stretches reach 420, so no
                // block is left out.
                if (k.side != side || k.center.z < z0 || k.center.z >= z0 + blockChunk) continue;
                b.AddBox(k.center, k.size, k.color);
                // The slab is 0.5 high, rests on top of the walls and sticks out 2 percent of the
                // size on each side. Multiplying by 0 in y drops the block's height before the 0.5
                // is added.
                b.AddBox(k.center + Vec3(0, k.size.y * 0.5f + 0.25f, 0), k.size * Vec3(1.04f, 0, 1.04f) + Vec3(0, 0.5f, 0),
                         k.color * 0.8f);
                // Windows on the face towards the street, in a grid.
                const float face = k.center.x - side * k.size.x * 0.5f - side * 0.06f;
                // Chooses the columns so that the cells come out nearly square. For 135 windows on
                // a wall 10 deep and 20 high, sqrt(67.5) gives 8 columns and then 17 rows, 136
                // windows in cells of about 1.25 by 1.18.
                const int cols = std::max(1, static_cast<int>(std::sqrt(perBlock * k.size.z / k.size.y)));
                const int rows = std::max(1, (perBlock + cols - 1) / cols);
                for (int r = 0; r < rows; ++r) {
                    for (int c = 0; c < cols; ++c) {
                        // Leaves half a unit free at the foot and at the top of the wall.
                        const float y = (r + 0.5f) / rows * (k.size.y - 1.0f) + 0.5f;
                        const float z = k.center.z - k.size.z * 0.5f + (c + 0.5f) / cols * k.size.z;
                        const bool lightOn = dice.Next() < 0.3f;
                        const Color wc = lightOn ? Color(1.0f, 0.9f, 0.55f, 1) : Color(0.25f, 0.35f, 0.5f, 1);
                        // A window takes at most 60 percent of its cell, so a large budget makes
                        // the windows smaller instead of letting them overlap.
                        b.AddBox(Vec3(face, y, z), Vec3(0.12f, std::min(0.9f, k.size.y / rows * 0.6f),
                                                        std::min(0.9f, k.size.z / cols * 0.6f)), wc);
                    }
                }
            }
            // A stretch with no block on this side gets no object.
            if (b.triangleCount() > 0) {
                AddMesh(world, "Buildings", b.Build("buildings"), lit);
            }
        }
    }
}

void BuildModels(engine::World& world) {
    auto lit = std::make_shared<engine::Material>(engine::ShaderKind::lit);
    lit->name = "models";
    engine::MeshBuilder b;

    // A train car on the left lane.
    const Color body(0.85f, 0.3f, 0.2f, 1), glass(0.3f, 0.45f, 0.6f, 1), dark(0.15f, 0.15f, 0.17f, 1);
    b.AddBox(Vec3(0, 2.0f, 0), Vec3(2.6f, 2.8f, 14.0f), body);
    b.AddBox(Vec3(0, 3.55f, 0), Vec3(2.3f, 0.3f, 13.6f), Color(0.75f, 0.75f, 0.78f, 1));
    // Six windows a side, centred from z = -5.5 to 5.5. They stand out slightly from the body,
    // whose sides are at x = 1.3.
    for (int i = 0; i < 6; ++i) {
        for (float side : {-1.0f, 1.0f}) b.AddBox(Vec3(side * 1.31f, 2.5f, -5.5f + i * 2.2f), Vec3(0.05f, 0.9f, 1.4f), glass);
    }
    b.AddBox(Vec3(0, 2.6f, -7.01f), Vec3(2.0f, 1.0f, 0.05f), glass);
    for (float z : {-5.0f, -3.6f, 3.6f, 5.0f}) {
        for (float side : {-1.0f, 1.0f}) {
            // Turns the cylinder's axis from upright to sideways and puts its centre 0.5 up, which
            // equals the radius, so the wheel just touches the ground.
            b.transform = glm::translate(engine::Mat4(1.0f), Vec3(side * 1.0f, 0.5f, z)) *
                          glm::mat4_cast(engine::EulerDegrees(Vec3(0, 0, 90)));
            b.AddCylinder(Vec3(0, -0.15f, 0), 0.5f, 0.3f, 10, dark);
        }
    }
    // The transform applies to everything added afterwards; without this reset the hero's boxes
    // would be placed as if they were part of the last wheel.
    b.transform = engine::Mat4(1.0f);
    engine::SceneObject* train = AddMesh(world, "Train", b.Build("train"), lit);
    train->SetLocalPosition(Vec3(-kLaneWidth, 0, 34));

    // A runner in the middle lane, with its blob shadow.
    engine::SceneObject* hero = world.CreateObject("Hero");
    hero->SetLocalPosition(Vec3(0, 0, 4));
    const Color skin(0.95f, 0.75f, 0.6f, 1), shirt(0.2f, 0.55f, 0.9f, 1), trousers(0.2f, 0.22f, 0.35f, 1),
        cap(0.95f, 0.8f, 0.15f, 1);
    b.AddBox(Vec3(-0.22f, 0.45f, 0), Vec3(0.3f, 0.9f, 0.32f), trousers);
    b.AddBox(Vec3(0.22f, 0.45f, 0), Vec3(0.3f, 0.9f, 0.32f), trousers);
    b.AddBox(Vec3(0, 1.3f, 0), Vec3(0.8f, 0.85f, 0.45f), shirt);
    b.AddBox(Vec3(-0.52f, 1.25f, 0), Vec3(0.22f, 0.75f, 0.24f), skin);
    b.AddBox(Vec3(0.52f, 1.25f, 0), Vec3(0.22f, 0.75f, 0.24f), skin);
    b.AddSphere(Vec3(0, 2.0f, 0), 0.32f, 6, 10, skin);
    b.AddBox(Vec3(0, 2.02f, -0.14f), Vec3(0.6f, 0.42f, 0.38f), Color(0.35f, 0.2f, 0.1f, 1));  // hair, at the back
    b.AddCylinder(Vec3(0, 2.18f, 0), 0.3f, 0.16f, 10, cap);
    b.AddBox(Vec3(0, 2.22f, 0.3f), Vec3(0.4f, 0.05f, 0.3f), cap);  // peak ahead: the runner faces +z
    // Only the body bobs. The shadow and the sparks are its siblings under the hero, so they stay
    // at their height above the road.
    AddMesh(world, "Body", b.Build("hero"), lit, hero)->AddComponent<Bob>();
    engine::SceneObject* shadow =
        AddMesh(world, "Shadow", engine::BlobShadow::MakeQuad(1.6f), engine::BlobShadow::SharedMaterial(), hero);
    shadow->SetLocalPosition(Vec3(0, 0.03f, 0));

    // Sparks off the hero's heels.
    engine::SceneObject* sparks = world.CreateObject("Sparks", hero);
    sparks->SetLocalPosition(Vec3(0, 0.1f, 0.2f));
    sparks->SetLocalEulerAngles(Vec3(-60, 180, 0));
    auto* ps = sparks->AddComponent<engine::ParticleSystem>();
    // Sparks already in the air keep their own path if the hero is moved.
    ps->simulationSpace = engine::ParticleSpace::world;
    // With lifetimes of up to 0.9 s this keeps at most about 108 sparks alive at a time.
    ps->rateOverTime = 120;
    ps->lifetimeMin = 0.4f;
    ps->lifetimeMax = 0.9f;
    ps->speedMin = 2.0f;
    ps->speedMax = 4.5f;
    ps->sizeMin = 0.08f;
    ps->sizeMax = 0.2f;
    ps->startColor = Color(1.0f, 0.85f, 0.3f, 1.0f);
    ps->endColor = Color(1.0f, 0.3f, 0.05f, 0.0f);
    ps->gravityModifier = 0.8f;
    ps->coneAngle = 35.0f;
    ps->radius = 0.2f;
    auto sparkLook = std::make_shared<engine::Material>(engine::ShaderKind::particle);
    sparkLook->blend = engine::BlendMode::additive;
    sparks->AddComponent<engine::ParticleRenderer>(sparkLook);
}

void BuildBackdrop(engine::World& world) {
    // The far city: flat see-through silhouettes, unbent and unfogged so they stay on the horizon.
    auto city = std::make_shared<engine::Material>(engine::ShaderKind::unlit, Color(0.55f, 0.6f, 0.78f, 0.65f));
    city->name = "backdrop city";
    city->blend = engine::BlendMode::alpha;
    city->fog = false;
    city->bend = false;
    city->doubleSided = true;
    engine::MeshBuilder b;
    Dice dice(3);
    for (float x = -260.0f; x < 260.0f;) {
        const float w = dice.Range(8, 22), h = dice.Range(15, 60);
        b.AddQuad(Vec3(x + w, 0, 0), Vec3(x, 0, 0), Vec3(x, h, 0), Vec3(x + w, h, 0), Color(1.0f));
        // Steps by 0.6 to 1.1 times the width, so neighbours mostly overlap and sometimes leave a
        // narrow gap, which breaks up the skyline.
        x += w * dice.Range(0.6f, 1.1f);
    }
    engine::SceneObject* o = AddMesh(world, "BGFakeCity", b.Build("backdrop"), city);
    // Lowered by 6 so that the feet of the silhouettes sit below ground level. At z = 300 they are
    // well inside the main camera's far clip of 600.
    o->SetLocalPosition(Vec3(0, -6, 300));
}

void BuildTargetCard(engine::World& world, const std::shared_ptr<engine::RenderTarget>& target) {
    // Four coloured quarters far from the street, seen only by the target camera.
    engine::MeshBuilder b;
    const auto& c = TestCard::kTargetColors;
    // Seen from the camera (looking along +z), +x is on the right of the picture.
    b.AddQuad(Vec3(0, -4, 0), Vec3(-3, -4, 0), Vec3(-3, 0, 0), Vec3(0, 0, 0), c[0]);
    b.AddQuad(Vec3(3, -4, 0), Vec3(0, -4, 0), Vec3(0, 0, 0), Vec3(3, 0, 0), c[1]);
    b.AddQuad(Vec3(0, 0, 0), Vec3(-3, 0, 0), Vec3(-3, 4, 0), Vec3(0, 4, 0), c[2]);
    b.AddQuad(Vec3(3, 0, 0), Vec3(0, 0, 0), Vec3(0, 4, 0), Vec3(3, 4, 0), c[3]);
    auto flat = std::make_shared<engine::Material>(engine::ShaderKind::unlit);
    // Unlit, without fog or bend, the quarters reach the render target in their plain colours and
    // at their exact places, so the picture can be compared with kTargetColors.
    flat->fog = false;
    flat->bend = false;
    flat->doubleSided = true;
    engine::SceneObject* card = AddMesh(world, "TargetCard", b.Build("target card"), flat);
    card->SetLayer(kTargetLayer);
    card->SetLocalPosition(Vec3(1000, 0, 10));

    engine::SceneObject* eye = world.CreateObject("TargetCamera");
    eye->SetLocalPosition(Vec3(1000, 0, 0));
    auto* cam = eye->AddComponent<engine::Camera>();
    cam->orthographic = true;
    // The size is half the visible height. The card is 6 x 8 and centred on the view, so it fills
    // the picture exactly and each colour takes one quarter of it.
    cam->orthographicSize = 4.0f;  // 8 units tall, 6 wide at 60 x 80
    cam->clear = engine::CameraClear::solidColor;
    cam->backgroundColor = Color(0, 0, 0, 1);
    // The other half of the separation is in Build, where the main camera masks this layer out.
    cam->cullingMask = engine::Layers::Bit(kTargetLayer);
    cam->depth = -10;
    cam->target = target;
}

// Where a widget holds on to its parent as the screen's shape changes: the point of the parent
// (0, 0 lower left … 1, 1 upper right) it keeps its distance to, horizontally and vertically.
struct Hold {
    Vec2 point;
    static Hold TopLeft() { return {Vec2(0.0f, 1.0f)}; }
    static Hold TopRight() { return {Vec2(1.0f, 1.0f)}; }
    static Hold Bottom() { return {Vec2(0.5f, 0.0f)}; }
};

// A widget whose rectangle is `r` at the reference shape, given from the top left (y down) of a
// parent that is `parentSize` there; it keeps its size and its distance to `hold`.
engine::ui::RectTransform* Box(engine::World& world, const std::string& name, const engine::ScreenRect& r,
                               engine::SceneObject* parent, Hold hold,
                               Vec2 parentSize = Vec2(engine::ui::kReferenceWidth, engine::ui::kReferenceHeight)) {
    auto* rt = engine::ui::RectTransform::Create(world, name, parent);
    const Vec2 size(r.width, r.height);
    const Vec2 lowerLeft(r.x, parentSize.y - r.y - r.height);
    rt->SetPivot(hold.point);
    // Both anchors and the pivot sit on the hold point, so the position is the offset between that
    // point on the widget and on the parent. For {16, 8, 208, 32} held top left in a 464 x 252
    // parent, the lower left is (16, 212) and the offset (16, 244) - (0, 252) = (16, -8): 16 to
    // the right and 8 down from the corner.
    rt->SetPlacement(hold.point, hold.point, size, lowerLeft + size * hold.point - parentSize * hold.point);
    return rt;
}

engine::ui::Image* Panel(engine::World& world, const std::string& name, const engine::ScreenRect& r,
                         engine::SceneObject* parent, Color color, Hold hold,
                         Vec2 parentSize = Vec2(engine::ui::kReferenceWidth, engine::ui::kReferenceHeight)) {
    auto* image = Box(world, name, r, parent, hold, parentSize)->object().AddComponent<engine::ui::Image>();
    image->color = color;
    // Panels are decoration and let the pointer through; the one that serves as a button turns
    // this on again.
    image->raycastTarget = false;
    return image;
}

engine::ui::Label* Text(engine::World& world, const std::string& name, const engine::ScreenRect& r,
                        engine::SceneObject* parent, const std::string& text, float size,
                        std::shared_ptr<const engine::ui::Font> font, Hold hold,
                        engine::ui::Alignment alignment = engine::ui::Alignment::upperLeft,
                        Vec2 parentSize = Vec2(engine::ui::kReferenceWidth, engine::ui::kReferenceHeight)) {
    auto* label = Box(world, name, r, parent, hold, parentSize)->object().AddComponent<engine::ui::Label>();
    label->text = text;
    label->fontSize = size;
    label->font = std::move(font);
    label->alignment = alignment;
    // Text that is larger than its rectangle is drawn past the edge instead of being cut or
    // wrapped.
    label->horizontalOverflow = engine::ui::HorizontalOverflow::overflow;
    label->verticalOverflow = engine::ui::VerticalOverflow::overflow;
    return label;
}

// The card's interface holds to the edges of the safe area: the title bar across the top, the
// button in the upper left corner, the read-back picture in the upper right one, the names'
// panel at the bottom, so every screen shape from a tall phone to a landscape window shows all
// of it, with the 3D scene in between.
void BuildInterface(engine::World& world, const std::shared_ptr<engine::Texture>& picture,
                    engine::Handle<engine::WorldBend> bend) {
    auto* root = engine::ui::RectTransform::Create(world, "TestCardCanvas", nullptr);
    auto* canvas = root->object().AddComponent<engine::ui::Canvas>();
    canvas->referenceResolution = Vec2(engine::ui::kReferenceWidth, engine::ui::kReferenceHeight);
    canvas->screenMatchMode = engine::ui::Canvas::ScreenMatchMode::expand;
    auto* safe = engine::ui::RectTransform::Create(world, "SafeArea", &root->object());
    safe->Stretch();
    safe->object().AddComponent<engine::ui::SafeArea>();
    engine::SceneObject* top = &safe->object();

    // One font per language, in language order. Entry 0, the English one, also serves the title,
    // the caption and the button.
    std::vector<std::shared_ptr<const engine::ui::Font>> fonts;
    for (int i = 0; i < TestCard::kLanguageCount; ++i) {
        const FontChoice& f = AllLanguages::listFontLangA[static_cast<std::size_t>(i)];
        auto font = std::make_shared<engine::ui::Font>();
        font->name = std::string(TestCard::kLanguageNames[static_cast<std::size_t>(i)]);
        font->path = f.path;
        font->faceIndex = f.faceIndex;
        font->role = engine::ui::FontRole::a;
        fonts.push_back(std::move(font));
    }

    // The bar spans the whole width, the title sits in it on the left.
    auto* bar = Panel(world, "TitleBar", {0, 0, engine::ui::kReferenceWidth, 48}, top, Color(0.05f, 0.07f, 0.1f, 0.7f), Hold::TopLeft());
    // Replaces the fixed width from Panel: the anchors now span the parent's top edge, so the bar
    // follows the width of the screen. The pivot is still the upper left, so its 48 units hang
    // down from that edge.
    bar->rectTransform().SetPlacement(Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f), Vec2(0.0f, 48.0f), Vec2(0.0f));
    Text(world, "Title", {16, 8, 320, 36}, top, "Zelvaro test card", 26, fonts[0], Hold::TopLeft());

    // The picture that went through the render target, read-back and JPEG.
    const engine::ScreenRect t = TestCard::TargetRect();
    Panel(world, "PictureFrame", {t.x - 3, t.y - 3, t.width + 6, t.height + 6}, top, Color(1.0f), Hold::TopRight());
    auto* shown = Box(world, "Picture", t, top, Hold::TopRight())->object().AddComponent<engine::ui::TextureImage>();
    // This is the object TargetRoundTrip overwrites in place, so new pictures appear without the
    // interface being told.
    shown->texture = picture;
    shown->raycastTarget = false;
    // Widens the picture's rectangle by 14 on each side and starts 5 below it: {392, 64, 60, 80}
    // gives {378, 149, 88, 18}.
    const engine::ScreenRect caption{t.x - 14, t.y + t.height + 5, t.width + 28, 18};
    Panel(world, "CaptionBack", caption, top, Color(0.05f, 0.07f, 0.1f, 0.7f), Hold::TopRight());
    Text(world, "Caption", caption, top, "60 × 80 JPEG", 13, fonts[0], Hold::TopRight(),
         engine::ui::Alignment::middleCenter)
        ->color = Color(0.9f, 0.9f, 0.9f, 1);

    // A button: the bend on and off.
    const engine::ScreenRect b = TestCard::BendButtonRect();
    auto* face = Panel(world, "BendButton", b, top, Color(0.95f, 0.55f, 0.1f, 1), Hold::TopLeft());
    face->raycastTarget = true;
    auto* button = face->object().AddComponent<engine::ui::Button>();
    // Captures the handle by value and tests it on each click, so the button does nothing once the
    // bend component is gone.
    button->onClick = [bend] {
        if (bend) bend->SetEnabled(!bend->enabled());
    };
    Text(world, "Label", {0, 0, b.width, b.height}, &face->object(), "BEND", 18, fonts[0], Hold::TopLeft(),
         engine::ui::Alignment::middleCenter)
        ->rectTransform()
        .Stretch();

    // Each language's name in its own title font, on a panel at the bottom.
    const engine::ScreenRect p = TestCard::NamesPanelRect();
    auto* names = Panel(world, "Names", p, top, TestCard::kPanelColor, Hold::Bottom());
    const Vec2 panelSize(p.width, p.height);
    for (int i = 0; i < TestCard::kLanguageCount; ++i) {
        engine::ScreenRect r = TestCard::LanguageRect(i);
        // LanguageRect counts from the screen's corner but the label is a child of the panel, so
        // the panel's origin is taken off and panelSize is passed as the parent's size.
        r.x -= p.x;
        r.y -= p.y;
        Text(world, "Name " + std::to_string(i), r, &names->object(),
             std::string(TestCard::kLanguageNames[static_cast<std::size_t>(i)]), TestCard::kNameSize,
             fonts[static_cast<std::size_t>(i)], Hold::TopLeft(), engine::ui::Alignment::upperLeft, panelSize);
    }
}

}  // namespace

// Six names to a column, filled downwards. Index 10 is column 1, row 4: {248, 712, 208, 32}. The
// index is not checked; callers pass 0 to kLanguageCount - 1.
engine::ScreenRect TestCard::LanguageRect(int index) {
    // Multiples of 8 land on whole pixels in the default 540 x 900 window (scale 9/8).
    const int column = index / 6, row = index % 6;
    return engine::ScreenRect{24.0f + column * 224.0f, 552.0f + row * 40.0f, 208.0f, 32.0f};
}

// Has to enclose every LanguageRect. The last row ends at y = 784 and the second column at x =
// 456, inside this panel's 796 and 472.
engine::ScreenRect TestCard::NamesPanelRect() { return engine::ScreenRect{8.0f, 544.0f, 464.0f, 252.0f}; }

engine::ScreenRect TestCard::BendButtonRect() { return engine::ScreenRect{16.0f, 64.0f, 96.0f, 40.0f}; }

engine::ScreenRect TestCard::TargetRect() { return engine::ScreenRect{392.0f, 64.0f, 60.0f, 80.0f}; }

// Reads a comma-separated list and stops at the first bad item. Empty items are skipped, so an
// empty text gives the defaults; a repeated triangles takes the last value. Items must match
// exactly, so a space before a name makes it unknown. The error is written only on failure and may
// be null.
std::optional<TestCard::Options> TestCard::ParseOptions(std::string_view text, std::string* error) {
    Options o;
    std::stringstream in{std::string(text)};
    std::string item;
    while (std::getline(in, item, ',')) {
        if (item.empty()) continue;
        if (item == "nobend") {
            o.bend = false;
        } else if (item == "nofog") {
            o.fog = false;
        } else if (item.rfind("triangles=", 0) == 0) {
            try {
                std::size_t used = 0;
                const long n = std::stol(item.substr(10), &used);
                // The prefix "triangles=" has 10 characters. stol stops at the first character
                // that isn't a digit, so comparing used with the rest of the item rejects "12x".
                // The throw joins stol's own exceptions for missing digits and overflow in the one
                // handler below.
                if (used != item.size() - 10 || n < 0 || n > 5000000) throw std::out_of_range("triangles");
                o.triangles = static_cast<int>(n);
            } catch (const std::exception&) {
                if (error) *error = "test card: triangles needs a count up to 5000000";
                return std::nullopt;
            }
        } else {
            if (error) *error = "test card: unknown option '" + item + "' (nobend, nofog, triangles=N)";
            return std::nullopt;
        }
    }
    return o;
}

void TestCard::Build(engine::World& world, const Options& options) {
    // Sky, light, fog.
    auto sky = std::make_shared<engine::Material>(engine::ShaderKind::sky);
    sky->name = "sky";
    sky->SetColor("_TopColor", Color(0.22f, 0.42f, 0.82f, 1));
    sky->SetColor("_HorizonColor", Color(0.78f, 0.86f, 0.95f, 1));
    sky->SetColor("_BottomColor", Color(0.6f, 0.66f, 0.74f, 1));
    sky->texture = CloudPanorama();
    // These settings are static and not part of the world, so they replace whatever an earlier
    // scene had set.
    engine::RenderSettings::skybox = sky;
    engine::RenderSettings::fog = options.fog;
    engine::RenderSettings::fogColor = kFogColor;
    engine::RenderSettings::fogStartDistance = kFogStart;
    engine::RenderSettings::fogEndDistance = kFogEnd;
    engine::RenderSettings::ambientLight = Color(0.5f, 0.52f, 0.58f, 1);

    engine::SceneObject* look = world.CreateObject("WorldLook");
    look->AddComponent<SkyTurner>()->sky = sky;
    look->AddComponent<FogKey>();
    auto* bend = look->AddComponent<engine::WorldBend>();
    bend->horizontalBend = kBend.horizontalBend;
    bend->verticalBend = kBend.verticalBend;
    bend->horizontalBias = kBend.horizontalBias;
    bend->verticalBias = kBend.verticalBias;
    // The component is added even with nobend, so the button can still switch the bend on.
    bend->SetEnabled(options.bend);
    engine::SceneObject* sun = world.CreateObject("Sun");
    sun->SetLocalEulerAngles(Vec3(50, -35, 0));
    sun->AddComponent<engine::Light>()->intensity = 0.85f;

    engine::SceneObject* eye = world.CreateObject("MainCamera");
    eye->SetLocalPosition(kCameraPosition);
    eye->SetLocalEulerAngles(Vec3(kCameraPitch, 0, 0));
    auto* cam = eye->AddComponent<engine::Camera>();
    cam->fieldOfView = kFieldOfView;
    cam->farClip = 600;
    cam->cullingMask = engine::Layers::all & ~engine::Layers::Bit(kTargetLayer);

    BuildModels(world);
    BuildBackdrop(world);
    auto target = std::make_shared<engine::RenderTarget>(kTargetWidth, kTargetHeight);
    BuildTargetCard(world, target);
    // After this call no more meshes may be added, or the scene's triangle count would no longer
    // match the budget worked out inside.
    BuildStreet(world, options);
    engine::SceneObject* reader = world.CreateObject("TargetRoundTrip");
    auto* trip = reader->AddComponent<TargetRoundTrip>();
    trip->target = target;

    // The texture exists as soon as the component does, so the interface can be wired up before
    // the first capture has run.
    BuildInterface(world, trip->received, bend->HandleAs<engine::WorldBend>());
}

}  // namespace zelvaro
