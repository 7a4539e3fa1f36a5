/*
 * Checks how one track piece collects its content and puts it back when it is placed again.
 * MakePiece builds a piece by hand, and GetStart gathers the objects and their original positions
 * into lists. Restart then hides the stand-by objects and shows and starts the display objects,
 * either at once or spread over later StepReset calls. GetStart has to come after the containers
 * are filled, and probes on the display objects count the starts.
 */
#include "track/terrain_information.h"

#include <gtest/gtest.h>

#include "runner/barrier_controller.h"
#include "runner/item_information.h"
#include "state/profile.h"
#include "support/run_fixture.h"

namespace zelvaro {
namespace {

// Counts starts, so a test sees which display objects were started and how often.
class StartProbe : public PieceContent {
public:
    int starts = 0;
    // Set by the sorting test; contentSpeed and contentLength pass these two on to the sort.
    float speed = 0.0f;
    float length = 0.0f;
    Kind contentKind() const override { return Kind::obstacle; }
    void CallStart() override { ++starts; }
    float contentSpeed() const override { return speed; }
    float contentLength() const override { return length; }
    void SetChance(int) override {}
    void SetAlternative(engine::Handle<engine::SceneObject>) override {}
};

class PieceTest : public testing::RunTest {
protected:
    /// A piece with `insteads` stand-by and `displays` display objects, built.
    TerrainInformation& MakePiece(int insteads, int displays) {
        engine::SceneObject* root = world.CreateObject("Piece");
        info = root->AddComponent<TerrainInformation>();
        engine::SceneObject* d = world.CreateObject("Displays", root);
        engine::SceneObject* s = world.CreateObject("Insteads", root);
        info->containDisplays = d->handle();
        info->containInsteads = s->handle();
        info->coinDisplays = world.CreateObject("CoinDisplays", root)->handle();
        info->coinInsteads = world.CreateObject("CoinInsteads", root)->handle();
        for (int i = 0; i < displays; ++i) {
            engine::SceneObject* o = world.CreateObject("D" + std::to_string(i), d);
            o->SetLocalPosition(engine::Vec3(0, 0, static_cast<float>(i)));
            probes.push_back(o->AddComponent<StartProbe>());
            // Hidden at first, so that Shown counts just the display objects a reset has started.
            o->SetActive(false);
        }
        for (int i = 0; i < insteads; ++i) {
            engine::SceneObject* o = world.CreateObject("S" + std::to_string(i), s);
            o->SetLocalPosition(engine::Vec3(1, 0, static_cast<float>(i)));
        }
        info->GetStart();
        return *info;
    }
    int Shown(const std::vector<TerrainInformation::ObjectRef>& list) const {
        int n = 0;
        for (const auto& o : list) n += o->activeSelf() ? 1 : 0;
        return n;
    }
    TerrainInformation* info = nullptr;
    // In the same order as listDisplays until SortListDisplays rearranges that list; the scene
    // objects own the probes.
    std::vector<StartProbe*> probes;
};

TEST_F(PieceTest, ASpreadResetOf25And30ObjectsEndsInTheSixthFrame) {
    TerrainInformation& piece = MakePiece(25, 30);
    piece.Restart(true);
    EXPECT_TRUE(piece.startReset);
    struct Frame {
        int hidden;   // stand-by objects hidden so far
        int started;  // display objects started so far
        bool running;
    };
    // A frame handles ten objects. Frame 3 hides the last 5 stand-by objects and starts 4
    // displays, the change of list taking up the tenth place; then come 10, 10 and the last 6 of
    // the 30.
    const Frame frames[] = {{10, 0, true}, {20, 0, true}, {25, 4, true}, {25, 14, true}, {25, 24, true}, {25, 30, false}};
    for (std::size_t f = 0; f < std::size(frames); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        piece.StepReset();
        EXPECT_EQ(25 - Shown(piece.listInsteads), frames[f].hidden);
        EXPECT_EQ(Shown(piece.listDisplays), frames[f].started);
        EXPECT_EQ(piece.startReset, frames[f].running);
    }
    // A display handled twice where one frame's share ends and the next begins would show here as
    // 2.
    for (const StartProbe* p : probes) EXPECT_EQ(p->starts, 1);
}

TEST_F(PieceTest, AnImmediateResetPutsEverythingBackAndStartsIt) {
    TerrainInformation& piece = MakePiece(3, 4);
    piece.listInsteads[1]->SetActive(true);
    // GetStart has recorded the original positions, so whatever a run moved can be put back:
    // display 2 returns to z = 2 and stand-by 0 to (1, 0, 0).
    piece.listDisplays[2]->SetLocalPosition(engine::Vec3(9, 9, 9));
    piece.listInsteads[0]->SetLocalPosition(engine::Vec3(7, 7, 7));
    piece.Restart(false);
    EXPECT_FALSE(piece.startReset);
    EXPECT_EQ(Shown(piece.listInsteads), 0);
    EXPECT_EQ(Shown(piece.listDisplays), 4);
    EXPECT_EQ(piece.listDisplays[2]->localPosition(), engine::Vec3(0, 0, 2));
    EXPECT_EQ(piece.listInsteads[0]->localPosition(), engine::Vec3(1, 0, 0));
    for (const StartProbe* p : probes) EXPECT_EQ(p->starts, 1);
}

TEST_F(PieceTest, PlacedAgainMidResetTheSpreadResetStartsOver) {
    TerrainInformation& piece = MakePiece(25, 30);
    piece.Restart(true);
    // Three steps carry the reset into the display list, with 4 of 30 started. Placing the piece
    // again must return both progress counters to zero, or the stand-by objects would be passed
    // over.
    piece.StepReset();
    piece.StepReset();
    piece.StepReset();
    piece.Restart(true);
    EXPECT_EQ(piece.runReset, 0);
    EXPECT_EQ(piece.typeReset, 0);
}

TEST_F(PieceTest, TheContentListsComeFromContainersGroupsAndExtraEntries) {
    engine::SceneObject* root = world.CreateObject("Piece");
    auto* piece = root->AddComponent<TerrainInformation>();
    engine::SceneObject* coins = world.CreateObject("CoinDisplays", root);
    // Row itself is no item, so its children are taken instead. The coins come before the entries
    // of listObjectChilds, and 2 coins, 1 barrier and 2 objects from the bundle make 5, each with
    // a recorded origin.
    engine::SceneObject* group = world.CreateObject("Row", coins);
    world.CreateObject("Coin0", group)->AddComponent<ItemInformation>();
    world.CreateObject("Coin1", group)->AddComponent<ItemInformation>();
    piece->coinDisplays = coins->handle();
    piece->coinInsteads = world.CreateObject("CoinInsteads", root)->handle();
    engine::SceneObject* barrier = world.CreateObject("Barrier", root);
    barrier->AddComponent<BarrierController>();
    engine::SceneObject* bundle = world.CreateObject("Bundle", root);
    world.CreateObject("Inside0", bundle);
    world.CreateObject("Inside1", bundle);
    piece->listObjectChilds = {barrier->handle(), bundle->handle()};
    piece->GetStart();
    std::vector<std::string> names;
    for (const auto& o : piece->listDisplays) names.push_back(o->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Coin0", "Coin1", "Barrier", "Inside0", "Inside1"}))
        << "an entry that is neither obstacle nor pick-up gives only its children";
    EXPECT_EQ(piece->listOriginPointDisplays.size(), 5u);
}

TEST_F(PieceTest, TheTwoSidedDecorationHidesAtTheLowestEffectsLevel) {
    TerrainInformation& piece = MakePiece(0, 0);
    engine::SceneObject* deco = world.CreateObject("Fence", &piece.object());
    piece.objectTwoSide = deco->handle();
    // The setting is read at each Restart. The last 1 follows the 2 to show that the decoration
    // comes back after being hidden.
    for (int level : {0, 1, 2, 1}) {
        Profile.settings.reducedEffect = level;
        piece.Restart(false);
        EXPECT_EQ(deco->activeSelf(), level != 2) << "level " << level;
    }
}

TEST_F(PieceTest, SortingPutsMovingObstaclesFirstThenByNearEdge) {
    TerrainInformation& piece = MakePiece(0, 4);
    // The near edge is z less half the length: D0 10, D1 2, D2 30 - 10 = 20, D3 5 - 4 = 1. D2
    // leads because its speed is not zero, and the rest follow as 1, 2, 10. Values are set by
    // index before the sort, while listDisplays and probes still match.
    const float z[] = {10.0f, 2.0f, 30.0f, 5.0f};
    const float speed[] = {0.0f, 0.0f, -0.1f, 0.0f};
    const float length[] = {0.0f, 0.0f, 20.0f, 8.0f};
    for (int i = 0; i < 4; ++i) {
        piece.listDisplays[static_cast<std::size_t>(i)]->SetLocalPosition(engine::Vec3(0, 0, z[i]));
        probes[static_cast<std::size_t>(i)]->speed = speed[i];
        probes[static_cast<std::size_t>(i)]->length = length[i];
    }
    EXPECT_TRUE(TerrainInformation::CheckMoveObject(piece.listDisplays[2].get()));
    EXPECT_FLOAT_EQ(TerrainInformation::GetPointObject(piece.listDisplays[3].get()), 1.0f) << "near edge of an 8-long obstacle at 5";
    piece.SortListDisplays();
    std::vector<std::string> names;
    for (const auto& o : piece.listDisplays) names.push_back(o->name());
    EXPECT_EQ(names, (std::vector<std::string>{"D2", "D3", "D1", "D0"}));
}

}  // namespace
}  // namespace zelvaro
