/*
 * Builds sounds as mono float buffers and converts them to 16-bit clips. Render makes one tone
 * from an oscillator, an optional low-pass and an envelope, in that order for each sample; Mix
 * adds tones into a longer buffer, Normalize rescales it, and ToSound clips and converts it. Only
 * the noise generator carries state from one Render to the next, so the order of renders affects
 * noise.
 */
#include "engine/audio/sound_synth.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kTwoPi = 6.28318530718f;

// Lengths arrive from content data; NaN or negative means nothing.
float Seconds(float s) { return std::isfinite(s) ? std::clamp(s, 0.0f, SoundSynth::kMaxSeconds) : 0.0f; }

// Equal steps of u give equal pitch ratios: 440 to 880 Hz passes 622 Hz halfway. With a zero or
// negative end there is no usable ratio, so the sweep runs in a straight line.
float Sweep(float from, float to, float u) {
    if (from > 0.0f && to > 0.0f) return from * std::pow(to / from, u);
    return from + (to - from) * u;
}
}  // namespace

// Xorshift never leaves a zero state, so a zero seed is replaced.
SoundSynth::SoundSynth(int sampleRate, std::uint32_t seed)
    : sampleRate_(std::clamp(sampleRate, 1000, 192000)), noise_(seed ? seed : 0x9e3779b9u) {}

float SoundSynth::NextNoise() {
    // xorshift32: the same seed gives the same sound on every machine.
    noise_ ^= noise_ << 13;
    noise_ ^= noise_ >> 17;
    noise_ ^= noise_ << 5;
    return static_cast<float>(noise_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

float SoundSynth::EnvelopeAt(const Envelope& e, float t, float seconds) {
    float a = std::max(0.0f, e.attack), d = std::max(0.0f, e.decay), r = std::max(0.0f, e.release);
    const float sustain = std::clamp(e.sustain, 0.0f, 1.0f);
    if (seconds <= 0.0f || t < 0.0f || t >= seconds) return 0.0f;
    // Attack 0.1, decay 0.1 and release 0.2 in a 0.2 s tone give k = 0.5, so they become 0.05,
    // 0.05 and 0.1.
    if (a + d + r > seconds) {
        const float k = seconds / (a + d + r);
        a *= k, d *= k, r *= k;
    }
    auto held = [&](float x) {
        if (x < a) return x / a;
        if (x < a + d) return 1.0f + (sustain - 1.0f) * (x - a) / d;
        return sustain;
    };
    const float releaseStart = seconds - r;
    if (t < releaseStart) return held(t);
    // Fades from the level reached at the release start, so there is no jump. With r at 0 the line
    // above has already returned, because t is below seconds.
    return held(releaseStart) * (1.0f - (t - releaseStart) / r);
}

std::vector<float> SoundSynth::Render(const Tone& tone) {
    const float seconds = Seconds(tone.seconds);
    const auto count = static_cast<std::size_t>(std::lround(seconds * static_cast<float>(sampleRate_)));
    std::vector<float> out(count);
    const float rate = static_cast<float>(sampleRate_);
    const float duty = std::clamp(tone.duty, 0.01f, 0.99f);
    const bool filtered = tone.lowpassStartHz > 0.0f || tone.lowpassEndHz > 0.0f;
    double phase = 0.0;
    float held = NextNoise();
    float low = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / rate;
        const float u = seconds > 0.0f ? t / seconds : 0.0f;
        const float hz = std::max(0.0f, Sweep(tone.startHz, tone.endHz, u));
        const double before = phase;
        // Adding up phase keeps the wave continuous while the pitch sweeps; 440 Hz at 22050 moves
        // it about 0.02 of a period per sample.
        phase += hz / rate;
        phase -= std::floor(phase);
        const auto ph = static_cast<float>(phase);
        float v = 0.0f;
        switch (tone.wave) {
            case Wave::sine: v = std::sin(kTwoPi * ph); break;
            case Wave::square: v = ph < duty ? 1.0f : -1.0f; break;
            case Wave::triangle: v = ph < 0.5f ? 4.0f * ph - 1.0f : 3.0f - 4.0f * ph; break;
            case Wave::saw: v = 2.0f * ph - 1.0f; break;
            case Wave::noise:
                // A phase that went backwards has wrapped, so a new value is drawn once per
                // period.
                if (hz <= 0.0f || phase < before) held = NextNoise();
                v = held;
                break;
        }
        if (filtered) {
            const float cutoff = std::clamp(Sweep(tone.lowpassStartHz, tone.lowpassEndHz, u), 1.0f, rate * 0.5f);
            // At 22050 Hz a 1000 Hz cutoff moves low about 25% of the way to v each sample.
            low += (1.0f - std::exp(-kTwoPi * cutoff / rate)) * (v - low);
            v = low;
        }
        out[i] = v * tone.volume * EnvelopeAt(tone.envelope, t, seconds);
    }
    return out;
}

void SoundSynth::Mix(std::vector<float>& target, const std::vector<float>& source, float atSeconds,
                     float gain) const {
    const float at = Seconds(atSeconds);
    const auto offset = static_cast<std::size_t>(std::lround(at * static_cast<float>(sampleRate_)));
    const auto limit = static_cast<std::size_t>(kMaxSeconds * static_cast<float>(sampleRate_));
    const std::size_t end = std::min(offset + source.size(), limit);
    if (end <= offset) return;
    if (target.size() < end) target.resize(end, 0.0f);
    for (std::size_t i = offset; i < end; ++i) target[i] += source[i - offset] * gain;
}

void SoundSynth::Normalize(std::vector<float>& buffer, float peak) {
    float loudest = 0.0f;
    for (float v : buffer) loudest = std::max(loudest, std::fabs(v));
    if (loudest <= 0.0f) return;
    const float k = peak / loudest;
    for (float& v : buffer) v *= k;
}

std::shared_ptr<Sound> SoundSynth::ToSound(std::string name, const std::vector<float>& buffer) const {
    auto sound = std::make_shared<Sound>();
    sound->name = std::move(name);
    sound->sampleRate = sampleRate_;
    sound->channels = 1;
    sound->samples.resize(buffer.size());
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        // Scaling by 32767 keeps both ends in range: 0.5 becomes 16384 and -1 becomes -32767.
        sound->samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(buffer[i], -1.0f, 1.0f) * 32767.0f));
    }
    return sound;
}

}  // namespace engine
