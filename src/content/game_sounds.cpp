/*
 * Synthesises the game's effects, hero voices and two music loops as sample buffers and hands them
 * out by name. A recipe describes tones by waveform, pitch glide, envelope and low-pass sweep, and
 * Maker mixes them into a buffer at times given in seconds. Effects and voices are then evened out
 * by Level, while music is laid out in beats on a Loop, whose Finish wraps the tail onto the start
 * and sets the peak. Make gathers the results as entries; Install keeps that list for Find and
 * fills the matching fields of Modules. Until Install has run, Find returns null.
 */
#include "content/game_sounds.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "engine/audio/sound_synth.h"
#include "engine/audio/wav_file.h"
#include "engine/log.h"
#include "state/modules.h"

namespace zelvaro {

namespace {

using engine::SoundSynth;
using Wave = SoundSynth::Wave;
using Buffer = std::vector<float>;

// Samples a second, used by the synth and by the conversions from time to samples below. At this
// rate nothing above 11025 Hz can be represented, so the pitches and filter settings in the
// recipes stay under that.
constexpr int kRate = 22050;

// Equal temperament: twelve steps double the frequency. Note 69 gives 440 Hz, 81 gives 880 and 60
// about 261.6.
float Note(int midi) { return 440.0f * std::pow(2.0f, (static_cast<float>(midi) - 69.0f) / 12.0f); }

// Describes a tone without rendering it. The pitch runs from hz0 to hz1, so equal values hold a
// steady note; the noise recipes pass 0 for both. Attack, decay and release are times in seconds,
// sustain is a level.
SoundSynth::Tone T(Wave w, float seconds, float hz0, float hz1, float volume, float attack = 0.005f, float decay = 0.05f,
                   float sustain = 0.7f, float release = 0.05f) {
    SoundSynth::Tone t;
    t.wave = w;
    t.seconds = seconds;
    t.startHz = hz0;
    t.endHz = hz1;
    t.volume = volume;
    t.envelope = {attack, decay, sustain, release};
    return t;
}

// Takes the tone by value, so the caller's description stays as it was and the call can wrap T
// directly. The cutoff moves from lp0 to lp1: a rising pair brightens the sound, a falling pair
// dulls it.
SoundSynth::Tone Filtered(SoundSynth::Tone t, float lp0, float lp1) {
    t.lowpassStartHz = lp0;
    t.lowpassEndHz = lp1;
    return t;
}

// Levels an effect to a common loudness (RMS), never letting its peak pass 0.9.
void Level(Buffer& b, float rms = 0.17f) {
    double sum = 0.0;
    float peak = 0.0f;
    for (float v : b) {
        sum += static_cast<double>(v) * v;
        peak = std::max(peak, std::fabs(v));
    }
    // An empty or silent buffer has no loudness to scale from; going on would divide by zero.
    if (b.empty() || peak <= 0.0f) return;
    const float now = static_cast<float>(std::sqrt(sum / static_cast<double>(b.size())));
    // The smaller gain wins, so a spiky sound ends up quieter than the target instead of clipping.
    // With RMS 0.1 and peak 0.5 the gains are 1.7 and 1.8, so 1.7 is used; with peak 0.8 the
    // second is 1.125 and the RMS only reaches 0.1125.
    const float k = std::min(rms / now, 0.9f / peak);
    for (float& v : b) v *= k;
    // Fade the very last samples so no effect ends on a step.
    const std::size_t fade = std::min<std::size_t>(b.size(), kRate / 200);
    // Counts back from the end: the last sample is multiplied by 0, the one before it by 1/110,
    // and so on over 110 samples, about 5 ms. A shorter buffer fades over its whole length.
    for (std::size_t i = 0; i < fade; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
}

// The synth and the tone cache used through one run of Make. Loops keep a reference to it, so it
// has to outlive them.
struct Maker {
    SoundSynth synth{kRate, 7};
    // Music repeats its notes: each distinct tone is rendered once.
    std::map<std::string, Buffer> rendered;
    // Runs the recipe at once on an empty buffer and levels the finished mix, so the volumes
    // inside a recipe only set the balance between its tones. Music does not come through here;
    // Loop::Finish sets its level.
    Buffer Make(const std::function<void(Buffer&)>& build) {
        Buffer b;
        build(b);
        Level(b);
        return b;
    }
    const Buffer& Render(const SoundSynth::Tone& t) {
        char key[256];
        // The key spells out each parameter the recipes can set. %a writes floats in hexadecimal
        // without rounding, so tones that differ only slightly still get separate entries. A new
        // Tone parameter that changes the sound must be added here, or two different tones would
        // share one rendering.
        std::snprintf(key, sizeof key, "%d %a %a %a %a %a %a %a %a %a %a %a", static_cast<int>(t.wave), t.seconds, t.startHz,
                      t.endHz, t.volume, t.duty, t.lowpassStartHz, t.lowpassEndHz, t.envelope.attack, t.envelope.decay,
                      t.envelope.sustain, t.envelope.release);
        auto it = rendered.find(key);
        if (it == rendered.end()) it = rendered.emplace(key, synth.Render(t)).first;
        // The reference stays valid while more tones are added, because std::map does not move its
        // elements.
        return it->second;
    }
    // `at` is in seconds from the buffer's start. Recipes start from an empty buffer and never
    // size it, so they rely on Mix to extend it to the end of the tone.
    void Add(Buffer& b, const SoundSynth::Tone& t, float at, float gain = 1.0f) { synth.Mix(b, Render(t), at, gain); }
};

// A loop of `bars` bars: everything that rings past the end is folded back onto the start, so
// the last sample leads into the first as the music goes on.
struct Loop {
    // Shared with the drum bar, so both draw on the same cache of rendered tones.
    Maker& m;
    // Length of one beat in seconds, 60 / bpm: at 112 bpm about 0.536.
    float beat;
    int bars;
    Buffer b;
    Loop(Maker& maker, float bpm, int barCount) : m(maker), beat(60.0f / bpm), bars(barCount) {}
    float length() const { return beat * 4.0f * static_cast<float>(bars); }
    // Takes its position in beats, unlike Maker::Add, which takes seconds; the conversion happens
    // here.
    void Add(const SoundSynth::Tone& t, float atBeats, float gain = 1.0f) { m.Add(b, t, atBeats * beat, gain); }
    Buffer Finish(float peak) {
        // The exact loop length decides where the music joins: 8 bars at 112 bpm last 17.143 s,
        // which is 378000 samples. A shorter buffer is padded with silence so the beat does not
        // come early on the repeat.
        const auto n = static_cast<std::size_t>(std::lround(length() * kRate));
        if (b.size() < n) b.resize(n, 0.0f);
        for (std::size_t i = n; i < b.size(); ++i) b[i % n] += b[i];
        b.resize(n);
        // Normalising comes after the fold, since adding the tail onto the start can raise the
        // peak there.
        SoundSynth::Normalize(b, peak);
        return b;
    }
};

void Drums(Loop& l, bool busy) {
    // One bar of kick, snare and hats, rendered once and laid down every bar.
    Loop bar(l.m, 60.0f / l.beat, 1);
    for (int i = 0; i < 4; ++i) {
        // A kick on each beat, made from a sine that drops quickly from 130 to 42 Hz.
        bar.Add(T(Wave::sine, 0.22f, 130.0f, 42.0f, 0.9f, 0.002f, 0.08f, 0.3f, 0.1f), static_cast<float>(i));
        // The snare falls on the second and fourth beats, i = 1 and 3.
        if (i % 2 == 1) bar.Add(Filtered(T(Wave::noise, 0.16f, 0.0f, 0.0f, 0.35f, 0.002f, 0.05f, 0.2f, 0.08f), 4000, 1500), i);
        // Hats split each beat into halves, or into quarters when busy: 8 or 16 in a bar.
        for (int k = 0; k < (busy ? 4 : 2); ++k) {
            bar.Add(Filtered(T(Wave::noise, 0.04f, 0.0f, 0.0f, 0.12f, 0.001f, 0.015f, 0.1f, 0.02f), 9000, 7000),
                    static_cast<float>(i) + k / (busy ? 4.0f : 2.0f));
        }
    }
    // Bars are placed by their start time and not by the length of bar.b, so a short buffer leaves
    // no drift and a sound past the bar line overlaps the next bar. The bar is mixed without
    // Finish, which keeps the drums' own volumes until the whole loop is normalised.
    for (int b = 0; b < l.bars; ++b) l.m.synth.Mix(l.b, bar.b, b * 4.0f * l.beat);
}

Buffer StreetMusic(Maker& m) {
    Loop l(m, GameSounds::kStreetBpm, GameSounds::kStreetBars);
    // C  Am  F  G, twice: a bright, easy groove.
    const int roots[] = {48, 45, 41, 43, 48, 45, 41, 43};
    // Semitones from root to third, 4 for a major chord and 3 for a minor one. Both tables hold
    // one entry a bar and are indexed by bar, so they must grow together with kStreetBars.
    const int thirds[] = {4, 3, 4, 4, 4, 3, 4, 4};
    for (int bar = 0; bar < l.bars; ++bar) {
        const int r = roots[bar];
        const float at = bar * 4.0f;
        for (int b = 0; b < 8; ++b) {
            // The bass pattern in half beats is root, octave, root, fifth, played twice a bar. In
            // bar 0 that is notes 48, 60, 48, 55.
            const int n = r + (b % 4 == 3 ? 7 : (b % 2 ? 12 : 0));
            l.Add(T(Wave::triangle, l.beat * 0.45f, Note(n), Note(n), 0.55f, 0.005f, 0.05f, 0.6f, 0.06f), at + b * 0.5f);
        }
        // Chords land on the same beats as the snare, two octaves above the bass root. Three notes
        // sound together, hence the low volume of each.
        for (int s : {1, 3}) {
            for (int k : {0, thirds[bar], 7}) {
                l.Add(Filtered(T(Wave::square, l.beat * 0.7f, Note(r + 24 + k), Note(r + 24 + k), 0.1f, 0.01f, 0.1f, 0.5f, 0.15f),
                               2400, 1200),
                      at + s);
            }
        }
        // A little whistled hook over the chords.
        const int melody[] = {12, 16, 19, 16, 14, 12, 7, 9};
        for (int k = 0; k < 4; ++k) {
            // Even bars take the first four steps of the hook and odd bars the last four, counted
            // from the bar's own root. Bar 0 starts on 48 + 24 + 12 = 84, bar 1 on 45 + 24 + 14 =
            // 83.
            const int n = r + 24 + melody[(bar * 4 + k) % 8];
            l.Add(T(Wave::sine, l.beat * 0.8f, Note(n), Note(n), 0.22f, 0.02f, 0.1f, 0.6f, 0.15f), at + k + 0.0f);
        }
    }
    // The drums have to go in before Finish, which folds and normalises the complete mix.
    Drums(l, false);
    return l.Finish(0.7f);
}

Buffer BonusMusic(Maker& m) {
    Loop l(m, GameSounds::kBonusBpm, GameSounds::kBonusBars);
    // F  G  Em  Am with a running arpeggio: the bonus road is a rush.
    const int roots[] = {41, 43, 40, 45, 41, 43, 45, 45};
    // Again one entry a bar, to be kept in step with kBonusBars. The last two bars share root 45
    // and differ in the third, 3 and then 4 semitones.
    const int thirds[] = {4, 4, 3, 3, 4, 4, 3, 4};
    for (int bar = 0; bar < l.bars; ++bar) {
        const int r = roots[bar];
        const float at = bar * 4.0f;
        for (int b = 0; b < 8; ++b) {
            l.Add(T(Wave::saw, l.beat * 0.4f, Note(r), Note(r), 0.3f, 0.004f, 0.04f, 0.5f, 0.05f), at + b * 0.5f);
        }
        // Eight steps over the bar's chord, played twice as sixteen quarter-beat notes. The first
        // note of bar 0 is 41 + 36 + 0 = 77.
        const int arp[] = {0, thirds[bar], 7, 12, 7, thirds[bar], 12, 19};
        for (int k = 0; k < 16; ++k) {
            const int n = r + 36 + arp[k % 8];
            l.Add(Filtered(T(Wave::square, l.beat * 0.22f, Note(n), Note(n), 0.12f, 0.003f, 0.04f, 0.4f, 0.05f), 5000, 3000),
                  at + k * 0.25f);
        }
    }
    Drums(l, true);
    return l.Finish(0.7f);
}

}  // namespace

std::vector<GameSounds::Entry> GameSounds::Make() {
    Maker m;
    std::vector<Entry> out;
    // Renders, levels and stores a one-shot sound. The name is what Find and the table in Install
    // match on, so a change here has to be made there too.
    auto effect = [&](const char* name, const std::function<void(Buffer&)>& build) {
        out.push_back({name, m.synth.ToSound(name, m.Make(build)), false});
    };
    effect("audioButton", [&](Buffer& b) {
        m.Add(b, T(Wave::sine, 0.07f, 900, 620, 0.8f, 0.002f, 0.02f, 0.4f, 0.04f), 0);
        m.Add(b, T(Wave::triangle, 0.05f, 1800, 1500, 0.25f, 0.002f, 0.02f, 0.3f, 0.03f), 0);
    });
    effect("audioTapPlay", [&](Buffer& b) {
        const int notes[] = {72, 76, 79, 84};
        for (int i = 0; i < 4; ++i) m.Add(b, T(Wave::triangle, 0.16f, Note(notes[i]), Note(notes[i]), 0.6f, 0.004f, 0.05f, 0.5f, 0.08f), i * 0.06f);
    });
    effect("audioOpenBox", [&](Buffer& b) {
        m.Add(b, Filtered(T(Wave::noise, 0.25f, 0, 0, 0.5f, 0.005f, 0.1f, 0.3f, 0.1f), 1200, 5000), 0);
        const int notes[] = {84, 88, 91, 96, 100};
        // The notes start 0.08 s in, after the noise has begun to open up, and follow every 0.05
        // s, so their tails overlap.
        for (int i = 0; i < 5; ++i) m.Add(b, T(Wave::sine, 0.3f, Note(notes[i]), Note(notes[i]), 0.35f, 0.003f, 0.08f, 0.4f, 0.15f), 0.08f + i * 0.05f);
    });
    effect("audioSwipeMove", [&](Buffer& b) {
        m.Add(b, Filtered(T(Wave::noise, 0.2f, 0, 0, 0.9f, 0.03f, 0.05f, 0.7f, 0.1f), 700, 3200), 0);
    });
    effect("audioSwipeUp", [&](Buffer& b) {
        // Filter and pitch both climb here and both fall in audioSwipeDown, which is what tells
        // the two moves apart by ear.
        m.Add(b, Filtered(T(Wave::noise, 0.2f, 0, 0, 0.6f, 0.02f, 0.05f, 0.6f, 0.1f), 900, 4000), 0);
        m.Add(b, T(Wave::sine, 0.2f, 320, 900, 0.5f, 0.01f, 0.05f, 0.6f, 0.1f), 0);
    });
    effect("audioSwipeDown", [&](Buffer& b) {
        m.Add(b, Filtered(T(Wave::noise, 0.22f, 0, 0, 0.6f, 0.02f, 0.05f, 0.6f, 0.1f), 3500, 600), 0);
        m.Add(b, T(Wave::sine, 0.22f, 800, 240, 0.5f, 0.01f, 0.05f, 0.6f, 0.1f), 0);
    });
    effect("audioUpSkis", [&](Buffer& b) {
        m.Add(b, Filtered(T(Wave::saw, 0.55f, 110, 240, 0.6f, 0.05f, 0.1f, 0.7f, 0.2f), 400, 2000), 0);
        m.Add(b, T(Wave::sine, 0.3f, 880, 1760, 0.25f, 0.02f, 0.05f, 0.5f, 0.15f), 0.2f);
    });
    effect("audioCollider", [&](Buffer& b) {
        m.Add(b, T(Wave::sine, 0.18f, 170, 55, 0.9f, 0.002f, 0.06f, 0.4f, 0.08f), 0);
        m.Add(b, Filtered(T(Wave::noise, 0.12f, 0, 0, 0.5f, 0.001f, 0.04f, 0.3f, 0.06f), 2500, 400), 0);
    });
    effect("audioColliderDie", [&](Buffer& b) {
        m.Add(b, Filtered(T(Wave::noise, 0.7f, 0, 0, 0.9f, 0.002f, 0.15f, 0.4f, 0.4f), 3000, 150), 0);
        m.Add(b, T(Wave::sine, 0.6f, 110, 35, 0.9f, 0.002f, 0.1f, 0.5f, 0.3f), 0);
        m.Add(b, T(Wave::square, 0.4f, 300, 80, 0.15f, 0.005f, 0.1f, 0.4f, 0.2f), 0.05f);
    });
    effect("audioSurprise", [&](Buffer& b) {
        for (int n : {67, 71, 74}) m.Add(b, T(Wave::triangle, 0.12f, Note(n), Note(n), 0.35f, 0.004f, 0.04f, 0.6f, 0.05f), 0);
        // A G major chord gives way to C major at 0.14 s, so the sound resolves upwards.
        for (int n : {72, 76, 79, 84}) m.Add(b, T(Wave::triangle, 0.45f, Note(n), Note(n), 0.3f, 0.004f, 0.1f, 0.6f, 0.25f), 0.14f);
    });
    effect("audioShowMessage", [&](Buffer& b) {
        m.Add(b, T(Wave::sine, 0.25f, 660, 660, 0.6f, 0.004f, 0.08f, 0.4f, 0.12f), 0);
        m.Add(b, T(Wave::sine, 0.3f, 990, 990, 0.45f, 0.004f, 0.08f, 0.4f, 0.15f), 0.07f);
    });
    effect("audioRocket", [&](Buffer& b) {
        m.Add(b, Filtered(T(Wave::noise, 1.3f, 0, 0, 0.9f, 0.08f, 0.2f, 0.8f, 0.5f), 300, 900), 0);
        m.Add(b, Filtered(T(Wave::saw, 1.3f, 55, 80, 0.35f, 0.1f, 0.2f, 0.8f, 0.5f), 300, 500), 0);
    });
    effect("audioCable", [&](Buffer& b) {
        // Ten ticks 0.09 s apart, the last at 0.81 s, over a steady one-second hum.
        for (int i = 0; i < 10; ++i) {
            m.Add(b, Filtered(T(Wave::noise, 0.1f, 0, 0, 0.6f, 0.01f, 0.03f, 0.6f, 0.05f), 1600, 700), i * 0.09f);
        }
        m.Add(b, Filtered(T(Wave::square, 1.0f, 95, 130, 0.25f, 0.05f, 0.1f, 0.8f, 0.3f), 600, 800), 0);
    });
    effect("audioTrapoline", [&](Buffer& b) {
        m.Add(b, T(Wave::sine, 0.12f, 180, 620, 0.8f, 0.002f, 0.05f, 0.6f, 0.04f), 0);
        // Starts at 620 Hz, where the first sweep ends, and 0.01 s before that sweep is over, so
        // the two read as one bounce.
        m.Add(b, T(Wave::sine, 0.35f, 620, 300, 0.6f, 0.002f, 0.1f, 0.5f, 0.15f), 0.11f);
    });
    effect("audioBrokenGlass", [&](Buffer& b) {
        m.Add(b, Filtered(T(Wave::noise, 0.5f, 0, 0, 0.8f, 0.001f, 0.1f, 0.3f, 0.3f), 9000, 3000), 0);
        // Pairs of pitch in Hz and start time in seconds; each ping sags by 3 percent as it rings.
        const float pings[][2] = {{2900, 0.0f}, {3700, 0.04f}, {2500, 0.09f}, {4400, 0.13f}, {3100, 0.2f}, {5200, 0.26f}};
        for (const auto& p : pings) m.Add(b, T(Wave::sine, 0.2f, p[0], p[0] * 0.97f, 0.25f, 0.001f, 0.05f, 0.3f, 0.1f), p[1]);
    });
    effect("audioParReborn", [&](Buffer& b) {
        for (int i = 0; i < 8; ++i) {
            // Climbs in a zigzag, with odd steps lifted by 3 semitones: 72, 77, 76, 81, 80, 85,
            // 84, 89.
            const int n = 72 + i * 2 + (i % 2) * 3;
            m.Add(b, T(Wave::sine, 0.35f, Note(n), Note(n), 0.3f, 0.01f, 0.1f, 0.5f, 0.2f), i * 0.05f);
        }
        m.Add(b, Filtered(T(Wave::noise, 0.6f, 0, 0, 0.15f, 0.1f, 0.1f, 0.6f, 0.3f), 6000, 9000), 0);
    });
    effect("audioParColSkis", [&](Buffer& b) {
        m.Add(b, Filtered(T(Wave::noise, 0.3f, 0, 0, 0.8f, 0.002f, 0.08f, 0.4f, 0.15f), 4000, 800), 0);
        m.Add(b, T(Wave::square, 0.35f, 500, 120, 0.25f, 0.002f, 0.1f, 0.5f, 0.15f), 0.02f);
    });
    effect("audioBonusText", [&](Buffer& b) {
        const int notes[] = {72, 76, 79};
        for (int i = 0; i < 3; ++i) m.Add(b, T(Wave::triangle, 0.14f, Note(notes[i]), Note(notes[i]), 0.45f, 0.004f, 0.04f, 0.6f, 0.05f), i * 0.11f);
        // The chord enters at 0.33 s, where a fourth note of the run would fall. The quiet square
        // layer adds edge to the triangle layer below it.
        for (int n : {72, 76, 79, 84}) m.Add(b, T(Wave::square, 0.55f, Note(n), Note(n), 0.08f, 0.01f, 0.1f, 0.6f, 0.3f), 0.33f);
        for (int n : {72, 76, 79, 84}) m.Add(b, T(Wave::triangle, 0.55f, Note(n), Note(n), 0.25f, 0.01f, 0.1f, 0.6f, 0.3f), 0.33f);
    });
    effect("audioEatBonusBox", [&](Buffer& b) {
        const float notes[] = {1200, 1600, 2000, 2400};
        for (int i = 0; i < 4; ++i) m.Add(b, T(Wave::sine, 0.12f, notes[i], notes[i], 0.5f, 0.002f, 0.03f, 0.4f, 0.06f), i * 0.04f);
    });
    effect("audioPoStart", [&](Buffer& b) {
        for (int i = 0; i < 8; ++i) {
            // Alternating pitches every 0.06 s, with tones of 0.07 s that just overlap, make a
            // trill.
            const float hz = i % 2 ? 2300.0f : 1900.0f;
            m.Add(b, T(Wave::sine, 0.07f, hz, hz, 0.7f, 0.004f, 0.01f, 0.9f, 0.01f), i * 0.06f);
        }
    });
    effect("audioPoNear", [&](Buffer& b) {
        m.Add(b, T(Wave::triangle, 0.45f, 620, 1150, 0.7f, 0.03f, 0.05f, 0.9f, 0.05f), 0);
        m.Add(b, T(Wave::triangle, 0.45f, 1150, 620, 0.7f, 0.02f, 0.05f, 0.9f, 0.12f), 0.45f);
    });
    effect("audioPoFar", [&](Buffer& b) {
        // Pitch and filter fall together, so the wail seems to move away.
        m.Add(b, Filtered(T(Wave::triangle, 0.9f, 1050, 480, 0.7f, 0.03f, 0.1f, 0.8f, 0.4f), 3000, 600), 0);
    });
    effect("EatCoin", [&](Buffer& b) {
        m.Add(b, T(Wave::square, 0.06f, Note(83), Note(83), 0.3f, 0.002f, 0.02f, 0.8f, 0.01f), 0);
        m.Add(b, T(Wave::square, 0.28f, Note(88), Note(88), 0.3f, 0.002f, 0.08f, 0.4f, 0.15f), 0.06f);
    });
    effect("EatItem", [&](Buffer& b) {
        m.Add(b, T(Wave::triangle, 0.18f, 660, 1320, 0.6f, 0.004f, 0.05f, 0.6f, 0.08f), 0);
        m.Add(b, T(Wave::sine, 0.2f, 1320, 1760, 0.3f, 0.004f, 0.05f, 0.5f, 0.1f), 0.1f);
    });
    effect("audioHorn", [&](Buffer& b) {
        for (float hz : {220.0f, 277.0f, 330.0f}) m.Add(b, Filtered(T(Wave::saw, 0.9f, hz, hz * 0.99f, 0.3f, 0.03f, 0.1f, 0.8f, 0.2f), 1500, 1100), 0);
    });
    // The heroes' voices: a short cheerful "hey!" in each one's own register.
    const float voices[] = {230, 330, 300, 240, 190, 210, 370};
    for (int i = 0; i < 7; ++i) {
        // Names run from audioHero001 to audioHero007. Each voice glides from 0.9 to 1.25 times
        // its base pitch: 230 Hz goes from 207 to 287.5.
        const std::string name = "audioHero00" + std::to_string(i + 1);
        out.push_back({name, m.synth.ToSound(name, m.Make([&](Buffer& b) {
                           m.Add(b, Filtered(T(Wave::saw, 0.28f, voices[i] * 0.9f, voices[i] * 1.25f, 0.7f, 0.01f, 0.06f, 0.7f, 0.1f), 900, 2600), 0);
                           m.Add(b, Filtered(T(Wave::noise, 0.05f, 0, 0, 0.2f, 0.002f, 0.02f, 0.3f, 0.02f), 3000, 2000), 0);
                       })),
                       false});
    }
    // The loops skip Level, as Finish has already set their peak to 0.7, and are the entries
    // marked as looping.
    out.push_back({"audioBackgrond", m.synth.ToSound("audioBackgrond", StreetMusic(m)), true});
    out.push_back({"audioRoadBonus", m.synth.ToSound("audioRoadBonus", BonusMusic(m)), true});
    return out;
}

namespace {
// A static inside a function is built on first use, so it is ready even if called during start-up
// of other globals.
std::vector<GameSounds::Entry>& Installed() {
    static std::vector<GameSounds::Entry> sounds;
    return sounds;
}
}  // namespace

std::shared_ptr<engine::Sound> GameSounds::Find(std::string_view name) {
    for (const Entry& e : Installed()) {
        if (e.name == name) return e.sound;
    }
    return nullptr;
}

std::vector<GameSounds::Entry> GameSounds::Install() {
    std::vector<Entry> sounds = Make();
    // Replaces the list of any earlier Install. The copied entries share the same Sound objects,
    // so the samples are not duplicated.
    Installed() = sounds;
    auto& m = Modules;
    const std::pair<const char*, SoundRef*> fields[] = {
        {"audioBackgrond", &m.audioBackgrond},     {"audioRoadBonus", &m.audioRoadBonus},
        {"audioButton", &m.audioButton},           {"audioTapPlay", &m.audioTapPlay},
        {"audioOpenBox", &m.audioOpenBox},         {"audioSwipeMove", &m.audioSwipeMove},
        {"audioSwipeUp", &m.audioSwipeUp},         {"audioSwipeDown", &m.audioSwipeDown},
        {"audioUpSkis", &m.audioUpSkis},           {"audioCollider", &m.audioCollider},
        {"audioColliderDie", &m.audioColliderDie}, {"audioSurprise", &m.audioSurprise},
        {"audioShowMessage", &m.audioShowMessage}, {"audioRocket", &m.audioRocket},
        {"audioCable", &m.audioCable},             {"audioTrapoline", &m.audioTrapoline},
        {"audioBrokenGlass", &m.audioBrokenGlass}, {"audioParReborn", &m.audioParReborn},
        {"audioParColSkis", &m.audioParColSkis},   {"audioBonusText", &m.audioBonusText},
        {"audioEatBonusBox", &m.audioEatBonusBox}, {"audioPoStart", &m.audioPoStart},
        {"audioPoNear", &m.audioPoNear},           {"audioPoFar", &m.audioPoFar}};
    for (const auto& [name, field] : fields) {
        for (const Entry& e : sounds) {
            // A name without a matching entry leaves its field as it was. The pick-ups, the horn
            // and the hero voices have no field in the table and are reached through Find or the
            // returned list.
            if (e.name == name) *field = e.sound;
        }
    }
    return sounds;
}

bool GameSounds::Export(const std::string& dir) {
    std::error_code ec;
    // An error here is not reported by itself; if the folder cannot be used, the saves below fail
    // and turn the result false.
    std::filesystem::create_directories(dir, ec);
    bool ok = true;
    // Save stands before `&& ok` so that the remaining files are still written after one fails.
    // The sounds are made afresh, leaving the installed list alone.
    for (const Entry& e : Make()) ok = engine::WavFile::Save(*e.sound, dir + "/" + e.name + ".wav") && ok;
    if (ok) engine::Log::Info("sounds", "wrote every sound to ", dir);
    return ok;
}

}  // namespace zelvaro
