/*
 * Turns a piece definition into an object tree that the pools can copy. Build makes an inactive
 * root with its TerrainInformation, then adds the road or the tiles, the sides, the contents and
 * the decorations. The contents go into separate containers for shown objects, alternatives and
 * rows, whose handles the TerrainInformation keeps. Templates come from a lookup that may return
 * null, and whatever it does not find is left out. Depths are measured from the piece's centre, so
 * a piece covers half its length either way.
 */
#include "track/piece_builder.h"

#include <algorithm>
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

// One material serves the roads of all pieces; their colours are in the meshes instead, so a
// change to it would show on every road.
std::shared_ptr<engine::Material> RoadMaterial() {
    static const auto material = [] {
        auto m = std::make_shared<engine::Material>(engine::ShaderKind::lit);
        m->name = "road";
        return m;
    }();
    return material;
}

// The position is local to the parent. The templates are inactive, so a caller must switch on a
// copy that is to show without a restart.
engine::SceneObject* Copy(engine::World& world, engine::SceneObject* tmpl, engine::SceneObject* parent, const engine::Vec3& at) {
    engine::SceneObject* o = world.Instantiate(*tmpl, parent);
    o->SetLocalPosition(at);
    return o;
}

}  // namespace

namespace {

void AddPieceRoad(engine::World& world, const PieceDef& def, engine::SceneObject* root) {
    // The road: its top is the ground (y = 0), lane stripes between the lanes, and the ground
    // beside it a kerb higher (a pavement, a verge). A piece of tiles has no road.
    if (def.tiles.empty()) {
        engine::SceneObject* road = world.CreateObject("Road", root);
        road->SetLayer(GameLayers::kTerrain);
        engine::MeshBuilder mesh;
        // The box is centred at -0.5 and is 1 high, which puts its top at y = 0.
        mesh.AddBox(engine::Vec3(0.0f, -0.5f, 0.0f), engine::Vec3(PieceBuilder::kRoadWidth, 1.0f, def.length), def.road);
        const engine::Color stripe(0.92f, 0.92f, 0.86f, 1.0f);
        for (float x : {-0.5f * TrackContent::kLaneWidth, 0.5f * TrackContent::kLaneWidth}) {
            // Stripes are 3 long and start every 6 units, the first flush with the piece's near
            // end. A length of 60 gives ten in each line, centred from -28.5 to 25.5, and the last
            // gap of 3 lets the next piece continue the pattern. They lie 0.01 up so that they do
            // not flicker against the road.
            for (float z = -0.5f * def.length + 1.5f; z < 0.5f * def.length; z += 6.0f)
                mesh.AddPlane(engine::Vec3(x, 0.01f, z), 0.2f, 3.0f, stripe);
        }
        if (def.ground) {
            for (float side : {-1.0f, 1.0f}) {
                // With a road 15 wide and ground 60 wide the centre is at 37.5, so the ground runs
                // from 7.5 to 67.5. Its top is at 0.15.
                mesh.AddBox(engine::Vec3(side * (0.5f * PieceBuilder::kRoadWidth + 0.5f * PieceBuilder::kGroundWidth), -0.35f, 0.0f),
                            engine::Vec3(PieceBuilder::kGroundWidth, 1.0f, def.length), *def.ground);
            }
        }
        road->AddComponent<engine::MeshRenderer>(mesh.Build("road " + def.code), RoadMaterial());
        // The collider covers the road only; the ground beside it is just drawn.
        road->AddComponent<engine::BoxCollider>(engine::Vec3(PieceBuilder::kRoadWidth, 1.0f, def.length), engine::Vec3(0.0f, -0.5f, 0.0f));
    }
}

void AddPieceSides(engine::World& world, const PieceDef& def, const PieceBuilder::TemplateLookup& templates, engine::SceneObject* root) {
    // What the hero bumps into beside the road, the piece's length; not a decoration, which the
    // lowest effects level hides.
    if (engine::SceneObject* sides = def.sides.empty() ? nullptr : templates(def.sides)) {
        engine::SceneObject* o = Copy(world, sides, root, engine::Vec3(0.0f));
        for (engine::BoxCollider* wall : o->GetComponentsInChildren<engine::BoxCollider>(true)) {
            // Only the depth is replaced; the wall's width and height stay as the template has
            // them.
            engine::Vec3 size = wall->size();
            size.z = def.length;
            wall->SetSize(size);
        }
        o->SetActive(true);
    }
}

void AddPieceTiles(engine::World& world, const PieceDef& def, const PieceBuilder::TemplateLookup& templates, engine::SceneObject* root,
                   TerrainInformation& info) {
    // Tiles in every lane end to end, but for the gaps. What each shows is put back every time
    // the piece is placed (an extra entry's children are display objects), since the hero's run
    // sinks it and lets it fall.
    if (engine::SceneObject* tile = def.tiles.empty() ? nullptr : templates(def.tiles)) {
        engine::SceneObject* tiles = world.CreateObject("Tiles", root);
        float step = 5.0f;
        // A tile's collider depth is the spacing, or 5 without a collider. The floor of 0.5 keeps
        // the loop below moving when the depth is zero.
        if (const auto* c = tile->GetComponent<engine::BoxCollider>()) step = std::max(c->size().z, 0.5f);
        for (int lane = -1; lane <= 1; ++lane) {
            // Tiles are placed by their centres: a length of 60 with a step of 5 gives twelve a
            // lane, from -27.5 to 27.5.
            for (float z = -0.5f * def.length + 0.5f * step; z < 0.5f * def.length; z += step) {
                // A tile is left out when its centre lies in the gap, so a gap from 0 to 10 drops
                // the tiles at 2.5 and 7.5. The small margin absorbs the rounding that builds up
                // in z.
                const bool gap = std::any_of(def.gaps.begin(), def.gaps.end(), [&](const PieceDef::Gap& g) {
                    return g.lane == lane && z >= g.from - 1e-3f && z <= g.to + 1e-3f;
                });
                if (gap) continue;
                engine::SceneObject* o = Copy(world, tile, tiles, engine::Vec3(static_cast<float>(lane) * TrackContent::kLaneWidth, 0.0f, z));
                o->SetActive(true);
                info.listObjectChilds.push_back(o->handle());
            }
        }
    }
}

}  // namespace

engine::SceneObject* PieceBuilder::Build(engine::World& world, const PieceDef& def, const TemplateLookup& templates,
                                         engine::SceneObject* parent) {
    engine::SceneObject* root = world.CreateObject("Piece " + def.code, parent);
    // The piece stays inactive while it is filled; the terrain controller switches a pooled piece
    // on when it places it.
    root->SetActive(false);
    auto* info = root->AddComponent<TerrainInformation>();
    info->codeTerrain = def.code;
    info->lengthTerrain = def.length;
    info->listTerrainRan = def.substitutes;
    info->percentRan = def.percentRan;
    info->supportMenu = def.supportMenu;

    AddPieceRoad(world, def, root);

    AddPieceSides(world, def, templates, root);

    // The four containers are made even when nothing goes into them, so the handles below always
    // have an object to name.
    engine::SceneObject* displays = world.CreateObject("Displays", root);
    engine::SceneObject* insteads = world.CreateObject("Insteads", root);
    engine::SceneObject* coinDisplays = world.CreateObject("CoinDisplays", root);
    engine::SceneObject* coinInsteads = world.CreateObject("CoinInsteads", root);
    info->containDisplays = displays->handle();
    info->containInsteads = insteads->handle();
    info->coinDisplays = coinDisplays->handle();
    info->coinInsteads = coinInsteads->handle();

    AddPieceTiles(world, def, templates, root, *info);

    engine::SceneObject* scenery = nullptr;
    int rowIndex = 0;
    for (const PlacementDef& p : def.contents) {
        engine::SceneObject* tmpl = templates(p.templateName);
        if (!tmpl) continue;  // the content check refused such pieces already
        const float x = static_cast<float>(p.lane) * TrackContent::kLaneWidth;
        if (!tmpl->GetComponent<PieceContent>() && !p.row) {
            // Scenery stands where it is put and never restarts.
            if (!scenery) scenery = world.CreateObject("Scenery", root);
            Copy(world, tmpl, scenery, engine::Vec3(x, p.height, p.depth))->SetActive(true);
            continue;
        }
        if (p.row) {
            // A row becomes a group of its own under the coin container. Its placement's
            // alternative is not used.
            engine::SceneObject* group = world.CreateObject("Row " + std::to_string(rowIndex++), coinDisplays);
            // Both ends are included: from 0 to 6 in steps of 1.5 gives five copies. The margin
            // keeps rounding from losing the last one, and the step must be above zero for the
            // loop to end.
            for (float z = p.depth; z <= p.to + 1e-4f; z += p.step) {
                engine::SceneObject* o = Copy(world, tmpl, group, engine::Vec3(x, p.height, z));
                if (auto* c = o->GetComponent<PieceContent>(); c && p.chance >= 0) c->SetChance(p.chance);
            }
            continue;
        }
        engine::SceneObject* o = Copy(world, tmpl, displays, engine::Vec3(x, p.height, p.depth));
        auto* content = o->GetComponent<PieceContent>();
        // A negative chance means the placement sets none, and the template's own stays in force.
        if (content && p.chance >= 0) content->SetChance(p.chance);
        if (!p.alternative.empty()) {
            if (engine::SceneObject* alt = templates(p.alternative)) {
                // The alternative stands at the same spot in the stand-by container, and the main
                // object gets its handle so that it can show it instead.
                engine::SceneObject* other = Copy(world, alt, insteads, engine::Vec3(x, p.height, p.depth));
                if (content) content->SetAlternative(other->handle());
            }
        }
    }
    // The decorations along both kerbs; several share one holder, shown and hidden together.
    std::vector<std::string> decorations = def.decorations;
    // The single decoration field counts only when the list is empty.
    if (decorations.empty() && !def.decoration.empty()) decorations.push_back(def.decoration);
    if (decorations.size() == 1) {
        if (engine::SceneObject* deco = templates(decorations.front())) {
            // A lone decoration is its own holder and stays inactive like its template.
            engine::SceneObject* o = Copy(world, deco, root, engine::Vec3(0.0f));
            info->objectTwoSide = o->handle();
        }
    } else if (!decorations.empty()) {
        engine::SceneObject* holder = world.CreateObject("TwoSide", root);
        holder->SetActive(false);
        for (const std::string& name : decorations) {
            // The copies are active under an inactive holder, so switching the holder alone shows
            // or hides them all.
            if (engine::SceneObject* deco = templates(name)) Copy(world, deco, holder, engine::Vec3(0.0f))->SetActive(true);
        }
        info->objectTwoSide = holder->handle();
    }
    return root;
}

}  // namespace zelvaro
