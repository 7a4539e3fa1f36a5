// The automatic player's judgement on hand-made views of the track: what a good player does with
// each kind of obstacle, where it goes for pick-ups, and how its error rate spoils its moves.
#include "runner/autoplay_brain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zelvaro {
namespace {

constexpr float kSpeed = 25.0f;  // world units per second; 0.1 s is 2.5 units

// Distances are measured from the hero along the street, and the far end is front plus length. A
// negative front means the obstacle has already reached him: Train(-5) spans -5 to 15 and stands
// beside him.
ObstacleAhead Obstacle(ObstacleKind kind, float front, float length, float bottom, float top) {
    ObstacleAhead o;
    o.kind = kind;
    o.front = front;
    o.back = front + length;
    o.bottom = bottom;
    o.top = top;
    return o;
}
// Stands on the ground and is 1.2 high, so it is passed by jumping.
ObstacleAhead Low(float front) { return Obstacle(ObstacleKind::low, front, 0.6f, 0.0f, 1.2f); }
// Leaves a gap of 1.6 beneath it, so it is passed by rolling.
ObstacleAhead High(float front) { return Obstacle(ObstacleKind::high, front, 0.6f, 1.6f, 2.2f); }
ObstacleAhead Wall(float front) { return Obstacle(ObstacleKind::wall, front, 6.0f, 0.0f, 3.0f); }
// Its top at 4.0 can be run on, which is why the heroes on a roof below have a height of 4.0.
ObstacleAhead Train(float front) { return Obstacle(ObstacleKind::roof, front, 20.0f, 0.0f, 4.0f); }
ObstacleAhead Cone(float front) { return Obstacle(ObstacleKind::stumble, front, 1.0f, 0.0f, 1.0f); }
// A ramp up to a wagon's roof, as the street lays them: the ramp's far end where the wagon starts.
ObstacleAhead Ramp(float front) { return Obstacle(ObstacleKind::roof, front, 10.0f, 0.0f, 4.0f); }
// The bonus road's ticket standing on a wagon's roof.
PickUpAhead Ticket(float depth) { return {TypeItems::roadBonus, depth, 4.1f}; }

// One row of the table. The speed comes last with a default, so that only the rows with a halted
// street have to give it.
struct Case {
    std::string name;
    std::vector<std::vector<ObstacleAhead>> lanes;  // lanes -1, 0, 1
    std::vector<std::vector<PickUpAhead>> pickUps;  // empty, or one list per lane
    HeroSituation hero;
    std::vector<AutoMove> allowed;                  // any of these is a good answer
    float speed = kSpeed;                           // of the street towards the hero
};

// Lanes -1, 0 and 1 are stored at 0, 1 and 2. A case must list obstacles for all three lanes, even
// if empty. Pick-ups may be left out altogether, but if given they need three lists as well.
TrackView View(const Case& c) {
    TrackView v;
    v.speed = c.speed;
    for (int l = 0; l < 3; ++l) {
        v.lanes[static_cast<std::size_t>(l)].obstacles = c.lanes[static_cast<std::size_t>(l)];
        if (!c.pickUps.empty()) v.lanes[static_cast<std::size_t>(l)].pickUps = c.pickUps[static_cast<std::size_t>(l)];
    }
    return v;
}

// Sets only the lane and leaves the rest at its defaults, so each situation below shows just what
// makes it special.
HeroSituation Hero(int lane) {
    HeroSituation h;
    h.lane = lane;
    return h;
}

TEST(AutoplayBrainTest, MakesTheMoveAGoodPlayerWouldMake) {
    HeroSituation rolling = Hero(0);
    rolling.rolling = true;
    HeroSituation onRoof = Hero(1);
    onRoof.height = 4.0f;
    // One lane beyond the leftmost, where a swipe off the side leaves the hero.
    HeroSituation offStreet = Hero(-2);
    // Stands at the cone's own height of 1.0 but still counts as falling, with 0.45 s to go. On a
    // halted street, waiting for the landing would get him nowhere.
    HeroSituation onCone = Hero(0);
    onCone.airborne = true;
    onCone.height = 1.0f;
    onCone.landingIn = 0.45f;
    HeroSituation noJump = Hero(1);
    noJump.canJump = false;
    HeroSituation onRoofLeft = Hero(-1);
    onRoofLeft.height = 4.0f;
    // At 25 units a second the 0.5 s in the air cover 12.5 units, far past a barrier that spans 1
    // to 1.6.
    HeroSituation inAir = Hero(0);
    inAir.airborne = true;
    inAir.height = 3.0f;
    inAir.landingIn = 0.5f;
    // Touches down in 0.05 s, or 1.25 units, so a barrier 4 units ahead is still 2.75 away when he
    // can jump.
    HeroSituation landing = Hero(0);
    landing.airborne = true;
    landing.height = 1.5f;
    landing.landingIn = 0.05f;
    HeroSituation power = Hero(0);
    power.powerJump = true;
    HeroSituation withBoard = Hero(0);
    withBoard.hoverboards = 2;
    // Six coins from 5 to 20 units ahead, reached between 0.2 and 0.8 s from now. The values are
    // type, depth and height.
    const std::vector<PickUpAhead> coinLine{{TypeItems::coin, 5, 0.5f}, {TypeItems::coin, 8, 0.5f}, {TypeItems::coin, 11, 0.5f},
                                            {TypeItems::coin, 14, 0.5f}, {TypeItems::coin, 17, 0.5f}, {TypeItems::coin, 20, 0.5f}};
    // Distances are best read as time at 25 units a second: a low barrier at 5 is 0.2 s off and
    // wants the jump now, at 30 it is 1.2 s off and can wait. Where a row expects one side, the
    // far wall in the other lane makes that lane the poorer choice, as Wall(60) does beside the
    // cone. Wall(3) spans 3 to 9, so most of the coins lie behind it. Ramp(20) ends at 30, where
    // Train(30) begins.
    const std::vector<Case> cases = {
        {"nothing ahead: keep running", {{}, {}, {}}, {}, Hero(0), {AutoMove::none}},
        {"low barrier in every lane, just ahead: jump",
         {{Low(5)}, {Low(5)}, {Low(5)}},
         {},
         Hero(0),
         {AutoMove::up}},
        {"low barrier still far: not yet", {{Low(30)}, {Low(30)}, {Low(30)}}, {}, Hero(0), {AutoMove::none}},
        {"raised bar in every lane, just ahead: roll",
         {{High(2.5f)}, {High(2.5f)}, {High(2.5f)}},
         {},
         Hero(0),
         {AutoMove::down}},
        {"wall in this lane, the left lane clear: go left",
         {{}, {Wall(15)}, {Wall(12), Wall(40)}},
         {},
         Hero(0),
         {AutoMove::left}},
        {"wall ahead and a wagon beside on the left: go right",
         {{Train(-5)}, {Wall(12)}, {}},
         {},
         Hero(0),
         {AutoMove::right}},
        {"two lanes over is the only way: start that way",
         {{}, {Wall(20)}, {Wall(14)}},
         {},
         Hero(1),
         {AutoMove::left}},
        {"walls in both outer lanes, middle clear: stay",
         {{Wall(10)}, {}, {Wall(10)}},
         {},
         Hero(0),
         {AutoMove::none}},
        {"coins in the next lane, no danger: go for them",
         {{}, {}, {}},
         {{}, {}, coinLine},
         Hero(0),
         {AutoMove::right}},
        {"a power-up in the next lane: go for it",
         {{}, {}, {}},
         {{{TypeItems::magnet, 12, 0.5f}}, {}, {}},
         Hero(0),
         {AutoMove::left}},
        {"coins behind a wall: not worth a crash",
         {{}, {}, {Wall(3)}},
         {{}, {}, coinLine},
         Hero(0),
         {AutoMove::none}},
        {"a stumble cone ahead and a clear lane: go round",
         {{}, {Cone(15)}, {Wall(60)}},
         {},
         Hero(0),
         {AutoMove::left}},
        {"rolling under a bar: no change that would stand up",
         {{}, {High(1)}, {}},
         {{}, {}, coinLine},
         rolling,
         {AutoMove::none}},
        {"on a wagon's roof: the roof is not in the way",
         {{Wall(10)}, {Wall(10)}, {Train(-10)}},
         {},
         onRoof,
         {AutoMove::none}},
        {"a wagon ahead and no other way: jump onto its roof",
         {{Wall(10)}, {Train(11)}, {Wall(10)}},
         {},
         Hero(0),
         {AutoMove::up}},
        {"with power shoes a wagon is gone round",
         {{}, {Train(11)}, {Wall(60)}},
         {},
         power,
         {AutoMove::left}},
        {"in the air above a low barrier: nothing to do",
         {{Low(1)}, {Low(1)}, {Low(1)}},
         {},
         inAir,
         {AutoMove::none}},
        {"landing just before a low barrier in every lane: jump as the feet touch",
         {{Low(4)}, {Low(4)}, {Low(4)}},
         {},
         landing,
         {AutoMove::up}},
        {"landing before a low barrier with a clear lane beside: go round or jump",
         {{}, {Low(5)}, {Wall(50)}},
         {},
         landing,
         {AutoMove::left, AutoMove::up}},
        {"the street halted after a stumble: jump to get going",
         {{}, {}, {}},
         {},
         Hero(0),
         {AutoMove::up},
         0.0f},
        {"halted, standing on the cone taken from the air (still falling): jump",
         {{}, {Cone(-0.5f)}, {}},
         {},
         onCone,
         {AutoMove::up},
         0.0f},
        {"halted where no jump is allowed: a lane change gets it going",
         {{}, {}, {}},
         {},
         noJump,
         {AutoMove::left, AutoMove::right},
         0.0f},
        {"pushed off the street on the left: back onto it", {{}, {}, {}}, {}, offStreet, {AutoMove::right}},
        {"the bonus road's ticket on a wagon's roof in the next lane: go for it",
         {{Ramp(20), Train(30)}, {}, {}},
         {{Ticket(34)}, coinLine, {}},
         Hero(0),
         {AutoMove::left}},
        {"the ticket's ramp just ahead, the other lanes clear: up onto it",
         {{Ramp(10), Train(20)}, {}, {}},
         {{Ticket(24)}, coinLine, coinLine},
         Hero(-1),
         {AutoMove::up}},
        {"on the roof with the ticket ahead: stay on it",
         {{Train(-10)}, {}, {}},
         {{Ticket(5)}, coinLine, {}},
         onRoofLeft,
         {AutoMove::none}},
        {"a wall too near to go round, a hoverboard in stock: ride it",
         {{Wall(3)}, {Wall(3)}, {Wall(3)}},
         {},
         withBoard,
         {AutoMove::hoverboard}},
    };
    for (const Case& c : cases) {
        // A new brain for each case, so that no hold or earlier decision carries over from the row
        // before.
        AutoplayBrain brain;
        const AutoMove move = brain.Decide(View(c), c.hero, 10.0);
        bool ok = false;
        // Where several moves are equally sensible, any one of them passes.
        for (AutoMove a : c.allowed) ok = ok || a == move;
        EXPECT_TRUE(ok) << c.name << ": got " << static_cast<int>(move);
    }
}

TEST(AutoplayBrainTest, ClearTimeCountsJumpsAndRollsAsPassesAndWallsAsTheEnd) {
    AutoplayBrain brain;
    TrackView v;
    v.speed = kSpeed;
    v.lane(-1).obstacles = {Low(10), High(20), Wall(50)};
    v.lane(0).obstacles = {Wall(25)};
    // The low and the high barrier can be passed, so only the wall at 50 ends the lane: 50 / 25 =
    // 2 s.
    EXPECT_NEAR(brain.ClearTime(v, -1, 0.0f), 2.0f, 1e-4f);
    EXPECT_NEAR(brain.ClearTime(v, 0, 0.0f), 1.0f, 1e-4f);
    // An empty lane counts as clear up to the horizon, which is the largest answer expected here.
    EXPECT_NEAR(brain.ClearTime(v, 1, 0.0f), brain.horizon, 1e-4f);
    // A wagon driving this way closes faster.
    ObstacleAhead moving = Wall(25);
    // Its own speed is added to the street's: 25 / (25 + 25) = 0.5 s, half the time of the same
    // wall standing still.
    moving.ownSpeed = 25.0f;
    v.lane(1).obstacles = {moving};
    EXPECT_NEAR(brain.ClearTime(v, 1, 0.0f), 0.5f, 1e-4f);
}

// The same decision asked many times: with no errors always the good move; with errors some
// moves come out wrong (another move) or late (none, and nothing for a while); with every move
// an error the good move never comes; one seed gives one sequence.
TEST(AutoplayBrainTest, TheErrorRateSpoilsThatShareOfMovesRepeatablyPerSeed) {
    // Walls 0.48 s ahead in the middle and right lanes leave left as the one good move, so every
    // other answer can be counted as an error.
    TrackView v;
    v.speed = kSpeed;
    v.lane(0).obstacles = {Wall(12)};
    v.lane(1).obstacles = {Wall(12)};
    const HeroSituation hero = Hero(0);
    // Asks a fresh brain the same question 400 times. The hero is never moved by the answers, so
    // differences between them come from the errors alone. Returns the moves with the brain's own
    // count of wrong and late ones.
    const auto play = [&](float rate, std::uint32_t seed) {
        AutoplayBrain brain;
        brain.errorRate = rate;
        brain.Seed(seed);
        std::vector<AutoMove> moves;
        for (int i = 0; i < 400; ++i) moves.push_back(brain.Decide(v, hero, i * 0.5));  // past every hold
        return std::make_pair(moves, brain.wrongMoves() + brain.lateMoves());
    };
    const auto count = [](const std::vector<AutoMove>& moves, AutoMove m) {
        int n = 0;
        for (AutoMove x : moves) n += x == m;
        return n;
    };
    const auto [perfect, perfectErrors] = play(0.0f, 1);
    EXPECT_EQ(count(perfect, AutoMove::left), 400);
    EXPECT_EQ(perfectErrors, 0);

    // A quarter of 400 is 100, and the bounds leave 50 on either side so that the test doesn't
    // hang on one seed's exact draw.
    const auto [some, someErrors] = play(0.25f, 1);
    EXPECT_GT(someErrors, 50);
    EXPECT_LT(someErrors, 150);
    // Each error costs exactly one left: a wrong move is never the good one by chance, and a late
    // one answers none and has run out by the next call.
    EXPECT_EQ(count(some, AutoMove::left), 400 - someErrors);
    EXPECT_GT(count(some, AutoMove::none), 0) << "late moves";
    EXPECT_GT(count(some, AutoMove::right) + count(some, AutoMove::up) + count(some, AutoMove::down), 0) << "wrong moves";
    // The whole sequence is compared, not just its totals: the same seed must repeat it and
    // another seed must change it.
    EXPECT_EQ(play(0.25f, 1).first, some);
    EXPECT_NE(play(0.25f, 2).first, some);

    const auto [all, allErrors] = play(1.0f, 3);
    EXPECT_EQ(count(all, AutoMove::left), 0);
    EXPECT_EQ(allErrors, 400);

    // A late move holds everything back for the delay.
    AutoplayBrain late;
    late.errorRate = 1.0f;
    // Whether an error is wrong or late is drawn at random, so seeds are tried until the first
    // decision is a late one. Each try starts from a new brain, which also resets the error rate,
    // so it is set again.
    for (std::uint32_t seed = 0; late.lateMoves() == 0; ++seed) {
        late = AutoplayBrain{};
        late.errorRate = 1.0f;
        late.Seed(seed);
        late.Decide(v, hero, 0.0);
    }
    // Turns errors off so that only the hold begun at time 0 is left to see: halfway through it
    // nothing is done, and just after it the good move comes.
    late.errorRate = 0.0f;
    EXPECT_EQ(late.Decide(v, hero, late.lateDelay * 0.5), AutoMove::none);
    EXPECT_EQ(late.Decide(v, hero, late.lateDelay + 0.01), AutoMove::left);
}

// With a lane to wander to, lanes as good as each other are all run, the outer ones too, in a
// sequence the seed gives; a lane worse than the one it is in is never wandered to.
TEST(AutoplayBrainTest, ItWandersToOuterLanesOnlyWhenTheyAreAsGood) {
    // Here the hero does follow the answers, changing lane at once. 1200 decisions 0.1 s apart
    // make two minutes of running, and the lane after each one is recorded.
    const auto play = [](const TrackView& v, std::uint32_t seed) {
        AutoplayBrain brain;
        brain.laneWander = 4.0f;
        brain.Seed(seed);
        HeroSituation hero = Hero(0);
        std::vector<int> lanes;
        for (int i = 0; i < 1200; ++i) {
            const AutoMove move = brain.Decide(v, hero, i * 0.1);
            if (move == AutoMove::left) --hero.lane;
            if (move == AutoMove::right) ++hero.lane;
            lanes.push_back(hero.lane);
        }
        return lanes;
    };
    TrackView open;
    open.speed = kSpeed;
    const std::vector<int> lanes = play(open, 1);
    // An even spread would give each lane about 400 of the 1200 entries, so more than 100 shows
    // that it is really used without asking for balance.
    for (int lane : {-1, 0, 1}) EXPECT_GT(std::count(lanes.begin(), lanes.end(), lane), 100) << "lane " << lane;
    EXPECT_EQ(std::count_if(lanes.begin(), lanes.end(), [](int l) { return l < -1 || l > 1; }), 0)
        << "never off the street";
    EXPECT_EQ(play(open, 1), lanes);
    EXPECT_NE(play(open, 2), lanes);

    // The view stays the same for the whole run, so the outer walls remain 0.8 s away and the
    // middle is better at every decision.
    TrackView walled = open;
    walled.lane(-1).obstacles = {Wall(20)};
    walled.lane(1).obstacles = {Wall(20)};
    const std::vector<int> middle = play(walled, 1);
    // The cast gives both sides a signed type, as std::count returns a signed number and size() an
    // unsigned one.
    EXPECT_EQ(std::count(middle.begin(), middle.end(), 0), static_cast<long>(middle.size()))
        << "outer lanes walled: stays";
}

// Wrong moves from an outer lane are often the swipe off the street's side (so its edge is run
// into), from the middle lane any other move.
TEST(AutoplayBrainTest, WrongMovesFromAnOuterLaneOftenSwipeOutwards) {
    // A low barrier in every lane makes the jump the good move everywhere, so both left and right
    // are errors and can be counted as such.
    TrackView v;
    v.speed = kSpeed;
    for (int lane : {-1, 0, 1}) v.lane(lane).obstacles = {Low(5)};
    for (int lane : {-1, 1}) {
        AutoplayBrain brain;
        brain.errorRate = 1.0f;
        brain.Seed(7);
        int outward = 0, inward = 0;
        for (int i = 0; i < 400; ++i) {
            // The hero is built anew for each question, so a swipe doesn't move him out of the
            // lane being tested.
            const AutoMove move = brain.Decide(v, Hero(lane), i * 0.5);
            outward += move == (lane < 0 ? AutoMove::left : AutoMove::right);
            inward += move == (lane < 0 ? AutoMove::right : AutoMove::left);
        }
        // Outward swipes should be about half of the wrong moves, with 30 allowed for chance: of
        // 200 wrong moves more than 70 must go outwards. Late moves are not part of that number.
        EXPECT_GT(outward, brain.wrongMoves() / 2 - 30) << "lane " << lane;
        EXPECT_GT(inward, 0) << "lane " << lane;
        // Going outwards must also be more than twice as frequent as going inwards, which an even
        // choice among the moves would not give.
        EXPECT_GT(outward, 2 * inward) << "lane " << lane;
    }
}

}  // namespace
}  // namespace zelvaro
