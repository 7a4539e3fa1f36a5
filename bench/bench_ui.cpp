// A UI frame of a leaderboard-sized list: 200 rows (background, avatar, name, score, index) in
// a scroll view, laid out, routed and listed for drawing every frame while the list is dragged.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/input/input.h"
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

using namespace engine;
using namespace engine::ui;

namespace {

struct ListScene {
    World world;
    Input input;
    UISystem ui{world, input};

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
        content->SetAnchors(Vec2(0, 1), Vec2(1, 1));
        content->SetPivot(Vec2(0.5f, 1));
        auto* column = content->object().AddComponent<VerticalLayoutGroup>();
        column->childForceExpandHeight = false;
        column->spacing = 2;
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
                label->text = std::string(name) == "Name" ? "PLAYER <color=green>" + std::to_string(i) + "</color>"
                                                          : std::to_string(i * 137);
                t->object().AddComponent<LayoutElement>()->flexibleWidth = std::string(name) == "Name" ? 1 : 0;
            }
        }
        ui.Refresh();
    }
};

double g_frameMicros = 0.0;

void BM_UiListFrame(benchmark::State& state) {
    ListScene scene(static_cast<int>(state.range(0)));
    scene.input.Push(InputEvent::PointerDown(Vec2(270, 450)));
    scene.world.Frame(1.0f / 60.0f);
    float y = 450.0f;
    for (auto _ : state) {
        y = y > 800.0f ? 200.0f : y + 3.0f;
        scene.input.Push(InputEvent::PointerMove(Vec2(270, y)));
        scene.world.Frame(1.0f / 60.0f);
        benchmark::DoNotOptimize(scene.ui.drawList().size());
    }
    state.counters["items"] = static_cast<double>(scene.ui.drawList().size());
}
BENCHMARK(BM_UiListFrame)->Arg(200)->Unit(benchmark::kMicrosecond);

class Capture : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_name.function_name == "BM_UiListFrame") g_frameMicros = r.GetAdjustedRealTime();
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
    std::printf("ui_list_frame_200_rows=%.1f us\n", g_frameMicros);
    return 0;
}
