#pragma once
// Makes the obstacle, pick-up and decoration templates that track pieces copy, from their text
// definitions: simple boxes in the template's colour until the real models take their place.
#include <map>
#include <string>
#include <string_view>

#include "track/track_data.h"

namespace engine {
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

    /// One template (inactive) under `holder`.
    static engine::SceneObject* Make(engine::World& world, const TemplateDef& def, engine::SceneObject* holder);

private:
    std::map<std::string, engine::SceneObject*, std::less<>> byName_;
};

}  // namespace zelvaro
