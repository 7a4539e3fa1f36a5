// Frame time of the rendering test card (50,000 triangles by default) at 480 x 800: the world's
// frame with the renderer's drawing, finished on the GPU (glFinish) and swapped. Needs a display;
// scripts/bench render_frame runs it under Xvfb with Mesa's software GL.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/test_card.h"
#include "engine/input/input_system.h"
#include "engine/log.h"
#include "engine/particles/particle_system_manager.h"
#include "engine/render/gl_functions.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/text/ui_fonts.h"
#include "engine/ui/ui_system.h"
#include "engine/window/window.h"
#include "engine/world.h"

namespace {

// Times whole frames of a generated test scene, from world update to buffer swap, and prints the
// median and 90th percentile. The main function opens the window, sets up the renderer, builds the
// scene and runs untimed frames before it hands RenderFrame to Google Benchmark. RenderFrame
// reaches the scene through a global pointer and leaves its times in frameMs, which main sorts
// afterwards. The world is declared first because the systems take it in their constructors, and
// the renderer comes after the window so that it is destroyed before it.
struct Scene {
    engine::World world;
    engine::InputSystem input{world};
    engine::ParticleSystemManager particles{world};
    engine::ui::UISystem ui{world, input.input()};
    engine::Window window;
    std::unique_ptr<engine::Renderer> renderer;
    std::vector<double> frameMs;
    std::size_t sceneTriangles = 0;
};

// Points at a local of main, which sets it before the benchmark runs and outlives it.
Scene* scene = nullptr;

void RenderFrame(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        scene->world.Frame(1.0f / 60.0f);
        scene->renderer->Render();
        // Blocks until the GL work is done; without it the time would cover little more than
        // issuing the commands.
        engine::gl::Finish();
        scene->window.SwapBuffers();
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        // Feeds the manual timing chosen at registration, so the reported time and frameMs hold
        // the same measurements.
        state.SetIterationTime(seconds);
        scene->frameMs.push_back(seconds * 1000.0);
    }
    state.counters["triangles_drawn"] = static_cast<double>(scene->renderer->stats().triangles);
    state.counters["draw_calls"] = scene->renderer->stats().drawCalls;
}

}  // namespace

int main(int argc, char** argv) {
    int triangles = 50000;
    // Text that is not a number becomes 0 through atoi, and negative values are raised to 0.
    if (const char* t = std::getenv("ZELVARO_BENCH_TRIANGLES")) triangles = std::max(0, std::atoi(t));
    Scene s;
    scene = &s;
    engine::Window::Settings settings;
    settings.width = 480;
    settings.height = 800;
    settings.resizable = false;
    if (!s.window.Open(settings)) {
        std::fprintf(stderr, "bench_render_frame: needs a display (run it through scripts/bench render_frame)\n");
        return 1;
    }
    s.renderer = std::make_unique<engine::Renderer>(s.world);
    if (!s.renderer->Initialize(&engine::Window::GetProcAddress)) return 1;
    s.renderer->SetScreenSize(s.window.drawableWidth(), s.window.drawableHeight());
    s.input.input().SetScreenSize(engine::Vec2(s.window.drawableWidth(), s.window.drawableHeight()));
    engine::UiFonts::Install();
    zelvaro::TestCard::Options options;
    options.triangles = triangles;
    zelvaro::TestCard::Build(s.world, options);
    // Counts the triangles in the scene's meshes, to set beside the number the renderer reports as
    // drawn.
    for (auto* r : s.world.FindComponents<engine::MeshRenderer>()) s.sceneTriangles += r->mesh->triangleCount();
    for (int i = 0; i < 30; ++i) {  // uploads, shader compiles, glyphs
        s.world.Frame(1.0f / 60.0f);
        s.renderer->Render();
        s.window.SwapBuffers();
    }
    s.frameMs.clear();

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("render_frame", RenderFrame)
        ->UseManualTime()
        ->Iterations(300)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::vector<double> ms = s.frameMs;
    // Happens when a command-line filter leaves the benchmark out; the indexing below needs at
    // least one sample.
    if (ms.empty()) return 1;
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    // With 300 samples this is index 270, and the median above is index 150.
    const double p90 = ms[ms.size() * 9 / 10];
    std::printf("scene_triangles=%zu triangles\n", s.sceneTriangles);
    std::printf("drawn_triangles=%zu triangles\n", s.renderer->stats().triangles);
    std::printf("draw_calls=%d calls\n", s.renderer->stats().drawCalls);
    std::printf("render_frame_p90_ms=%.2f ms\n", p90);
    std::printf("render_frame_ms=%.2f ms\n", median);
    return 0;
}
