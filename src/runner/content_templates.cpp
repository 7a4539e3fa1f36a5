#include "runner/content_templates.h"

#include <memory>

#include "engine/physics/box_collider.h"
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

}  // namespace

engine::SceneObject* ContentTemplates::Make(engine::World& world, const TemplateDef& def, engine::SceneObject* holder) {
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
        engine::MeshBuilder mesh;
        mesh.AddBox(engine::Vec3(0.0f, s.y * 0.5f, 0.0f), s, def.color);
        root->AddComponent<engine::MeshRenderer>(mesh.Build(def.name), Lit());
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
        engine::SceneObject* model = world.CreateObject("Model", root);
        engine::MeshBuilder mesh;
        mesh.AddBox(engine::Vec3(0.0f, s.y * 0.5f, 0.0f), s, def.color);
        model->AddComponent<engine::MeshRenderer>(mesh.Build(def.name), Lit());
        item->meshShow = model->handle();
        break;
    }
    case TemplateDef::Kind::decoration: {
        // Two-sided: the same shape on both kerbs.
        engine::MeshBuilder mesh;
        for (float side : {-1.0f, 1.0f}) mesh.AddBox(engine::Vec3(side * (7.5f + s.x * 0.5f), s.y * 0.5f, 0.0f), s, def.color);
        root->AddComponent<engine::MeshRenderer>(mesh.Build(def.name), Lit());
        break;
    }
    }
    return root;
}

void ContentTemplates::Build(engine::World& world, const TrackContent& content, engine::SceneObject* holder) {
    for (const TemplateDef& def : content.templates) byName_[def.name] = Make(world, def, holder);
}

engine::SceneObject* ContentTemplates::Find(std::string_view name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

}  // namespace zelvaro
