/*
 * Checks when a SoundPlayer counts as playing and what its playback time reads. The fixture puts a
 * player with one second of silence on an object, and Run moves the world on in frames of 0.05 s.
 * Playback is therefore followed through the world's clock, with no need to listen to any output.
 * The tests cover pitch, looping, restarting, disabling, copying and a missing clip.
 */
#include "engine/sound_player.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/world.h"

using namespace engine;

namespace {

struct SoundPlayerFixture : ::testing::Test {
    World world;
    // The initialisers run in declaration order: the object needs the world, and the player needs
    // the object.
    SceneObject* obj = world.CreateObject("Speaker");
    SoundPlayer* player = obj->AddComponent<SoundPlayer>();
    void SetUp() override { player->clip = Sound::Silence("one", 1.0f); }
    // Runs frames of 0.05 s until `seconds` have passed.
    void Run(float seconds) {
        // The small margin absorbs float error: if the summed t lands just below the target, no
        // extra frame is run.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.05f) world.Frame(0.05f);
    }
};

struct Timing {
    float pitch;
    float timeScale;
    float heardFor;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Timing.
void PrintTo(const Timing& t, std::ostream* os) {
    *os << "pitch " << t.pitch << ", time scale " << t.timeScale << ": " << t.heardFor << " s";
}

// Adds only the parameter interface, because TestWithParam would bring in ::testing::Test a second
// time.
class SoundPlayerTiming : public SoundPlayerFixture, public ::testing::WithParamInterface<Timing> {};

TEST_P(SoundPlayerTiming, PlaysForClipLengthOverPitchOnTheUnscaledClock) {
    player->pitch = GetParam().pitch;
    world.time().timeScale = GetParam().timeScale;
    player->Play();
    EXPECT_TRUE(player->isPlaying());
    // Stops one frame short of the end. At pitch 0.8 the clip lasts 1 / 0.8 = 1.25 s, so after 1.2
    // s the position in the clip is 1.2 x 0.8 = 0.96.
    Run(GetParam().heardFor - 0.05f);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(player->playbackTime(), (GetParam().heardFor - 0.05f) * GetParam().pitch, 1e-3f);
    // Two frames, so the end is passed by a whole frame and rounding can't decide the result.
    Run(0.1f);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->playbackTime(), 0.0f);
}

// The last row has time scale 0: the sound still ends after one second although game time stands
// still.
INSTANTIATE_TEST_SUITE_P(Cases, SoundPlayerTiming,
                         ::testing::Values(Timing{1.0f, 1.0f, 1.0f}, Timing{2.0f, 1.0f, 0.5f},
                                           Timing{0.5f, 1.0f, 2.0f}, Timing{0.8f, 1.0f, 1.25f},
                                           Timing{1.0f, 0.0f, 1.0f}));

TEST_F(SoundPlayerFixture, LoopingPlaysUntilStoppedAndWrapsItsTime) {
    player->loop = true;
    player->Play();
    Run(2.5f);
    EXPECT_TRUE(player->isPlaying());
    // 2.5 s of a one-second clip is two full rounds and 0.5 s of the third.
    EXPECT_NEAR(player->playbackTime(), 0.5f, 1e-3f);
    player->Stop();
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(SoundPlayerFixture, PlayAgainStartsFromTheBeginning) {
    player->Play();
    Run(0.8f);
    player->Play();
    // Without a restart, 1.6 s would have run and the clip would have ended.
    Run(0.8f);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(player->playbackTime(), 0.8f, 1e-3f);
}

TEST_F(SoundPlayerFixture, DisablingOrDeactivatingStopsAndInactivePlayersRefuseToPlay) {
    player->loop = true;
    player->Play();
    player->SetEnabled(false);
    EXPECT_FALSE(player->isPlaying());
    player->SetEnabled(true);
    player->Play();
    obj->SetActive(false);
    EXPECT_FALSE(player->isPlaying());

    // The refused Play is expected to log one warning; it still has to reach the count and
    // LastLine.
    QuietLog quiet;
    const int before = Log::WarningCount();
    player->Play();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(Log::WarningCount(), before + 1);
    EXPECT_NE(Log::LastLine().find("inactive object 'Speaker'"), std::string::npos);
}

TEST_F(SoundPlayerFixture, CopiesTakeTheSettingsButStartSilent) {
    player->volume = 0.3f;
    player->pitch = 1.5f;
    player->loop = true;
    player->mute = true;
    player->Play();
    // Copied while the original is playing, so the silence of the copy is not just inherited.
    SceneObject* copy = world.Instantiate(*obj);
    auto* other = copy->GetComponent<SoundPlayer>();
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->isPlaying());
    EXPECT_EQ(other->clip, player->clip);
    EXPECT_FLOAT_EQ(other->volume, 0.3f);
    EXPECT_FLOAT_EQ(other->pitch, 1.5f);
    EXPECT_TRUE(other->loop);
    EXPECT_TRUE(other->mute);
}

TEST_F(SoundPlayerFixture, NoClipNoSound) {
    player->clip = nullptr;
    player->Play();
    EXPECT_FALSE(player->isPlaying());
}

}  // namespace
