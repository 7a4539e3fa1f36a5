#include "track/piece_builder.h"

#include <memory>
#include <string>

#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "state/game_layers.h"
#include "track/piece_content.h"
#include "track/terrain_information.h"

namespace zelvaro {

namespace {

std::shared_ptr<engine::Material> RoadMaterial() {
    static const auto material = [] {
        auto m = std::make_shared<engine::Material>(engine::ShaderKind::lit);
        m->name = "road";
        return m;
    }();
    return material;
}

engine::SceneObject* Copy(engine::World& world, engine::SceneObject* tmpl, engine::SceneObject* parent, const engine::Vec3& at) {
    engine::SceneObject* o = world.Instantiate(*tmpl, parent);
    o->SetLocalPosition(at);
    return o;
}

}  // namespace

engine::SceneObject* PieceBuilder::Build(engine::World& world, const PieceDef& def, const TemplateLookup& templates,
                                         engine::SceneObject* parent) {
    engine::SceneObject* root = world.CreateObject("Piece " + def.code, parent);
    root->SetActive(false);
    auto* info = root->AddComponent<TerrainInformation>();
    info->codeTerrain = def.code;
    info->lengthTerrain = def.length;
    info->listTerrainRan = def.substitutes;
    info->percentRan = def.percentRan;
    info->supportMenu = def.supportMenu;

    // The road: its top is the ground (y = 0), lane stripes between the lanes.
    engine::SceneObject* road = world.CreateObject("Road", root);
    road->SetLayer(GameLayers::kTerrain);
    engine::MeshBuilder mesh;
    mesh.AddBox(engine::Vec3(0.0f, -0.5f, 0.0f), engine::Vec3(kRoadWidth, 1.0f, def.length), def.road);
    const engine::Color stripe(0.92f, 0.92f, 0.86f, 1.0f);
    for (float x : {-0.5f * TrackContent::kLaneWidth, 0.5f * TrackContent::kLaneWidth}) {
        for (float z = -0.5f * def.length + 1.5f; z < 0.5f * def.length; z += 6.0f)
            mesh.AddPlane(engine::Vec3(x, 0.01f, z), 0.2f, 3.0f, stripe);
    }
    road->AddComponent<engine::MeshRenderer>(mesh.Build("road " + def.code), RoadMaterial());
    road->AddComponent<engine::BoxCollider>(engine::Vec3(kRoadWidth, 1.0f, def.length), engine::Vec3(0.0f, -0.5f, 0.0f));

    engine::SceneObject* displays = world.CreateObject("Displays", root);
    engine::SceneObject* insteads = world.CreateObject("Insteads", root);
    engine::SceneObject* coinDisplays = world.CreateObject("CoinDisplays", root);
    engine::SceneObject* coinInsteads = world.CreateObject("CoinInsteads", root);
    info->containDisplays = displays->handle();
    info->containInsteads = insteads->handle();
    info->coinDisplays = coinDisplays->handle();
    info->coinInsteads = coinInsteads->handle();

    int rowIndex = 0;
    for (const PlacementDef& p : def.contents) {
        engine::SceneObject* tmpl = templates(p.templateName);
        if (!tmpl) continue;  // the content check refused such pieces already
        const float x = static_cast<float>(p.lane) * TrackContent::kLaneWidth;
        if (p.row) {
            engine::SceneObject* group = world.CreateObject("Row " + std::to_string(rowIndex++), coinDisplays);
            for (float z = p.depth; z <= p.to + 1e-4f; z += p.step) {
                engine::SceneObject* o = Copy(world, tmpl, group, engine::Vec3(x, p.height, z));
                if (auto* c = o->GetComponent<PieceContent>(); c && p.chance >= 0) c->SetChance(p.chance);
            }
            continue;
        }
        engine::SceneObject* o = Copy(world, tmpl, displays, engine::Vec3(x, p.height, p.depth));
        auto* content = o->GetComponent<PieceContent>();
        if (content && p.chance >= 0) content->SetChance(p.chance);
        if (!p.alternative.empty()) {
            if (engine::SceneObject* alt = templates(p.alternative)) {
                engine::SceneObject* other = Copy(world, alt, insteads, engine::Vec3(x, p.height, p.depth));
                if (content) content->SetAlternative(other->handle());
            }
        }
    }
    if (!def.decoration.empty()) {
        if (engine::SceneObject* deco = templates(def.decoration)) {
            engine::SceneObject* o = Copy(world, deco, root, engine::Vec3(0.0f));
            info->objectTwoSide = o->handle();
        }
    }
    return root;
}

}  // namespace zelvaro
