// The content checker: pieces a careful player cannot get through are named, fair ones pass, and
// each structural fault is reported once at its file and line.
#include "content/content_checker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "content/cast.h"
#include "pages/run_scene.h"
#include "runner/type_items.h"
#include "support/run_fixture.h"

namespace zelvaro {
namespace {

namespace fs = std::filesystem;

// Obstacles for the test pieces. `side` walls a lane off over the whole piece.
const char* const kTemplates = R"(template tall_wall obstacle
  size 4 8 2
  type alwaysFall
template side obstacle
  size 4 8 60
  type alwaysFall
template low_bar obstacle
  size 4 1.2 0.6
template high_bar obstacle
  size 4 0.6 0.6
  type alwaysFall
template long_low_wall obstacle
  size 4 1.2 30
  type alwaysFall
template gate obstacle
  size 4 5.2 0.6
  type alwaysFall
template train obstacle
  size 4.2 4 20
  type neverFall
template tall_train obstacle
  size 4.2 7 20
  type neverFall
template tower obstacle
  size 4.2 12 20
  type neverFall
template moving_train obstacle
  size 4.2 4 20
  speed -0.15
  type neverFall
template coin pickup
  size 0.8 0.8 0.2
template road_sides side
  size 1 30 40
)";

// Worked out once, at the first call, and shared by the tests below as a const reference. The Cast
// lives only inside the lambda, so the reach has to hold its numbers itself and not refer back to
// the cast.
const RunnerReach& GameReach() {
    static const RunnerReach reach = [] {
        const Cast cast;
        return ContentChecker::GameReach(cast);
    }();
    return reach;
}

// One row of the table below. The three strings are literals, so the pointers stay valid for the
// whole run.
struct PieceCase {
    const char* name;
    const char* contents;  // the lines of piece T after its length
    const char* finding;   // a part of the finding, or null for a piece that passes
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in PieceCase's namespace.
// The instantiation below passes no name generator: the tests are numbered, and this is what puts
// the readable case name into the output.
void PrintTo(const PieceCase& c, std::ostream* os) { *os << c.name; }

class PieceFairness : public ::testing::TestWithParam<PieceCase> {};

TEST_P(PieceFairness, ACarefulPlayerGetsThroughOrThePieceIsNamed) {
    const PieceCase& c = GetParam();
    TrackContent content;
    content.ParseTemplates(kTemplates, "templates.txt");
    content.ParsePieces(std::string("piece T\n  length 60\n") + c.contents, "pieces.txt");
    ASSERT_TRUE(content.errors.empty()) << content.errors.front();
    const PieceDef* piece = content.FindPiece("T");
    ASSERT_TRUE(piece);
    // PieceProblem is asked directly, without Validate or a scene. The cases name no sides and may
    // still expect an empty answer, because missing sides are the business of SidesProblem.
    const std::string problem = TrackCheck::PieceProblem(content, *piece, GameReach());
    if (!c.finding) {
        EXPECT_EQ(problem, "");
    } else {
        // rfind with position 0 can match only at the start, so this tests for a prefix; the words
        // after it carry the place, which the cases leave open.
        EXPECT_EQ(problem.rfind("piece 'T' cannot be got through at ", 0), 0u) << problem;
        EXPECT_NE(problem.find(c.finding), std::string::npos) << problem;
    }
}

// Walls of 60 in lanes -1 and 1 shut both off for the whole piece, so such a case turns on lane 0
// alone. In the rows too close, walls 2 deep at 0 and 6 leave 4 units to get from lane -1 to lane
// 1; at -15 and 15 they leave 28. In the roof cases the train at -12 covers -22 to -2 and the next
// one, at 4, covers -6 to 14, so the hero crosses between roofs where they overlap, from -6 to -2,
// before the wall at 16.
INSTANTIATE_TEST_SUITE_P(
    Pieces, PieceFairness,
    ::testing::Values(
        PieceCase{"three walls abreast", "  place tall_wall lane -1 depth 0\n  place tall_wall lane 0 depth 0\n  place tall_wall lane 1 depth 0\n",
                  "no lane is passable by running, jumping or rolling (lines 3, 4 and 5)"},
        PieceCase{"two rows of walls too close for the lane changes between them",
                  "  place tall_wall lane 0 depth 0\n  place tall_wall lane 1 depth 0\n"
                  "  place tall_wall lane -1 depth 6\n  place tall_wall lane 0 depth 6\n",
                  "follow too closely for a lane change"},
        PieceCase{"the same rows far enough apart", "  place tall_wall lane 0 depth -15\n  place tall_wall lane 1 depth -15\n"
                                                 "  place tall_wall lane -1 depth 15\n  place tall_wall lane 0 depth 15\n",
                  nullptr},
        PieceCase{"a bar to jump and a bar to roll under between side walls",
                  "  place side lane -1 depth 0\n  place side lane 1 depth 0\n  place low_bar lane 0 depth -10\n"
                  "  place high_bar lane 0 depth 10 height 1.6\n  row coin lane 0 from -20 to 20 step 4\n",
                  nullptr},
        PieceCase{"an else obstacle counts beside the one it replaces",
                  "  place side lane -1 depth 0\n  place side lane 1 depth 0\n  place low_bar lane 0 depth 0 chance 50 else gate\n",
                  "no lane is passable"},
        PieceCase{"an obstacle of chance 0 never stands", "  place tall_wall lane -1 depth 0\n  place tall_wall lane 0 depth 0\n"
                                                     "  place tall_wall lane 1 depth 0 chance 0 else coin\n",
                  nullptr},
        PieceCase{"a low wall too long to jump", "  place side lane -1 depth 0\n  place side lane 1 depth 0\n  place long_low_wall lane 0 depth 0\n",
                  "no lane is passable"},
        PieceCase{"a gate too high to jump and too low to roll under",
                  "  place side lane -1 depth 0\n  place side lane 1 depth 0\n  place gate lane 0 depth 0 height 0.8\n",
                  "no lane is passable by running, jumping or rolling (lines 3, 4 and 5)"},
        PieceCase{"a wagon's roof is reached by a jump", "  place side lane -1 depth 0\n  place side lane 1 depth 0\n  place train lane 0 depth 0\n",
                  nullptr},
        PieceCase{"a roof out of a jump's reach", "  place side lane -1 depth 0\n  place side lane 1 depth 0\n  place tall_train lane 0 depth 0\n",
                  "no lane is passable"},
        PieceCase{"from one roof to the next across the lanes",
                  "  place side lane -1 depth 0\n  place tall_wall lane 1 depth -20\n  place train lane 0 depth -12\n"
                  "  place train lane 1 depth 4\n  place tall_wall lane 0 depth 16\n",
                  nullptr},
        PieceCase{"a roof reached from a lower one",
                  "  place side lane -1 depth 0\n  place tall_wall lane 1 depth -20\n  place train lane 0 depth -12\n"
                  "  place tall_train lane 1 depth 4\n  place tall_wall lane 0 depth 16\n",
                  nullptr},
        PieceCase{"no room to change lanes between a tower and a wall",
                  "  place side lane -1 depth 0\n  place tall_wall lane 1 depth -20\n  place train lane 0 depth -12\n"
                  "  place tower lane 1 depth 4\n  place tall_wall lane 0 depth 16\n",
                  "the blocking obstacles of lines 6 and 7 follow too closely for a lane change"},
        PieceCase{"a moving wagon is no roof", "  place side lane -1 depth 0\n  place side lane 1 depth 0\n  place moving_train lane 0 depth 0\n",
                  "no lane is passable"}));

// Two pieces, each fair alone, whose walls meet too closely where one follows the other: through
// a substitute drawn in the first one's place.
TEST(SeamFairness, APieceAndTheNextAreJudgedTogether) {
    // The scene reads S1, S2, S3, F, F, F. S1 may be drawn as S3, which puts S3 straight before
    // S2. S3's walls at 18 end at 19 of its half length 20 and S2's at -19 begin right at its
    // start, -20, so 1 unit is left to get from lane -1 to lane 1.
    TrackContent content;
    content.ParseTemplates(kTemplates, "templates.txt");
    // Every piece names its sides, and F is an empty filler, so that neither missing sides nor
    // another pair of neighbours adds a finding of its own.
    content.ParsePieces("piece S1\n  length 40\n  sides road_sides\n  substitutes S3\n  percentRan 50\n  place tall_wall lane 0 depth 0\n"
                        "piece S2\n  length 40\n  sides road_sides\n  place tall_wall lane -1 depth -19\n  place tall_wall lane 0 depth -19\n"
                        "piece S3\n  length 40\n  sides road_sides\n  place tall_wall lane 0 depth 18\n  place tall_wall lane 1 depth 18\n"
                        "piece F\n  length 40\n  sides road_sides\n",
                        "pieces.txt");
    // Six codes are the least a scene may hold (kMinSceneLength). Scene 1 is there because a track
    // with a single normal scene is a finding too. The codes of scene 0 are spread over lines so
    // that the finding's line tells which code is meant.
    content.ParseScenes("scene 0 normal\n  codes S1\n  codes S2\n  codes S3 F F F\nscene 1 normal\n  codes F F F F F F\n", "scenes.txt");
    content.Validate();
    ASSERT_TRUE(content.errors.empty()) << content.errors.front();
    // Only the reach is set; the other rules stay at their defaults, under which this content must
    // raise nothing but the seam.
    TrackRules rules;
    rules.reach = GameReach();
    ContentReport report;
    TrackCheck::Run(content, rules, report);
    ASSERT_EQ(report.findings.size(), 1u) << report.findings.front().Text();
    const ContentFinding& f = report.findings.front();
    EXPECT_EQ(f.file + ":" + std::to_string(f.line), "scenes.txt:3");
    EXPECT_EQ(f.message.rfind("in scene 0, piece 'S3' followed by 'S2' cannot be got through at ", 0), 0u) << f.message;
    EXPECT_NE(f.message.find("follow too closely for a lane change"), std::string::npos) << f.message;
}

// The checker's runner moves as the hero does: the same jump, frame by frame, at both paces, and
// the same lane change.
class ReachOfTheHero : public testing::RunTest {};

// Plays the real HeroController beside the checker's precomputed figures, so a change to the
// hero's jump or lane change that the reach does not follow fails here instead of letting the
// checker judge pieces by an outdated runner.
TEST_F(ReachOfTheHero, JumpsAndChangesLaneAsTheHeroDoes) {
    const RunnerReach& reach = GameReach();
    ASSERT_EQ(reach.paces.size(), 2u);
    HeroController& h = MakeHero();
    for (const RunnerReach::Pace& pace : reach.paces) {
        SCOPED_TRACE(pace.name);
        // speedGame is a factor on the track speed, so dividing the pace's world speed by the
        // default track speed gives the factor at which the run moves at this pace.
        Modules.speedGame = pace.worldSpeed / RunScene::Options{}.trackSpeed;
        // jumpFeet is read by frame number below, which is right only if its samples are one frame
        // apart.
        ASSERT_FLOAT_EQ(pace.jumpStep, kFrame);
        const float ground = Y();
        h.MoveUp(true);
        // The frame is the index into jumpFeet. Heights are compared before the world steps, so
        // entry 0 belongs to the moment just after MoveUp. The first five frames run whatever the
        // hero's flags say, so that flags still reading as standing cannot end the loop at once;
        // 300 frames are the limit if it never lands.
        std::size_t frame = 0;
        float apex = 0.0f;
        // Until the hero stands again: its feet within a hand's breadth of the checker's.
        for (; frame < pace.jumpFeet.size() && frame < 300 && (frame < 5 || !h.doneJumpHero || h.checkFalling); ++frame) {
            const float feet = Y() - ground;
            // The checker's curve runs on below the road, where the hero has long been stopped by
            // the ground, so only samples above 0 can be compared.
            if (pace.jumpFeet[frame] > 0.0f) {
                EXPECT_NEAR(feet, pace.jumpFeet[frame], 0.3f) << "frame " << frame;
            }
            apex = std::max(apex, feet);
            world.Frame(kFrame);
        }
        EXPECT_NEAR(apex, h.jumpNormalHeight, 0.05f);
        // It lands about when the checker's jump comes down through the road.
        std::size_t down = 1;
        while (down < pace.jumpFeet.size() && !(pace.jumpFeet[down] <= 0.0f && pace.jumpFeet[down - 1] > 0.0f)) ++down;
        // The search above stops at the first sample at or below 0 that follows one above it: with
        // 0.4 at entry 30 and -0.1 at entry 31, down is 31, and the hero may land from frame 28 to
        // 34.
        EXPECT_NEAR(static_cast<double>(frame), static_cast<double>(down), 3.0);
        // Lets the hero settle on the road, so that the next pace takes its ground height and
        // starts its jump from a standing hero.
        Frames(30);
    }
    // The change to the right checks the distance; the change back to the left is the one that is
    // timed.
    const float x = X();
    h.MoveRight(true);
    EXPECT_TRUE(FramesUntil([&] { return h.doneMoveLeftRight; }));
    EXPECT_NEAR(X() - x, reach.laneWidth, 0.01f);
    int frames = 0;
    h.MoveLeft(true);
    // The limit of 600 frames ends the test with a failed time below instead of hanging if the
    // change never completes.
    while (!h.doneMoveLeftRight && frames < 600) {
        world.Frame(kFrame);
        ++frames;
    }
    // Time is counted in whole frames, so the count can be off by a frame against the exact time;
    // the tolerance is one and a half.
    EXPECT_NEAR(static_cast<float>(frames) * kFrame, reach.laneChangeTime, 1.5f * kFrame);
}

// A content folder of the test's own: the shipped models and clips, a cast catalogue and track
// files it writes.
class ContentFolder : public ::testing::Test {
protected:
    // The process id keeps test processes running at once out of each other's folder, and a folder
    // left by an earlier run is cleared first. Models and animations are only linked, as no test
    // writes there. powerups.json has to be a real copy: Write on a link would go through to the
    // shipped file.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zelvaro-check-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "track");
        fs::create_directory_symlink(fs::path(ContentDir()) / "models", dir / "models");
        fs::create_directory_symlink(fs::path(ContentDir()) / "animations", dir / "animations");
        fs::copy_file(fs::path(ContentDir()) / "powerups.json", dir / "powerups.json");
    }
    // remove_all deletes symbolic links themselves and does not follow them, so the shipped models
    // and animations stay.
    void TearDown() override { fs::remove_all(dir); }

    // Replaces the whole file if it exists. Binary mode keeps the text byte for byte, so lines
    // counted in the string are the lines of the file. The subfolder must exist already; SetUp
    // makes track.
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream out(dir / name, std::ios::binary);
        out << text;
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static int LineOf(const std::string& text, const std::string& part) {
        const std::size_t at = text.find(part);
        EXPECT_NE(at, std::string::npos) << part;
        return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(std::min(at, text.size())), '\n'));
    }

    fs::path dir;
};

TEST_F(ContentFolder, EachStructuralFaultIsFoundOnceAtItsFileAndLine) {
    // A template of every pick-up kind but the balloon, and of every obstacle type.
    std::string templates = "template road_block obstacle\n  model no_such_model\n";
    // road_block above has no type line and so stands for "normal"; with these three every
    // obstacle type is present and none is reported as missing.
    for (const char* type : {"alwaysFall", "neverFall", "slowSpeed"}) templates += std::string("template ob_") + type + " obstacle\n  type " + type + "\n";
    for (int i = 0; i < kTypeItemsCount; ++i) {
        const std::string kind(TypeItemsName(static_cast<TypeItems>(i)));
        if (kind != "balloon") templates += "template it_" + kind + " pickup\n  item " + kind + "\n";
    }
    // A kerb whose second model is missing, a letter whose node the letters model lacks.
    templates += "template kerb decoration\n  model fence no_such_kerb\ntemplate letter_q pickup\n  item challenge\n  model letters node Letter_Q9\n";
    const std::string pieces = "piece P1\n  length 40\n  substitutes P2\n  percentRan 50\npiece P2\n  length 40\n";
    const std::string scenes = "scene 0 normal\n  codes P1 P1 P1 P1 P1 P1\n  codes PX\nscene 1 bonus\n  codes P2 P2 P2 P2 P2 P2\n"
                               "scene 2 normal\n  codes P1 P1\n";
    Write("track/templates.txt", templates);
    Write("track/pieces.txt", pieces);
    Write("track/scenes.txt", scenes);
    std::string cast = Read(fs::path(ContentDir()) / "cast.json");
    const std::size_t bone = cast.find("\"HandR\"");
    ASSERT_NE(bone, std::string::npos);
    // Seven characters are the name with its quotes. This one edit gives two findings: cast.json
    // names a bone that is not there, and powerups.json, left as shipped, now disagrees with it
    // about the magnet.
    cast.replace(bone, 7, "\"HandQ\"");
    Write("cast.json", cast);

    const ContentReport report = ContentChecker::Check(dir.string());
    const std::string track = (dir / "track").string() + "/";
    // Lines of generated or shipped text are looked up with LineOf, so new pick-up kinds or edits
    // to the catalogues do not break the table; those of the short fixed texts are written out.
    const struct {
        std::string where;
        const char* what;
    } expected[] = {
        {track + "templates.txt:1", "item balloon"},
        {track + "templates.txt:2", "model 'no_such_model'"},
        {track + "templates.txt:" + std::to_string(LineOf(templates, "no_such_kerb")), "model 'no_such_kerb'"},
        {track + "templates.txt:" + std::to_string(LineOf(templates, "Letter_Q9")), "node 'Letter_Q9'"},
        {track + "pieces.txt:1", "piece 'P1' has nothing along its sides"},
        {track + "pieces.txt:3", "substitute 'P2' of piece 'P1' is not in scene 0's sequence"},
        {track + "pieces.txt:5", "piece 'P2' has nothing along its sides"},
        {track + "scenes.txt:3", "names piece 'PX'"},
        {track + "scenes.txt:6", "scene 2 has 2 usable pieces"},
        {track + "scenes.txt:1", "there is 1 normal scene"},
        {dir.string() + "/cast.json:" + std::to_string(LineOf(cast, "HandQ")), "bone 'HandQ'"},
        // The power-up catalogue still says where the magnet goes.
        {dir.string() + "/powerups.json:" + std::to_string(LineOf(Read(dir / "powerups.json"), "\"Magnet\"")), "puts 'Magnet' on bone 'HandR', but cast.json puts it on 'HandQ'"},
    };
    std::string all;
    // All findings in one text, shown with each failure, as a missing entry is mostly explained by
    // what was reported instead.
    for (const ContentFinding& f : report.findings) all += f.Text() + "\n";
    for (const auto& e : expected) {
        const auto n = std::count_if(report.findings.begin(), report.findings.end(), [&](const ContentFinding& f) {
            return f.file + ":" + std::to_string(f.line) == e.where && f.message.find(e.what) != std::string::npos;
        });
        // Exactly one, so a fault reported twice fails as well. The size check after the loop
        // covers the other side: nothing beyond the table was found.
        EXPECT_EQ(n, 1) << e.where << ": " << e.what << "\nfound:\n" << all;
    }
    EXPECT_EQ(report.findings.size(), std::size(expected)) << all;
    // Scene 2 was refused while loading and is not counted, hence one normal scene although the
    // file has two.
    EXPECT_EQ(report.Summary(), "pieces=2 normal_scenes=1 bonus_scenes=1 findings=" + std::to_string(report.findings.size()));
}

// The road's sides stop an outward lane change from an outer lane: a piece without them, or
// with sides the hero can jump above, is named.
TEST(RoadSides, APieceWhoseSidesLetTheHeroOffTheStreetIsNamed) {
    // The hero's reach is the highest place to stand, plus the jump of 7, plus the standing height
    // of 2. From the road that is 9, so sides of 5 fail. From the roof of the train, 4 high, it is
    // 13: sides of 12, enough beside a bare road, fail there, while 30 holds in both cases.
    const struct {
        const char* name;
        const char* lines;     // after the piece's length
        const char* finding;   // a part of it, or null when the sides hold
    } cases[] = {
        {"no sides", "", "piece 'T' has nothing along its sides"},
        {"sides above any jump", "  sides high_sides\n", nullptr},
        {"sides a jump clears", "  sides low_sides\n", "('low_sides') are 5.0 high, and the hero reaches 9.0"},
        {"sides a jump off a roof clears", "  sides roof_sides\n  place train lane 1 depth 0\n", "are 12.0 high, and the hero reaches 13.0"},
        {"sides above a jump off a roof", "  sides high_sides\n  place train lane 1 depth 0\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TrackContent content;
        content.ParseTemplates(std::string(kTemplates) +
                                   "template high_sides side\n  size 1 30 40\ntemplate low_sides side\n  size 1 5 40\n"
                                   "template roof_sides side\n  size 1 12 40\n",
                               "templates.txt");
        content.ParsePieces(std::string("piece T\n  length 60\n") + c.lines, "pieces.txt");
        content.Validate();
        ASSERT_TRUE(content.errors.empty()) << content.errors.front();
        const PieceDef* piece = content.FindPiece("T");
        ASSERT_TRUE(piece);
        // The two asserts below pin the numbers the expected messages are made of, so a changed
        // jump shows up as that and not as a puzzling text mismatch.
        RunnerReach reach = GameReach();
        ASSERT_FLOAT_EQ(reach.jumpHeight, 7.0f) << "the jump with power shoes";
        ASSERT_FLOAT_EQ(reach.standHeight, 2.0f);
        const std::string problem = TrackCheck::SidesProblem(content, *piece, reach);
        if (!c.finding) {
            EXPECT_EQ(problem, "");
        } else {
            EXPECT_NE(problem.find(c.finding), std::string::npos) << problem;
        }
    }
    // Sides are a side template, nothing else.
    TrackContent content;
    // tall_wall exists but is an obstacle. The wrong kind is caught by Validate as a content error
    // at the line of the sides entry, before any height is compared.
    content.ParseTemplates(kTemplates, "templates.txt");
    content.ParsePieces("piece T\n  length 60\n  sides tall_wall\n", "pieces.txt");
    content.Validate();
    ASSERT_EQ(content.errors.size(), 1u);
    EXPECT_EQ(content.errors.front(), "pieces.txt:3: template 'tall_wall' is not a side");
}

TEST_F(ContentFolder, APieceOfTheShippedTrackWithoutSidesIsNamedByItsLine) {
    for (const char* name : {"templates.txt", "scenes.txt"}) fs::copy_file(fs::path(ContentDir()) / "track" / name, dir / "track" / name);
    fs::copy_file(fs::path(ContentDir()) / "cast.json", dir / "cast.json");
    std::string pieces = Read(fs::path(ContentDir()) / "track/pieces.txt");
    const std::size_t at = pieces.find("piece R02");
    ASSERT_NE(at, std::string::npos);
    // The search starts at R02's header, so the first match is that piece's own line as long as it
    // has one; a piece without it would hand over the next piece's line.
    const std::size_t sides = pieces.find("  sides road_sides\n", at);
    ASSERT_NE(sides, std::string::npos);
    // The line goes with its line break. Only lines after the header move up, so the header's
    // number, which the finding must carry, stays the same.
    pieces.erase(sides, std::string("  sides road_sides\n").size());
    Write("track/pieces.txt", pieces);

    const ContentReport report = ContentChecker::Check(dir.string());
    // A single finding also says that the rest of the shipped track passes with the shipped cast
    // and catalogue.
    ASSERT_EQ(report.findings.size(), 1u) << report.findings.front().Text();
    const ContentFinding& f = report.findings.front();
    EXPECT_EQ(f.line, LineOf(pieces, "piece R02"));
    EXPECT_EQ(f.message.rfind("piece 'R02' has nothing along its sides", 0), 0u) << f.message;
}

TEST_F(ContentFolder, AnUnfairPieceOfTheShippedTrackIsNamedByItsLine) {
    // The shipped track with one piece that walls off every lane.
    for (const char* name : {"templates.txt", "scenes.txt"}) fs::copy_file(fs::path(ContentDir()) / "track" / name, dir / "track" / name);
    fs::copy_file(fs::path(ContentDir()) / "cast.json", dir / "cast.json");
    std::string pieces = Read(fs::path(ContentDir()) / "track/pieces.txt");
    const std::size_t at = pieces.find("piece A05");
    ASSERT_NE(at, std::string::npos);
    // Walls stand in all three lanes at height 0 and again at height 3, so each lane is closed at
    // both levels. They go in after the header line, which keeps its number; whatever else the
    // piece holds only adds to them.
    pieces.insert(pieces.find('\n', at) + 1,  // after the header line, whatever its comment
                  "  place wall lane -1 depth 0 height 3\n  place wall lane 0 depth 0 height 3\n  place wall lane 1 depth 0 height 3\n"
                  "  place wall lane -1 depth 0\n  place wall lane 0 depth 0\n  place wall lane 1 depth 0\n");
    Write("track/pieces.txt", pieces);

    const ContentReport report = ContentChecker::Check(dir.string());
    ASSERT_EQ(report.findings.size(), 1u) << report.findings.front().Text();
    const ContentFinding& f = report.findings.front();
    EXPECT_EQ(f.file, (dir / "track/pieces.txt").string());
    EXPECT_EQ(f.line, LineOf(pieces, "piece A05"));
    EXPECT_EQ(f.message.rfind("piece 'A05' cannot be got through", 0), 0u) << f.message;
    EXPECT_NE(f.message.find("no lane is passable"), std::string::npos) << f.message;
}

// Broken power-up catalogues beside the shipped track and cast: each fault is found, in
// powerups.json, at the line of the entry or field at fault, and nothing else is.
TEST_F(ContentFolder, EachFaultOfThePowerUpCatalogueIsNamedByItsEntryAndLine) {
    for (const char* name : {"templates.txt", "pieces.txt", "scenes.txt"}) fs::copy_file(fs::path(ContentDir()) / "track" / name, dir / "track" / name);
    fs::copy_file(fs::path(ContentDir()) / "cast.json", dir / "cast.json");
    // Kept unchanged as the starting point of each case, so that one case's fault never carries
    // over into the next, and written back at the end.
    const std::string shipped = Read(fs::path(ContentDir()) / "powerups.json");
    struct Finding {
        const char* at;    // the line holding this text after the entry's name (first line if null)
        const char* what;  // a part of the message
    };
    // One edit can cause several findings: renaming the jetpack leaves an unknown kind and a
    // catalogue without a jetpack, and a changed clip name breaks the clip itself and the run and
    // fall roles built from it, all at the same line.
    const struct {
        const char* name;
        const char* entry;  // the edit is made after the first '"entry"'
        const char* from;
        const char* to;
        std::vector<Finding> findings;
    } cases[] = {
        {"a missing field", "magnet", "\"secondsPerLevel\": 3, ", "", {{"\"magnet\"", "power-up 'magnet' has no 'secondsPerLevel'"}}},
        {"a time range upside down", "jetpack", "[5, 10]", "[10, 5]", {{"\"seconds\"", "'jetpack' 'seconds' is not a shortest and a longest"}}},
        {"a price too few", "hoverbike", "128000, 256000", "128000", {{"\"prices\"", "'hoverbike' 'prices' is not one rising price"}}},
        {"prices falling", "sneakers", "4000, 8000", "8000, 4000", {{"\"prices\"", "'sneakers' 'prices' is not one rising price"}}},
        {"no such kind", "jetpack", "\"jetpack\", \"item\"", "\"rocket\", \"item\"",
         {{"\"rocket\"", "'rocket' 'name' is no kind of power-up"}, {"\"powerUps\"", "'jetpack' is not in the catalogue"}}},
        {"no such pick-up", "balloon", "\"item\": \"balloon\"", "\"item\": \"baloon\"", {{"\"item\"", "'balloon' 'item' baloon is no kind of pick-up"}}},
        {"an icon twice", "hoverbike", "\"icon_hoverbike\"", "\"icon_jetpack\"", {{"\"icon\"", "'hoverbike' shares icon icon_jetpack with jetpack"}}},
        {"no such icon", "magnet", "\"icon_magnet\"", "\"icon_magnets\"", {{"\"icon\"", "'magnet' has icon 'icon_magnets', which is no picture"}}},
        {"a flight without its speed", "trampoline", "\"flySpeed\": 1.5, ", "", {{"\"trampoline\"", "'trampoline' has no 'flySpeed'"}}},
        {"a model the cast lacks", "jetpack", "\"Rocket\"", "\"Rockets\"", {{"\"Rockets\"", "'jetpack' names model 'Rockets', which cast.json"}}},
        {"a bone the cast does not use", "magnet", "\"HandR\"", "\"HandL\"", {{"\"Magnet\"", "puts 'Magnet' on bone 'HandL', but cast.json puts it on 'HandR'"}}},
        {"a flight's clips missing", "trampoline", "\"Jumper\"", "\"Jumpy\"",
         {{"\"clip\"", "'trampoline' has clip 'Jumpy', which no hero clip role"}, {"\"clip\"", "clip role 'runJumpy'"}, {"\"clip\"", "clip role 'fallJumpy'"}}},
        {"not a catalogue", "about", "\"powerUps\"", "\"powerups\"", {{nullptr, "not a JSON object with a list 'powerUps'"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = shipped;
        // Fields such as "prices" occur in several entries, so the replaced text is searched from
        // the entry's name on. The search has no end: a text the entry lacks would be found and
        // changed in a later one.
        const std::size_t entry = text.find(std::string("\"") + c.entry + "\"");
        ASSERT_NE(entry, std::string::npos);
        const std::size_t at = text.find(c.from, entry);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
        Write("powerups.json", text);

        const ContentReport report = ContentChecker::Check(dir.string());
        std::string all;
        for (const ContentFinding& f : report.findings) all += f.Text() + "\n";
        // Expected lines are looked for from the start of the edited entry's first line on.
        const std::size_t entryLine = text.rfind('\n', text.find(std::string("\"") + c.entry + "\"")) + 1;
        // Lines are looked up in the edited text, as that is what the checker reads. Starting at
        // the entry keeps "icon" or "prices" from matching an earlier entry; "powerUps" stands
        // before the entries and is found by the second search, from the top.
        for (const Finding& e : c.findings) {
            int line = 1;
            if (e.at) {
                std::size_t place = text.find(e.at, entryLine);
                if (place == std::string::npos) place = text.find(e.at);  // the list's own line
                ASSERT_NE(place, std::string::npos) << e.at;
                line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(place), '\n'));
            }
            // File, line and message must all fit the same finding, and just one may; together
            // with the size check below, the edit causes what is listed and nothing more.
            const auto n = std::count_if(report.findings.begin(), report.findings.end(), [&](const ContentFinding& f) {
                return f.file == (dir / "powerups.json").string() && f.line == line && f.message.find(e.what) != std::string::npos;
            });
            EXPECT_EQ(n, 1) << "line " << line << ": " << e.what << "\nfound:\n" << all;
        }
        EXPECT_EQ(report.findings.size(), c.findings.size()) << all;
    }
    // With the shipped text back in place the same folder must pass, which shows that the findings
    // above came from the edits and not from the folder's setup.
    Write("powerups.json", shipped);
    EXPECT_TRUE(ContentChecker::Check(dir.string()).ok()) << "the shipped catalogue passes";
}

}  // namespace
}  // namespace zelvaro
