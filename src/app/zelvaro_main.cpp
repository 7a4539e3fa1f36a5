// zelvaro: the game.
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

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
#include "pages/page_hooks.h"
#include "platform/launch_options.h"
#include "state/game_context.h"
#include "state/game_random.h"
#include "state/modules.h"
#include "state/save_load_data.h"
#include "state/save_settings.h"

namespace {

// Runs the world without a window: real-time paced, or as fast as possible with a fixed frame
// time (tests). Logs a line per second of game time.
int RunHeadless(engine::World& world, engine::Input& input, const platform::LaunchOptions& options,
                std::optional<engine::InputScript> script) {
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
            for (const auto& e : script->Advance(world.time().time)) {
                input.Push(engine::RealTimeLoop::ToInputEvent(e, input.screenSize()));
            }
        }
        world.Frame(dt);
        const double t = world.time().unscaledTime;
        if (t >= nextReport) {
            engine::Log::Info("loop", "t=", static_cast<int>(t), "s frames=", world.time().frameCount,
                              " status=", static_cast<int>(zelvaro::Modules.statusGame));
            nextReport += 1.0;
        }
        if (options.seconds && world.time().time >= *options.seconds) return 0;
    }
}

// Runs the world in the game window (see engine::RealTimeLoop for the frame's order).
int RunWindowed(engine::World& world, engine::Input& input, const platform::LaunchOptions& options,
                std::optional<engine::InputScript> script) {
    engine::RealTimeLoop::Options loop;
    loop.window.width = options.width;
    loop.window.height = options.height;
    loop.window.fullscreen = options.fullscreen;
    loop.quitAfterSeconds = options.seconds.value_or(0.0);
    loop.fixedFrameTime = options.frameTime;
    for (const auto& shot : options.screenshots) loop.screenshots.push_back({shot.file, shot.seconds});
    loop.inputScript = std::move(script);
    engine::RealTimeLoop realTime(world, std::move(loop));
    if (!realTime.Open()) return 1;
    realTime.SetInput(&input);
    return realTime.Run();
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto parsed = platform::LaunchOptions::Parse(argc, argv, error);
    if (!parsed) {
        std::fprintf(stderr, "zelvaro: %s\n%s", error.c_str(), platform::LaunchOptions::Usage().c_str());
        return 2;
    }
    const platform::LaunchOptions& options = *parsed;
    if (options.showHelp) {
        std::fputs(platform::LaunchOptions::Usage().c_str(), stdout);
        return 0;
    }
    std::optional<zelvaro::TestCard::Options> testCard;
    if (options.testCard) {
        testCard = zelvaro::TestCard::ParseOptions(options.testCardOptions, &error);
        if (!testCard) {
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
    platform::CurlHttpClient http;
    platform::HttpSystem httpSystem(world, http);  // polls the score service's requests each frame
    zelvaro::GameContext::world = &world;
    zelvaro::GameContext::store = &store;
    zelvaro::GameContext::device = &device;
    zelvaro::InstallPageHooks(zelvaro::Modules);
    zelvaro::Modules.SetServiceBase(options.scoreUrl);
    // Saved progress first; the start-up scene flow takes this over once it exists.
    zelvaro::SaveLoadData::UseSettings(zelvaro::SaveSettings::Load(dataDir));
    zelvaro::Modules.LoadDataSave();
    zelvaro::Modules.ResetGame();

    // Labels measure with the real shaper in both modes, so they lay out alike.
    engine::UiFonts::Install();
    if (testCard) zelvaro::TestCard::Build(world, *testCard);

    const int code = options.headless ? RunHeadless(world, input.input(), options, std::move(script))
                                      : RunWindowed(world, input.input(), options, std::move(script));
    zelvaro::GameContext::world = nullptr;
    return code;
}
