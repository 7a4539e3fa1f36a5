#pragma once
// Piece pools built straight from piece definitions (empty roads), and a streamer over them.
#include <string>
#include <vector>

#include "support/run_fixture.h"
#include "track/create_pool_terrains.h"
#include "track/piece_builder.h"
#include "track/terrain_controller.h"
#include "track/terrain_information.h"

namespace zelvaro::testing {

struct PieceSpec {
    std::string code;
    float length = 40.0f;
    std::vector<std::string> subs;
    int percentRan = 0;
    bool supportMenu = true;
};

class TrackTest : public RunTest {
protected:
    /// One piece template per distinct code of the specs, then the pools of `scenes` (codes).
    void MakePool(const std::vector<PieceSpec>& pieces, const std::vector<std::vector<std::string>>& scenes) {
        engine::SceneObject* holder = world.CreateObject("PieceTemplates");
        holder->SetActive(false);
        engine::SceneObject* poolObject = world.CreateObject("PoolTerrains");
        pool = poolObject->AddComponent<CreatePoolTerrains>();
        for (const PieceSpec& p : pieces) {
            PieceDef def;
            def.code = p.code;
            def.length = p.length;
            def.substitutes = p.subs;
            def.percentRan = p.percentRan;
            def.supportMenu = p.supportMenu;
            pool->listTypeTerrain.push_back(
                PieceBuilder::Build(world, def, [](std::string_view) { return nullptr; }, holder)->handle());
        }
        for (const auto& codes : scenes) pool->listSceneTerrain.emplace_back(codes);
        pool->CallStart();
        while (!pool->done()) pool->BuildOne();
        Modules.poolTerrains = poolObject->handle();
        terrain = world.CreateObject("MainCamera")->AddComponent<TerrainController>();
        terrain->poolTerrains = pool->HandleAs<CreatePoolTerrains>();
        terrain->numEditSpeed = 1.0f;
        world.Frame(kFrame);  // Start
        // The tests step the streamer themselves.
        terrain->SetEnabled(false);
    }
    std::vector<std::string> ChainCodes() const {
        std::vector<std::string> codes;
        for (const auto& p : terrain->listShowTerrain) codes.push_back(TerrainController::Info(p)->codeTerrain);
        return codes;
    }
    std::vector<float> ChainZ() const {
        std::vector<float> z;
        for (const auto& p : terrain->listShowTerrain) z.push_back(p->position().z);
        return z;
    }
    /// Six plain pieces P0..P5.
    static std::vector<PieceSpec> Plain(int n = 6, const char* prefix = "P") {
        std::vector<PieceSpec> specs;
        for (int i = 0; i < n; ++i) specs.push_back({prefix + std::to_string(i)});
        return specs;
    }
    static std::vector<PieceSpec> Join(std::initializer_list<std::vector<PieceSpec>> lists) {
        std::vector<PieceSpec> all;
        for (const auto& l : lists) all.insert(all.end(), l.begin(), l.end());
        return all;
    }
    static std::vector<std::string> Codes(const std::vector<PieceSpec>& specs) {
        std::vector<std::string> codes;
        for (const auto& s : specs) codes.push_back(s.code);
        return codes;
    }

    CreatePoolTerrains* pool = nullptr;
    TerrainController* terrain = nullptr;
};

}  // namespace zelvaro::testing
