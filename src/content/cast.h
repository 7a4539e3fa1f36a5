#pragma once
// The cast as content: the catalogue data/cast.json (heroes and hoverboards with their codes,
// prices, description indexes and model files; the chaser, the power-up models with their
// attachment entries, the props; which clip plays each role) and the models and clips it names,
// loaded once and shared. The files are made by tools/make-models (scripts/make-models).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_library.h"
#include "engine/math.h"
#include "engine/render/gltf_model.h"
#include "state/content_dir.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace zelvaro {

/// Where one attachable model goes on one body shape.
struct SetupItemBody {
    std::string codeBody;
    std::string nameBoneAdd;
    engine::Vec3 localPoint{0.0f};
    engine::Vec3 localAngle{0.0f};  // degrees
    engine::Vec3 localScale{1.0f};
};

/// A hero or a hoverboard: its code ("001"), its name, its model file (without ".glb"), its
/// price in coins and the index of its description in the localisation tables.
struct CastEntry {
    std::string code;
    std::string name;
    std::string model;
    std::string codeBody;  // heroes: the body shape attachments are chosen for
    float cost = 0.0f;
    int note = 0;
};

/// An attachable model ("ShoeLeft", "Magnet", "Rocket", "Cable", "Balloon", "Skis").
struct CastItem {
    std::string name;
    std::string model;
    std::vector<SetupItemBody> setupItem;
    /// The first entry for `codeBody`, or null.
    const SetupItemBody* For(std::string_view codeBody) const;
};

struct CastCatalog {
    std::vector<CastEntry> heroes;
    std::vector<CastEntry> hoverboards;
    CastEntry chaser;
    std::vector<CastItem> items;
    std::vector<CastEntry> props;
    /// Role ("runNormal", "idleMenu", ...) to clip name, for the heroes and for the chaser.
    std::map<std::string, std::string, std::less<>> heroClips;
    std::map<std::string, std::string, std::less<>> chaserClips;

    /// Reads the catalogue text; nullopt with `error` when it is not a usable one.
    static std::optional<CastCatalog> Parse(std::string_view text, std::string* error);
    const CastItem* FindItem(std::string_view name) const;
    const CastEntry* FindHero(std::string_view code) const;
    const CastEntry* FindHoverboard(std::string_view code) const;
};

class Cast {
public:
    /// Reads the catalogue and the clips of `contentDir`; models load on first use. A missing
    /// or broken catalogue leaves the cast empty (logged).
    explicit Cast(std::string contentDir = ContentDir());

    bool ok() const { return ok_; }
    const CastCatalog& catalog() const { return catalog_; }
    const engine::AnimationLibrary& clips() const { return clips_; }
    /// The model `name` (data/models/NAME.glb), loaded once; null when it cannot be read.
    std::shared_ptr<const engine::GltfModel> Model(const std::string& name);
    /// The clip of a hero role, or null.
    engine::ClipRef HeroClip(std::string_view role) const;
    engine::ClipRef ChaserClip(std::string_view role) const;

    /// A hero's model under `parent`, with a clip player holding every hero clip.
    engine::SceneObject* MakeHero(engine::World& world, const CastEntry& hero, engine::SceneObject* parent = nullptr);
    engine::SceneObject* MakeChaser(engine::World& world, engine::SceneObject* parent = nullptr);
    /// Attaches `model` to `body` as the item's entry for `codeBody` says: a new object named
    /// `nameItem` made a child of the bone, at the entry's point and angle, scaled by its scale
    /// when `autoScale`. Null when there is no entry for the body or no such bone.
    engine::SceneObject* Attach(engine::World& world, engine::SceneObject& body, std::string_view codeBody,
                                const CastItem& item, const std::string& model, const std::string& nameItem,
                                bool autoScale = true);

private:
    std::string dir_;
    bool ok_ = false;
    CastCatalog catalog_;
    engine::AnimationLibrary clips_;
    std::map<std::string, std::shared_ptr<const engine::GltfModel>, std::less<>> models_;
};

}  // namespace zelvaro
