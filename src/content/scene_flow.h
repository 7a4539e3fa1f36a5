#pragma once
// The game's start-up screens and how one leads to the next: the splash ("Splash": the logo on a
// soft gradient for about a second), the loading screen ("Loading": the piece pools built while a
// bar fills, LoadController) and the main scene ("MainGame": the saved progress loaded first,
// then the menu street). Each is registered in the SceneList under its name.
#include <string>

namespace engine {
class World;
}

namespace zelvaro {

struct TrackContent;

struct SceneFlow {
    struct Options {
        /// The content folder (data/ of the source tree unless told otherwise).
        std::string contentDir;
        /// The interface language the command line asks for over the saved one (-1: none).
        int languageOverride = -1;
        /// The main scene's camera, light, sky and fog (off for a run nobody sees).
        bool look = true;
    };

    /// How long the splash shows before the loading screen loads.
    static constexpr float kSplashSeconds = 1.0f;

    /// Registers the three scenes with these options.
    static void Register(const Options& options);
    /// Registers the scenes and starts with the splash; false when the track content has no
    /// normal scene to run (logged).
    static bool Start(engine::World& world, const Options& options);

    /// The track content every scene of the flow shares, read once.
    static const TrackContent& Track();
};

}  // namespace zelvaro
