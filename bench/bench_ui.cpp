// A UI frame of a leaderboard-sized list: 200 rows (background, avatar, name, score, index) in
// a scroll view: while the list is dragged (everything on it moves every frame), while nothing
// changes, and while one row's score changes every frame. Heap allocations per frame are counted
// by a replaced global operator new.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/input/input.h"
#include "engine/render/sprite_batch.h"
#include "engine/render/text_drawer.h"
#include "engine/render/ui_drawer.h"
#include "engine/text/ui_fonts.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/vertical_layout_group.h"
#include "engine/world.h"
// The replaced operators pair malloc with free on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include "support/alloc_counter.h"
#pragma GCC diagnostic pop

using namespace engine;
using namespace engine::ui;

namespace {

// ui is built from world and input, so it is declared last: it is constructed after them and
// destroyed before them.
struct ListScene {
    World world;
    Input input;
    UISystem ui{world, input};

    // Builds canvas, view, content and rows, each the parent of the next. A row holds a
    // background, an avatar image and three labels, so 200 rows come to 400 images and 600 labels
    // besides the view's own image.
    explicit ListScene(int rows) {
        input.SetScreenSize(Vec2(540, 900));
        RectTransform* canvas = RectTransform::Create(world, "Canvas", nullptr);
        canvas->object().AddComponent<Canvas>();
        RectTransform* view = RectTransform::Create(world, "View", &canvas->object());
        view->Stretch(Vec2(20, 100), Vec2(20, 100));
        view->object().AddComponent<Image>();
        view->object().AddComponent<RectMask>();
        auto* scroll = view->object().AddComponent<ScrollView>();
        scroll->horizontal = false;
        RectTransform* content = RectTransform::Create(world, "Content", &view->object());
        // Anchored along one whole edge with the pivot on it, so height changes by the fitter
        // extend the list away from that edge.
        content->SetAnchors(Vec2(0, 1), Vec2(1, 1));
        content->SetPivot(Vec2(0.5f, 1));
        auto* column = content->object().AddComponent<VerticalLayoutGroup>();
        column->childForceExpandHeight = false;
        column->spacing = 2;
        // The list takes its height from the rows: 200 rows of 80 with 199 gaps of 2 make 16398,
        // far beyond the screen's 900, so there is plenty to scroll.
        content->object().AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::preferredSize;
        scroll->content = content->HandleAs<RectTransform>();
        for (int i = 0; i < rows; ++i) {
            RectTransform* row = RectTransform::Create(world, "Item", &content->object());
            row->object().AddComponent<Image>()->color = i % 2 ? Color(235 / 255.0f, 235 / 255.0f, 235 / 255.0f, 1) : Color(1);
            row->object().AddComponent<LayoutElement>()->preferredHeight = 80;
            auto* line = row->object().AddComponent<HorizontalLayoutGroup>();
            line->spacing = 8;
            line->childForceExpandWidth = false;
            RectTransform* avatar = RectTransform::Create(world, "Avatar", &row->object());
            avatar->object().AddComponent<Image>();
            avatar->object().AddComponent<LayoutElement>()->preferredWidth = 64;
            for (const char* name : {"Index", "Name", "Score"}) {
                RectTransform* t = RectTransform::Create(world, name, &row->object());
                auto* label = t->object().AddComponent<Label>();
                // Only the name carries a colour tag, so rich text is part of the measured work.
                // Row 5 shows 5 in its name and 685 in both index and score.
                label->text = std::string(name) == "Name" ? "PLAYER <color=green>" + std::to_string(i) + "</color>"
                                                          : std::to_string(i * 137);
                t->object().AddComponent<LayoutElement>()->flexibleWidth = std::string(name) == "Name" ? 1 : 0;
            }
        }
        ui.Refresh();
    }
};

struct Figures {
    double micros = 0.0;
    double allocationsPerFrame = 0.0;
};
// One per benchmark: RunFrames fills in the allocations, Capture the times, and main prints both.
// The library may call a benchmark several times while it searches for an iteration count; the
// last call's allocation figure stays.
Figures g_drag, g_idle, g_oneLabel, g_drawn;

// Warm-up frames are left out of the allocation count: first layouts fill caches.
template <class Step>
void RunFrames(benchmark::State& state, ListScene& scene, Figures& out, Step step) {
    for (int i = 0; i < 30; ++i) step(i);
    const std::size_t before = bench::Allocations();
    std::int64_t frames = 0;
    for (auto _ : state) {
        step(static_cast<int>(frames++));
        benchmark::DoNotOptimize(scene.ui.drawList().size());
    }
    // Worked out before the counters are set, because adding to that map allocates too. 900
    // allocations over 300 frames give 3.00; zero frames give 0 instead of a division by zero.
    out.allocationsPerFrame =
        frames ? static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames) : 0.0;
    state.counters["items"] = static_cast<double>(scene.ui.drawList().size());
    state.counters["allocs_per_frame"] = out.allocationsPerFrame;
}

void BM_UiListFrame(benchmark::State& state) {
    ListScene scene(static_cast<int>(state.range(0)));
    // The press at the screen centre is never released, so the later moves form one long drag. It
    // gets a frame of its own before the first move.
    scene.input.Push(InputEvent::PointerDown(Vec2(270, 450)));
    scene.world.Frame(1.0f / 60.0f);
    float y = 450.0f;
    RunFrames(state, scene, g_drag, [&](int) {
        // Moves 3 units per frame from 450; the step after 801 jumps back to 200, and later laps
        // run from 200 to 803. The position differs from one frame to the next, so the list keeps
        // moving.
        y = y > 800.0f ? 200.0f : y + 3.0f;
        scene.input.Push(InputEvent::PointerMove(Vec2(270, y)));
        scene.world.Frame(1.0f / 60.0f);
    });
}
BENCHMARK(BM_UiListFrame)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_UiListIdleFrame(benchmark::State& state) {
    ListScene scene(static_cast<int>(state.range(0)));
    RunFrames(state, scene, g_idle, [&](int) { scene.world.Frame(1.0f / 60.0f); });
}
BENCHMARK(BM_UiListIdleFrame)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_UiListOneLabelFrame(benchmark::State& state) {
    ListScene scene(static_cast<int>(state.range(0)));
    // Each row has an object called Score; Find returns one of them, and its label pointer is kept
    // because the tree does not change afterwards.
    Label* score = scene.world.Find("Score")->GetComponent<Label>();
    // Short numbers stay in the string's own buffer: the count is the UI's, not the text's.
    RunFrames(state, scene, g_oneLabel, [&](int i) {
        // Consecutive numbers differ, also at the wrap from 999 to 0, so each frame has a text
        // change to handle.
        score->text = std::to_string(i % 1000);
        scene.world.Frame(1.0f / 60.0f);
    });
}
BENCHMARK(BM_UiListOneLabelFrame)->Arg(200)->Unit(benchmark::kMicrosecond);

// The renderer's share of an unchanged frame: the draw list turned into sprite-batch triangles
// (label lines shaped once and kept), everything short of the GL calls.
void BM_UiListDrawnIdleFrame(benchmark::State& state) {
    // Installed before the scene, whose constructor already refreshes the labels.
    UiFonts::Install();
    ListScene scene(static_cast<int>(state.range(0)));
    // These live across frames, so the measured frames reuse what the warm-up left in them.
    UiDrawer drawer;
    TextDrawer text;
    SpriteBatch batch;
    RunFrames(state, scene, g_drawn, [&](int) {
        scene.world.Frame(1.0f / 60.0f);
        batch.Begin(540, 900);
        drawer.Draw(scene.ui.drawList(), batch, text, 900);
    });
}
BENCHMARK(BM_UiListDrawnIdleFrame)->Arg(200)->Unit(benchmark::kMicrosecond);

class Capture : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // With --benchmark_repetitions the median stands for the runs.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
            // GetAdjustedRealTime is the time per iteration in the benchmark's own unit, so the
            // value is in microseconds only because each registration asks for kMicrosecond.
            // Aggregates are reported after the runs, so a median replaces the single values.
            if (r.run_name.function_name == "BM_UiListFrame") g_drag.micros = r.GetAdjustedRealTime();
            if (r.run_name.function_name == "BM_UiListIdleFrame") g_idle.micros = r.GetAdjustedRealTime();
            if (r.run_name.function_name == "BM_UiListOneLabelFrame") g_oneLabel.micros = r.GetAdjustedRealTime();
            if (r.run_name.function_name == "BM_UiListDrawnIdleFrame") g_drawn.micros = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Capture reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The 200 in these names repeats the Arg(200) of the registrations and has to change with it.
    // A benchmark left out by the filter prints zeros.
    std::printf("ui_list_frame_200_rows=%.1f us\n", g_drag.micros);
    std::printf("ui_list_idle_frame_200_rows=%.1f us\n", g_idle.micros);
    std::printf("ui_list_one_label_frame_200_rows=%.1f us\n", g_oneLabel.micros);
    std::printf("ui_list_drawn_idle_frame_200_rows=%.1f us\n", g_drawn.micros);
    std::printf("ui_drag_allocations_per_frame=%.2f count\n", g_drag.allocationsPerFrame);
    std::printf("ui_idle_allocations_per_frame=%.2f count\n", g_idle.allocationsPerFrame);
    std::printf("ui_one_label_allocations_per_frame=%.2f count\n", g_oneLabel.allocationsPerFrame);
    std::printf("ui_drawn_idle_allocations_per_frame=%.2f count\n", g_drawn.allocationsPerFrame);
    return 0;
}
