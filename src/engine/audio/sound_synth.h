#pragma once
// A small synthesiser for the game's own sounds: one oscillator per tone (sine, square,
// triangle, saw or noise) with an ADSR envelope, an exponential pitch sweep and an optional
// sweeping low-pass, plus helpers to mix tones on a timeline and turn the result into a clip.
// Coin blips, swooshes, jumps, crashes and music loops are all built from these.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/sound.h"

namespace engine {

class SoundSynth {
public:
    enum class Wave { sine, square, triangle, saw, noise };

    /// Attack, decay and release in seconds; sustain is a level from 0 to 1. When a tone is
    /// shorter than attack + decay + release the three are shrunk in proportion.
    struct Envelope {
        float attack = 0.005f;
        float decay = 0.05f;
        float sustain = 0.8f;
        float release = 0.05f;
    };

    struct Tone {
        Wave wave = Wave::sine;
        float seconds = 0.2f;
        /// Pitch sweeps exponentially from start to end. For noise it is the rate at which a new
        /// random value is drawn (0: every sample), which gives noise a pitch.
        float startHz = 440.0f;
        float endHz = 440.0f;
        float volume = 0.8f;
        /// Fraction of a square wave's period spent high.
        float duty = 0.5f;
        /// One-pole low-pass cutoff sweeping from start to end; 0 leaves the tone unfiltered.
        float lowpassStartHz = 0.0f;
        float lowpassEndHz = 0.0f;
        Envelope envelope;
    };

    /// Longest tone or mix rendered; longer requests are cut to this.
    static constexpr float kMaxSeconds = 300.0f;

    explicit SoundSynth(int sampleRate = 22050, std::uint32_t seed = 1);
    int sampleRate() const { return sampleRate_; }

    /// Mono float samples in [-volume, volume], seconds × rate of them.
    std::vector<float> Render(const Tone& tone);
    /// Adds `source` × `gain` into `target` from `atSeconds` on, growing `target` as needed.
    void Mix(std::vector<float>& target, const std::vector<float>& source, float atSeconds, float gain = 1.0f) const;
    /// Scales the buffer so its loudest sample reaches `peak` (silence stays silent).
    static void Normalize(std::vector<float>& buffer, float peak = 0.9f);
    /// A mono 16-bit clip of the buffer, clipped to [-1, 1].
    std::shared_ptr<Sound> ToSound(std::string name, const std::vector<float>& buffer) const;
    /// The envelope's level at `t` seconds into a tone lasting `seconds`.
    static float EnvelopeAt(const Envelope& envelope, float t, float seconds);

private:
    float NextNoise();

    int sampleRate_;
    std::uint32_t noise_;
};

}  // namespace engine
