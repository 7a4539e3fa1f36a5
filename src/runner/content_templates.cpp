#include "runner/content_templates.h"

#include <algorithm>
#include <memory>

#include "engine/bounds.h"
#include "engine/log.h"
#include "engine/physics/box_collider.h"
#include "engine/render/gltf_model.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "runner/barrier_controller.h"
#include "runner/barrier_information.h"
#include "runner/bonus_road_down.h"
#include "runner/item_information.h"
#include "state/game_layers.h"

namespace zelvaro {

namespace {

std::shared_ptr<engine::Material> Lit() {
    static const auto material = [] {
        auto m = std::make_shared<engine::Material>(engine::ShaderKind::lit);
        m->name = "content";
        return m;
    }();
    return material;
}

TypeBarrier BarrierType(const std::string& s) {
    if (s == "alwaysFall") return TypeBarrier::alwaysFall;
    if (s == "neverFall") return TypeBarrier::neverFall;
    if (s == "slowSpeed") return TypeBarrier::slowSpeed;
    return TypeBarrier::normal;
}

TypeFalling Falling(const std::string& s) {
    if (s == "front") return TypeFalling::front;
    if (s == "backScene") return TypeFalling::backScene;
    if (s == "policeCatch") return TypeFalling::policeCatch;
    return TypeFalling::back;
}

// The box round the model's root meshes, so a decoration can lay models end to end along the
// kerb with their fronts on one line.
engine::Bounds ModelBounds(const engine::GltfModel& model) {
    engine::Bounds out{engine::Vec3(0.0f), engine::Vec3(0.0f)};
    bool any = false;
    for (const int r : model.roots()) {
        const auto& n = model.nodes()[static_cast<std::size_t>(r)];
        for (const auto& p : n.parts) {
            const auto& b = p.mesh->bounds();
            out.min = any ? glm::min(out.min, n.position + b.min) : n.position + b.min;
            out.max = any ? glm::max(out.max, n.position + b.max) : n.position + b.max;
            any = true;
        }
    }
    return out;
}

// What the template draws: the model (or one root node of it), turned and scaled; a hidden
// template draws an empty object in its place.
engine::SceneObject* DrawModel(engine::World& world, const TemplateDef& def, const engine::GltfModel* model, engine::SceneObject* root) {
    engine::SceneObject* shown = model && !def.hidden ? model->Instantiate(world, root, "Model", def.node) : world.CreateObject("Model", root);
    shown->SetLocalEulerAngles(engine::Vec3(0.0f, def.turn, 0.0f));
    shown->SetLocalScale(def.scale);
    return shown;
}

// Lays the decoration's models in turn along one kerb (side +1 right, -1 left), end to end with
// `spacing` between, each model's road face `setback` from the road's edge, the row centred on
// the piece. Models laid without spacing (railings) may overlap a little to close the line; the
// left kerb starts half-way through the list so that the two sides differ.
void LayKerb(engine::World& world, const TemplateDef& def, const std::vector<const engine::GltfModel*>& models, float side,
             engine::SceneObject* root) {
    struct Laid {
        const engine::GltfModel* model;
        engine::Bounds bounds;
        float length;
    };
    std::vector<Laid> row;
    float used = 0.0f;
    for (std::size_t i = side < 0.0f ? models.size() / 2 : 0;; ++i) {
        const engine::GltfModel* m = models[i % models.size()];
        const engine::Bounds b = ModelBounds(*m);
        const float length = std::max(b.max.z - b.min.z, 0.5f);
        const float slack = def.spacing > 0.0f ? 0.0f : 0.1f * length;
        const float next = used + (row.empty() ? 0.0f : def.spacing) + length;
        if (next > def.size.z + slack) break;
        row.push_back({m, b, length});
        used = next;
    }
    const float kerb = 7.5f + def.setback;
    float cursor = -0.5f * used;
    for (const Laid& l : row) {
        const float centre = cursor + 0.5f * l.length, middle = 0.5f * (l.bounds.min.z + l.bounds.max.z);
        engine::SceneObject* o = l.model->Instantiate(world, root, "Model");
        if (side > 0.0f) {
            o->SetLocalPosition(engine::Vec3(kerb - l.bounds.min.x, 0.0f, centre - middle));
        } else {
            // Turned round: the road face (the model's -x) looks to +x.
            o->SetLocalPosition(engine::Vec3(-kerb + l.bounds.min.x, 0.0f, centre + middle));
            o->SetLocalEulerAngles(engine::Vec3(0.0f, 180.0f, 0.0f));
        }
        cursor += l.length + def.spacing;
    }
}

void MakeObstacleTemplate(engine::World& world, const TemplateDef& def, const engine::GltfModel* model, engine::SceneObject* root) {
    const engine::Vec3 s = def.size;
    // Standing on its base: the box rises from the object's origin.
    root->SetLayer(GameLayers::kBarrier);
    auto* controller = root->AddComponent<BarrierController>();
    controller->lengthBarrier = def.length > 0.0f ? def.length : s.z;
    controller->speedMove = def.speed;
    controller->farMoreHide = def.farMoreHide;
    if (model || def.hidden) {
        DrawModel(world, def, model, root);
    } else {
        engine::MeshBuilder mesh;
        mesh.AddBox(engine::Vec3(0.0f, s.y * 0.5f, 0.0f), s, def.color);
        root->AddComponent<engine::MeshRenderer>(mesh.Build(def.name), Lit());
    }
    root->AddComponent<engine::BoxCollider>(s, engine::Vec3(0.0f, s.y * 0.5f, 0.0f));
    auto* record = root->AddComponent<BarrierInformation>();
    record->typeBarrier = BarrierType(def.type);
    record->typeFalling = Falling(def.falling);
    record->neverDestroy = def.neverDestroy;
    record->supportSkis = def.supportSkis;
    record->isWallLeft = def.wallLeft;
    record->isWallRight = def.wallRight;
}

void MakePickupTemplate(engine::World& world, const TemplateDef& def, const engine::GltfModel* model, engine::SceneObject* root) {
    const engine::Vec3 s = def.size;
    // The visible parts are children: coins stay hidden until the hero comes near.
    auto* item = root->AddComponent<ItemInformation>();
    ParseTypeItems(def.item, item->typeItem);
    item->heightItem = def.sky;
    auto* trigger = root->AddComponent<engine::BoxCollider>(s, engine::Vec3(0.0f, s.y * 0.5f, 0.0f));
    trigger->SetTrigger(true);
    engine::SceneObject* shown = nullptr;
    if (model || def.hidden) {
        shown = DrawModel(world, def, model, root);
    } else {
        shown = world.CreateObject("Model", root);
        engine::MeshBuilder mesh;
        mesh.AddBox(engine::Vec3(0.0f, s.y * 0.5f, 0.0f), s, def.color);
        shown->AddComponent<engine::MeshRenderer>(mesh.Build(def.name), Lit());
    }
    item->meshShow = shown->handle();
    if (item->typeItem == TypeItems::nextGate) {
        // Where the camera looks from while the hero runs through: up and back, so the
        // shot takes in the gate and the street beyond it.
        engine::SceneObject* target = world.CreateObject("CameraTarget", root);
        target->SetLocalPosition(engine::Vec3(0.0f, 3.0f, -4.0f));
        item->pointFllow = target->handle();
    }
}

}  // namespace

engine::SceneObject* ContentTemplates::Make(engine::World& world, const TemplateDef& def, engine::SceneObject* holder,
                                            const engine::GltfModel* model, const std::vector<const engine::GltfModel*>& kerbModels) {
    engine::SceneObject* root = world.CreateObject(def.name, holder);
    root->SetActive(false);
    const engine::Vec3 s = def.size;
    switch (def.kind) {
    case TemplateDef::Kind::obstacle: {
        MakeObstacleTemplate(world, def, model, root);
        break;
    }
    case TemplateDef::Kind::pickup: {
        MakePickupTemplate(world, def, model, root);
        break;
    }
    case TemplateDef::Kind::decoration: {
        // Two-sided: the same shape on both kerbs. A model is made for the right kerb facing the
        // road, turned round on the left, and repeated end to end over the template's length.
        if (!kerbModels.empty()) {
            for (float side : {-1.0f, 1.0f}) LayKerb(world, def, kerbModels, side, root);
            break;
        }
        engine::MeshBuilder mesh;
        for (float side : {-1.0f, 1.0f}) mesh.AddBox(engine::Vec3(side * (7.5f + s.x * 0.5f), s.y * 0.5f, 0.0f), s, def.color);
        root->AddComponent<engine::MeshRenderer>(mesh.Build(def.name), Lit());
        break;
    }
    case TemplateDef::Kind::scenery: {
        // Only to be seen; a roof, if it has one, is what the hero's ceiling test finds overhead.
        if (model || def.hidden) {
            DrawModel(world, def, model, root);
        } else {
            engine::MeshBuilder mesh;
            mesh.AddBox(engine::Vec3(0.0f, s.y * 0.5f, 0.0f), s, def.color);
            root->AddComponent<engine::MeshRenderer>(mesh.Build(def.name), Lit());
        }
        if (def.ceiling >= 0.0f) {
            engine::SceneObject* roof = world.CreateObject("Ceiling", root);
            roof->SetLayer(GameLayers::kTerrain);
            roof->AddComponent<engine::BoxCollider>(engine::Vec3(s.x, 0.5f, s.z), engine::Vec3(0.0f, def.ceiling + 0.25f, 0.0f));
        }
        break;
    }
    case TemplateDef::Kind::side: {
        // One wall along each edge of the road, from below its top to the template's height, so
        // that an outward lane change from an outer lane ends in a side hit and a bounce back,
        // never off the street. Each counts as a hit on its own side wherever it is touched, and
        // no clearing sweep takes it. The piece gives the walls its own length.
        for (float side : {-1.0f, 1.0f}) {
            engine::SceneObject* wall = world.CreateObject(side < 0.0f ? "SideLeft" : "SideRight", root);
            wall->SetLayer(GameLayers::kBarrier);
            wall->SetLocalPosition(engine::Vec3(side * (7.5f + s.x * 0.5f), 0.0f, 0.0f));
            wall->AddComponent<engine::BoxCollider>(engine::Vec3(s.x, s.y + 1.0f, s.z), engine::Vec3(0.0f, (s.y - 1.0f) * 0.5f, 0.0f));
            auto* record = wall->AddComponent<BarrierInformation>();
            record->isWallLeft = side < 0.0f;
            record->isWallRight = side > 0.0f;
            record->neverDestroy = true;
        }
        break;
    }
    case TemplateDef::Kind::tile: {
        // Ground whose top is the object's origin. What is seen sinks under the hero and falls
        // away behind him; the collider stays, so that a running hero meets no step at the next
        // tile, and a falling tile is no ground to the hero's ground test.
        root->SetLayer(GameLayers::kTerrain);
        engine::SceneObject* shown = DrawModel(world, def, def.hidden ? nullptr : model, root);
        if (!model && !def.hidden) {
            engine::MeshBuilder mesh;
            mesh.AddBox(engine::Vec3(0.0f, -s.y * 0.5f, 0.0f), s, def.color);
            shown->AddComponent<engine::MeshRenderer>(mesh.Build(def.name), Lit());
        }
        root->AddComponent<engine::BoxCollider>(s, engine::Vec3(0.0f, -s.y * 0.5f, 0.0f));
        auto* tile = root->AddComponent<BonusRoadDown>();
        tile->parentTran = shown->handle();
        if (def.sink >= 0.0f) {
            // Down and back up by the same depth.
            tile->speedDownStart = def.sink / tile->timeDownStart;
            tile->speedDownEnd = def.sink / tile->timeDownEnd;
        }
        break;
    }
    }
    return root;
}

void ContentTemplates::Build(engine::World& world, const TrackContent& content, engine::SceneObject* holder) {
    const auto load = [&](const TemplateDef& def, const std::string& name) -> const engine::GltfModel* {
        auto& loaded = models_[name];
        if (!loaded) loaded = engine::GltfModel::Load(content.modelsFolder + "/" + name + ".glb");
        if (!loaded) engine::Log::Warn("track", def.file, ":", def.line, ": model '", name, "' cannot be read; drawn as a box");
        return loaded.get();
    };
    for (const TemplateDef& def : content.templates) {
        const engine::GltfModel* model = def.model.empty() ? nullptr : load(def, def.model);
        if (model && !def.node.empty() && !model->FindNode(def.node)) {
            engine::Log::Warn("track", def.file, ":", def.line, ": model '", def.model, "' has no node '", def.node, "'; drawn as a box");
            model = nullptr;
        }
        std::vector<const engine::GltfModel*> kerb;
        if (def.kind == TemplateDef::Kind::decoration) {
            for (const std::string& name : def.models.empty() && !def.model.empty() ? std::vector<std::string>{def.model} : def.models) {
                if (const engine::GltfModel* m = load(def, name)) kerb.push_back(m);
            }
        }
        byName_[def.name] = Make(world, def, holder, model, kerb);
    }
}

engine::SceneObject* ContentTemplates::Find(std::string_view name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

}  // namespace zelvaro
