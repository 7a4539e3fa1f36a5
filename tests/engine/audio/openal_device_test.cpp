// The real OpenAL path, heard through OpenAL Soft's wave-file backend. OpenAL reads its
// configuration once per process, so each test runs its OpenAL part in a fresh copy of this
// program whose ALSOFT_CONF points at a configuration written by the test.
#include "engine/audio/openal_device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/audio/audio_system.h"
#include "engine/audio/sound_synth.h"
#include "engine/audio/wav_file.h"
#include "engine/log.h"
#include "engine/sound_player.h"

extern char** environ;

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Carries the argument given to Run, though InChild looks only at whether it is set.
constexpr const char* kChildVar = "ZELVARO_OPENAL_CHILD";
// Exit status kept apart from 0 and 1 so that the parent can tell a missing backend from a failed
// assertion.
constexpr int kSkipped = 77;

bool InChild() { return std::getenv(kChildVar) != nullptr; }

// Ends the child: 0 when its assertions held, 1 otherwise, kSkipped without an output.
[[noreturn]] void FinishChild(bool skipped = false) {
    // _Exit flushes no stdio buffers, so without this the assertion messages could be missing from
    // child.log.
    std::fflush(nullptr);
    const bool failed = ::testing::Test::HasFailure();
    // Leaves without running destructors or the rest of the test framework. Whatever must be
    // closed properly, such as the wave file, has to be closed before FinishChild is called.
    std::_Exit(skipped ? kSkipped : failed ? 1 : 0);
}

// The status stays -1 when the child could not be spawned or waited for, or was ended by a signal,
// so none of these can pass for success.
struct Child {
    int status = -1;
    std::string output;
};

// Each test body runs twice: the parent skips the InChild branch and calls Run, which starts the
// same test again, and there the child takes the branch and leaves through FinishChild. The parent
// then judges the exit status and any file left behind.
class OpenALChild : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        static int serial = 0;
        // Process id plus serial number keep directories apart, both between tests of one run and
        // between test programs running at the same time.
        dir = fs::temp_directory_path() / ("zv_openal_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The error code overload keeps a failed cleanup from throwing.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path wav() const { return dir / "out.wav"; }

    // Runs this test again in a child with the given OpenAL configuration and argument.
    Child Run(const std::string& conf, const std::string& arg) {
        const fs::path confPath = dir / "alsoft.conf";
        // The temporary stream closes at the end of this statement, so the configuration is
        // complete on disk before the child starts.
        std::ofstream(confPath) << conf;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // For a parameterized test these names include the instantiation and the index, so the
        // child runs the very same case and GetParam gives it the same values.
        const std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            // Drops inherited ALSOFT_ settings, which could otherwise override the configuration
            // written here, and any older copy of the child variable.
            if (std::strncmp(*e, "ALSOFT_", 7) != 0 && std::strncmp(*e, kChildVar, std::strlen(kChildVar)) != 0) {
                env.emplace_back(*e);
            }
        }
        env.push_back("ALSOFT_CONF=" + confPath.string());
        env.push_back(std::string(kChildVar) + "=" + arg);
        std::vector<char*> envp, argv;
        // Both pointer arrays borrow from strings that must stay alive and unchanged until
        // posix_spawn returns.
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string self = fs::read_symlink("/proc/self/exe").string();
        argv = {self.data(), const_cast<char*>(filter.c_str()), nullptr};

        const std::string logPath = (dir / "child.log").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Actions run in the order they were added, so standard error joins the log file opened
        // just above. As output goes to a file and not a pipe, the parent can simply wait without
        // draining it.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = 0;
        Child child;
        if (posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
            int raw = 0;
            if (waitpid(pid, &raw, 0) == pid && WIFEXITED(raw)) child.status = WEXITSTATUS(raw);
        }
        posix_spawn_file_actions_destroy(&actions);
        std::ostringstream out;
        out << std::ifstream(logPath).rdbuf();
        child.output = out.str();
        return child;
    }
    std::string WaveConf() const {
        // Mono 16-bit at 22050 Hz matches the rate of Tone and lets the test treat each sample in
        // the file as one moment in time.
        return "drivers = wave\nchannels = mono\nsample-type = int16\nfrequency = 22050\n[wave]\nfile = " +
               wav().string() + "\n";
    }
    // Skips when the child found no wave backend, fails with its output when it failed.
    bool Passed(const Child& child) {
        // A skip is no failure here, but it returns false as well; callers look at the status to
        // tell the two apart.
        if (child.status == kSkipped) return false;
        EXPECT_EQ(child.status, 0) << child.output;
        return child.status == 0;
    }
};

std::shared_ptr<Sound> Tone(float seconds, float hz = 440.0f) {
    SoundSynth synth(22050);
    SoundSynth::Tone t;
    t.seconds = seconds;
    t.startHz = t.endHz = hz;
    // No attack, no decay, full sustain and no release: the level is constant, so the tone's start
    // and end stand out sharply in the recording and its length can be measured.
    t.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
    return synth.ToSound("tone", synth.Render(t));
}

// The wave backend mixes in real time: run frames until `done` holds, however slow the machine,
// with a generous deadline so a broken device fails instead of hanging.
template <class Done>
void RunFramesUntil(World& world, Done done) {
    // Reaching the deadline only ends the loop and reports nothing, so callers must check their
    // condition again afterwards.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        world.Frame(0.02f);
        // Sleeps at least as long as the frame just simulated, so world time doesn't run ahead of
        // the device's real-time playback.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// One case: what is set on the player and the system, and the frequency that should then be found
// in the file.
struct Heard {
    float master, volume;
    bool mute;
    float pitch;
    float hz;  // 0: silence expected
};
void PrintTo(const Heard& h, std::ostream* os) {
    *os << "master " << h.master << ", volume " << h.volume << (h.mute ? ", muted" : "") << ", pitch " << h.pitch;
}

class OpenALWave : public OpenALChild, public ::testing::WithParamInterface<Heard> {};

}  // namespace

TEST_P(OpenALWave, PlayerIsHeardWithItsVolumePitchAndTheMasterVolume) {
    const Heard h = GetParam();
    if (InChild()) {
        World world;
        auto audio = AudioSystem::Create(world, false);
        // Create falls back to a silent device when OpenAL can't be opened; in this test that
        // means skipped, not failed.
        if (!audio->device().audible()) FinishChild(true);
        audio->SetMasterVolume(h.master);
        auto* player = world.CreateObject("Speaker")->AddComponent<SoundPlayer>();
        player->clip = Tone(0.4f);
        player->volume = h.volume;
        player->mute = h.mute;
        player->pitch = h.pitch;
        player->Play();
        RunFramesUntil(world, [&] { return !player->isPlaying(); });
        EXPECT_FALSE(player->isPlaying());
        EXPECT_EQ(audio->device().voiceCount(), 0) << "the finished voice was recycled";
        audio.reset();  // closing the device completes the file
        FinishChild();
    }
    const Child child = Run(WaveConf(), "play");
    if (!Passed(child)) {
        if (child.status == kSkipped) GTEST_SKIP() << "OpenAL Soft has no wave backend here";
        return;
    }
    const auto out = WavFile::Load(wav().string());
    ASSERT_TRUE(out) << "the wave backend wrote " << wav();
    ASSERT_EQ(out->sampleRate, 22050);
    int peak = 0, first = -1, last = -1, crossings = 0;
    for (std::size_t i = 0; i < out->samples.size(); ++i) {
        const int v = out->samples[i];
        peak = std::max(peak, std::abs(v));
        // The threshold ignores faint samples, so first and last enclose the audible part without
        // the silence recorded before and after it.
        if (std::abs(v) > 200) {
            if (first < 0) first = static_cast<int>(i);
            last = static_cast<int>(i);
        }
    }
    if (h.hz == 0.0f) {
        EXPECT_LT(peak, 50) << "silence expected";
        return;
    }
    // A loose lower bound that follows both volumes: 13106 at full volume, 6553 at volume 0.5.
    EXPECT_GT(peak, static_cast<int>(0.8f * h.volume * h.master * 32767 * 0.5f));
    ASSERT_GT(last, first);
    // Counts sign changes inside the audible span only. A 440 Hz tone of 0.4 s gives about 352,
    // and so does the same tone at pitch 2, which lasts 0.2 s at 880 Hz; dividing by twice the
    // heard time recovers the frequency.
    for (int i = first + 1; i <= last; ++i) crossings += (out->samples[i - 1] < 0) != (out->samples[i] < 0);
    const float heardSeconds = static_cast<float>(last - first) / 22050.0f;
    EXPECT_NEAR(heardSeconds, 0.4f / h.pitch, 0.05f);
    EXPECT_NEAR(crossings / (2.0f * heardSeconds), h.hz, h.hz * 0.05f);
}

// Pitch 2 doubles the 440 Hz tone to 880. The two silent cases reach silence by different routes,
// the player's mute and a master volume of zero.
INSTANTIATE_TEST_SUITE_P(Cases, OpenALWave,
                         ::testing::Values(Heard{1.0f, 1.0f, false, 1.0f, 440.0f},
                                           Heard{1.0f, 0.5f, false, 2.0f, 880.0f},
                                           Heard{1.0f, 1.0f, true, 1.0f, 0.0f},
                                           Heard{0.0f, 1.0f, false, 1.0f, 0.0f}));

TEST_F(OpenALChild, BuffersAreSharedPerClipAndSourcesRunOutWithOneLogLine) {
    if (InChild()) {
        std::string error;
        auto device = OpenALDevice::Open(&error);
        if (!device) FinishChild(true);
        auto a = Tone(0.5f), b = Tone(0.5f, 660.0f);
        const AudioDevice::VoiceId first = device->Start(a, {});
        EXPECT_NE(first, 0u);
        EXPECT_TRUE(device->IsPlaying(first));
        // A second voice on the same clip must not add a buffer.
        device->Start(a, {});
        EXPECT_EQ(device->bufferCount(), 1);
        const AudioDevice::VoiceId other = device->Start(b, {0.5f, 1.0f, true});
        EXPECT_EQ(device->bufferCount(), 2);
        // The looping voice would never end by itself. Once it is stopped and b is released,
        // nothing in the test keeps that clip alive, so the next start can bring the count back to
        // two: one for a, one for the new tone.
        device->Stop(other);
        b.reset();
        device->Start(Tone(0.1f), {});
        EXPECT_EQ(device->bufferCount(), 2) << "the freed clip's buffer went, the new one came";

        QuietLog quiet;
        const int before = Log::WarningCount();
        while (device->voiceCount() < OpenALDevice::kMaxSources) ASSERT_NE(device->Start(a, {}), 0u);
        // Zero is the refusal value. Two refused starts in a row may add just one warning between
        // them.
        EXPECT_EQ(device->Start(a, {}), 0u);
        EXPECT_EQ(device->Start(a, {}), 0u);
        EXPECT_EQ(Log::WarningCount(), before + 1);
        device->Stop(first);
        EXPECT_NE(device->Start(a, {}), 0u) << "a stopped voice's source is reused";

        // Three channels are refused whatever the sources are doing, and the refusal is logged
        // separately, taking the count from before + 1 to before + 2.
        auto odd = std::make_shared<Sound>();
        odd->channels = 3;
        odd->samples.assign(300, 0);
        EXPECT_EQ(device->Start(odd, {}), 0u);
        EXPECT_EQ(Log::WarningCount(), before + 2);
        FinishChild();
    }
    const Child child = Run(WaveConf(), "buffers");
    // Passed has already recorded a failure with the child's output, so only the skip is left to
    // handle.
    if (!Passed(child) && child.status == kSkipped) GTEST_SKIP() << "OpenAL Soft has no wave backend here";
}

TEST_F(OpenALChild, NoOutputFallsBackToTheNullDeviceWithOneLogLine) {
    if (InChild()) {
        World world;
        const int before = Log::WarningCount();
        auto audio = AudioSystem::Create(world, false);
        EXPECT_EQ(audio->device().name(), "null");
        EXPECT_EQ(Log::WarningCount(), before + 1);
        EXPECT_NE(Log::LastLine().find("no sound output"), std::string::npos) << Log::LastLine();
        auto* player = world.CreateObject("Speaker")->AddComponent<SoundPlayer>();
        player->clip = Tone(0.1f);
        player->Play();
        world.Frame(0.05f);
        EXPECT_TRUE(player->isPlaying());
        // Brings the time to 0.11 s, just past the 0.1 s clip: players keep time on the null
        // device too.
        world.Frame(0.06f);
        EXPECT_FALSE(player->isPlaying());
        FinishChild();
    }
    // The result can be ignored because Passed itself records a failure, and this child never
    // exits with kSkipped.
    Passed(Run("drivers = no-such-driver\n", "fallback"));
}
