// Every sound, as `zelvaro --export-sounds DIR` writes it: there, audible, unclipped, of its
// expected length, at one loudness among the effects, and the music loops join without a jump.
#include "content/game_sounds.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "engine/audio/wav_file.h"
#include "state/modules.h"

using namespace zelvaro;
namespace fs = std::filesystem;

namespace {

// The clips the global record and the other parts name, and the voices.
const char* const kEffects[] = {
    "audioButton",      "audioTapPlay",   "audioOpenBox",   "audioSwipeMove",  "audioSwipeUp",     "audioSwipeDown",
    "audioUpSkis",      "audioCollider",  "audioColliderDie", "audioSurprise", "audioShowMessage", "audioRocket",
    "audioCable",       "audioTrapoline", "audioBrokenGlass", "audioParReborn", "audioParColSkis", "audioBonusText",
    "audioEatBonusBox", "audioPoStart",   "audioPoNear",    "audioPoFar",      "EatCoin",          "EatItem",
    "audioHorn",        "audioHero001",   "audioHero007"};

// What the tests compare: rms is a share of full scale, peak is in raw 16-bit units and seconds is
// the playing time.
struct Stats {
    double rms = 0.0;
    int peak = 0;
    double seconds = 0.0;
};

// Squares are summed as doubles, so long clips cannot overflow. The peak is taken as an int
// because the magnitude of -32768 does not fit in 16 bits. A clip without samples gets an rms of 0
// instead of a division by zero. A constant value of 16384 gives an rms of about 0.5.
Stats Measure(const engine::Sound& s) {
    Stats st;
    double sum = 0.0;
    for (const std::int16_t v : s.samples) {
        sum += static_cast<double>(v) * v;
        st.peak = std::max(st.peak, std::abs(static_cast<int>(v)));
    }
    st.rms = s.samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.samples.size())) / 32767.0;
    st.seconds = s.length();
    return st;
}

// Exports once for the whole suite and keeps the folder and exit code in static members that the
// tests only read.
class ExportedSounds : public ::testing::Test {
protected:
    // Runs the real program through the shell, with its output thrown away, so the exit code is
    // all that tells of a failed export. Each test asserts that code first, because without the
    // files its later failures would mislead.
    static void SetUpTestSuite() {
        dir_ = fs::temp_directory_path() / ("zelvaro-sounds-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        const std::string command = std::string(ZELVARO_BINARY_DIR) + "/src/app/zelvaro --export-sounds '" + dir_.string() +
                                    "' >/dev/null 2>&1";
        exitCode_ = std::system(command.c_str());
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }
    static std::shared_ptr<engine::Sound> Load(const std::string& name) {
        return engine::WavFile::Load((dir_ / (name + ".wav")).string());
    }
    static inline fs::path dir_;
    // Starts at -1 so that an export that was not run cannot pass for a success, which is 0.
    static inline int exitCode_ = -1;
};

TEST_F(ExportedSounds, EveryEffectIsThereAudibleAndUnclipped) {
    ASSERT_EQ(exitCode_, 0);
    std::vector<double> loudness;
    for (const char* name : kEffects) {
        const auto s = Load(name);
        ASSERT_TRUE(s) << name;
        const Stats st = Measure(*s);
        EXPECT_GT(st.rms, 0.05) << name << " is nearly silent";
        // 32440 is about 99 percent of full scale, so a peak that touches the limit counts as
        // clipping.
        EXPECT_LT(st.peak, 32440) << name << " clips";
        EXPECT_GT(st.seconds, 0.05) << name;
        EXPECT_LT(st.seconds, 2.0) << name << " is long for an effect";
        // Starts and ends quietly: no click.
        EXPECT_LT(std::abs(s->samples.front()), 1200) << name;
        EXPECT_LT(std::abs(s->samples.back()), 1200) << name;
        loudness.push_back(st.rms);
    }
    // Compares the loudest effect with the quietest over the whole list, so one outlier is enough
    // to fail. A ratio of 1.6 is about 4 decibels.
    const auto [lo, hi] = std::minmax_element(loudness.begin(), loudness.end());
    EXPECT_LT(*hi / *lo, 1.6) << "effects differ too much in loudness";
}

TEST_F(ExportedSounds, MusicLoopsLastTheirBarsAndJoinSmoothly) {
    ASSERT_EQ(exitCode_, 0);
    // Bars times four beats times 60 over the beats per minute gives seconds: 8 bars at 120 would
    // last 16. The 60.0 keeps the division from being done in integers.
    const std::map<std::string, double> loops = {
        {"audioBackgrond", GameSounds::kStreetBars * 4 * 60.0 / GameSounds::kStreetBpm},
        {"audioRoadBonus", GameSounds::kBonusBars * 4 * 60.0 / GameSounds::kBonusBpm}};
    for (const auto& [name, seconds] : loops) {
        const auto s = Load(name);
        ASSERT_TRUE(s) << name;
        const Stats st = Measure(*s);
        // A loop holds a whole number of samples, so its length may miss the exact value by up to
        // one sample.
        EXPECT_NEAR(st.seconds, seconds, 1.0 / s->sampleRate + 1e-6) << name;
        EXPECT_GT(st.rms, 0.05) << name;
        EXPECT_LT(st.peak, 32440) << name;
        // The step from the last sample to the first is no bigger than the music's own steps.
        std::vector<int> steps;
        for (std::size_t i = 1; i < s->samples.size(); ++i) steps.push_back(std::abs(s->samples[i] - s->samples[i - 1]));
        std::sort(steps.begin(), steps.end());
        // The step that 99 percent of the steps do not exceed: with 1000 steps, entry 990 of the
        // sorted list. Using the largest step instead would let one rare jump in the music excuse
        // a bad join.
        const int usual = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(s->samples.front() - s->samples.back()), usual) << name;
    }
}

// Compares the files with sounds made again in this process. Equal counts and a successful load
// for each name mean that nothing is missing or left over; equal samples mean that the export
// loses nothing.
TEST_F(ExportedSounds, TheExportHoldsEverySoundTheGameMakes) {
    ASSERT_EQ(exitCode_, 0);
    const auto made = GameSounds::Make();
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator(dir_)) files += e.path().extension() == ".wav";
    EXPECT_EQ(files, made.size());
    for (const auto& e : made) {
        const auto s = Load(e.name);
        ASSERT_TRUE(s) << e.name;
        EXPECT_EQ(s->samples, e.sound->samples) << e.name;  // the same every run
    }
}

// Calls Install directly and does not need the exported files. The list holds pointers to the
// record's own fields, so an unset clip shows up as null at the assertion.
TEST(GameSounds, InstallFillsEveryClipOfTheGlobalRecord) {
    GameSounds::Install();
    const auto& m = Modules;
    for (const SoundRef* s : {&m.audioBackgrond, &m.audioRoadBonus, &m.audioButton, &m.audioTapPlay, &m.audioOpenBox,
                              &m.audioSwipeMove, &m.audioSwipeUp, &m.audioSwipeDown, &m.audioUpSkis, &m.audioCollider,
                              &m.audioColliderDie, &m.audioSurprise, &m.audioShowMessage, &m.audioRocket, &m.audioCable,
                              &m.audioTrapoline, &m.audioBrokenGlass, &m.audioParReborn, &m.audioParColSkis,
                              &m.audioBonusText, &m.audioEatBonusBox, &m.audioPoStart, &m.audioPoNear, &m.audioPoFar}) {
        ASSERT_TRUE(*s);
        EXPECT_GT((*s)->length(), 0.05f) << (*s)->name;
    }
    // A filled field could still hold another clip's sound, so one name is compared as a sample.
    EXPECT_EQ(m.audioButton->name, "audioButton");
}

}  // namespace
