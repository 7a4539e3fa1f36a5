// Frame time of a real run at 480 x 800: the demo run (the shipped track content, the cast's
// models, the automatic player) in each normal scene in turn, every frame the world's update,
// the renderer's drawing finished on the GPU (glFinish) and the swap. Needs a display;
// scripts/bench render_run runs it under Xvfb with Mesa's software GL (llvmpipe).
//
// ZELVARO_BENCH_AA=off|msaa|fxaa picks the edge smoothing (default: the renderer's own);
// ZELVARO_BENCH_FRAMES the frames measured per scene (default 600, ten seconds of play).
// render_run_cpu_ms is the CPU time a frame costs across all threads (llvmpipe draws on every
// core) and render_run_main_thread_ms the part of it on the game's thread, where llvmpipe runs
// the vertex stage: on a busy machine they say more about the work than the frame time does.
// ZELVARO_BENCH_SIZE=WxH draws at another size (is the frame bound by pixels or by vertices?).
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/demo_run.h"
#include "content/cast.h"
#include "content/game_sounds.h"
#include "engine/animation/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/hud_physics/hud_physics_world.h"
#include "engine/input/input_system.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/particles/particle_system_manager.h"
#include "engine/physics/physics_world.h"
#include "engine/render/gl_functions.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/text/ui_fonts.h"
#include "engine/ui/ui_system.h"
#include "engine/window/window.h"
#include "engine/world.h"
#include "pages/page_hooks.h"
#include "platform/device.h"
#include "state/game_context.h"
#include "state/game_random.h"
#include "state/modules.h"
#include "state/run_events.h"
#include "state/save_load_data.h"
#include "state/save_settings.h"
#include "track/track_data.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The systems of the game's own main(), around one world.
struct Game {
    engine::World world;
    engine::InputSystem input{world};
    engine::PhysicsWorld physics{world};
    engine::ui::HudPhysicsWorld hudPhysics{world};
    std::unique_ptr<engine::AudioSystem> audio = engine::AudioSystem::Create(world, true);
    engine::ParticleSystemManager particles{world};
    engine::AnimationSystem animation{world};
    engine::ui::UISystem ui{world, input.input()};
    std::unique_ptr<engine::Renderer> renderer;
};

struct Sample {
    double frameMs, renderMs, cpuMs, mainMs;
    int drawCalls;
    std::size_t triangles;
};

// CPU time of the whole process, software GL's threads included: the work a frame costs,
// whatever else the machine is busy with.
double CpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

template <class T>
T Median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? T{} : v[v.size() / 2];
}

}  // namespace

int main() {
    int frames = 600;
    if (const char* f = std::getenv("ZELVARO_BENCH_FRAMES")) frames = std::max(1, std::atoi(f));
    std::optional<engine::AntiAliasing> aa;
    if (const char* a = std::getenv("ZELVARO_BENCH_AA")) {
        aa = engine::ParseAntiAliasing(a);
        if (!aa) {
            std::fprintf(stderr, "bench_render_run: ZELVARO_BENCH_AA is off, msaa or fxaa, not %s\n", a);
            return 2;
        }
    }
    engine::Log::SetLevel(engine::LogLevel::warning);
    const std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "zelvaro-bench-render-run";
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);

    engine::Window window;
    engine::Window::Settings settings;
    settings.width = 480;
    settings.height = 800;
    if (const char* size = std::getenv("ZELVARO_BENCH_SIZE")) std::sscanf(size, "%dx%d", &settings.width, &settings.height);
    settings.resizable = false;
    if (!window.Open(settings)) {
        std::fprintf(stderr, "bench_render_run: needs a display (run it through scripts/bench render_run)\n");
        return 1;
    }
    engine::UiFonts::Install();
    const zelvaro::TrackContent content = zelvaro::TrackContent::Load(zelvaro::ContentDir() + "/track");
    const std::vector<int> scenes = content.SceneIndices(false);

    std::vector<Sample> all;
    std::vector<std::pair<int, double>> perScene;
    const char* aaName = "";
    for (int scene : scenes) {
        platform::Device device;
        engine::KeyValueStore store;
        store.Open((dataDir / ("progress-" + std::to_string(scene) + ".db")).string());
        zelvaro::GameRandom::Seed(7);
        engine::RenderSettings::Reset();
        auto game = std::make_unique<Game>();
        zelvaro::GameContext::world = &game->world;
        zelvaro::GameContext::store = &store;
        zelvaro::GameContext::device = &device;
        zelvaro::InstallPageHooks(zelvaro::Modules);
        zelvaro::SaveLoadData::UseSettings(zelvaro::SaveSettings::Load(dataDir.string()));
        zelvaro::Modules.LoadDataSave();
        zelvaro::Modules.ResetGame();
        zelvaro::GameSounds::Install();

        game->renderer = std::make_unique<engine::Renderer>(game->world);
        if (!game->renderer->Initialize(&engine::Window::GetProcAddress)) return 1;
        if (aa) game->renderer->SetAntiAliasing(*aa);
        aaName = engine::AntiAliasingName(game->renderer->antiAliasing());
        game->renderer->SetScreenSize(window.drawableWidth(), window.drawableHeight());
        game->input.input().SetScreenSize(engine::Vec2(window.drawableWidth(), window.drawableHeight()));
        zelvaro::DemoRun::Options demo;
        demo.scene = scene;
        if (!zelvaro::DemoRun::Start(game->world, zelvaro::ContentDir(), true, kFrame, demo)) return 1;
        zelvaro::RunEvents::sink = nullptr;  // the game itself prints no event lines

        for (int i = 0; i < 60; ++i) {  // uploads, shader compiles, glyphs
            game->world.Frame(kFrame);
            game->renderer->Render();
            window.SwapBuffers();
        }
        using Clock = std::chrono::steady_clock;
        std::vector<Sample> samples;
        samples.reserve(static_cast<std::size_t>(frames));
        for (int i = 0; i < frames; ++i) {
            const double cpu0 = CpuMs(CLOCK_PROCESS_CPUTIME_ID), main0 = CpuMs(CLOCK_THREAD_CPUTIME_ID);
            const auto t0 = Clock::now();
            game->world.Frame(kFrame);
            const auto t1 = Clock::now();
            game->renderer->Render();
            engine::gl::Finish();
            const auto t2 = Clock::now();
            window.SwapBuffers();
            const auto t3 = Clock::now();
            const double cpu1 = CpuMs(CLOCK_PROCESS_CPUTIME_ID), main1 = CpuMs(CLOCK_THREAD_CPUTIME_ID);
            const auto& stats = game->renderer->stats();
            samples.push_back(Sample{std::chrono::duration<double, std::milli>(t3 - t0).count(),
                                     std::chrono::duration<double, std::milli>(t2 - t1).count(), cpu1 - cpu0, main1 - main0, stats.drawCalls,
                                     stats.triangles});
        }
        std::vector<double> ms;
        for (const Sample& s : samples) ms.push_back(s.frameMs);
        perScene.emplace_back(scene, Median(ms));
        all.insert(all.end(), samples.begin(), samples.end());
        std::fflush(stdout);
        zelvaro::GameContext::world = nullptr;
        game.reset();
    }
    if (all.empty()) {
        std::fprintf(stderr, "bench_render_run: the content has no normal scene\n");
        return 1;
    }
    std::vector<double> frame, render, cpu, mainThread;
    std::vector<int> calls;
    std::vector<std::size_t> triangles;
    for (const Sample& s : all) {
        frame.push_back(s.frameMs);
        render.push_back(s.renderMs);
        cpu.push_back(s.cpuMs);
        mainThread.push_back(s.mainMs);
        calls.push_back(s.drawCalls);
        triangles.push_back(s.triangles);
    }
    std::sort(frame.begin(), frame.end());
    std::printf("anti_aliasing=%s\n", aaName);
    std::printf("frames=%zu frames over %zu scenes\n", all.size(), perScene.size());
    for (const auto& [scene, ms] : perScene) std::printf("render_run_scene%d_frame_ms=%.2f ms\n", scene, ms);
    std::printf("render_run_render_ms=%.2f ms\n", Median(render));
    std::printf("render_run_cpu_ms=%.2f ms\n", Median(cpu));
    std::printf("render_run_main_thread_ms=%.2f ms\n", Median(mainThread));
    std::printf("render_run_frame_p90_ms=%.2f ms\n", frame[frame.size() * 9 / 10]);
    std::printf("render_run_draw_calls=%d calls\n", Median(calls));
    std::printf("render_run_triangles=%zu triangles\n", Median(triangles));
    std::printf("render_run_frame_ms=%.2f ms\n", Median(frame));
    return 0;
}
