// zelvaro: the game.
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/audio/audio_system.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/particles/particle_system_manager.h"
#include "engine/world.h"
#include "platform/data_folder.h"
#include "platform/device.h"
#include "platform/launch_options.h"
#include "state/game_context.h"
#include "state/game_random.h"
#include "state/modules.h"

namespace {

// Runs the world without a window: real-time paced, or as fast as possible with a fixed frame
// time (tests). Logs a line per second of game time.
int RunHeadless(engine::World& world, const platform::LaunchOptions& options) {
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

    const std::string dataDir = platform::DataFolder::Resolve(options.dataDir);
    engine::Log::OpenFile(platform::DataFolder::File(dataDir, "zelvaro.log"));
    engine::Log::Info("app", "data folder ", dataDir);

    platform::Device device;
    if (!options.language.empty()) device.SetLanguage(options.language);
    engine::KeyValueStore store;
    store.Open(platform::DataFolder::File(dataDir, "progress.db"));
    if (options.seed) zelvaro::GameRandom::Seed(*options.seed);

    engine::World world;
    // Systems after the world they serve: they leave it when destroyed.
    auto audio = engine::AudioSystem::Create(world, options.headless);
    engine::ParticleSystemManager particles(world);
    zelvaro::GameContext::world = &world;
    zelvaro::GameContext::store = &store;
    zelvaro::GameContext::device = &device;
    zelvaro::Modules.SetServiceBase(options.scoreUrl);
    zelvaro::Modules.ResetGame();

    const int code = RunHeadless(world, options);
    zelvaro::GameContext::world = nullptr;
    return code;
}
