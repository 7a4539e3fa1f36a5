/*
 * Exercises the shared run state and its helpers: effect and music playback, resetting and
 * continuing a run, page hooks, the resume point, timers, layers and service links. The first two
 * tests call pure functions; the others work on the fixture's scene world, store and clock. They
 * put Modules and Profile into a known state, make a call and check fields, scene objects or
 * stored keys. Sound and object removal depend on game time, so those tests advance the world
 * between steps.
 */
#include "state/modules.h"

#include <gtest/gtest.h>

#include "engine/layers.h"
#include "engine/log.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "state/profile.h"
#include "state_fixture.h"

using namespace zelvaro;
using zelvaro::testing::StateTest;

// Each step multiplies the result by 10 and adds the character's code minus that of '0', with no
// check for a sign. In "-5" the minus counts as 45 - 48 = -3, giving -3 * 10 + 5 = -25.
TEST(IntParseFast, CountsEveryCharacterAsADigit) {
    struct Case {
        const char* text;
        int expected;
    };
    // The last expected value is the smallest int. It is written as a subtraction because
    // 2147483648 does not fit in an int, so it can't simply be negated.
    for (const Case& c : {Case{"", 0}, Case{"007", 7}, Case{"123456", 123456}, Case{"-5", -3 * 10 + 5},
                          Case{"4294967296", 0} /* wraps at 32 bits */, Case{"2147483648", -2147483647 - 1}}) {
        EXPECT_EQ(GameModules::IntParseFast(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(SensitivityOffset, RoundsTowardsTheBaseThresholds) {
    struct Case {
        int value, k;
    };
    // The cases fit (50 - value) / 5 with the fraction dropped towards zero. 57 gives -7 / 5 = -1
    // and 52 gives -2 / 5 = 0, so values just beside 50 change nothing.
    for (const Case& c : {Case{60, -2}, Case{50, 0}, Case{0, 10}, Case{100, -10}, Case{52, 0}, Case{57, -1}}) {
        EXPECT_EQ(GameModules::SensitivityOffset(c.value), c.k) << c.value;
    }
}

class ModulesTest : public StateTest {
protected:
    /// A pool of effect players on one object.
    void MakePlayers(int n) {
        // The players are appended in creation order, and that order matters: index 0 is the one
        // that gets cut when the whole pool is busy.
        engine::SceneObject* holder = world.CreateObject("Audio");
        for (int i = 0; i < n; ++i) Modules.audioSource.push_back(holder->AddComponent<engine::SoundPlayer>()->HandleAs<engine::SoundPlayer>());
    }
};

// Coins 0.2 s apart count as one series. The pitch starts at 0.75 and rises by 0.04 per coin until
// it reaches 0.95 at the sixth, where it stays.
TEST_F(ModulesTest, CoinSoundsAreThrottledAndRampInPitch) {
    MakePlayers(8);
    auto coin = engine::Sound::Silence("coin", 0.05f);
    Run(1.0f);  // game time 1 s
    std::vector<float> pitches;
    for (int i = 0; i < 8; ++i) {
        Modules.PlayAudioClipFree(coin, true);
        pitches.push_back(Modules.pitchCoin);
        Run(0.2f);
    }
    const std::vector<float> expected{0.75f, 0.79f, 0.83f, 0.87f, 0.91f, 0.95f, 0.95f, 0.95f};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(pitches[i], expected[i], 1e-4) << i;

    Run(0.5f);  // a pause of 0.5 s starts the ramp again
    Modules.PlayAudioClipFree(coin, true);
    EXPECT_NEAR(Modules.pitchCoin, 0.75f, 1e-6);
    // The short clips have long ended by now, so the first player is free again and must carry the
    // restarted pitch itself, not just the value kept in Modules.
    EXPECT_NEAR(Modules.audioSource[0]->pitch, 0.75f, 1e-6);

    // A second coin 0.05 s later is not played at all.
    Run(0.05f);
    // Stopping the players first removes the sound of the previous coin; otherwise a player still
    // busy with it would look as if the second coin had been accepted.
    for (auto& p : Modules.audioSource) p->Stop();
    Modules.PlayAudioClipFree(coin, true);
    for (auto& p : Modules.audioSource) EXPECT_FALSE(p->isPlaying());
}

TEST_F(ModulesTest, EffectsOffSilencesEffectsButNotMusic) {
    MakePlayers(2);
    Profile.settings.soundVolume = 0;
    // Both values of the flag are tried, because coins take their own path with throttling and
    // pitch and must respect the setting as well.
    Modules.PlayAudioClipFree(engine::Sound::Silence("jump", 1.0f), false);
    Modules.PlayAudioClipFree(engine::Sound::Silence("coin", 1.0f), true);
    for (auto& p : Modules.audioSource) EXPECT_FALSE(p->isPlaying());
    engine::SceneObject* music = world.CreateObject("Music");
    // The object has no player of its own, so the looping call has to add one. Music plays at full
    // volume here even though the effect volume is 0.
    Modules.PlayAudioClipLoop(engine::Sound::Silence("theme", 1.0f), music);
    auto* player = music->GetComponent<engine::SoundPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(player->loop);
    EXPECT_FLOAT_EQ(player->volume, 1.0f);
}

TEST_F(ModulesTest, EffectGoesToAFreePlayerOrCutsTheFirst) {
    MakePlayers(3);
    auto longClip = engine::Sound::Silence("long", 5.0f);
    auto other = engine::Sound::Silence("other", 5.0f);
    // The clips last 5 s and no time passes in this test, so three calls must fill three different
    // players.
    for (int i = 0; i < 3; ++i) Modules.PlayAudioClipFree(longClip, false);
    for (auto& p : Modules.audioSource) EXPECT_TRUE(p->isPlaying());
    // With no player free, the first is taken over and the others keep their clip.
    Modules.PlayAudioClipFree(other, false);
    EXPECT_EQ(Modules.audioSource[0]->clip, other);
    EXPECT_EQ(Modules.audioSource[1]->clip, longClip);
    // Now the second player is the only free one, so the clip must go there and player 0 must not
    // be cut again.
    Modules.audioSource[1]->Stop();
    Modules.PlayAudioClipFree(longClip, false);
    EXPECT_EQ(Modules.audioSource[1]->clip, longClip);
    EXPECT_TRUE(Modules.audioSource[1]->isPlaying());
    Modules.audioSource.clear();
    Modules.PlayAudioClipFree(other, false);  // no players: nothing happens
}

// Every field checked here is first moved away from its starting value, so each expectation proves
// that the reset touched it.
TEST_F(ModulesTest, ResetGameRestoresTheRunAndHidesPanels) {
    Modules.statusGame = StatusGame::over;
    Modules.coinPlayer = 77;
    Modules.scorePlayer = 1234.0f;
    Modules.powerUps.Set(PowerUp::magnet, true);
    Modules.useBonus = true;
    Modules.speedGame = 1.4f;
    Modules.timeSaveMe = 3;
    Modules.distanceEnemy = 2;
    Modules.allowUseHoverbike = false;
    Modules.startViewOnline = true;
    // The total of 10 checked below can only come from this record, so the reset must parse the
    // text again while the running count goes back from 9 to 0.
    Modules.dataMissionsUse = "1;2;3;10;0;500";
    Modules.runItemMissions = 9;
    engine::SceneObject* bonus = world.CreateObject("PanelBonus");
    Modules.panelBonus = bonus->handle();
    engine::SceneObject* buttons = world.CreateObject("ContainButtonBuy");
    world.CreateObject("ButtonHeadStart", buttons);
    Modules.containButtonBuy = buttons->handle();

    Modules.ResetGame();
    EXPECT_EQ(Modules.statusGame, StatusGame::menu);
    EXPECT_EQ(Modules.coinPlayer, 0);
    EXPECT_EQ(Modules.scorePlayer, 0.0f);
    EXPECT_FALSE(Modules.powerUps.On(PowerUp::magnet) || Modules.useBonus);
    EXPECT_FLOAT_EQ(Modules.speedGame, 0.78f);
    EXPECT_EQ(Modules.timeSaveMe, 0);
    // The starting distance is 1, not 0; continuing a run sets it to 2 instead.
    EXPECT_EQ(Modules.distanceEnemy, 1);
    EXPECT_TRUE(Modules.allowUseHoverbike);
    EXPECT_FALSE(Modules.startViewOnline);
    EXPECT_EQ(Modules.runItemMissions, 0) << "missions restart with each run";
    EXPECT_EQ(Modules.totalItemMissions, 10);
    EXPECT_FALSE(bonus->activeSelf());
    // The button's removal is checked only after a frame has run, so it need not have left its
    // parent when ResetGame returns.
    world.Frame(0.01f);
    EXPECT_EQ(buttons->childCount(), 0u);
}

// The label, arrow and icon are put into a later tutorial state, with the arrow turned and hidden,
// so the reset has to rebuild the first step from any point.
TEST_F(ModulesTest, ResetGamePreparesTheGuideAndTheMultiplierLabel) {
    engine::SceneObject* guide = world.CreateObject("PanelGameGuide");
    Modules.panelGameGuide = guide->handle();
    auto* text = world.CreateObject("TextGuide", guide)->AddComponent<engine::ui::Label>();
    text->text = "Swipe up";
    engine::SceneObject* arrow = world.CreateObject("ArrowGuide", guide);
    arrow->SetLocalEulerAngles({0, 0, 90});
    arrow->SetActive(false);
    auto* icon = world.CreateObject("IconItemBuy", guide)->AddComponent<engine::ui::Image>();
    auto* xpoint = world.CreateObject("TextXPoint")->AddComponent<engine::ui::Label>();
    Modules.textXPointPlay = xpoint->object().handle();
    Modules.stepGuide = 3;

    Modules.ResetGame();
    EXPECT_EQ(Modules.stepGuide, 0);
    EXPECT_EQ(text->text, "Swipe left");
    EXPECT_TRUE(arrow->activeSelf());
    EXPECT_NEAR(glm::length(arrow->localEulerAngles() - engine::Vec3(0)), 0.0f, 1e-3f);
    EXPECT_FALSE(icon->enabled());
    EXPECT_EQ(xpoint->text, "x1");

    // Once the tutorial is done the guide is left alone.
    Profile.progress.guide = "NO";
    text->text = "Jump";
    Modules.ResetGame();
    EXPECT_EQ(text->text, "Jump");
}

// Continuing clears active power-ups as a reset does, but the continue count goes from 1 to 2
// where a reset would return it to 0.
TEST_F(ModulesTest, RebornRaisesTheContinueCount) {
    Modules.statusGame = StatusGame::over;
    Modules.powerUps.Set(PowerUp::jetpack, true);
    Modules.timeSaveMe = 1;
    Modules.RebornGame();
    EXPECT_EQ(Modules.statusGame, StatusGame::play);
    EXPECT_EQ(Modules.timeSaveMe, 2);
    EXPECT_EQ(Modules.distanceEnemy, 2);
    EXPECT_FALSE(Modules.powerUps.On(PowerUp::jetpack));
}

TEST_F(ModulesTest, PageHooksAreAskedOnlyOnChange) {
    std::vector<bool> locks;
    std::vector<int> offsets;
    // The hooks are optional, so the flag has to change even when there is nothing to call.
    Modules.SetAllowHoverbike(false);  // no hooks installed: only the flag moves
    EXPECT_FALSE(Modules.allowUseHoverbike);
    Modules.pageHooks.showHeadStartLock = [&](bool locked) { locks.push_back(locked); };
    Modules.pageHooks.applySwipeOffset = [&](int k) { offsets.push_back(k); };
    // The flag is already false from the call before the hooks were set, so this one must not
    // reach the hook. The two calls after it do, which gives two entries, and the hook receives
    // the opposite of the flag.
    Modules.SetAllowHoverbike(false);
    Modules.SetAllowHoverbike(true);
    Modules.SetAllowHoverbike(false);
    EXPECT_EQ(locks, (std::vector<bool>{false, true}));
    Profile.settings.sensitivity = 60;
    Modules.UpdateValueSensitivity();
    // Sensitivity 60 gives the offset -2, the same result as SensitivityOffset, passed to the hook
    // once.
    EXPECT_EQ(offsets, (std::vector<int>{-2}));
}

TEST_F(ModulesTest, ResumePointWithNegativePieceIndexKeepsTheStoredOne) {
    // Scene 1.2 and piece 4.4 become 1 and 4, while the two heights keep their fractions in
    // memory.
    Modules.StoreRunTerrain({1.2f, 4.4f, -12.5f, 0.75f}, "a;b;c");
    EXPECT_EQ(Profile.resume.scene, 1);
    EXPECT_EQ(Profile.resume.piece, 4);
    EXPECT_FLOAT_EQ(Profile.resume.pieceDepth, -12.5f);
    EXPECT_FLOAT_EQ(Profile.resume.heroGround, 0.75f);
    // The source supplies the point when the update asks for it. The second component is the piece
    // index, and -1 there must discard the codes "x" along with the numbers.
    Modules.runTerrainSource = [] { return std::pair{engine::Vec4(2, -1, 3, 4), std::string("x")}; };
    Modules.UpdateIndexRunTerrain();
    EXPECT_EQ(Profile.resume.piece, 4);
    EXPECT_EQ(Profile.resume.pieceCodes, "a;b;c");
}

TEST_F(ModulesTest, DateTimeRoundTripsThroughTheStoreWithoutTwins) {
    DailyOffers::StartTimer("FreeKey");
    EXPECT_EQ(store.GetInt("FreeKeyYear"), 2026);
    EXPECT_EQ(store.GetInt("FreeKeySecond"), 15);
    // The clock moves so that every part differs from the stored start time; a part that wrongly
    // came from the clock would then show.
    now = {2027, 1, 2, 3, 4, 5};
    EXPECT_EQ(DailyOffers::TimerStart("FreeKey"), (platform::DateTime{2026, 12, 23, 10, 30, 15}));
    EXPECT_EQ(DailyOffers::TimerStart("Never"), now) << "missing parts default to now";
    // Each part has its own key and its own fallback, so losing the hour replaces that part alone
    // with the current 3. Resetting a timer fully means removing all its parts.
    store.DeleteKey("FreeKeyHour");
    EXPECT_EQ(DailyOffers::TimerStart("FreeKey").hour, 3);
}

TEST_F(ModulesTest, SetLayerMovesTheSubtreeAndFindsDescendants) {
    engine::Layers::Define(11, "HeroPreview");
    engine::SceneObject* root = world.CreateObject("Hero");
    engine::SceneObject* body = world.CreateObject("Body", root);
    engine::SceneObject* hand = world.CreateObject("Hand", body);
    // Without the last flag only the named object moves; with it, the change reaches grandchildren
    // such as Hand.
    GameModules::SetLayer(root, "HeroPreview", false);
    EXPECT_EQ(root->layer(), 11);
    EXPECT_EQ(body->layer(), 0);
    GameModules::SetLayer(root, "HeroPreview", true);
    EXPECT_EQ(hand->layer(), 11);
    // The search goes below direct children, since Hand sits under Body, and a name that is not
    // found gives null, which callers must check.
    EXPECT_EQ(GameModules::GetChildObject(root, "Hand"), hand);
    EXPECT_EQ(GameModules::GetChildObject(root, "Tail"), nullptr);
    engine::QuietLog quiet;
    // An unknown layer name must leave the subtree on its current layer, 11, instead of moving it
    // to some default.
    GameModules::SetLayer(root, "NoSuchLayer", true);
    EXPECT_EQ(hand->layer(), 11);
}

TEST_F(ModulesTest, ServiceAddressesFollowTheBase) {
    EXPECT_TRUE(Modules.linkPost.empty()) << "no built-in service address";
    // The base is given without a trailing slash, and the links are built by adding a slash and
    // the script name. They are empty until this call, so it has to come before they are used.
    Modules.SetServiceBase("http://127.0.0.1:8088/zv");
    EXPECT_EQ(Modules.linkPost, "http://127.0.0.1:8088/zv/PostScoreZV.php");
    EXPECT_EQ(Modules.linkGetChallenge, "http://127.0.0.1:8088/zv/GetChallenge.php");
}
