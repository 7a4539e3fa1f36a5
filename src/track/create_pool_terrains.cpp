/*
 * Fills the pools one piece at a time: CallStart counts the codes of all scenes and arms the
 * build, then each FixedUpdate lets BuildOne make one piece until runTime reaches totalObject. The
 * pieces of the current scene gather in listTerrainNow and move to listUseTerrain when its
 * sequence ends. listUseTerrain thus keeps the scene and piece indices of listSceneTerrain, so one
 * index pair finds both a code and its piece.
 */
#include "track/create_pool_terrains.h"

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "track/terrain_information.h"

namespace zelvaro {


void CreatePoolTerrains::CallStart() {
    indexI = indexJ = 0;
    totalObject = runTime = 0;
    listTerrainNow.clear();
    listUseTerrain.clear();
    for (const auto& scene : listSceneTerrain) totalObject += static_cast<int>(scene.listTerrain.size());
    mesStart = true;
    // Scenes with an empty sequence get their empty list at once, so indices keep matching.
    while (indexI < static_cast<int>(listSceneTerrain.size()) && listSceneTerrain[static_cast<std::size_t>(indexI)].listTerrain.empty()) {
        listUseTerrain.emplace_back();
        ++indexI;
    }
}

void CreatePoolTerrains::FixedUpdate() {
    if (mesStart && runTime < totalObject) BuildOne();
}

void CreatePoolTerrains::BuildOne() {
    if (!mesStart || runTime >= totalObject) return;
    const auto& codes = listSceneTerrain[static_cast<std::size_t>(indexI)].listTerrain;
    const std::string& code = codes[static_cast<std::size_t>(indexJ)];
    engine::SceneObject* made = nullptr;
    for (const auto& t : listTypeTerrain) {
        const auto* info = t ? t->GetComponent<TerrainInformation>() : nullptr;
        if (info && info->codeTerrain == code) {
            made = world().Instantiate(*t, &object());
            break;
        }
    }
    if (made) {
        made->SetActive(false);
        // The match above required a TerrainInformation on the template, so its copy is used
        // without a check.
        made->GetComponent<TerrainInformation>()->GetStart();
        listTerrainNow.push_back(made->handle());
    } else {
        // Content checks refuse such sequences; an empty slot is what is left if one slips by.
        engine::Log::Error("track", "no piece template with code ", code, " (scene ", indexI, ")");
        listTerrainNow.emplace_back();
    }
    ++runTime;
    ++indexJ;
    // With sequences of 2, 0 and 1 codes, the second piece closes scene 0, the loop below gives
    // scene 1 its empty list, and indexI stops at 2 for the next call.
    if (indexJ >= static_cast<int>(codes.size())) {
        listUseTerrain.emplace_back(std::move(listTerrainNow));
        listTerrainNow.clear();
        ++indexI;
        indexJ = 0;
        while (indexI < static_cast<int>(listSceneTerrain.size()) &&
               listSceneTerrain[static_cast<std::size_t>(indexI)].listTerrain.empty()) {
            listUseTerrain.emplace_back();
            ++indexI;
        }
    }
}

}  // namespace zelvaro
