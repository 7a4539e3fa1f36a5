/*
 * Turns the text of cast.json into a CastCatalog and builds scene objects from it. Cast's
 * constructor parses the catalogue and loads the clip library. After that, MakeHero and MakeChaser
 * fetch a model through the Model cache, instantiate it and hand its clip player the clips that
 * the role tables name. Attach hangs a further model on a bone of such a body, placed by the
 * item's entry for that body. Lookups that find nothing return null, so callers test the result
 * instead of catching errors.
 */
#include "content/cast.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/animation/clip_player.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace zelvaro {

namespace {

using nlohmann::json;

// All or nothing: a missing key, a length other than three or one non-number gives the whole
// fallback, so [0, 1.5] never mixes with default components.
engine::Vec3 ReadVec3(const json& node, const char* key, engine::Vec3 fallback) {
    const auto it = node.find(key);
    if (it == node.end() || !it->is_array() || it->size() != 3) return fallback;
    // Checked before the conversion below, because get<float> throws on a string or null.
    for (const auto& v : *it) {
        if (!v.is_number()) return fallback;
    }
    return engine::Vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
}

// The node must be a JSON object, since value() throws on other kinds; each caller tests is_object
// first. Absent keys become empty strings or zero, and Parse decides which of those it accepts.
CastEntry ReadEntry(const json& node) {
    CastEntry e;
    e.code = node.value("code", "");
    e.name = node.value("name", "");
    e.model = node.value("model", "");
    e.codeBody = node.value("codeBody", "");
    e.cost = node.value("cost", 0.0f);
    e.note = node.value("note", 0);
    return e;
}

// Adds to the map without clearing it. A role whose value is not a string is left out, so it later
// looks the same as a role never listed.
void ReadRoles(const json& node, std::map<std::string, std::string, std::less<>>& into) {
    if (!node.is_object()) return;
    for (const auto& [role, clip] : node.items()) {
        if (clip.is_string()) into[role] = clip.get<std::string>();
    }
}

}  // namespace

const SetupItemBody* CastItem::For(std::string_view codeBody) const {
    for (const SetupItemBody& s : setupItem) {
        if (s.codeBody == codeBody) return &s;
    }
    return nullptr;
}

std::optional<CastCatalog> CastCatalog::Parse(std::string_view text, std::string* error) {
    // The false turns exceptions off: malformed text comes back as a discarded value, which the
    // next line tests.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    CastCatalog c;
    // Only these two lists are required, though either may be empty. The sections read after them
    // are optional and leave their defaults when absent.
    for (const char* key : {"heroes", "hoverboards"}) {
        const auto it = root.find(key);
        if (it == root.end() || !it->is_array()) {
            if (error) *error = std::string("no list '") + key + "'";
            return std::nullopt;
        }
        for (const auto& e : *it) {
            if (!e.is_object()) continue;
            CastEntry entry = ReadEntry(e);
            // Stricter than the line above: a non-object element is skipped, but an object lacking
            // a code or model rejects the whole catalogue.
            if (entry.code.empty() || entry.model.empty()) {
                if (error) *error = std::string("an entry of '") + key + "' has no code or model";
                return std::nullopt;
            }
            (std::string_view(key) == "heroes" ? c.heroes : c.hoverboards).push_back(std::move(entry));
        }
    }
    if (const auto it = root.find("chaser"); it != root.end() && it->is_object()) c.chaser = ReadEntry(*it);
    if (const auto it = root.find("props"); it != root.end() && it->is_array()) {
        for (const auto& e : *it) {
            if (e.is_object()) c.props.push_back(ReadEntry(e));
        }
    }
    if (const auto it = root.find("items"); it != root.end() && it->is_array()) {
        for (const auto& e : *it) {
            if (!e.is_object()) continue;
            CastItem item;
            item.name = e.value("name", "");
            item.model = e.value("model", "");
            if (const auto s = e.find("setupItem"); s != e.end() && s->is_array()) {
                for (const auto& b : *s) {
                    if (!b.is_object()) continue;
                    SetupItemBody body;
                    body.codeBody = b.value("codeBody", "");
                    body.nameBoneAdd = b.value("nameBoneAdd", "");
                    body.localPoint = ReadVec3(b, "localPoint", engine::Vec3(0.0f));
                    body.localAngle = ReadVec3(b, "localAngle", engine::Vec3(0.0f));
                    // The default is one, not zero, because Attach multiplies by this; an entry
                    // without a scale keeps the model's own size.
                    body.localScale = ReadVec3(b, "localScale", engine::Vec3(1.0f));
                    item.setupItem.push_back(std::move(body));
                }
            }
            c.items.push_back(std::move(item));
        }
    }
    if (const auto it = root.find("clips"); it != root.end() && it->is_object()) {
        if (const auto h = it->find("hero"); h != it->end()) ReadRoles(*h, c.heroClips);
        if (const auto h = it->find("chaser"); h != it->end()) ReadRoles(*h, c.chaserClips);
    }
    return c;
}

// The result points into the vector, so it holds only while the catalogue lives and its items are
// not changed.
const CastItem* CastCatalog::FindItem(std::string_view name) const {
    for (const CastItem& i : items) {
        if (i.name == name) return &i;
    }
    return nullptr;
}

// Takes no default itself; DressHero falls back to the first hero on null, so the order of the
// list matters.
const CastEntry* CastCatalog::FindHero(std::string_view code) const {
    for (const CastEntry& e : heroes) {
        if (e.code == code) return &e;
    }
    return nullptr;
}

const CastEntry* CastCatalog::FindHoverboard(std::string_view code) const {
    for (const CastEntry& e : hoverboards) {
        if (e.code == code) return &e;
    }
    return nullptr;
}

Cast::Cast(std::string contentDir) : dir_(std::move(contentDir)) {
    std::ifstream in(dir_ + "/cast.json", std::ios::binary);
    if (!in) {
        engine::Log::Error("cast", "no catalogue at '", dir_, "/cast.json'");
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto catalog = CastCatalog::Parse(text.str(), &error);
    if (!catalog) {
        engine::Log::Error("cast", "'", dir_, "/cast.json' is not usable: ", error);
        return;
    }
    catalog_ = std::move(*catalog);
    clips_.LoadFile(dir_ + "/animations/cast_clips.json");
    // Set last, after both early returns, so it is true only once a parsed catalogue is in place.
    // It says nothing about the clips or models.
    ok_ = true;
}

std::shared_ptr<const engine::GltfModel> Cast::Model(const std::string& name) {
    // A stored null counts as a hit, so a model that failed to load is not tried again during this
    // Cast's life.
    if (const auto it = models_.find(name); it != models_.end()) return it->second;
    std::shared_ptr<const engine::GltfModel> model = engine::GltfModel::Load(dir_ + "/models/" + name + ".glb");
    models_[name] = model;  // a failure is remembered too: one log line, not one per use
    return model;
}

// Two steps, role to clip name and then name to clip; null when the role is not listed.
engine::ClipRef Cast::HeroClip(std::string_view role) const {
    const auto it = catalog_.heroClips.find(role);
    return it == catalog_.heroClips.end() ? nullptr : clips_.FindClip(it->second);
}

engine::ClipRef Cast::ChaserClip(std::string_view role) const {
    const auto it = catalog_.chaserClips.find(role);
    return it == catalog_.chaserClips.end() ? nullptr : clips_.FindClip(it->second);
}

namespace {
engine::SceneObject* MakeRunner(engine::World& world, const std::shared_ptr<const engine::GltfModel>& model,
                                const std::string& name, engine::SceneObject* parent,
                                const std::map<std::string, std::string, std::less<>>& roles,
                                const engine::AnimationLibrary& clips) {
    // Tested before the world is touched, so a failed load leaves no half-built object behind.
    if (!model) return nullptr;
    engine::SceneObject* o = model->Instantiate(world, parent, name);
    auto* player = o->AddComponent<engine::ClipPlayer>();
    player->playAutomatically = false;
    for (const auto& [role, clipName] : roles) {
        // A role whose clip the library lacks is skipped, and the runner is still made with the
        // rest.
        if (engine::ClipRef clip = clips.FindClip(clipName)) player->AddClip(clip);
    }
    return o;
}
}  // namespace

engine::SceneObject* Cast::MakeHero(engine::World& world, const CastEntry& hero, engine::SceneObject* parent) {
    return MakeRunner(world, Model(hero.model), hero.name, parent, catalog_.heroClips, clips_);
}

engine::SceneObject* Cast::MakeChaser(engine::World& world, engine::SceneObject* parent) {
    return MakeRunner(world, Model(catalog_.chaser.model), "Chaser", parent, catalog_.chaserClips, clips_);
}

// The model is passed apart from the item because one item can wear different models: DressHero
// gives "Skis" the chosen hoverboard's file when the item names none. Entry, bone and model are
// all checked before anything is instantiated, so a null result adds nothing to the scene.
engine::SceneObject* Cast::Attach(engine::World& world, engine::SceneObject& body, std::string_view codeBody,
                                  const CastItem& item, const std::string& model, const std::string& nameItem,
                                  bool autoScale) {
    const SetupItemBody* entry = item.For(codeBody);
    if (!entry) return nullptr;
    engine::SceneObject* bone = body.FindDescendant(entry->nameBoneAdd);
    if (!bone) return nullptr;
    const auto m = Model(model);
    if (!m) return nullptr;
    engine::SceneObject* o = m->Instantiate(world, bone, nameItem);
    o->SetLocalPosition(entry->localPoint);
    o->SetLocalEulerAngles(entry->localAngle);
    // Multiplies the scale the model came with instead of replacing it: 0.5 with an entry of 2
    // gives 1. Position and angles above are set outright, relative to the bone.
    if (autoScale) o->SetLocalScale(o->localScale() * entry->localScale);
    return o;
}

}  // namespace zelvaro
