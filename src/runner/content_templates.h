#pragma once
// Makes the obstacle, pick-up and decoration templates that track pieces copy, from their text
// definitions: the model a template names (data/models), or a box in its colour.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "track/track_data.h"

namespace engine {
class GltfModel;
class SceneObject;
class World;
}  // namespace engine

namespace zelvaro {

class ContentTemplates {
public:
    /// Builds every template of `content` as an inactive child of `holder`.
    void Build(engine::World& world, const TrackContent& content, engine::SceneObject* holder);
    /// The template of that name, or null.
    engine::SceneObject* Find(std::string_view name) const;

    /// One template (inactive) under `holder`, drawn as `model` when given, else as a box.
    /// A decoration lays `kerbModels` in turn along both kerbs (a box in its colour when none).
    static engine::SceneObject* Make(engine::World& world, const TemplateDef& def, engine::SceneObject* holder,
                                     const engine::GltfModel* model = nullptr,
                                     const std::vector<const engine::GltfModel*>& kerbModels = {});

private:
    std::map<std::string, engine::SceneObject*, std::less<>> byName_;
    std::map<std::string, std::shared_ptr<engine::GltfModel>, std::less<>> models_;
};

}  // namespace zelvaro
