#pragma once
// The game's scenes by name ("Splash", "Loading", "MainGame"): the start-up code registers each
// scene's builder once, and whoever moves on to a scene loads it by its name.
#include <string>

#include "engine/scene_load.h"

namespace engine {
class World;
}

namespace zelvaro {

class SceneList {
public:
    /// Registers (or replaces) the builder of the scene `name`.
    static void Register(const std::string& name, engine::SceneBuilder builder);
    static bool Has(const std::string& name);
    /// Starts loading the scene `name` in the background (World::LoadSceneAsync); false, with a
    /// log line, for a name nobody registered or while another scene loads.
    static bool Load(engine::World& world, const std::string& name);
    /// Forgets every scene (tests).
    static void Clear();
};

}  // namespace zelvaro
