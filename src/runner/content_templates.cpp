#include "runner/content_templates.h"

#include <algorithm>
#include <memory>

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

// How long the model is along the track (its roots' meshes), so a decoration can repeat it.
float ModelLength(const engine::GltfModel& model) {
    float lo = 0.0f, hi = 0.0f;
    bool any = false;
    for (const int r : model.roots()) {
        const auto& n = model.nodes()[static_cast<std::size_t>(r)];
        for (const auto& p : n.parts) {
            const auto& b = p.mesh->bounds();
            lo = any ? std::min(lo, n.position.z + b.min.z) : n.position.z + b.min.z;
            hi = any ? std::max(hi, n.position.z + b.max.z) : n.position.z + b.max.z;
            any = true;
        }
    }
    return hi - lo;
}

}  // namespace

engine::SceneObject* ContentTemplates::Make(engine::World& world, const TemplateDef& def, engine::SceneObject* holder,
                                            const engine::GltfModel* model) {
    engine::SceneObject* root = world.CreateObject(def.name, holder);
    root->SetActive(false);
    const engine::Vec3 s = def.size;
    switch (def.kind) {
    case TemplateDef::Kind::obstacle: {
        // Standing on its base: the box rises from the object's origin.
        root->SetLayer(GameLayers::kBarrier);
        auto* controller = root->AddComponent<BarrierController>();
        controller->lengthBarrier = def.length > 0.0f ? def.length : s.z;
        controller->speedMove = def.speed;
        controller->farMoreHide = def.farMoreHide;
        if (model) {
            model->Instantiate(world, root, "Model");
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
        break;
    }
    case TemplateDef::Kind::pickup: {
        // The visible parts are children: coins stay hidden until the hero comes near.
        auto* item = root->AddComponent<ItemInformation>();
        ParseTypeItems(def.item, item->typeItem);
        item->heightItem = def.sky;
        auto* trigger = root->AddComponent<engine::BoxCollider>(s, engine::Vec3(0.0f, s.y * 0.5f, 0.0f));
        trigger->SetTrigger(true);
        engine::SceneObject* shown = nullptr;
        if (model) {
            shown = model->Instantiate(world, root, "Model");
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
        break;
    }
    case TemplateDef::Kind::decoration: {
        // Two-sided: the same shape on both kerbs. A model is made for the right kerb facing the
        // road, turned round on the left, and repeated end to end over the template's length.
        if (model) {
            const float step = std::max(ModelLength(*model), 0.5f);
            const int copies = std::max(1, static_cast<int>(s.z / step + 0.5f));
            for (float side : {-1.0f, 1.0f}) {
                for (int i = 0; i < copies; ++i) {
                    engine::SceneObject* o = model->Instantiate(world, root, "Model");
                    const float z = -0.5f * step * static_cast<float>(copies - 1) + step * static_cast<float>(i);
                    o->SetLocalPosition(engine::Vec3(side * (7.5f + s.x * 0.5f), 0.0f, z));
                    if (side < 0.0f) o->SetLocalEulerAngles(engine::Vec3(0.0f, 180.0f, 0.0f));
                }
            }
            break;
        }
        engine::MeshBuilder mesh;
        for (float side : {-1.0f, 1.0f}) mesh.AddBox(engine::Vec3(side * (7.5f + s.x * 0.5f), s.y * 0.5f, 0.0f), s, def.color);
        root->AddComponent<engine::MeshRenderer>(mesh.Build(def.name), Lit());
        break;
    }
    }
    return root;
}

void ContentTemplates::Build(engine::World& world, const TrackContent& content, engine::SceneObject* holder) {
    for (const TemplateDef& def : content.templates) {
        const engine::GltfModel* model = nullptr;
        if (!def.model.empty()) {
            auto& loaded = models_[def.model];
            if (!loaded) loaded = engine::GltfModel::Load(content.modelsFolder + "/" + def.model + ".glb");
            if (loaded) model = loaded.get();
            else engine::Log::Warn("track", def.file, ":", def.line, ": model '", def.model, "' cannot be read; drawn as a box");
        }
        byName_[def.name] = Make(world, def, holder, model);
    }
}

engine::SceneObject* ContentTemplates::Find(std::string_view name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

}  // namespace zelvaro
