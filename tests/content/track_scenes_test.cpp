// The shipped street: every scene's sequence resolves to built pieces, each normal scene has a
// look and a kerb of its own with its scenery off the road, the bonus scene is a sky road of
// tiles ending in reward boxes, tunnels tell the hero where their roof begins and ends, and a
// challenge letter is one node of the letters model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/physics/physics_world.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "pages/run_scene.h"
#include "runner/bonus_road_down.h"
#include "runner/content_templates.h"
#include "runner/item_information.h"
#include "support/run_fixture.h"
#include "track/create_pool_terrains.h"
#include "track/terrain_controller.h"
#include "track/terrain_information.h"

namespace zelvaro {
namespace {

using engine::Vec3;

TrackContent Shipped() { return TrackContent::Load(std::string(ZELVARO_SOURCE_DIR) + "/data/track"); }

// The world box of every mesh under `root`, active or not.
std::vector<engine::Bounds> PartBoxes(const engine::SceneObject& root) {
    std::vector<engine::Bounds> out;
    for (const auto* r : root.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        if (r->mesh) out.push_back(r->mesh->bounds().Transformed(r->object().localToWorld()));
    }
    return out;
}

class ShippedScenesTest : public testing::RunTest {};

TEST_F(ShippedScenesTest, EverySequenceResolvesToItsBuiltPiecesAndSubstitutesStayInTheirScene) {
    const TrackContent c = Shipped();
    for (const auto& e : c.errors) ADD_FAILURE() << e;
    ASSERT_GE(c.SceneIndices(false).size(), 3u);
    RunScene scene = RunScene::Build(world, c, RunScene::Options{});
    scene.FinishPools(world, kFrame);
    for (const SceneDef& s : c.scenes) {
        SCOPED_TRACE("scene " + std::to_string(s.index));
        if (!s.bonus) {
            EXPECT_GE(s.codes.size(), 12u) << "a normal scene runs a while before it repeats";
        }
        const auto& built = scene.pool->listUseTerrain.at(static_cast<std::size_t>(s.index)).listTerrain;
        ASSERT_EQ(built.size(), s.codes.size());
        const std::set<std::string> own(s.codes.begin(), s.codes.end());
        for (std::size_t i = 0; i < s.codes.size(); ++i) {
            ASSERT_TRUE(built[i]);
            const auto* info = built[i]->GetComponent<TerrainInformation>();
            ASSERT_NE(info, nullptr);
            EXPECT_EQ(info->codeTerrain, s.codes[i]);
            // A substitute is only ever found among the scene's own pieces.
            for (const auto& sub : info->listTerrainRan) EXPECT_TRUE(own.count(sub)) << s.codes[i] << " names " << sub;
        }
    }
}

TEST_F(ShippedScenesTest, EachNormalSceneHasItsOwnSkyAndKerbAndKeepsItsSceneryOffTheRoad) {
    const TrackContent c = Shipped();
    std::set<std::vector<float>> skies;
    std::set<std::set<std::string>> kerbs;
    for (const SceneDef& s : c.scenes) {
        if (s.bonus) continue;
        ASSERT_TRUE(s.look.skyTop && s.look.skyHorizon && s.look.fog) << "scene " << s.index;
        skies.insert({s.look.skyTop->r, s.look.skyTop->g, s.look.skyHorizon->r, s.look.skyHorizon->g, s.look.fog->b});
        std::set<std::string> decorations;
        for (const auto& code : s.codes) {
            for (const auto& d : c.FindPiece(code)->decorations) decorations.insert(d);
        }
        kerbs.insert(decorations);
    }
    const std::size_t normal = c.SceneIndices(false).size();
    EXPECT_EQ(skies.size(), normal) << "no two normal scenes share a sky";
    EXPECT_EQ(kerbs.size(), normal) << "no two normal scenes share their scenery";

    // What stands beside the road stands off it (the road is 15 wide) and leaves the runner
    // room: the outer lane's runner reaches x = 5 + 0.4 and, jumping, 5 + 2.2 up; an arm or a
    // lamp may lean over higher up.
    engine::SceneObject* holder = world.CreateObject("Templates");
    ContentTemplates templates;
    templates.Build(world, c, holder);
    for (const TemplateDef& def : c.templates) {
        if (def.kind != TemplateDef::Kind::decoration) continue;
        const engine::SceneObject* t = templates.Find(def.name);
        ASSERT_NE(t, nullptr);
        const auto renderers = t->GetComponentsInChildren<engine::MeshRenderer>(true);
        EXPECT_FALSE(renderers.empty()) << def.name;
        int inTheWay = 0;
        float lowest = 0.0f;
        for (const auto* r : renderers) {
            for (const Vec3& v : r->mesh->positions) {
                const Vec3 w = r->object().TransformPoint(v);
                // Nothing stands on the road itself, nothing hangs in the runner's room.
                inTheWay += (std::abs(w.x) < 5.6f && w.y < 7.4f) || (std::abs(w.x) < 7.4f && w.y < 3.0f) ? 1 : 0;
                lowest = std::min(lowest, w.y);
            }
        }
        EXPECT_EQ(inTheWay, 0) << def.name << " reaches into the runner's room";
        EXPECT_GE(lowest, -0.05f) << def.name << " stands on the ground";
    }
}

TEST_F(ShippedScenesTest, WhatIsPlacedOnARoofStandsOnIt) {
    // Pick-ups placed 3 or more up are on a wagon's roof: a top to run on under them, in their
    // lane, at their height (a coin arc over a barrier is lower).
    const TrackContent c = Shipped();
    for (const PieceDef& piece : c.pieces) {
        for (const PlacementDef& p : piece.contents) {
            const TemplateDef* t = c.FindTemplate(p.templateName);
            if (t->kind != TemplateDef::Kind::pickup || p.height < 3.0f) continue;
            const float from = p.depth, to = p.row ? p.to : p.depth;
            const bool onRoof = std::any_of(piece.contents.begin(), piece.contents.end(), [&](const PlacementDef& o) {
                const TemplateDef* r = c.FindTemplate(o.templateName);
                if (r->kind != TemplateDef::Kind::obstacle || r->type != "neverFall" || o.lane != p.lane || r->speed != 0.0f) return false;
                const float half = 0.5f * (r->length > 0.0f ? r->length : r->size.z);
                const float top = o.height + r->size.y;
                return from >= o.depth - half && to <= o.depth + half && p.height >= top - 0.05f && p.height <= top + 0.5f;
            });
            EXPECT_TRUE(onRoof) << piece.file << ":" << p.line << ": " << p.templateName << " at height " << p.height << " floats";
        }
    }
}

TEST_F(ShippedScenesTest, TheBonusSceneIsASkyRoadOfSinkingTilesEndingInRewardBoxes) {
    const TrackContent c = Shipped();
    const auto bonus = c.SceneIndices(true);
    ASSERT_EQ(bonus.size(), 1u);
    const SceneDef* road = nullptr;
    for (const SceneDef& s : c.scenes) road = s.index == bonus.front() ? &s : road;
    ASSERT_NE(road, nullptr);
    ASSERT_TRUE(road->bonus);
    for (const auto& code : road->codes) EXPECT_FALSE(c.FindPiece(code)->tiles.empty()) << code << " is made of tiles";
    // Its last piece, where the road ends, holds a reward box in every lane.
    const PieceDef* end = c.FindPiece(road->codes.back());
    std::set<int> boxLanes;
    for (const auto& p : end->contents) {
        if (c.FindTemplate(p.templateName)->item == "boxBonus") boxLanes.insert(p.lane);
    }
    EXPECT_EQ(boxLanes, (std::set<int>{-1, 0, 1}));

    RunScene scene = RunScene::Build(world, c, RunScene::Options{});
    scene.FinishPools(world, kFrame);
    engine::SceneObject* piece = scene.pool->listUseTerrain[static_cast<std::size_t>(road->index)].listTerrain.front().get();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->FindChild("Road"), nullptr) << "no street under the sky road";
    const auto tiles = piece->GetComponentsInChildren<BonusRoadDown>(true);
    ASSERT_EQ(tiles.size(), 3u * 8u) << "three lanes of 5-long tiles over 40";
    // A tile that sank and fell is back in its place when the piece is placed again.
    BonusRoadDown* tile = tiles.front();
    engine::SceneObject* shown = tile->parentTran.get();
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown, &tile->object()) << "what is seen sinks; the ground stays";
    piece->SetActive(true);
    auto* info = piece->GetComponent<TerrainInformation>();
    info->Restart(false);
    const Vec3 rest = shown->localPosition();
    tile->StartTrap();
    Frames(30);
    EXPECT_LT(shown->localPosition().y, rest.y - 10.0f) << "it fell away";
    EXPECT_TRUE(tile->GetStatusTrap());
    piece->SetActive(false);
    piece->SetActive(true);
    info->Restart(false);
    EXPECT_FLOAT_EQ(shown->localPosition().y, rest.y);
    EXPECT_FALSE(tile->GetStatusTrap());
}

TEST_F(ShippedScenesTest, TheHeroDropsOntoTheSkyRoadRunsItsTilesAndComesBackToTheStreet) {
    const TrackContent c = Shipped();
    RunScene scene = RunScene::Build(world, c, RunScene::Options{});
    scene.FinishPools(world, kFrame);
    scene.StartRun();
    Frames(30);
    const int street = scene.terrain->indexScenesNow;
    scene.heroController->RunFunctionItem(TypeItems::roadBonus, 0.0f, false);
    const int bonus = c.SceneIndices(true).front();
    ASSERT_TRUE(FramesUntil([&] { return scene.terrain->indexScenesNow == bonus && Modules.statusGame == StatusGame::play; }, 1200));
    ASSERT_TRUE(Modules.useBonus);
    // It lands on a tile and runs on, taking the road's coins.
    ASSERT_TRUE(FramesUntil([&] { return !scene.heroController->checkFalling && scene.heroController->doneJumpHero; }, 600));
    Frames(20);
    const engine::SceneObject* ground = scene.heroController->checkEnterExitCol.get();
    ASSERT_NE(ground, nullptr);
    EXPECT_NE(ground->GetComponentInParent<BonusRoadDown>(), nullptr) << "stands on " << ground->name();
    const int coins = Modules.coinPlayer;
    // In the middle lane it meets a hole sooner or later, or the reward box at the end.
    ASSERT_TRUE(FramesUntil([] { return !Modules.useBonus; }, 60 * 60));
    EXPECT_GT(Modules.coinPlayer, coins + 3);
    ASSERT_TRUE(FramesUntil([] { return Modules.statusGame == StatusGame::play; }, 600));
    EXPECT_EQ(scene.terrain->indexScenesNow, street) << "back to the street it left";
    ASSERT_TRUE(FramesUntil([&] { return !scene.heroController->checkFalling; }, 600));
    EXPECT_NEAR(scene.hero->position().y, 0.05f, 0.3f) << "on the street's road";
}

TEST_F(ShippedScenesTest, ATunnelHasARoofOverheadAndUnseenMarkersAtBothEnds) {
    const TrackContent c = Shipped();
    RunScene scene = RunScene::Build(world, c, RunScene::Options{});
    scene.FinishPools(world, kFrame);
    int tunnels = 0;
    for (const auto& perScene : scene.pool->listUseTerrain) {
        for (const auto& built : perScene.listTerrain) {
            engine::SceneObject* piece = built.get();
            const auto* info = piece->GetComponent<TerrainInformation>();
            std::vector<const ItemInformation*> starts, ends;
            for (const auto& d : info->listDisplays) {
                if (const auto* item = d->GetComponent<ItemInformation>()) {
                    if (item->typeItem == TypeItems::startTunner) starts.push_back(item);
                    if (item->typeItem == TypeItems::endTunner) ends.push_back(item);
                }
            }
            if (starts.empty() && ends.empty()) continue;
            ++tunnels;
            SCOPED_TRACE(info->codeTerrain);
            ASSERT_EQ(starts.size(), 1u);
            ASSERT_EQ(ends.size(), 1u);
            EXPECT_LT(starts[0]->object().localPosition().z, ends[0]->object().localPosition().z);
            for (const auto* marker : {starts[0], ends[0]}) {
                EXPECT_TRUE(PartBoxes(marker->object()).empty()) << "a marker is not seen";
                EXPECT_GE(marker->object().GetComponent<engine::BoxCollider>()->size().x, 15.0f) << "it spans the road";
            }
            // Between the markers the hero's upward ray meets the roof, high over a jump.
            piece->SetPosition(Vec3(0.0f, 0.0f, 500.0f));
            piece->SetActive(true);
            world.Frame(kFrame);
            auto* physics = world.FindSystem<engine::PhysicsWorld>();
            const float middle = 0.5f * (starts[0]->object().localPosition().z + ends[0]->object().localPosition().z);
            for (int lane = -1; lane <= 1; ++lane) {
                const auto hit = physics->Raycast(Vec3(5.0f * lane, 1.0f, 500.0f + middle), Vec3(0, 1, 0), 50.0f);
                ASSERT_TRUE(hit) << "lane " << lane;
                EXPECT_EQ(hit->object->layer(), GameLayers::kTerrain);
                EXPECT_GT(hit->point.y, 5.0f + 2.2f + 1.0f);
            }
            piece->SetActive(false);
        }
    }
    EXPECT_GT(tunnels, 0);
}

TEST_F(ShippedScenesTest, AChallengeLetterIsOneNodeOfTheLettersModelAndEveryLetterIsListed) {
    const TrackContent c = Shipped();
    RunScene::Build(world, c, RunScene::Options{});
    ASSERT_EQ(Modules.listChallenge.size(), 26u);
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string value(1, letter);
        const auto it = std::find_if(Modules.listChallenge.begin(), Modules.listChallenge.end(),
                                     [&](const ListChallengeClass& e) { return e.value == value; });
        ASSERT_NE(it, Modules.listChallenge.end()) << value;
        ASSERT_TRUE(it->model) << value;
        // The look holds that letter's node and no other.
        ASSERT_EQ(it->model->childCount(), 1u) << value;
        EXPECT_EQ(it->model->child(0)->name(), "Letter_" + value);
        EXPECT_FALSE(PartBoxes(*it->model).empty());
    }
}

}  // namespace
}  // namespace zelvaro
