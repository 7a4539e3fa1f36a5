#pragma once
// The scene "MainGame": the street with the hero, the chaser and a parked police car under the
// menu camera, and the whole interface of the main page: the six page containers, the menu and
// play layers, the HUD, every message box, the templates and anchors, with the names the game
// uses (as object names and as PageMainGame's fields). It is laid out for a portrait phone (480 x
// 800 reference canvas, "expand", the HUD and menu inside the safe area) and drawn with the UI
// kit. Built in one go: the loading screen calls it inside its scene builder, `--main` and the
// tests call it directly.
#include "pages/game_pools.h"
#include "pages/run_scene.h"
#include "state/profile.h"
#include "track/track_data.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace zelvaro {

class Cast;
class PageMainGame;

struct MainScene {
    struct Options {
        /// A camera, light, sky, fog and the world bend (for a window or screenshots).
        bool look = true;
        /// The scene load's root (World::LoadSceneAsync): everything the scene makes goes under
        /// it. Null: the objects are roots.
        engine::SceneObject* root = nullptr;
    };

    RunScene run;        ///< the street, the hero, the chaser and the camera
    GamePools pools;
    PageMainGame* page = nullptr;
    engine::SceneObject* canvas = nullptr;       ///< "CanvasMainGame": pages, layers and HUD
    engine::SceneObject* boxCanvas = nullptr;    ///< "CanvasMessage": every message box, above

    /// Builds the scene under `root` (null: as roots) from `content` (already checked). The
    /// pools in `Modules` are used when present (the loading screen built them), else they are
    /// made and built at once, one piece per physics step over the coming frames. The cast
    /// dresses the hero (`Profile.progress.heroCode`), the chaser and the police car; without one
    /// they keep simple figures. The page starts (ResetGame, the menu) on the first frame.
    static MainScene Build(engine::World& world, Cast& cast, const TrackContent& content, const Options& options);
    static MainScene Build(engine::World& world, Cast& cast, const TrackContent& content) {
        return Build(world, cast, content, Options{});
    }
};

}  // namespace zelvaro
