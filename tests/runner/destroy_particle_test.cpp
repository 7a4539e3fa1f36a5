/*
 * Places objects carrying a DestroyParticle component in a simulated world and checks when each
 * object is removed and what it plays through the shared speaker. The fixture registers that
 * speaker in Modules.audioSource, so the sound tests read their results from it and not from the
 * effect. MakeEffect fills in the fields before the next frame, because the component acts on the
 * first frame it takes part in.
 */
#include "runner/destroy_particle.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/particles/particle_system.h"
#include "engine/sound_player.h"
#include "support/run_fixture.h"

namespace zelvaro {
namespace {

class OneShotEffectTest : public testing::RunTest {
protected:
    OneShotEffectTest() {
        engine::SceneObject* speakers = world.CreateObject("Speakers");
        speaker = speakers->AddComponent<engine::SoundPlayer>();
        Modules.audioSource.push_back(speaker->HandleAs<engine::SoundPlayer>());
        world.Frame(kFrame);
    }
    engine::SceneObject* MakeEffect(float timeMore, SoundRef sound = nullptr) {
        engine::SceneObject* o = world.CreateObject("Effect");
        auto* effect = o->AddComponent<DestroyParticle>();
        effect->timeMore = timeMore;
        effect->sound = std::move(sound);
        return o;
    }
    static SoundRef Clip(const char* name) { return engine::Sound::Silence(name, 0.3f); }

    engine::SoundPlayer* speaker = nullptr;
};

TEST_F(OneShotEffectTest, WithoutParticlesItGoesAtTheEndOfTheFrameItStarted) {
    // The handle turns false once the object is destroyed; a plain pointer kept over the frame
    // would dangle.
    engine::Handle<engine::SceneObject> effect = MakeEffect(0.0f)->handle();
    world.Frame(kFrame);
    EXPECT_FALSE(effect) << "removed by the sweep of its first frame";
}

TEST_F(OneShotEffectTest, ItWaitsForItsParticlesAndTheExtraTime) {
    engine::SceneObject* o = MakeEffect(0.5f);
    auto* particles = o->AddComponent<engine::ParticleSystem>();
    particles->duration = 2.0f;
    particles->looping = false;
    engine::Handle<engine::SceneObject> effect = o->handle();
    const double started = world.time().time;
    ASSERT_TRUE(FramesUntil([&] { return !effect; }, 400));
    // The particle duration of 2.0 plus timeMore of 0.5 gives 2.5 seconds, with two and a half
    // frames of slack because removal happens on whole frames.
    EXPECT_NEAR(world.time().time - started, 2.5, 2.5 * kFrame);
}

TEST_F(OneShotEffectTest, ANegativeExtraTimeKeepsTheObject) {
    engine::Handle<engine::SceneObject> effect = MakeEffect(-1.0f)->handle();
    Frames(600);
    EXPECT_TRUE(effect);
}

TEST_F(OneShotEffectTest, OnlyAClipNamedEatCoinTakesPartInTheCoinPitch) {
    struct Case {
        const char* name;
        float pitch;
    };
    // EatCoinBig shows that the whole name has to match: sharing the prefix with EatCoin still
    // leaves the pitch at 1.0.
    const Case cases[] = {{"EatCoin", 0.75f}, {"EatCoinBig", 1.0f}, {"Spark", 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Modules.oldTime = Modules.oldTimePlayCoin = 0.0f;
        Frames(60);  // past the coin throttle
        speaker->Stop();
        const SoundRef clip = Clip(c.name);
        MakeEffect(0.0f, clip);
        world.Frame(kFrame);
        EXPECT_EQ(speaker->clip, clip);
        EXPECT_TRUE(speaker->isPlaying());
        EXPECT_FLOAT_EQ(speaker->pitch, c.pitch);
    }
}

TEST_F(OneShotEffectTest, AListOfClipsReplacesTheClipAndAnEmptyOneKeepsIt) {
    const SoundRef own = Clip("Own");
    MakeEffect(0.0f, own);
    world.Frame(kFrame);
    EXPECT_EQ(speaker->clip, own);

    std::set<std::string> heard;
    // The clip is drawn at random, hence the repetition: with an even draw, 40 rounds miss one of
    // three clips about three times in ten million.
    for (int i = 0; i < 40; ++i) {
        speaker->Stop();
        engine::SceneObject* o = MakeEffect(0.0f, own);
        o->GetComponent<DestroyParticle>()->listSound = {Clip("A"), Clip("B"), Clip("C")};
        world.Frame(kFrame);
        ASSERT_TRUE(speaker->clip);
        heard.insert(speaker->clip->name);
    }
    EXPECT_EQ(heard, (std::set<std::string>{"A", "B", "C"})) << "each clip of the list can be drawn, never the own one";
}

TEST_F(OneShotEffectTest, SwitchedOffAndOnAgainItStaysSilent) {
    // The negative extra time keeps the object alive, so there is still something to switch off
    // and on.
    engine::SceneObject* o = MakeEffect(-1.0f, Clip("Puff"));
    world.Frame(kFrame);
    ASSERT_TRUE(speaker->isPlaying());
    speaker->Stop();
    o->SetActive(false);
    world.Frame(kFrame);
    o->SetActive(true);
    Frames(2);
    EXPECT_FALSE(speaker->isPlaying());
}

}  // namespace
}  // namespace zelvaro
