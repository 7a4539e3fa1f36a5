/*
 * Keeps one process-wide map from scene name to builder; Load looks the name up there and hands
 * the builder to the world, so a scene must be registered first.
 */
#include "state/scene_list.h"

#include <map>

#include "engine/log.h"
#include "engine/world.h"

namespace zelvaro {

namespace {

std::map<std::string, engine::SceneBuilder>& Builders() {
    // Built on first use, so registering works even during static initialisation.
    static std::map<std::string, engine::SceneBuilder> builders;
    return builders;
}

}  // namespace

void SceneList::Register(const std::string& name, engine::SceneBuilder builder) {
    Builders()[name] = std::move(builder);
}

bool SceneList::Has(const std::string& name) {
    return Builders().count(name) > 0;
}

bool SceneList::Load(engine::World& world, const std::string& name) {
    auto it = Builders().find(name);
    if (it == Builders().end()) {
        engine::Log::Error("scene", "no scene named '", name, "'");
        return false;
    }
    engine::Log::Info("scene", "loading ", name);
    return world.LoadSceneAsync(name, it->second);
}

void SceneList::Clear() {
    Builders().clear();
}

}  // namespace zelvaro
