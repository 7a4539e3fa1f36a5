/*
 * Exercises the streamer that lays track pieces end to end, moves them past the hero and recycles
 * those left behind. A test fills the pool with MakePool, puts mode, speed and resume point into
 * the shared Modules and Profile records, lays the chain, moves it with StepFrame and reads it
 * back through ChainCodes and ChainZ. The pool has to come first, because the chain is built from
 * it. Further groups cover the passed-rival effect, the picture download and the per-frame cost of
 * pooled pieces.
 */
#include "track/terrain_controller.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "track/track_fixture.h"

namespace zelvaro {
namespace {

using testing::PieceKind;

class StreamerTest : public testing::TrackTest {};

TEST_F(StreamerTest, ResetBuildsTheChainAtTheResumePointPiecesTouching) {
    MakePool(Plain(), {Codes(Plain())});
    Profile.resume.piece = 2;
    Profile.resume.pieceDepth = -7.0f;
    // Pieces are 40 long and the chain holds four, so from -7 the centres fall at 33, 73 and 113.
    // runCodeTerrain then stands at 2 + 4 = 6, the next place to fill, past the last index of the
    // six codes and not yet wrapped.
    terrain->ResetTerrain();
    EXPECT_EQ(ChainCodes(), (std::vector<std::string>{"P2", "P3", "P4", "P5"}));
    EXPECT_EQ(ChainZ(), (std::vector<float>{-7.0f, 33.0f, 73.0f, 113.0f}));
    EXPECT_EQ(terrain->runCodeTerrain, 6);
    for (const auto& p : terrain->listShowTerrain) EXPECT_TRUE(p->activeSelf());
    EXPECT_TRUE(terrain->IsInvoking(&TerrainController::UpdateSpeedMap));
}

TEST_F(StreamerTest, APieceIsRecycledExactlyWhenItsFarEndIs15Behind) {
    MakePool(Plain(), {Codes(Plain())});
    terrain->ResetTerrain();
    Modules.statusGame = StatusGame::play;
    Modules.speedGame = 1.0f;
    // A position is the piece's centre and the far end lies 20 further on. At -34.5 that end is at
    // -14.5 and the piece stays; at -35 it is at exactly -15, which already counts as behind.
    terrain->StepFrame(34.5f);  // the first piece at -34.5: its far end 14.5 behind
    EXPECT_EQ(ChainCodes().front(), "P0");
    terrain->StepFrame(0.5f);  // at -35 = -20 - 15
    EXPECT_EQ(ChainCodes(), (std::vector<std::string>{"P1", "P2", "P3", "P4"}));
    EXPECT_FALSE(pool->listUseTerrain[0].listTerrain[0]->activeSelf()) << "the recycled piece is hidden";
    EXPECT_FLOAT_EQ(ChainZ().back(), 125.0f) << "the new piece touches the last one";
    EXPECT_FLOAT_EQ(Modules.scorePlayer, 35.0f) << "one point per unit at multiplier 1";
}

TEST_F(StreamerTest, SubstitutionFollowsPercentRanAndSkipsTheWindowAhead) {
    struct Case {
        const char* name;
        int percent;
        int substituteAt;  // where the substitute code S stands in the sequence
        const char* second;
    };
    // The second placement is the one under test. With S at 6, B is at 1 and the next four are C D
    // E F, so S lies outside them. With S at 3 the order is A B C S D E F, S is among those four
    // and B stays even at 100 percent. With S at 0, B moves to 2 and S is behind it.
    const Case cases[] = {
        {"never at 0", 0, 6, "B"},
        {"always at 100", 100, 6, "S"},
        {"not from the window of the next four", 100, 3, "B"},
        {"found behind", 100, 0, "S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Modules = GameModules{};
        Profile = PlayerProfile{};
        Profile.progress.guide = "NO";
        std::vector<PieceKind> kinds{{"A"}, {"B", 40.0f, {"S"}, c.percent}, {"C"}, {"D"}, {"E"}, {"F"}, {"S"}};
        std::vector<std::string> codes{"A", "B", "C", "D", "E", "F"};
        codes.insert(codes.begin() + c.substituteAt, "S");
        if (c.substituteAt == 0) codes = {"S", "A", "B", "C", "D", "E", "F"};
        MakePool(kinds, {codes});
        // Place up to the position of B, starting one before it.
        const int b = static_cast<int>(std::find(codes.begin(), codes.end(), "B") - codes.begin());
        Profile.resume.piece = b - 1;
        for (int round = 0; round < 20; ++round) {
            terrain->ResetTerrain();
            ASSERT_GE(ChainCodes().size(), 2u);
            EXPECT_EQ(ChainCodes()[1], c.second);
        }
    }
}

TEST_F(StreamerTest, StoredCodesAreReplayedEvenOneNotInTheList) {
    MakePool({{"A"}, {"B", 40.0f, {"S"}, 0}, {"C", 40.0f, {"S"}, 100}, {"D"}, {"E"}, {"F"}, {"S"}},
             {{"A", "B", "C", "D", "E", "F", "S"}});
    // Each placement takes the first stored code and compares it with the piece due there. A and D
    // match, S is an allowed substitute for B, and X is refused for C. Four of the five codes are
    // used, which leaves E.
    Profile.resume.pieceCodes = "A;S;X;D;E";
    terrain->ResetTerrain();
    EXPECT_EQ(ChainCodes(), (std::vector<std::string>{"A", "S", "C", "D"}))
        << "B's S is replayed though its chance is 0; X is not among C's substitutes, so C stays";
    EXPECT_EQ(terrain->listCodeTerrain, "E") << "every placement used one code";
}

TEST_F(StreamerTest, TheTutorialRepeatsTheFirstPiecesAndScoresNothing) {
    MakePool(Plain(8), {Codes(Plain(8))});
    Profile.progress.guide = "YES";
    terrain->ResetTerrain();
    Modules.statusGame = StatusGame::play;
    Modules.speedGame = 1.0f;
    std::vector<std::string> placed;
    for (int i = 0; i < 6; ++i) {
        // One step is one piece length, so each step recycles one piece and adds one. Eight codes
        // are on offer, yet P0 follows P3: the tutorial wraps at the chain's four pieces.
        terrain->StepFrame(40.0f);
        placed.push_back(ChainCodes().back());
    }
    EXPECT_EQ(placed, (std::vector<std::string>{"P0", "P1", "P2", "P3", "P0", "P1"}));
    EXPECT_FLOAT_EQ(Modules.scorePlayer, 0.0f);
}

TEST_F(StreamerTest, TheBonusSceneIsBuiltBackwardsAndTurnsForwards) {
    MakePool(Join({Plain(), Plain(6, "R")}), {Codes(Plain()), Codes(Plain(6, "R"))});
    terrain->listIndexScenesNormal = {0};
    terrain->listIndexScenesBonus = {1};
    int banner = -1;
    Modules.pageHooks.showMessageBonusRoad = [&](int type) { banner = type; };
    terrain->ResetTerrain();
    Modules.speedGame = 0.9f;
    // SetBonusScene stores the speed and stops the world. The 0.9 set before it differs from the
    // 1.0 forced below, so its return can be recognised.
    terrain->SetBonusScene();
    EXPECT_EQ(terrain->runFront, -1);
    EXPECT_FLOAT_EQ(Modules.speedGame, 0.0f);
    EXPECT_EQ(terrain->oldIndexScenesNow, 0);
    EXPECT_EQ(ChainCodes(), (std::vector<std::string>{"R5", "R4", "R3", "R2", "R1"})) << "one more piece than usual";
    EXPECT_EQ(ChainZ(), (std::vector<float>{0.0f, -40.0f, -80.0f, -120.0f, -160.0f}));

    Modules.statusGame = StatusGame::bonusEffect;
    Modules.speedGame = 1.0f;
    // -160 + 145 = -15 brings the last piece to the point where another is needed, and R0 is
    // attached 40 behind it, at -55.
    terrain->StepFrame(145.0f);  // the last piece reaches -15: the first goes, R0 comes behind
    EXPECT_FLOAT_EQ(Modules.scorePlayer, 0.0f);
    EXPECT_EQ(ChainCodes(), (std::vector<std::string>{"R4", "R3", "R2", "R1", "R0"}));
    EXPECT_FLOAT_EQ(ChainZ().back(), -55.0f);
    EXPECT_EQ(banner, -1);
    // Another 40 brings R0 to -15 with no earlier piece in the sequence, so the list is reversed:
    // R0 comes first and R4, at 145, last. Forward running recycles from the front, which must be
    // the rearmost piece.
    terrain->StepFrame(40.0f);  // past the first piece of the sequence: turn forwards
    EXPECT_EQ(ChainCodes(), (std::vector<std::string>{"R0", "R1", "R2", "R3", "R4"}));
    const auto z = ChainZ();
    EXPECT_TRUE(std::is_sorted(z.begin(), z.end()));
    EXPECT_FLOAT_EQ(z.back() - z[3], 40.0f);
    EXPECT_EQ(terrain->runFront, 1);
    EXPECT_FLOAT_EQ(Modules.speedGame, 0.9f) << "the saved speed is back";
    EXPECT_TRUE(Modules.startBonusRoad);
    EXPECT_EQ(banner, 2);
    EXPECT_FLOAT_EQ(Modules.scorePlayer, 40.0f) << "no score while building backwards; the frame that turned forward counts";

    EXPECT_EQ(terrain->GetPointRunTerrain(), engine::Vec4(0.0f)) << "a bonus scene is no resume point";
    terrain->SetNewScene(-1);
    EXPECT_EQ(terrain->indexScenesNow, 0) << "back to the scene before the bonus";
}

TEST_F(StreamerTest, TheBonusSceneSpeedsUpFromStandstill) {
    MakePool(Join({Plain(), Plain(6, "R")}), {Codes(Plain()), Codes(Plain(6, "R"))});
    terrain->listIndexScenesBonus = {1};
    terrain->ResetTerrain();
    terrain->SetBonusScene();
    // After the timeShowChest wait the speed rises in 14 steps of 0.75, one every quarter second,
    // to 10.5. Six extra frames leave room for the last timer to fire.
    Frames(static_cast<int>((Modules.timeShowChest + 14 * 0.25f) * 60.0f) + 6);
    EXPECT_NEAR(Modules.speedGame, 14 * 0.75f, 1e-4f);
    EXPECT_FALSE(terrain->IsInvoking(&TerrainController::UpdateSpeedBack));
}

TEST_F(StreamerTest, ANewSceneIsAnotherNormalScene) {
    MakePool(Join({Plain(), Plain(6, "Q"), Plain(6, "R")}), {Codes(Plain()), Codes(Plain(6, "Q")), Codes(Plain(6, "R"))});
    terrain->listIndexScenesNormal = {0, 1, 2};
    // The choice is random, so round % 3 starts from every scene ten times. SetNewScene lays the
    // chain itself, from depth 0, without a reset before it. -1 leaves the choice to the streamer,
    // while an index such as 2 below is taken as it is.
    for (int round = 0; round < 30; ++round) {
        terrain->indexScenesNow = round % 3;
        const int before = terrain->indexScenesNow;
        terrain->SetNewScene(-1);
        EXPECT_NE(terrain->indexScenesNow, before);
        EXPECT_EQ(ChainCodes().size(), 4u);
        EXPECT_FLOAT_EQ(ChainZ().front(), 0.0f);
    }
    terrain->SetNewScene(2);
    EXPECT_EQ(terrain->indexScenesNow, 2);
}

TEST_F(StreamerTest, TheResumePointFollowsItsRules) {
    std::vector<PieceKind> kinds = Plain();
    kinds[3].supportMenu = false;
    kinds[4].supportMenu = false;
    MakePool(kinds, {Codes(kinds)});
    terrain->listIndexScenesNormal = {0};
    // In the returned vector y is the sequence index to restart from, z that piece's depth and w
    // the value from heroGroundNear. Pieces 3 and 4 do not support the menu, which forces the
    // fallbacks below.
    terrain->heroGroundNear = [] { return 2.5f; };

    // Both first pieces may stand under the hero: the first piece's depth and the codes.
    Profile.resume.piece = 0;
    terrain->ResetTerrain();
    terrain->listShowTerrain[0]->SetPosition(engine::Vec3(0, 0, -12.0f));
    EXPECT_EQ(terrain->GetPointRunTerrain(), engine::Vec4(0.0f, 0.0f, -12.0f, 2.5f));
    EXPECT_EQ(terrain->listCodeTerrain, "P0;P1;P2;P3");

    // The first supports the menu, the second does not and is near: restart there, no depth.
    Profile.resume.piece = 2;
    terrain->ResetTerrain();  // P2 P3 P4 P5
    terrain->listShowTerrain[0]->SetPosition(engine::Vec3(0, 0, -10.0f));
    terrain->listShowTerrain[1]->SetPosition(engine::Vec3(0, 0, 30.0f));
    // With P3 at 30 the exact spot is not kept: z and w are zero. The codes stay, because the
    // chain still begins with the piece the run restarts at.
    EXPECT_EQ(terrain->GetPointRunTerrain(), engine::Vec4(0.0f, 2.0f, 0.0f, 0.0f));
    EXPECT_EQ(terrain->listCodeTerrain, "P2;P3;P4;P5");

    // The first does not: the nearest earlier piece that does, without codes.
    Profile.resume.piece = 3;
    terrain->ResetTerrain();  // P3 P4 P5 P0
    // The search goes back one place to P2. The chain's codes begin with P3 and would not line up
    // with a start at P2, so they are dropped.
    EXPECT_EQ(terrain->GetPointRunTerrain(), engine::Vec4(0.0f, 2.0f, 0.0f, 0.0f));
    EXPECT_TRUE(terrain->listCodeTerrain.empty());

    // A negative index wraps by the sequence's length, in the tutorial by the chain's.
    Profile.resume.piece = 0;
    terrain->ResetTerrain();
    // The first piece's index is runCodeTerrain less the four pieces shown: 1 - 4 = -3. Adding the
    // six codes gives 3; in the tutorial, adding the chain's four gives 1.
    terrain->runCodeTerrain = 1;
    EXPECT_FLOAT_EQ(terrain->GetPointRunTerrain().y, 3.0f);
    Profile.progress.guide = "YES";
    EXPECT_FLOAT_EQ(terrain->GetPointRunTerrain().y, 1.0f);
}

TEST_F(StreamerTest, TheScoreTextIsPaddedToSevenCharacters) {
    struct Case {
        float score;
        const char* text;
    };
    // The score is rounded, not cut, so 0.6 reads as 1. Seven is a minimum width: an eight-digit
    // score is shown in full.
    for (const Case& c : {Case{1234.0f, "0001234"}, Case{12345678.0f, "12345678"}, Case{0.6f, "0000001"}, Case{0.0f, "0000000"}}) {
        char text[24];
        TerrainController::FormatScore(c.score, text);
        EXPECT_STREQ(text, c.text);
    }
    MakePool(Plain(), {Codes(Plain())});
    auto* label = world.CreateObject("TextScorePlay")->AddComponent<engine::ui::Label>();
    Modules.textScorePlay = label->object().handle();
    terrain->ResetTerrain();
    Modules.statusGame = StatusGame::play;
    Modules.speedGame = 1.0f;
    Modules.xPointPlayer = 2;
    terrain->StepFrame(12.4f);
    EXPECT_EQ(label->text, "0000025");
}

TEST_F(StreamerTest, TheEndOfRunPushMovesTheTrackBackThreeUnits) {
    MakePool(Plain(), {Codes(Plain())});
    terrain->ResetTerrain();
    Modules.statusGame = StatusGame::over;
    int frames = 0;
    // Twelve steps give exactly 3.0, which is not yet more than 3, so the thirteenth ends the push
    // at 3.25. The bound of 100 ends the loop if the flag is never set.
    while (!Modules.runGameOverEffect && frames < 100) {
        terrain->StepFrame(1.0f);
        ++frames;
    }
    EXPECT_EQ(frames, 13) << "0.25 a frame until more than 3";
    EXPECT_FLOAT_EQ(ChainZ().front(), 3.25f);
    terrain->StepFrame(1.0f);
    EXPECT_FLOAT_EQ(ChainZ().front(), 3.25f);
}

TEST_F(StreamerTest, TheWorldSpeedStepsUpToItsCeiling) {
    MakePool(Plain(), {Codes(Plain())});
    Modules.statusGame = StatusGame::menu;
    Modules.speedGame = 1.0f;
    // UpdateSpeedMap schedules its own next call, even outside play, where it leaves the speed
    // alone. CancelInvoke between the parts removes that call, so each IsInvoking check speaks for
    // the latest one.
    terrain->UpdateSpeedMap();
    EXPECT_FLOAT_EQ(Modules.speedGame, 1.0f) << "only during play";
    EXPECT_TRUE(terrain->IsInvoking(&TerrainController::UpdateSpeedMap));
    terrain->CancelInvoke();
    Modules.statusGame = StatusGame::play;
    terrain->UpdateSpeedMap();
    EXPECT_FLOAT_EQ(Modules.speedGame, 1.001f);
    terrain->CancelInvoke();
    // Already over the limit: the speed is brought down to 1.5 and no further call is scheduled.
    Modules.speedGame = 1.5005f;
    terrain->UpdateSpeedMap();
    EXPECT_FLOAT_EQ(Modules.speedGame, 1.5f);
    EXPECT_FALSE(terrain->IsInvoking(&TerrainController::UpdateSpeedMap)) << "the chain of steps ends";
}

TEST_F(StreamerTest, PassingARivalShowsTheNextOne) {
    MakePool(Plain(), {Codes(Plain())});
    engine::SceneObject* panel = world.CreateObject("PanelHighScoreNow");
    world.CreateObject("Avatar", panel)->AddComponent<engine::ui::Image>();
    auto* name = world.CreateObject("TextHighScore", panel)->AddComponent<engine::ui::Label>();
    name->text = "NEAR";
    auto* distance = world.CreateObject("TextHighScore2")->AddComponent<engine::ui::Label>();
    Modules.panelHighScoreNow = panel->handle();
    Modules.textHighScore = distance->object().handle();
    // The rival lists run in parallel with the current rival at the back, and totalScoreNow holds
    // its score. At 30 points 100 - 30 = 70 remain; at 101 the back entry is dropped and 300
    // becomes the target; at 401 no rival is left.
    Modules.fbHighScore = {300.0f, 100.0f};
    Modules.fbNameEnemy = {"far", "near"};
    Modules.fbAvatarEnemy = {"Null", "Null"};
    Modules.totalScoreNow = 100.0f;
    terrain->ResetTerrain();
    Modules.statusGame = StatusGame::play;
    Modules.speedGame = 1.0f;
    terrain->StepFrame(30.0f);
    EXPECT_EQ(distance->text, "70");
    terrain->StepFrame(71.0f);
    EXPECT_FLOAT_EQ(Modules.totalScoreNow, 300.0f);
    EXPECT_EQ(name->text, "FAR");
    EXPECT_EQ(Modules.fbHighScore, std::vector<float>{300.0f});
    EXPECT_TRUE(panel->activeSelf());
    terrain->StepFrame(300.0f);
    EXPECT_FALSE(panel->activeSelf()) << "the last rival passed";
    EXPECT_TRUE(Modules.fbHighScore.empty());
}

}  // namespace
}  // namespace zelvaro

namespace zelvaro {
namespace {

class RivalEffectTest : public testing::TrackTest {};

TEST_F(RivalEffectTest, ARivalPassedEffectShowsItsNameForASecondAtMostEveryFifthOfASecond) {
    MakePool(Plain(), {Codes(Plain())});
    engine::SceneObject* holder = world.CreateObject("Templates");
    holder->SetActive(false);
    engine::SceneObject* effect = world.CreateObject("EffectAvatar", holder);
    world.CreateObject("Avatar", effect)->AddComponent<engine::ui::Image>();
    world.CreateObject("TextHighScore", effect)->AddComponent<engine::ui::Label>();
    engine::SceneObject* container = world.CreateObject("ContainEffectAvatar");
    terrain->effectAvatar = effect->handle();
    terrain->containEffectAvatar = container->handle();
    Frames(15);  // past 0.2 s of game time
    auto picture = std::make_shared<engine::Picture>();
    terrain->CreateEffectAvatar(picture, "ANNA");
    ASSERT_EQ(container->childCount(), 1u);
    engine::SceneObject* shown = container->child(0);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_EQ(shown->FindChild("TextHighScore")->GetComponent<engine::ui::Label>()->text, "ANNA");
    EXPECT_EQ(shown->FindChild("Avatar")->GetComponent<engine::ui::Image>()->picture, picture);
    // Six frames are 0.1 s, inside the 0.2 s limit, so BEN is dropped, not queued. After 60 more
    // the first effect is 1.1 s old.
    Frames(6);
    terrain->CreateEffectAvatar(picture, "BEN");
    EXPECT_EQ(container->childCount(), 1u) << "too soon after the last one";
    Frames(60);
    EXPECT_EQ(container->childCount(), 0u) << "gone after a second";
}

}  // namespace
}  // namespace zelvaro

#include "engine/image_codec.h"
#include "platform/http_client.h"
#include "platform/http_system.h"
#include "state/profile.h"

namespace zelvaro {
namespace {

// Serves one picture for every GET, a frame after it was asked for; "bad" addresses fail.
class PictureClient : public platform::HttpClient {
public:
    engine::ImageCodec::Bytes picture;
    // Borrowed pointers, in starting order. A request stays until Poll has answered it or the
    // callback given to Attach takes it out.
    std::vector<platform::HttpRequest*> waiting;
    int started = 0;
    void Poll() override {
        for (platform::HttpRequest* r : waiting) {
            if (r->url().find("bad") != std::string::npos) {
                Complete(*r, 404, "not found");
            } else {
                AppendBody(*r, picture.data(), picture.size());
                Complete(*r, 200, "");
            }
        }
        waiting.clear();
    }
    std::size_t runningCount() const override { return waiting.size(); }

protected:
    // Only queues the request; the answer comes with the next Poll, so the caller has to wait as
    // on a real network. Form fields are ignored.
    void Start(platform::HttpRequest& request, const platform::FormFields*) override {
        ++started;
        waiting.push_back(&request);
        Attach(request, [this](platform::HttpRequest& r) { std::erase(waiting, &r); });
    }
};

class RivalPictureTest : public testing::TrackTest {};

TEST_F(RivalPictureTest, TheRivalPictureIsCutFromTheLowerLeftAtMost128Square) {
    PictureClient client;
    client.picture = engine::ImageCodec::EncodePng(engine::Texture(200, 90, engine::Color(0.2f, 0.4f, 0.6f, 1.0f)));
    // Declared after the client it refers to, so it is destroyed first.
    platform::HttpSystem http(world, client);
    MakePool(Plain(), {Codes(Plain())});
    terrain->SetEnabled(true);
    engine::SceneObject* panel = world.CreateObject("PanelHighScoreNow");
    auto* avatar = world.CreateObject("Avatar", panel)->AddComponent<engine::ui::Image>();
    Modules.panelHighScoreNow = panel->handle();
    Frames(15);
    // Both start in the same frame, so the second falls inside the time limit and never reaches
    // the client.
    terrain->StartCoroutine(terrain->LoadImage("http://127.0.0.1:1/rival.png"));
    terrain->StartCoroutine(terrain->LoadImage("http://127.0.0.1:1/second.png"));
    EXPECT_EQ(client.started, 1) << "downloads are throttled to one per 0.2 s";
    ASSERT_TRUE(FramesUntil([&] { return avatar->picture != nullptr; }, 60));
    // Of 200 by 90, the width is limited to 128 and the height, already below the limit, stays 90.
    EXPECT_FLOAT_EQ(avatar->picture->width, 128.0f);
    EXPECT_FLOAT_EQ(avatar->picture->height, 90.0f);
    EXPECT_FLOAT_EQ(avatar->picture->x, 0.0f);
    EXPECT_FLOAT_EQ(avatar->picture->y, 0.0f);
    EXPECT_EQ(avatar->picture->pivot, engine::Vec2(0.0f));

    const auto kept = avatar->picture;
    Frames(15);
    terrain->StartCoroutine(terrain->LoadImage("http://127.0.0.1:1/bad.png"));
    Frames(30);
    EXPECT_EQ(avatar->picture, kept) << "a failed download leaves the picture";
}

}  // namespace
}  // namespace zelvaro

namespace zelvaro {
namespace {

// The streamer's work per frame follows the chain: pieces waiting in the pool are switched off
// and take no part in the frame, however many there are.
std::size_t TickingWithPool(int pieces) {
    // Deriving a local struct gives a plain function the fixture's helpers. TestBody is pure
    // virtual in gtest, so it needs a body. As the object is made by hand, gtest calls neither
    // SetUp nor TearDown; only constructor and destructor run.
    struct Probe : testing::TrackTest {
        void TestBody() override {}
        std::size_t Run(int n) {
            MakePool(Plain(n), {Codes(Plain(n))});
            terrain->ResetTerrain();
            Frames(2);
            return world.tickingCount(0) + world.tickingCount(1) + world.tickingCount(2);
        }
    } probe;
    return probe.Run(pieces);
}

// Both pools lay a chain of the same length, so 54 further pieces must not change the count.
// Comparing two pools keeps the test independent of how much one shown piece ticks.
TEST(StreamerCost, PooledPiecesCostNothingPerFrame) {
    EXPECT_EQ(TickingWithPool(6), TickingWithPool(60));
}

}  // namespace
}  // namespace zelvaro
