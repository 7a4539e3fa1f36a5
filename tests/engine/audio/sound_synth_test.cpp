/*
 * Renders short tones with SoundSynth and measures the sample buffers instead of comparing them
 * with stored sounds. Peak gives the loudness of a stretch, and ZeroCrossings stands in for
 * frequency, since one cycle of a plain tone changes sign twice. The tests go from single tones
 * over filter and envelope to mixing, conversion to 16-bit clips and normalizing.
 */
#include "engine/audio/sound_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

// Stops at the end of the buffer even if the range goes further; an empty range gives 0.
float Peak(const std::vector<float>& b, std::size_t from, std::size_t to) {
    float p = 0.0f;
    for (std::size_t i = from; i < to && i < b.size(); ++i) p = std::max(p, std::fabs(b[i]));
    return p;
}

// Zero counts as positive. Unlike Peak this doesn't check the buffer's size, so the end of the
// range must not exceed it.
int ZeroCrossings(const std::vector<float>& b, std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i) n += (b[i - 1] < 0.0f) != (b[i] < 0.0f);
    return n;
}

}  // namespace

namespace engine {
// Lives in namespace engine so that the test framework finds it by argument-dependent lookup. The
// names are indexed by the enum's value and must keep its order.
void PrintTo(SoundSynth::Wave w, std::ostream* os) {
    static const char* names[] = {"sine", "square", "triangle", "saw", "noise"};
    *os << names[static_cast<int>(w)];
}
}  // namespace engine

class SoundSynthWaves : public ::testing::TestWithParam<SoundSynth::Wave> {};

TEST_P(SoundSynthWaves, ToneHasItsLengthAndSoundsBetweenSilentEnds) {
    SoundSynth synth(22050, 3);
    SoundSynth::Tone tone;
    tone.wave = GetParam();
    tone.seconds = 0.3f;
    tone.startHz = 300.0f;
    tone.endHz = 600.0f;
    const auto buf = synth.Render(tone);
    // 0.3 s × 22050 samples per second.
    ASSERT_EQ(buf.size(), 6615u);
    EXPECT_GT(Peak(buf, 1000, 5000), 0.3f);
    EXPECT_LE(Peak(buf, 0, buf.size()), tone.volume + 1e-4f);
    EXPECT_LT(std::fabs(buf.front()), 0.01f);
    EXPECT_LT(Peak(buf, buf.size() - 5, buf.size()), 0.02f);

    const auto clip = synth.ToSound("t", buf);
    EXPECT_EQ(clip->samples.size(), buf.size());
    EXPECT_NEAR(clip->length(), 0.3f, 1e-4f);
    // A fresh synth, because the first one has already rendered and may have moved on from its
    // seed.
    SoundSynth again(22050, 3);
    EXPECT_EQ(again.Render(tone), buf) << "the same seed renders the same sound";
}

INSTANTIATE_TEST_SUITE_P(All, SoundSynthWaves,
                         ::testing::Values(SoundSynth::Wave::sine, SoundSynth::Wave::square,
                                           SoundSynth::Wave::triangle, SoundSynth::Wave::saw,
                                           SoundSynth::Wave::noise));

TEST(SoundSynth, PitchAndSweepSetTheFrequency) {
    SoundSynth synth(22050);
    SoundSynth::Tone a;
    a.seconds = 1.0f;
    a.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
    const auto steady = synth.Render(a);
    // One second of the default pitch is expected to cross zero 880 times, two per cycle at 440
    // Hz.
    EXPECT_NEAR(ZeroCrossings(steady, 0, steady.size()), 880, 4);

    SoundSynth::Tone up = a;
    up.startHz = 200.0f;
    up.endHz = 800.0f;
    const auto swept = synth.Render(up);
    const std::size_t tenth = swept.size() / 10;
    const int first = ZeroCrossings(swept, 0, tenth), last = ZeroCrossings(swept, swept.size() - tenth, swept.size());
    EXPECT_NEAR(first, 2 * 200 * 1.07 / 10, 4);  // mean of 200·4^u over the first tenth
    EXPECT_GT(last, 3 * first);
}

TEST(SoundSynth, LowPassTakesTheEdgeOffNoise) {
    SoundSynth synth(22050, 9);
    SoundSynth::Tone raw;
    raw.wave = SoundSynth::Wave::noise;
    raw.startHz = raw.endHz = 0.0f;
    raw.seconds = 0.5f;
    SoundSynth::Tone soft = raw;
    soft.lowpassStartHz = soft.lowpassEndHz = 300.0f;
    // One synth renders both, so the noise need not be the same; only the crossing rates are
    // compared.
    const auto a = synth.Render(raw), b = synth.Render(soft);
    EXPECT_GT(ZeroCrossings(a, 0, a.size()), 3 * ZeroCrossings(b, 0, b.size()));
}

TEST(SoundSynth, EnvelopeRisesDecaysHoldsAndReleases) {
    const SoundSynth::Envelope e{0.1f, 0.1f, 0.5f, 0.2f};
    struct Point {
        float t, level;
    };
    // With a length of 1 s the release starts at 0.8 s. At 0.05 s the attack is half done, at 0.15
    // s the decay is halfway from 1 to 0.5, and at 0.9 s the release has halved the 0.5; past the
    // end the level stays 0.
    for (const Point p : {Point{0.0f, 0.0f}, Point{0.05f, 0.5f}, Point{0.1f, 1.0f}, Point{0.15f, 0.75f},
                          Point{0.5f, 0.5f}, Point{0.9f, 0.25f}, Point{1.0f, 0.0f}, Point{1.5f, 0.0f}}) {
        EXPECT_NEAR(SoundSynth::EnvelopeAt(e, p.t, 1.0f), p.level, 1e-4f) << "t=" << p.t;
    }
    // A tone too short for the envelope squeezes it: the peak comes at 0.1/0.4 of 0.2 s.
    EXPECT_NEAR(SoundSynth::EnvelopeAt(e, 0.05f, 0.2f), 1.0f, 1e-4f);
}

TEST(SoundSynth, MixLaysTonesOnATimelineAndToSoundClips) {
    // At 1000 Hz a start of 0.001 s is exactly one sample.
    SoundSynth synth(1000);
    std::vector<float> track;
    synth.Mix(track, {0.5f, 0.5f}, 0.0f);
    synth.Mix(track, {0.5f, 0.5f, 0.5f}, 0.001f, 2.0f);
    // The second tone, doubled to 1.0, adds to index 1 and extends the track from two samples to
    // four. Sums above 1 are kept here.
    EXPECT_EQ(track, (std::vector<float>{0.5f, 1.5f, 1.0f, 1.0f}));
    const auto clip = synth.ToSound("mix", track);
    EXPECT_EQ(clip->sampleRate, 1000);
    // Clipping happens only on conversion: 1.5 and 1.0 both end at 32767, while 0.5 × 32767 =
    // 16383.5 rounds up to 16384.
    EXPECT_EQ(clip->samples, (std::vector<std::int16_t>{16384, 32767, 32767, 32767}));
    // Scales the track in place, bringing its peak from 1.5 down to 0.5.
    SoundSynth::Normalize(track, 0.5f);
    EXPECT_FLOAT_EQ(*std::max_element(track.begin(), track.end()), 0.5f);
}
