/*
 * Builds a small track world from short piece descriptions and leaves its streamer for a test to
 * step by hand. MakePool turns the descriptions into templates, runs the pool until it is complete
 * and only then attaches the controller that reads from it. The static helpers prepare its input,
 * and the chain readers list what the controller shows. Both pointers are null until MakePool has
 * run, so it has to come first.
 */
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

struct PieceKind {
    std::string code;
    float length = 40.0f;
    std::vector<std::string> subs;
    int percentRan = 0;
    bool supportMenu = true;
};

class TrackTest : public RunTest {
protected:
    /// One piece template per distinct code of the kinds, then the pools of `scenes` (codes).
    void MakePool(const std::vector<PieceKind>& pieces, const std::vector<std::vector<std::string>>& scenes) {
        engine::SceneObject* holder = world.CreateObject("PieceTemplates");
        holder->SetActive(false);
        engine::SceneObject* poolObject = world.CreateObject("PoolTerrains");
        pool = poolObject->AddComponent<CreatePoolTerrains>();
        for (const PieceKind& p : pieces) {
            PieceDef def;
            def.code = p.code;
            def.length = p.length;
            def.substitutes = p.subs;
            def.percentRan = p.percentRan;
            def.supportMenu = p.supportMenu;
            // The lookup returns null whatever name it is asked for, so a test needs no assets
            // behind its pieces.
            pool->listTypeTerrain.push_back(
                PieceBuilder::Build(world, def, [](std::string_view) { return nullptr; }, holder)->handle());
        }
        for (const auto& codes : scenes) pool->listSceneTerrain.emplace_back(codes);
        // CallStart precedes the loop, and the loop runs to the end, so the controller never meets
        // a half-built pool.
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
    // Walks the same list in the same order as ChainCodes, so entry i of both describes one piece.
    std::vector<float> ChainZ() const {
        std::vector<float> z;
        for (const auto& p : terrain->listShowTerrain) z.push_back(p->position().z);
        return z;
    }
    /// Six plain pieces P0..P5.
    static std::vector<PieceKind> Plain(int n = 6, const char* prefix = "P") {
        std::vector<PieceKind> kinds;
        // Plain(2, "A") gives A0 and A1, each 40 long with no substitutes.
        for (int i = 0; i < n; ++i) kinds.push_back({prefix + std::to_string(i)});
        return kinds;
    }
    // Keeps the order of the lists and any repeated codes.
    static std::vector<PieceKind> Join(std::initializer_list<std::vector<PieceKind>> lists) {
        std::vector<PieceKind> all;
        for (const auto& l : lists) all.insert(all.end(), l.begin(), l.end());
        return all;
    }
    static std::vector<std::string> Codes(const std::vector<PieceKind>& kinds) {
        std::vector<std::string> codes;
        for (const auto& s : kinds) codes.push_back(s.code);
        return codes;
    }

    CreatePoolTerrains* pool = nullptr;
    TerrainController* terrain = nullptr;
};

}  // namespace zelvaro::testing
