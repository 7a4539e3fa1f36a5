// The run's pick-up effect pools and the hoverboard's wall sparks, as the content layer makes
// them: effects play from the pools with the eat sounds, are free again once done, and a wall
// ride on a board with sparks sprays from the side of the wall.
#include "content/pickup_effects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/board_sparks.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_manager.h"
#include "engine/sound.h"
#include "engine/sound_player.h"
#include "runner/barrier_information.h"
#include "runner/high_items_controller.h"
#include "runner/hoverboard_helpers.h"
#include "state/profile.h"
#include "support/run_fixture.h"

namespace zelvaro {
namespace {

using engine::Vec3;

// Gives each test a filled set of effect pools and four sound players. The coin and item sounds
// are members, so they exist before the constructor body hands them to FillPools, and the tests
// can later recognise a started clip by comparing it with them.
class EffectPoolTest : public testing::RunTest {
protected:
    EffectPoolTest() {
        engine::SceneObject* holder = world.CreateObject("PoolOthers");
        pools = holder->AddComponent<HighItemsController>();
        PickupEffects::FillPools(world, *pools, coin, item);
        engine::SceneObject* players = world.CreateObject("AudioSource");
        for (int i = 0; i < 4; ++i) Modules.audioSource.push_back(players->AddComponent<engine::SoundPlayer>()->HandleAs<engine::SoundPlayer>());
        world.Frame(kFrame);
    }
    // Counts the effects of one pool that are playing now. The whole conjunction is the condition
    // of the ?:, so an empty handle counts as 0 and is never dereferenced.
    static int Playing(const std::vector<ObjectRef>& pool) {
        int n = 0;
        for (const auto& h : pool) n += h && h->GetComponent<engine::ParticleSystem>()->isPlaying() ? 1 : 0;
        return n;
    }
    /// The player that started last: the one whose clip just began.
    engine::SoundPlayer* LastStarted() const {
        // Among the playing players the smallest playback time wins, since that clip has run the
        // shortest. Null when nothing plays, which the pitch test uses to see that no sound was
        // started.
        engine::SoundPlayer* best = nullptr;
        for (const auto& p : Modules.audioSource) {
            if (p && p->isPlaying() && (!best || p->playbackTime() < best->playbackTime())) best = p.get();
        }
        return best;
    }

    engine::ParticleSystemManager particles{world};
    std::shared_ptr<engine::Sound> coin = engine::Sound::Silence("EatCoin", 0.3f);
    std::shared_ptr<engine::Sound> item = engine::Sound::Silence("EatItem", 0.3f);
    HighItemsController* pools = nullptr;
};

// Follows one pool through idle, full and idle again. The size check comes first because front()
// below needs a pool that is not empty.
TEST_F(EffectPoolTest, EatBurstsPlayWhereTakenUntilThePoolIsBusyAndAreFreeAgainWhenDone) {
    ASSERT_EQ(static_cast<int>(pools->listParEatCoins.size()), PickupEffects::kCoinBursts);
    EXPECT_EQ(Playing(pools->listParEatCoins) + Playing(pools->listParEatItems) + Playing(pools->listParCoins), 0)
        << "nothing plays before a pick-up asks";
    const Vec3 at(5.0f, 1.0f, 3.0f);
    pools->PlayEffectEatCoins(at);
    // With the whole pool idle, the front entry is the one taken. The pointer is kept to check at
    // the end that this same object is used again.
    engine::SceneObject* first = pools->listParEatCoins.front().get();
    EXPECT_TRUE(first->GetComponent<engine::ParticleSystem>()->isPlaying());
    const Vec3 lift(0.0f, pools->effectHeight, 0.0f);
    EXPECT_GT(lift.y, 0.0f) << "pick-ups stand on their base: effects play at their middle";
    EXPECT_EQ(first->position(), at + lift);
    // The system is already playing before this frame, but its particles are looked for only after
    // the world has stepped once.
    world.Frame(kFrame);
    EXPECT_GT(first->GetComponent<engine::ParticleSystem>()->particleCount(), 0u) << "the burst is out";

    // One burst is already playing, so of these kCoinBursts + 3 requests kCoinBursts - 1 find an
    // idle effect and the last four do nothing. No frame runs in between, so no burst can end and
    // free its place. The requests come at one instant and still fill the pool, so coming too soon
    // holds back only a coin's sound, not its burst.
    for (int i = 0; i < PickupEffects::kCoinBursts + 3; ++i) pools->PlayEffectEatCoins(Vec3(0.0f, 0.0f, static_cast<float>(i)));
    EXPECT_EQ(Playing(pools->listParEatCoins), PickupEffects::kCoinBursts) << "a busy pool plays nothing more";
    pools->PlayEffectEatItems(at);
    EXPECT_EQ(Playing(pools->listParEatItems), 1) << "the items have a pool of their own";

    // Both pools have to be idle before the next request, or the front entry might still be busy
    // and another one would be taken.
    ASSERT_TRUE(FramesUntil([&] { return Playing(pools->listParEatCoins) + Playing(pools->listParEatItems) == 0; }, 120))
        << "each burst ends by itself";
    pools->PlayEffectEatCoins(Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(first->GetComponent<engine::ParticleSystem>()->isPlaying()) << "the first idle one is used again";
    EXPECT_EQ(first->position(), Vec3(1.0f, 2.0f, 3.0f) + lift);
}

TEST_F(EffectPoolTest, CoinBurstsRaiseThePitchOverARunOfCoinsAndItemBurstsPlayAtNormalPitch) {
    struct Step {
        float waitBefore;  // seconds since the previous pick-up
        bool coin;
        float pitch;  // of the sound started, 0 when none starts
    };
    // Each coin that sounds adds 0.04 to the pitch, starting from 0.75. The coin dropped after
    // 0.05 s does not count, so 0.83 is followed by 0.87. The item in between neither raises nor
    // resets the run: the next coin comes 0.30 s after the last one and still gets 0.91. Only the
    // 0.6 s pause goes back to 0.75.
    const Step steps[] = {
        {0.0f, true, 0.75f}, {0.15f, true, 0.79f}, {0.15f, true, 0.83f}, {0.05f, true, 0.0f},  // too soon: dropped
        {0.15f, true, 0.87f}, {0.15f, false, 1.0f}, {0.15f, true, 0.91f}, {0.6f, true, 0.75f},  // a pause starts over
    };
    Frames(30);  // the coin clock starts away from 0
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << "after " << s.waitBefore << " s, " << (s.coin ? "coin" : "item"));
        // Adding 0.5 before the cast rounds to the nearest whole frame. With a frame of 1/60 s,
        // 0.15 s is 9 frames, but a quotient slightly below 9 would be cut to 8 without it.
        Frames(static_cast<int>(s.waitBefore / kFrame + 0.5f));
        // The clips are made 0.3 s long and most steps are 0.15 s apart, so an earlier sound could
        // still be running. Stopping every player leaves LastStarted only what this step starts.
        for (const auto& p : Modules.audioSource) p->Stop();
        if (s.coin) pools->PlayEffectEatCoins(Vec3(0.0f));
        else pools->PlayEffectEatItems(Vec3(0.0f));
        engine::SoundPlayer* started = LastStarted();
        if (s.pitch == 0.0f) {
            EXPECT_EQ(started, nullptr);
            continue;
        }
        ASSERT_NE(started, nullptr);
        EXPECT_EQ(started->clip, s.coin ? coin : item);
        EXPECT_NEAR(started->pitch, s.pitch, 1e-4f);
    }
}

TEST_F(EffectPoolTest, ASparkleRidesWithThePieceOfThePickUpItShowsOn) {
    engine::SceneObject* piece = world.CreateObject("Piece");
    engine::SceneObject* coinObject = world.CreateObject("Coin", piece);
    // The coin's place is relative to the piece. Once the piece moves to z = -12, the coin is at z
    // = 30 - 12 = 18, and the sparkle must be there too, raised by effectHeight, without another
    // call to the pools.
    coinObject->SetLocalPosition(Vec3(-5.0f, 1.0f, 30.0f));
    pools->PlayEffectCoin(coinObject);
    engine::SceneObject* sparkle = pools->listParCoins.front().get();
    EXPECT_TRUE(sparkle->GetComponent<engine::ParticleSystem>()->isPlaying());
    EXPECT_EQ(sparkle->parent(), piece) << "not the pick-up's own child: its children are its looks";
    EXPECT_EQ(coinObject->childCount(), 0u);
    piece->SetPosition(Vec3(0.0f, 0.0f, -12.0f));
    EXPECT_EQ(sparkle->position(), coinObject->position() + Vec3(0.0f, pools->effectHeight, 0.0f))
        << "the street moves the sparkle with the coin";
    ASSERT_TRUE(FramesUntil([&] { return !sparkle->GetComponent<engine::ParticleSystem>()->isPlaying(); }, 240))
        << "a pooled sparkle glints for a moment only";
    // Its piece recycled, a sparkle is still free for the next pick-up.
    pools->PlayEffectCoin(coinObject);
    // Switching the piece off hides the sparkle parented to it while it may still be mid-play. The
    // next request must nevertheless take this same front entry, move it out of the inactive piece
    // and play it.
    piece->SetActive(false);
    engine::SceneObject* other = world.CreateObject("Other");
    pools->PlayEffectCoin(other);
    EXPECT_EQ(sparkle->parent(), &pools->object()) << "an item without a piece keeps it under the pools";
    EXPECT_TRUE(sparkle->GetComponent<engine::ParticleSystem>()->isPlaying());
}

class BoardSparksTest : public testing::RunTest {
protected:
    engine::ParticleSystemManager particles{world};
};

// Rides a board first on the road and then along a wall, so that the sparks are seen to depend on
// the wall ride and on its side, not on having a board.
TEST_F(BoardSparksTest, AWallRideOnABoardSpraysSparksFromTheWallSide) {
    MakeHero();
    engine::SceneObject* board = world.CreateObject("Board");
    // This board is only the template and stays inactive. Using a hoverboard puts a copy of it in
    // skisNow, and the checks below look at that copy.
    board->SetActive(false);
    BoardSparks::Add(*board);
    hero->mySkis = board->handle();
    Profile.wallet.hoverboards = 3;
    hero->UseSkisItem();
    ASSERT_TRUE(Modules.powerUps.On(PowerUp::hoverboard));
    engine::SceneObject* ridden = hero->skisNow.get();
    ASSERT_NE(ridden, nullptr);
    auto* sparks = ridden->GetComponent<PlaySparksSkis>();
    ASSERT_NE(sparks, nullptr);
    // The copy's parLeft has to point at the copy's own child. If it still pointed into the
    // template, the sparks would belong to the inactive board and not to the ridden one.
    ASSERT_EQ(sparks->parLeft->parent(), ridden) << "the copy sparks from its own edges";
    const auto* left = sparks->parLeft->GetComponent<engine::ParticleSystem>();
    const auto* right = sparks->parRight->GetComponent<engine::ParticleSystem>();
    Frames(30);
    EXPECT_FALSE(left->isPlaying() || right->isPlaying()) << "no sparks while riding on the road";

    engine::SceneObject* wallObject = world.CreateObject("Wall");
    // The wall needs the barrier layer, a collider and supportSkis set before the hero moves into
    // it. The wait below ends once handleJumpSkisWall is no longer 0, which marks the ride as
    // begun.
    wallObject->SetLayer(GameLayers::kBarrier);
    wallObject->SetLocalPosition(Vec3(-5, 2, 0));
    wallObject->AddComponent<engine::BoxCollider>(Vec3(3, 4, 8));
    wallObject->AddComponent<BarrierInformation>()->supportSkis = true;
    hero->MoveLeft(true);
    ASSERT_TRUE(FramesUntil([&] { return hero->handleJumpSkisWall != 0; }, 120));
    EXPECT_TRUE(left->isPlaying()) << "the wall is on the left";
    EXPECT_FALSE(right->isPlaying());
    world.Frame(kFrame);
    EXPECT_GT(left->particleCount(), 0u);
    ASSERT_TRUE(FramesUntil([&] { return !left->isPlaying(); }, 240)) << "the spray dies down after the ride";
}

}  // namespace
}  // namespace zelvaro
