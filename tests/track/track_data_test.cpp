/*
 * Checks how the track's text content is read and then built into the world. The first half feeds
 * small template, piece and scene texts to a TrackContent and compares the parsed definitions, or
 * the exact messages with file and line, with what the text says. Later parsing steps refer back
 * to names from earlier ones, so templates go in first, then pieces, then scenes, and Validate
 * comes last where cross-references matter. The last three tests load the data/track folder of the
 * source tree, build templates, pools and a started run from it, and inspect the resulting
 * objects.
 */
#include "track/track_data.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "pages/run_scene.h"
#include "engine/render/mesh_renderer.h"
#include "runner/barrier_controller.h"
#include "runner/content_templates.h"
#include "runner/item_information.h"
#include "state/profile.h"
#include "support/run_fixture.h"
#include "track/create_pool_terrains.h"
#include "track/terrain_controller.h"
#include "track/terrain_information.h"

namespace zelvaro {
namespace {

// The piece texts below lean on these names and kinds. `low` must stay an obstacle, because one
// case expects a row of it to be refused, and `coin` must stay a pick-up so that it can fill a
// row.
constexpr const char* kTemplates = R"(# two templates
template low obstacle
  size 4 1 1
  type slowSpeed
template coin pickup
  item coin
template fence decoration
  size 0.5 1 40
)";

// Six usable codes are enough for a scene to be kept; a later test shows that two are not.
const char* const kSixCodes = "codes P1 P1 P1 P1 P1 P1\n";

// The default scene names P1, so a piece text passed without its own scenes should define a good
// P1. Otherwise the scene adds errors of its own.
TrackContent Parse(const std::string& pieces, const std::string& scenes = std::string("scene 0 normal\n") + kSixCodes) {
    TrackContent c;
    c.ParseTemplates(kTemplates, "templates.txt");
    c.ParsePieces(pieces, "pieces.txt");
    c.ParseScenes(scenes, "scenes.txt");
    c.Validate();
    return c;
}

TEST(TrackData, APieceReadsItsSettingsAndContents) {
    const TrackContent c = Parse(R"(
piece P1            # comment after a header
  length 40
  substitutes P2 P3
  percentRan 25
  supportMenu no
  decoration fence
  place low lane -1 depth -5 height 0.5 chance 70 else coin
  row coin lane 1 from -10 to 10 step 5 chance 90
)");
    // The message after `<<` is evaluated only when the assertion fails, so front() is not called
    // on an empty list.
    ASSERT_TRUE(c.errors.empty()) << c.errors.front();
    // ASSERT leaves the test on failure, which keeps the indexing below from reading past the end.
    ASSERT_EQ(c.pieces.size(), 1u);
    const PieceDef& p = c.pieces[0];
    EXPECT_EQ(p.code, "P1");
    EXPECT_FLOAT_EQ(p.length, 40.0f);
    EXPECT_EQ(p.substitutes, (std::vector<std::string>{"P2", "P3"}));
    EXPECT_EQ(p.percentRan, 25);
    EXPECT_FALSE(p.supportMenu);
    EXPECT_EQ(p.decoration, "fence");
    ASSERT_EQ(p.contents.size(), 2u);
    EXPECT_EQ(p.contents[0].templateName, "low");
    EXPECT_EQ(p.contents[0].lane, -1);
    EXPECT_FLOAT_EQ(p.contents[0].depth, -5.0f);
    EXPECT_FLOAT_EQ(p.contents[0].height, 0.5f);
    EXPECT_EQ(p.contents[0].chance, 70);
    // The name after `else` is kept beside the chance of 70 as the alternative; parsing makes no
    // choice between the two.
    EXPECT_EQ(p.contents[0].alternative, "coin");
    EXPECT_TRUE(p.contents[1].row);
    EXPECT_FLOAT_EQ(p.contents[1].to, 10.0f);
    EXPECT_EQ(p.contents[1].line, 9);
    ASSERT_EQ(c.scenes.size(), 1u);
    EXPECT_EQ(c.scenes[0].codes.size(), 6u);
}

TEST(TrackData, AMistakeRefusesItsBlockNamingFileAndLine) {
    struct Case {
        const char* text;
        const char* error;  // the start of the message
    };
    const Case cases[] = {
        {"piece P9\n  length 40\n  place low lane 2 depth 0\n", "pieces.txt:3: lane is -1, 0 or 1"},
        {"piece P9\n  length forty\n", "pieces.txt:2: not a number: 'forty'"},
        {"piece P9\n  length 40\n  place low lane 0\n", "pieces.txt:3: place needs a depth"},
        {"piece P9\n  length 40\n  place lo lane 0 depth 0\n", "pieces.txt:3: unknown template 'lo'"},
        {"piece P9\n  length 40\n  row low lane 0 from 0 to 5 step 1\n", "pieces.txt:3: template 'low' is not a pick-up"},
        {"piece P9\n  length 40\n  place low lane 0 depth 30\n", "pieces.txt:3: depth outside the piece"},
        {"piece P9\n  length 40\n  wings 2\n", "pieces.txt:3: unknown setting 'wings'"},
        {"piece P9\n  length 40\n  percentRan 120\n", "pieces.txt:3: percentRan is a percentage"},
        {"piece P9\n  percentRan 10\n", "pieces.txt:1: piece 'P9' needs a length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // P1 is a good piece in front of the broken one. It shows that a mistake costs its own
        // block and not its neighbour, and it gives the default scene something to use.
        const TrackContent content = Parse(std::string("piece P1\n  length 40\n\n\n\n\n\n\n\n\n") + c.text);
        ASSERT_FALSE(content.errors.empty());
        // The broken piece's own lines follow the ten lines of P1.
        const std::string first = content.errors.front();
        std::string expected = c.error;
        // Moves the expected line down by ten. For "pieces.txt:3: lane is", the first colon is at
        // index 10, stoi reads 3 and stops at the next colon, and the sum is 13. The search from
        // index 11 then finds the second colon, giving "pieces.txt:13: lane is". The 11 fits the
        // length of "pieces.txt:", so another file name needs another number.
        const int line = std::stoi(expected.substr(expected.find(':') + 1)) + 10;
        expected = "pieces.txt:" + std::to_string(line) + expected.substr(expected.find(':', 11));
        // rfind with position 0 can match only at the very start, which makes this a prefix test:
        // the message may go on after the expected text.
        EXPECT_EQ(first.rfind(expected, 0), 0u) << first;
        EXPECT_TRUE(content.FindPiece("P1")) << "the good piece still loads";
        EXPECT_FALSE(content.FindPiece("P9"));
    }
    // Validate is not called here, so the single error comes from parsing alone.
    TrackContent loose;
    loose.ParsePieces("  length 40\npiece P9\n  length 40\n", "pieces.txt");
    ASSERT_EQ(loose.errors.size(), 1u);
    EXPECT_EQ(loose.errors[0], "pieces.txt:1: expected a piece line first");
    EXPECT_TRUE(loose.FindPiece("P9")) << "a stray line costs no following block";
}

TEST(TrackData, ScenesLeaveOutMissingPiecesAndRefuseShortSequences) {
    const TrackContent c = Parse("piece P1\n  length 40\n",
                                 std::string("scene 0 normal\n") + kSixCodes + "  codes P7\nscene 1 normal\n  codes P1 P1\nscene 2 sideways\n");
    ASSERT_EQ(c.scenes.size(), 1u);
    // A second codes line extends the first, so scene 0 names seven pieces. The missing P7 is
    // dropped and the six that remain still make a usable scene.
    EXPECT_EQ(c.scenes[0].codes.size(), 6u);
    ASSERT_EQ(c.errors.size(), 3u);
    EXPECT_EQ(c.errors[0], "scenes.txt:6: a scene line is: scene INDEX normal|bonus (index 0..99)");
    EXPECT_EQ(c.errors[1].rfind("scenes.txt:3: scene 0 names piece 'P7', which is missing or was refused", 0), 0u) << c.errors[1];
    EXPECT_EQ(c.errors[2].rfind("scenes.txt:4: scene 1 has 2 usable pieces", 0), 0u) << c.errors[2];
}

TEST(TrackData, TemplateMistakesAreRefusedToo) {
    TrackContent c;
    c.ParseTemplates("template a obstacle\n  item coin\ntemplate b pickup\n  item comet\ntemplate c thing\ntemplate d obstacle\n  size 1 0 1\n",
                     "t.txt");
    // One bad setting refuses the whole template; it is not kept with the remaining settings.
    EXPECT_TRUE(c.templates.empty());
    ASSERT_EQ(c.errors.size(), 4u);
    EXPECT_EQ(c.errors[0], "t.txt:2: unknown setting 'item' for this kind of template");
    EXPECT_EQ(c.errors[1], "t.txt:4: unknown item kind 'comet'");
    EXPECT_EQ(c.errors[2], "t.txt:5: unknown template kind 'thing'");
    EXPECT_EQ(c.errors[3], "t.txt:7: sizes are above 0");
}

TEST(TrackData, SceneryTilesLettersKerbsAndLooksReadTheirSettings) {
    TrackContent c;
    c.ParseTemplates(R"(
template roof scenery
  model tunnel_section
  size 19 8 20
  scale 1 1.3 1
  turn 180
  ceiling 9.4
template step tile
  size 5 1.5 5
  sink 0.6
template k pickup
  item challenge
  model letters node Letter_K
template mark pickup
  item startTunner
  hidden yes
template kerb decoration
  model building_shop tree_round
  setback -1.5
  spacing 2
template coin pickup
)",
                     "t.txt");
    c.ParsePieces(R"(
piece S1
  length 40
  tiles step
  gap lane -1 from -7.5 to -2.5
  decoration kerb kerb
  ground 0.4 0.6 0.3
  place roof lane 0 depth 0
  place mark lane 0 depth -19
)",
                  "p.txt");
    c.ParseScenes(R"(scene 0 bonus
  codes S1 S1 S1 S1 S1 S1
  sky 0.1 0.2 0.3  0.4 0.5 0.6  0.7 0.8 0.9
  fog 1 0 0
  sun 0 1 0
)",
                  "s.txt");
    c.Validate();
    ASSERT_TRUE(c.errors.empty()) << c.errors.front();
    const TemplateDef* roof = c.FindTemplate("roof");
    EXPECT_EQ(roof->kind, TemplateDef::Kind::scenery);
    EXPECT_FLOAT_EQ(roof->ceiling, 9.4f);
    EXPECT_FLOAT_EQ(roof->turn, 180.0f);
    EXPECT_FLOAT_EQ(roof->scale.y, 1.3f);
    EXPECT_EQ(c.FindTemplate("step")->kind, TemplateDef::Kind::tile);
    EXPECT_FLOAT_EQ(c.FindTemplate("step")->sink, 0.6f);
    EXPECT_EQ(c.FindTemplate("k")->model, "letters");
    EXPECT_EQ(c.FindTemplate("k")->node, "Letter_K");
    EXPECT_TRUE(c.FindTemplate("mark")->hidden);
    const TemplateDef* kerb = c.FindTemplate("kerb");
    EXPECT_EQ(kerb->models, (std::vector<std::string>{"building_shop", "tree_round"}));
    // With several models listed, `model` holds the first, so code that reads a single name still
    // gets one.
    EXPECT_EQ(kerb->model, "building_shop");
    // A negative setback is accepted here, while the next test has -5 refused with -3 as the
    // limit.
    EXPECT_FLOAT_EQ(kerb->setback, -1.5f);
    EXPECT_FLOAT_EQ(kerb->spacing, 2.0f);
    const PieceDef* piece = c.FindPiece("S1");
    EXPECT_EQ(piece->tiles, "step");
    ASSERT_EQ(piece->gaps.size(), 1u);
    EXPECT_EQ(piece->gaps[0].lane, -1);
    EXPECT_FLOAT_EQ(piece->gaps[0].to, -2.5f);
    // `kerb` is named twice and both entries are kept: repeated decorations are not merged.
    EXPECT_EQ(piece->decorations.size(), 2u);
    ASSERT_TRUE(piece->ground);
    EXPECT_FLOAT_EQ(piece->ground->g, 0.6f);
    const WorldLookDef& look = c.scenes.at(0).look;
    ASSERT_TRUE(look.skyTop && look.skyHorizon && look.skyBottom && look.fog && look.sun);
    // The nine sky numbers are three colours in the order top, horizon, bottom. The horizon is
    // therefore 0.4 0.5 0.6, with 0.5 as its green, and 0.9 is the blue of the bottom.
    EXPECT_FLOAT_EQ(look.skyHorizon->g, 0.5f);
    EXPECT_FLOAT_EQ(look.skyBottom->b, 0.9f);
    EXPECT_FALSE(look.ambient) << "unset parts keep the run's defaults";
}

TEST(TrackData, MistakesInSceneryTilesAndLooksNameTheirLine) {
    struct Case {
        const char* file;  // t, p or s
        const char* text;
        const char* error;
    };
    const char* const base = "template low obstacle\ntemplate coin pickup\ntemplate step tile\ntemplate roof scenery\n";
    // Piece and scene cases are alone in their files and count from 1. Mistakes in a gap, place or
    // row name their own line, but a wrong `tiles` template is reported at the piece's header,
    // hence p.txt:1 there.
    const Case cases[] = {
        {"t", "template k pickup\n  model letters node\n", "t.txt:7: model is one model name, optionally followed by node NODE"},
        {"t", "template k obstacle\n  ceiling 3\n", "t.txt:7: unknown setting 'ceiling'"},
        {"t", "template k tile\n  sink -1\n", "t.txt:7: sink is 0 or more"},
        {"t", "template k decoration\n  setback -5\n", "t.txt:7: setback is -3 or more"},
        {"t", "template k scenery\n  scale 1 0 1\n", "t.txt:7: scales are above 0"},
        {"p", "piece P9\n  length 40\n  gap lane 2 from 0 to 5\n", "p.txt:3: lane is -1, 0 or 1"},
        {"p", "piece P9\n  length 40\n  gap lane 0 from 5 to 0\n", "p.txt:3: a gap runs from the nearer depth to the farther one"},
        {"p", "piece P9\n  length 40\n  tiles coin\n", "p.txt:1: template 'coin' is not a tile"},
        {"p", "piece P9\n  length 40\n  row roof lane 0 from 0 to 5 step 1\n", "p.txt:3: template 'roof' is not a pick-up"},
        {"p", "piece P9\n  length 40\n  place low lane 0 depth 0 else roof\n", "p.txt:3: template 'roof' is not an obstacle or a pick-up"},
        {"s", "scene 0 normal\n  sky 1 2 3\n", "s.txt:2: sky takes 9 number(s)"},
        {"s", "scene 0 normal\n  sun 1 2 3\n", "s.txt:2: colour parts go from 0 to 1"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        TrackContent c;
        const std::string file = k.file;
        // The case's text goes into the one file it is meant for and the other two parsers get an
        // empty text or just the base.
        c.ParseTemplates(std::string(base) + "\n" + (file == "t" ? k.text : ""), "t.txt");
        c.ParsePieces(file == "p" ? k.text : "", "p.txt");
        c.ParseScenes(file == "s" ? k.text : "", "s.txt");
        c.Validate();
        ASSERT_FALSE(c.errors.empty());
        // Only the first error is compared, so errors that follow from the refused block do not
        // matter.
        EXPECT_EQ(c.errors.front().rfind(k.error, 0), 0u) << c.errors.front();
    }
}

class ShippedContentTest : public testing::RunTest {};

TEST_F(ShippedContentTest, TemplatesAreDrawnAsTheModelsTheyNameOrAsBoxes) {
    TrackContent c = TrackContent::Load(std::string(ZELVARO_SOURCE_DIR) + "/data/track");
    ASSERT_TRUE(c.errors.empty());
    // One template whose model is missing: it is still made, as its box.
    c.ParseTemplates("template lost obstacle\n  model no_such_model\n  size 1 1 1\n", "extra.txt");
    ASSERT_TRUE(c.errors.empty()) << c.errors.front();
    engine::SceneObject* holder = world.CreateObject("Templates");
    ContentTemplates templates;
    templates.Build(world, c, holder);
    int withModels = 0;
    for (const TemplateDef& def : c.templates) {
        engine::SceneObject* t = templates.Find(def.name);
        ASSERT_NE(t, nullptr) << def.name;
        const auto meshes = t->GetComponentsInChildren<engine::MeshRenderer>(true);
        // A marker (a tunnel's entry) and the road's sides are there to be touched, not seen.
        const bool unseen = def.hidden || def.kind == TemplateDef::Kind::side;
        // Checks both ways: an unseen template must have no meshes and any other must have at
        // least one.
        EXPECT_EQ(meshes.empty(), unseen) << def.name << (unseen ? " draws nothing" : " draws something");
        if (unseen) continue;
        engine::SceneObject* model = t->FindDescendant("Model");
        if (def.model.empty() || def.model == "no_such_model") {
            // The box fallback may leave out the Model node or leave it empty; both count as a
            // box.
            EXPECT_TRUE(!model || model->childCount() == 0) << def.name << " is a box";
            continue;
        }
        ++withModels;
        ASSERT_NE(model, nullptr) << def.name;
        EXPECT_GT(model->childCount(), 0u) << def.name << " holds the model's nodes";
        if (def.kind == TemplateDef::Kind::obstacle) {
            // An obstacle with a model must have no renderer on its own root, or the box would be
            // drawn through the model.
            EXPECT_EQ(t->GetComponent<engine::MeshRenderer>(), nullptr) << def.name << ": no box as well";
        }
    }
    // Without this floor the loop would also pass if the data stopped naming models, since each
    // template would then count as a box.
    EXPECT_GE(withModels, 10) << "the shipped obstacles and pick-ups have their models";
    // A decoration repeats its model along both kerbs: the 10-long fence four times a side.
    engine::SceneObject* fence = templates.Find("fence");
    ASSERT_NE(fence, nullptr);
    EXPECT_EQ(fence->childCount(), 8u);
}

TEST_F(ShippedContentTest, TheShippedTrackLoadsWithoutErrorsAndBuildsItsPools) {
    const TrackContent c = TrackContent::Load(std::string(ZELVARO_SOURCE_DIR) + "/data/track");
    // Reports all load errors in one go, where an ASSERT would stop at the first.
    for (const auto& e : c.errors) ADD_FAILURE() << e;
    EXPECT_GE(c.SceneIndices(false).size(), 2u) << "two normal scenes at least";
    EXPECT_GE(c.SceneIndices(true).size(), 1u);
    RunScene scene = RunScene::Build(world, c, RunScene::Options{});
    scene.FinishPools(world, kFrame);
    std::size_t total = 0;
    for (const auto& s : c.scenes) total += s.codes.size();
    // The pool's count must match one built piece per code over all scenes: two scenes of six
    // codes each would give 12. A code that repeats counts each time.
    EXPECT_EQ(scene.pool->runTime, static_cast<int>(total));
    // Every piece was built from its templates: obstacles and pick-ups where the file put them.
    const PieceDef* a03 = c.FindPiece("A03");
    ASSERT_NE(a03, nullptr);
    for (const auto& built : scene.pool->listUseTerrain[0].listTerrain) {
        const auto* info = built->GetComponent<TerrainInformation>();
        if (info->codeTerrain != "A03") continue;
        int obstacles = 0, items = 0;
        // What a display is follows from its component: a BarrierController makes it an obstacle,
        // an ItemInformation a pick-up.
        for (const auto& d : info->listDisplays) {
            obstacles += d->GetComponent<BarrierController>() ? 1 : 0;
            items += d->GetComponent<ItemInformation>() ? 1 : 0;
        }
        // An exact number tied to the shipped A03, so changing that piece's obstacles means
        // changing this too. The pick-ups have just a lower bound.
        EXPECT_EQ(obstacles, 2);
        EXPECT_GT(items, 5);
    }
}

TEST_F(ShippedContentTest, AStartedRunOnTheShippedTrackLeavesTheRoadInFrontClear) {
    const TrackContent c = TrackContent::Load(std::string(ZELVARO_SOURCE_DIR) + "/data/track");
    RunScene scene = RunScene::Build(world, c, RunScene::Options{});
    scene.FinishPools(world, kFrame);
    // Must be set before StartRun, which is when the run takes its starting piece.
    Profile.resume.piece = 1;  // A02, with obstacles near its start
    scene.StartRun();
    for (const auto& piece : scene.terrain->listShowTerrain) {
        for (const auto& d : TerrainController::Info(piece)->listDisplays) {
            const auto* barrier = d->GetComponent<BarrierController>();
            // Switched-off obstacles are skipped, because a cleared obstacle may still be in the
            // piece's list.
            if (barrier && d->activeInHierarchy()) {
                // Measures to the near edge and not the centre: an obstacle 4 long at z = 20
                // begins at 18, and that 18 must lie beyond the take-off range.
                EXPECT_GT(d->position().z - barrier->lengthBarrier * 0.5f, Modules.rangeTakeOff) << d->name();
            }
        }
    }
}

}  // namespace
}  // namespace zelvaro
