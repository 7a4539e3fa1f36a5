#pragma once
// The two pool holders every scene of a session shares: "PoolTerrains" (every track piece of the
// content, built one per physics step by its CreatePoolTerrains) and "PoolOthers" (the sky coins
// and items of flights, HighItemsController). They are made once, on the loading screen or by
// whichever scene finds none, and kept across scene loads.
#include "track/track_data.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace zelvaro {

class CreatePoolTerrains;
class HighItemsController;

struct GamePools {
    engine::SceneObject* terrains = nullptr;  ///< "PoolTerrains"
    CreatePoolTerrains* pool = nullptr;
    engine::SceneObject* others = nullptr;    ///< "PoolOthers"
    HighItemsController* sky = nullptr;

    /// Makes both holders from `content` (already checked): the obstacle and pick-up templates
    /// and the piece templates (inactive, under "PoolTerrains"), the piece sequences of every
    /// scene, and the pooled sky coins and items. Both survive scene loads and are set in
    /// `Modules.poolTerrains` / `Modules.poolOthers`. Nothing is built yet: the caller starts
    /// the pool (`pool->CallStart()`, one piece per physics step from then on).
    static GamePools Create(engine::World& world, const TrackContent& content);
    /// The holders `Modules` names; all null unless both still exist.
    static GamePools Current();
    /// Current() when there are pools, else Create() started (building over the coming steps).
    static GamePools Ensure(engine::World& world, const TrackContent& content);

    explicit operator bool() const { return pool && sky; }
    /// Runs frames of `frameTime` until every piece is built (starting the pool if needed).
    void Finish(engine::World& world, float frameTime) const;
};

}  // namespace zelvaro
