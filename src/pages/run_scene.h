#pragma once
// The run's scene as the demo run, the benchmarks and the tests build it until the start-up
// scene flow builds the real one: the piece pools from the track content, the streamer on the
// main camera, the hero with its collider, clips and shadow, the main page reading the input,
// and the world look (sun, sky, fog, bend). Models are simple boxes.
#include <string>

#include "track/track_data.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace zelvaro {

class CameraController;
class CreatePoolTerrains;
class EnemyController;
class HeroAutopilot;
class HeroController;
class PageMainGame;
class TerrainController;

struct RunScene {
    struct Options {
        /// Add a camera, light, sky and the world-look components (for a window).
        bool look = false;
        /// An automatic player drives the hero.
        bool autopilot = false;
        /// World units per second at speed 1 (the streamer's `numEditSpeed`).
        float trackSpeed = 30.0f;
    };

    engine::SceneObject* hero = nullptr;
    HeroController* heroController = nullptr;
    TerrainController* terrain = nullptr;
    CreatePoolTerrains* pool = nullptr;
    PageMainGame* page = nullptr;
    HeroAutopilot* autopilot = nullptr;
    engine::SceneObject* camera = nullptr;
    CameraController* cameraController = nullptr;
    EnemyController* enemy = nullptr;

    /// The hero with its body, collider, ray point, clips and the run's tuning, at the origin.
    static engine::SceneObject* BuildHero(engine::World& world);
    /// Builds the scene from `content` (already checked); the pools start building.
    static RunScene Build(engine::World& world, const TrackContent& content, const Options& options);
    /// The world's look for a window: sky, fog, sun, world bend, the camera's lens and height fog,
    /// and the hero's blob shadow; with `content`, each scene's own sky and light.
    void BuildWorldLook(engine::World& world, const TrackContent* content = nullptr) const;
    /// Runs frames of `frameTime` until every piece is built (one per physics step).
    void FinishPools(engine::World& world, float frameTime) const;
    /// The start of a run: the global reset, the track at its resume point, the hero restarted
    /// and the state `play` (the page's start animation is skipped).
    void StartRun() const;
};

}  // namespace zelvaro
