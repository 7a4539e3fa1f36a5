// zelvaro: the game.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "content/cast.h"
#include "content/cast_hero.h"
#include "content/main_scene.h"
#include "content/scene_flow.h"
#include "content/game_sounds.h"
#include "content/showcase.h"
#include "app/demo_run.h"
#include "content/test_card.h"
#include "engine/animation/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/hud_physics/hud_physics_world.h"
#include "engine/input/input_system.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/particles/particle_system_manager.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/ui_system.h"
#include "engine/text/ui_fonts.h"
#include "engine/window/real_time_loop.h"
#include "engine/world.h"
#include "platform/curl_http_client.h"
#include "platform/data_folder.h"
#include "platform/device.h"
#include "platform/http_system.h"
#include "pages/autoplay_session.h"
#include "pages/page_hooks.h"
#include "platform/launch_options.h"
#include "state/game_context.h"
#include "state/game_random.h"
#include "state/modules.h"
#include "state/run_events.h"
#include "state/save_load_data.h"
#include "state/save_settings.h"
#include "state/load_data_game.h"
#include "state/profile.h"
#include "state/start_language.h"

namespace {

// The interface language --lang asks for: named in its own words (Русский, Deutsch), or else
// through the game's own choice from a device language.
// nullopt, with `error` saying why, for a text that names no language or one the game has no
// interface in.
std::optional<int> LaunchLanguage(const std::string& asked, std::string& error) {
    if (const int native = zelvaro::AllLanguages::IndexOfNativeName(asked);
        native >= 0 && zelvaro::AllLanguages::listSupport[native]) {
        return native;
    }
    const std::string name = platform::Device::LanguageFromLocale(asked);
    if (name == "Unknown") {
        error = "--lang " + asked + ": not a language code, locale or name (for example ru, ja_JP, Vietnamese, Deutsch)";
        return std::nullopt;
    }
    const zelvaro::StartLanguage chosen = zelvaro::ChooseStartLanguage(1, name, "", -1);
    if (chosen.autoChosen) return chosen.indexLanguage;
    // English is the interface's first language, though its device code ("US") is no
    // interface code: the device choice leaves it to the saved one.
    if (name == "English") return 0;
    error = "--lang " + asked + ": the game has no " + name + " interface; it has";
    for (const std::string& language : zelvaro::AllLanguages::listLanguage) error += " " + language;
    return std::nullopt;
}

// Runs the world without a window: real-time paced, or as fast as possible with a fixed frame
// time (tests). Logs a line per second of game time.
int RunHeadless(engine::World& world, engine::Input& input, const platform::LaunchOptions& options,
                std::optional<engine::InputScript> script, const std::function<bool()>& done = {}) {
    using Clock = std::chrono::steady_clock;
    const float fixedFrame = options.frameTime;
    const auto frameBudget = std::chrono::duration<double>(1.0 / world.time().targetFrameRate);
    auto last = Clock::now();
    double nextReport = 1.0;
    for (;;) {
        float dt = fixedFrame;
        if (dt <= 0.0f) {
            std::this_thread::sleep_until(last + frameBudget);
            const auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        if (script) {
            // The unscaled clock: a scripted pause (time scale 0) must not stop the script or the end.
            for (const auto& e : script->Advance(world.time().unscaledTime)) {
                input.Push(engine::RealTimeLoop::ToInputEvent(e, input.screenSize()));
            }
        }
        world.Frame(dt);
        const double t = world.time().unscaledTime;
        if (t >= nextReport) {
            engine::Log::Info("loop", "t=", static_cast<int>(t), "s frames=", world.time().frameCount);
            nextReport += 1.0;
        }
        if (options.seconds && t >= *options.seconds) return 0;
        if (done && done()) return 0;
    }
}

// Peak resident memory of this process in megabytes (the kernel's high-water mark).
double PeakRssMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0.0;
}

// --autoplay-runs: plays the runs headless as fast as it can, then prints what failed and the
// soak's figures, last, as name=value lines. 1 when a check failed or the runs did not finish.
int RunSoak(engine::World& world, engine::Input& input, const platform::LaunchOptions& options, zelvaro::AutoplaySession& soak) {
    const auto start = std::chrono::steady_clock::now();
    const std::int64_t firstFrame = world.time().frameCount;
    platform::LaunchOptions fast = options;
    if (fast.frameTime <= 0.0f) fast.frameTime = 1.0f / 60.0f;
    RunHeadless(world, input, fast, std::nullopt, [&soak] { return soak.finished(); });
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double frames = static_cast<double>(world.time().frameCount - firstFrame);
    std::fflush(stdout);
    // The first failures name the fault; the rest are usually the same one again.
    const std::size_t shown = std::min<std::size_t>(soak.failures().size(), 10);
    for (std::size_t i = 0; i < shown; ++i)
        std::printf("soak failed: seed %u, %s\n", options.seed.value_or(1u), soak.failures()[i].c_str());
    if (soak.failures().size() > shown) std::printf("soak failed: %zu more like these\n", soak.failures().size() - shown);
    if (!soak.finished()) std::printf("soak failed: %d of %d runs played before the time ran out\n", soak.runsDone(), soak.runsWanted);
    std::printf(
        "soak_continues_taken=%d\nsoak_continues_declined=%d\nsoak_continues_paid=%d\nsoak_keys_spent=%d\n",
        soak.continuesTaken(), soak.continuesDeclined(), soak.continuesPaid(), soak.keysSpent());
    std::printf("soak_runs=%d\nsoak_frames_per_s=%.0f\nsoak_peak_rss_mb=%.1f\n", soak.runsDone(), wall > 0.0 ? frames / wall : 0.0, PeakRssMb());
    std::fflush(stdout);
    return soak.failures().empty() && soak.finished() ? 0 : 1;
}

// Runs the world in the game window (see engine::RealTimeLoop for the frame's order); headless,
// when pictures are asked for, in an off-screen one.
int RunWindowed(engine::World& world, engine::Input& input, const platform::LaunchOptions& options,
                std::optional<engine::InputScript> script) {
    engine::RealTimeLoop::Options loop;
    loop.window.width = options.width;
    loop.window.height = options.height;
    loop.window.fullscreen = options.fullscreen;
    loop.window.offscreen = options.headless;
    loop.window.hidden = options.headless;
    loop.quitAfterSeconds = options.seconds;
    loop.fixedFrameTime = options.frameTime;
    for (const auto& shot : options.screenshots) loop.screenshots.push_back({shot.file, shot.seconds});
    for (const auto& dump : options.uiDumps) loop.uiDumps.push_back({dump.file, dump.seconds});
    loop.inputScript = std::move(script);
    loop.antiAliasing = engine::ParseAntiAliasing(options.antiAliasing).value_or(engine::AntiAliasing::fxaa);
    engine::RealTimeLoop realTime(world, std::move(loop));
    if (!realTime.Open()) {
        if (!options.headless) engine::Log::Error("app", "the game needs a window; without a display, run it with --headless");
        return 1;
    }
    realTime.SetInput(&input);
    return realTime.Run();
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto parsed = platform::LaunchOptions::Parse(argc, argv, error);
    if (!parsed) {
        std::fprintf(stderr, "zelvaro: %s\n%s", error.c_str(), platform::LaunchOptions::Usage(zelvaro::Showcase::KindList()).c_str());
        return 2;
    }
    const platform::LaunchOptions& options = *parsed;
    if (options.showHelp) {
        std::fputs(platform::LaunchOptions::Usage(zelvaro::Showcase::KindList()).c_str(), stdout);
        return 0;
    }
    if (!options.exportSounds.empty()) return zelvaro::GameSounds::Export(options.exportSounds) ? 0 : 1;
    if (options.checkContent) return zelvaro::DemoRun::CheckContent(zelvaro::ContentDir());
    std::optional<zelvaro::TestCard::Options> testCard;
    if (options.testCard) {
        testCard = zelvaro::TestCard::ParseOptions(options.testCardOptions, &error);
        if (!testCard) {
            std::fprintf(stderr, "zelvaro: %s\n", error.c_str());
            return 2;
        }
    }

    zelvaro::DemoRun::Options demo;
    demo.scene = options.demoScene.value_or(-1);
    demo.power = options.demoPower;
    demo.bonus = options.demoBonus;
    demo.careful = options.demoCareful;
    if (const std::string why = options.demoRun ? zelvaro::DemoRun::Refusal(demo, zelvaro::ContentDir()) : ""; !why.empty()) {
        std::fprintf(stderr, "zelvaro: %s\n", why.c_str());
        return 2;
    }

    std::optional<int> language;
    if (!options.language.empty()) {
        language = LaunchLanguage(options.language, error);
        if (!language) {
            std::fprintf(stderr, "zelvaro: %s\n", error.c_str());
            return 2;
        }
    }

    // Scripted input plays the same way with or without a window.
    std::optional<engine::InputScript> script;
    if (!options.inputScript.empty()) {
        script = engine::InputScript::Load(options.inputScript, &error);
        if (!script) {
            engine::Log::Error("app", "input script: ", error);
            return 2;
        }
    }

    const std::string dataDir = platform::DataFolder::Resolve(options.dataDir);
    // A folder asked for by name and unusable is refused; the default one falls back to a run
    // that keeps nothing, as the store says.
    if (!options.dataDir.empty() && !std::filesystem::is_directory(dataDir)) {
        std::fprintf(stderr, "zelvaro: --data-dir %s: not a folder the game can create or use\n", dataDir.c_str());
        return 2;
    }
    engine::Log::OpenFile(platform::DataFolder::File(dataDir, "zelvaro.log"));
    engine::Log::Info("app", "data folder ", dataDir);

    platform::Device device;
    if (!options.language.empty()) device.SetLanguage(options.language);
    // Beside the save store, never in it: the score secret is made again from it.
    if (!device.UseKeyFile(platform::DataFolder::File(dataDir, "device.key"))) {
        engine::Log::Warn("app", "no install key; the score secret lives in the save store only");
    }
    engine::KeyValueStore store;
    store.Open(platform::DataFolder::File(dataDir, "progress.db"));
    if (options.seed) zelvaro::GameRandom::Seed(*options.seed);

    engine::World world;
    // Systems after the world they serve: they leave it when destroyed. Input first, so
    // every other system sees this frame's events.
    engine::InputSystem input(world);
    engine::PhysicsWorld physics(world);
    engine::ui::HudPhysicsWorld hudPhysics(world);
    auto audio = engine::AudioSystem::Create(world, options.headless);
    engine::ParticleSystemManager particles(world);
    engine::AnimationSystem animation(world);
    engine::ui::UISystem ui(world, input.input());
    // Desktop windows have no cut-outs; --safe-area plays a phone's.
    ui.SetSafeAreaInsets(engine::ui::Insets{static_cast<float>(options.safeArea.left), static_cast<float>(options.safeArea.bottom),
                                            static_cast<float>(options.safeArea.right), static_cast<float>(options.safeArea.top)});
    platform::CurlHttpClient http;
    platform::HttpSystem httpSystem(world, http);  // polls the score service's requests each frame
    zelvaro::GameContext::world = &world;
    zelvaro::GameContext::store = &store;
    zelvaro::GameContext::device = &device;
    zelvaro::InstallPageHooks(zelvaro::Modules);
    zelvaro::Modules.SetServiceBase(options.scoreUrl);
    zelvaro::SaveLoadData::UseSettings(zelvaro::SaveSettings::Load(dataDir));
    // Without a scene of its own to show, the game starts: splash, loading screen, main scene,
    // which loads the saved progress itself. The other scenes get it loaded here.
    const bool game = !testCard && options.showcase.empty() && !options.demoRun && !options.mainScene;
    if (!game) {
        zelvaro::Modules.LoadDataSave();
        if (language) zelvaro::LoadDataGame::UseLanguage(*language);
        engine::Log::Info("app", "language ", zelvaro::AllLanguages::listLanguage[zelvaro::Profile.settings.language], " (",
                          zelvaro::AllLanguages::listLangShort[zelvaro::Profile.settings.language], ")",
                          language ? " from --lang " + options.language : std::string());
        zelvaro::Modules.ResetGame();
        zelvaro::GameSounds::Install();
    } else if (language) {
        // Said at once; the saved choice is read (and said) when the main scene loads it.
        zelvaro::Profile.settings.language = *language;  // the loading screen's texts
        engine::Log::Info("app", "language ", zelvaro::AllLanguages::listLanguage[*language], " (",
                          zelvaro::AllLanguages::listLangShort[*language], ") from --lang ", options.language);
    }
    if (!options.raceAddress.empty())
        engine::Log::Info("app", "race relay ", options.raceAddress, " noted; the two-player race is not in the game yet");

    // Labels measure with the real shaper in both modes, so they lay out alike.
    engine::UiFonts::Install();
    // Screenshots need the renderer even headless; it then draws off-screen.
    const bool drawn = !options.headless || !options.screenshots.empty() || !options.uiDumps.empty();
    std::optional<zelvaro::Cast> cast;
    if (testCard) zelvaro::TestCard::Build(world, *testCard);
    if (!options.showcase.empty()) {
        cast.emplace();
        if (!zelvaro::Showcase::Build(world, *cast, options.showcase)) return 2;
    }
    if (options.demoRun && !options.autoplay && !zelvaro::DemoRun::Start(world, zelvaro::ContentDir(), drawn, options.frameTime, demo))
        return 1;
    if (game) {
        zelvaro::SceneFlow::Options flow;
        flow.contentDir = zelvaro::ContentDir();
        flow.look = drawn;
        if (language) flow.languageOverride = *language;
        if (!zelvaro::SceneFlow::Start(world, flow)) return 1;
    }
    zelvaro::AutoplaySession* soak = nullptr;
    if (options.autoplay && options.autoplayRuns > 0 && drawn) {
        std::fprintf(stderr, "zelvaro: --autoplay-runs plays headless without screenshots\n");
        return 2;
    }
    if (options.autoplay && !options.demoRun) {
        zelvaro::AutoplaySession* session =
            zelvaro::DemoRun::AttachAutoplay(world, options.autoplayError, options.seed.value_or(1u), options.autoplayRuns);
        if (options.autoplayRuns > 0) soak = session;
    } else if (options.autoplay) {
        if (!zelvaro::DemoRun::StartAutoplay(world, zelvaro::ContentDir(), drawn, options.frameTime, options.autoplayError,
                                             options.seed.value_or(1u), options.autoplayRuns, demo, &soak))
            return 1;
    }
    if (options.mainScene) {
        const zelvaro::TrackContent content = zelvaro::TrackContent::Load(zelvaro::ContentDir() + "/track");
        if (content.SceneIndices(false).empty()) {
            engine::Log::Error("app", "no usable normal scene in ", zelvaro::ContentDir(), "/track");
            return 1;
        }
        zelvaro::MainScene::Options mainOptions;
        mainOptions.look = drawn;
        zelvaro::MainScene::Build(world, zelvaro::SharedCast(), content, mainOptions);
    }

    // A scripted game is a replay: its events go to standard output as the demo run's do.
    if (script && !zelvaro::RunEvents::enabled()) zelvaro::DemoRun::PrintEvents(world);
    if (options.headless && drawn) engine::Log::Info("app", "headless with screenshots: drawing off-screen");
    if (soak) return RunSoak(world, input.input(), options, *soak);
    const int code = drawn ? RunWindowed(world, input.input(), options, std::move(script))
                           : RunHeadless(world, input.input(), options, std::move(script));
    std::fflush(stdout);
    zelvaro::GameContext::world = nullptr;
    return code;
}
