/*
 * Registers the names of layers 8 to 11 with the engine, using the constants that GameLayers
 * declares.
 */
#include "state/game_layers.h"

#include "engine/layers.h"

namespace zelvaro {

void GameLayers::Define() {
    engine::Layers::Define(kTerrain, "KVX-Terrain");
    engine::Layers::Define(kBarrier, "KVX-Barrier");
    engine::Layers::Define(kHero, "KVX-Hero");
    engine::Layers::Define(kPreview, "KVX-Preview");
}

}  // namespace zelvaro
