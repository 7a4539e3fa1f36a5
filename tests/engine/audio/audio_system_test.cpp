/*
 * Checks how AudioSystem turns the state of SoundPlayer components into device voices, using a
 * null device whose voices, settings and start count can be read back. Tests change a player, run
 * world frames so that the system can pick the change up, and then look at the device. Nothing is
 * expected on the device before a frame has run, except for the master volume, which is passed on
 * at once. The last test covers the choice of device in AudioSystem::Create.
 */
#include "engine/audio/audio_system.h"

#include <gtest/gtest.h>

#include "engine/audio/null_audio_device.h"
#include "engine/log.h"
#include "engine/sound_player.h"

using namespace engine;

namespace {

// The audio system owns the device; the raw pointer only observes it and dangles once audio is
// reset, until SetUp runs again. The world is declared first, so it outlives the system that
// refers to it.
struct AudioSystemFixture : ::testing::Test {
    World world;
    NullAudioDevice* device = nullptr;
    std::unique_ptr<AudioSystem> audio;
    std::shared_ptr<Sound> half = Sound::Silence("half", 0.5f);

    void SetUp() override {
        auto d = std::make_unique<NullAudioDevice>();
        device = d.get();
        audio = std::make_unique<AudioSystem>(world, std::move(d));
    }
    SoundPlayer* MakePlayer(const char* name) {
        auto* p = world.CreateObject(name)->AddComponent<SoundPlayer>();
        p->clip = half;
        return p;
    }
    // The device voice of the only followed player.
    AudioDevice::VoiceId OnlyVoice() const {
        // Tries the ids from 1 up to the number of starts so far and returns the first that still
        // plays. That is unambiguous only while a single voice is active; 0 means none.
        for (AudioDevice::VoiceId id = 1; id <= static_cast<AudioDevice::VoiceId>(device->startCount()); ++id) {
            if (device->IsPlaying(id)) return id;
        }
        return 0;
    }
};

TEST_F(AudioSystemFixture, PlayingPlayerGetsAVoiceThatIsFreedWhenItsClipEnds) {
    SoundPlayer* p = MakePlayer("Fx");
    p->Play();
    world.Frame(0.1f);
    ASSERT_EQ(device->voiceCount(), 1);
    EXPECT_EQ(device->clip(OnlyVoice()), half.get());
    // Four more frames bring the time to 0.1 + 4 × 0.1 = 0.5 s, the full length of the clip.
    for (int i = 0; i < 4; ++i) world.Frame(0.1f);
    EXPECT_EQ(device->voiceCount(), 0) << "0.5 s clip over after 0.5 s";
    EXPECT_EQ(audio->followedCount(), 0u);
}

TEST_F(AudioSystemFixture, VolumeMutePitchAndLoopReachTheVoiceAndFollowChanges) {
    SoundPlayer* p = MakePlayer("Music");
    p->volume = 0.4f;
    p->pitch = 0.75f;
    p->loop = true;
    p->Play();
    world.Frame(0.1f);
    const AudioDevice::VoiceId id = OnlyVoice();
    ASSERT_NE(id, 0u);
    EXPECT_EQ(*device->settings(id), (VoiceSettings{0.4f, 0.75f, true}));

    p->mute = true;
    world.Frame(0.1f);
    // Muting sets the gain to zero but keeps the voice, so unmuting needs no restart.
    EXPECT_EQ(device->settings(id)->gain, 0.0f);
    p->mute = false;
    p->volume = 7.0f;
    p->pitch = -1.0f;
    world.Frame(0.1f);
    EXPECT_EQ(*device->settings(id), (VoiceSettings{1.0f, 0.01f, true})) << "clamped";
    // Three seconds are six lengths of the clip, yet the start count stays at 1: the loop runs
    // inside one voice.
    for (int i = 0; i < 30; ++i) world.Frame(0.1f);
    EXPECT_TRUE(device->IsPlaying(id)) << "looping keeps its voice";
    EXPECT_EQ(device->startCount(), 1);
}

TEST_F(AudioSystemFixture, PlayAgainOrNewClipRestartsTheVoice) {
    SoundPlayer* p = MakePlayer("Fx");
    p->Play();
    world.Frame(0.1f);
    p->Play();
    world.Frame(0.1f);
    // Two starts but one voice: the second Play replaces the running voice instead of adding
    // another on top.
    EXPECT_EQ(device->startCount(), 2);
    EXPECT_EQ(device->voiceCount(), 1);
    auto other = Sound::Silence("other", 0.5f);
    // No Play call here: swapping the clip of a playing player is enough to restart its voice on
    // the next frame.
    p->clip = other;
    world.Frame(0.1f);
    EXPECT_EQ(device->startCount(), 3);
    EXPECT_EQ(device->clip(OnlyVoice()), other.get());
}

// Takes three looping players away in three different ways. They loop so that no voice can vanish
// simply because its clip ended.
TEST_F(AudioSystemFixture, StoppedDisabledAndDestroyedPlayersLoseTheirVoices) {
    SoundPlayer* a = MakePlayer("A");
    SoundPlayer* b = MakePlayer("B");
    SoundPlayer* c = MakePlayer("C");
    for (SoundPlayer* p : {a, b, c}) {
        p->loop = true;
        p->Play();
    }
    world.Frame(0.1f);
    ASSERT_EQ(device->voiceCount(), 3);
    a->Stop();
    b->object().SetActive(false);
    world.Destroy(&c->object());
    world.Frame(0.1f);
    world.Frame(0.1f);
    EXPECT_EQ(device->voiceCount(), 0);
    EXPECT_EQ(audio->followedCount(), 0u);
}

TEST_F(AudioSystemFixture, PlayersAlreadyPlayingAreFollowedByANewSystem) {
    audio.reset();
    SoundPlayer* p = MakePlayer("Early");
    p->loop = true;
    p->Play();
    // Called by hand to put a second system and device on the same world, after the player has
    // started with no system present.
    SetUp();
    world.Frame(0.1f);
    EXPECT_EQ(device->voiceCount(), 1);
}

TEST_F(AudioSystemFixture, MasterVolumeIsClampedAndRemovingTheSystemSilencesIt) {
    audio->SetMasterVolume(3.0f);
    EXPECT_EQ(audio->masterVolume(), 1.0f);
    audio->SetMasterVolume(0.25f);
    EXPECT_EQ(device->masterVolume(), 0.25f);
    SoundPlayer* p = MakePlayer("Fx");
    p->loop = true;
    p->Play();
    world.Frame(0.1f);
    // Destroys the device as well, so from here on only the world and the player may be used.
    audio.reset();
    EXPECT_EQ(world.FindSystem<AudioSystem>(), nullptr);
    world.Frame(0.1f);
    EXPECT_TRUE(p->isPlaying()) << "timing does not need a device";
}

TEST(AudioSystemCreate, HeadlessUsesTheNullDeviceWithoutComplaint) {
    World world;
    // Compared as a difference because the log's counter is static and may already hold warnings
    // from earlier tests.
    const int before = Log::WarningCount();
    auto audio = AudioSystem::Create(world, true);
    EXPECT_EQ(audio->device().name(), "null");
    EXPECT_FALSE(audio->device().audible());
    EXPECT_EQ(world.FindSystem<AudioSystem>(), audio.get());
    EXPECT_EQ(Log::WarningCount(), before);
}

}  // namespace
