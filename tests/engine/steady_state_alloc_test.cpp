// Steady-state frames take nothing from the heap. This file replaces the global operator new
// of the engine test program to count (bench/support/alloc_counter.h; no other test includes it).
#include <gtest/gtest.h>

#include <vector>

#include "../../bench/support/alloc_counter.h"
#include "engine/world.h"
// For the UI's steady state, below.
#include "engine/input/input.h"
#include "engine/render/sprite_batch.h"
#include "engine/render/text_drawer.h"
#include "engine/render/ui_drawer.h"
#include "engine/text/ui_fonts.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/vertical_layout_group.h"

using namespace engine;

namespace {

// Keeps every kind of timed work in motion at once: a repeating call, a one-shot call that renews
// itself, an endless task and short tasks that come and go. The counters let a test prove that the
// work really ran while the heap was idle.
struct Busy : Component {
    int calls = 0, resumed = 0, ticks = 0;
    void Tick() { ++calls; }
    // Exactly one call stays pending, as the one that is running has to queue its successor; the
    // queue takes and gives back an entry each time without growing.
    void Rearm() {
        ++calls;
        Invoke(&Busy::Rearm, 0.03f);
    }
    // Starts a fresh task every 0.1 s. Each needs storage for its coroutine, so the count can stay
    // at zero only if the storage of ended tasks is used again.
    void Restart() {
        StartCoroutine(Short());
        Invoke(&Busy::Restart, 0.1f);
    }
    void Update() override { ++ticks; }
    void FixedUpdate() override { ++ticks; }
    // Goes through four different waits per round, so one endless task visits each waiting path
    // again and again. The last condition holds once calls has left zero and then no longer blocks
    // for good.
    Task Loop() {
        for (;;) {
            co_await WaitForSeconds(0.05f);
            co_await NextFrame();
            co_await NextPhysicsStep();
            co_await WaitUntil([this] { return calls > 0; });
            ++resumed;
        }
    }
    Task Short() {
        co_await NextFrame();
        ++resumed;
    }
};

}  // namespace

TEST(SteadyState, FramesWithTimedCallsTasksPoolsAndLookupsAllocateNothing) {
    World world;
    std::vector<Busy*> busy;
    for (int i = 0; i < 40; ++i) {
        SceneObject* o = world.CreateObject("Busy");
        for (int c = 0; c < 3; ++c) world.CreateObject("Part", o);
        auto* b = o->AddComponent<Busy>();
        // Five start delays (0 to 0.04 s) and three periods (0.02 to 0.04 s) spread the due times,
        // so calls of different components interleave in the queue instead of falling due in one
        // block.
        b->InvokeRepeating(&Busy::Tick, 0.01f * static_cast<float>(i % 5), 0.02f + 0.01f * static_cast<float>(i % 3));
        b->Invoke(&Busy::Rearm, 0.03f);
        b->StartCoroutine(b->Loop());
        b->Restart();
        busy.push_back(b);
    }
    std::vector<SceneObject*> pool;
    for (int p = 0; p < 6; ++p) {
        SceneObject* piece = world.CreateObject("Piece");
        for (int c = 0; c < 5; ++c) world.CreateObject("Coin", piece)->AddComponent<Busy>();
        // Pieces 0, 2 and 4 start active. From the third run on, three neighbouring pieces are
        // active, a window that moves on by one each frame.
        piece->SetActive(p % 2 == 0);
        pool.push_back(piece);
    }
    // Placed under a child of the 31st busy object, so the lookup by name has to go below the
    // roots.
    world.CreateObject("Target", busy[30]->object().child(2));
    int frame = 0, found = 0;
    auto run = [&] {
        pool[static_cast<std::size_t>(frame % 6)]->SetActive(false);
        pool[static_cast<std::size_t>((frame + 3) % 6)]->SetActive(true);
        found += world.Find("Target") != nullptr;
        // The name that does not exist is the lookup's worst case: nothing ends the search early,
        // and it must add nothing to found.
        found += world.Find("Nowhere") != nullptr;
        world.Frame(0.02f);
        ++frame;
    };
    // Warm-up: 100 frames are 2 s of game time, some twenty restarts and sixteen full turns of the
    // pool, so containers reach their final capacity before counting begins.
    for (int i = 0; i < 100; ++i) run();
    const std::size_t before = bench::Allocations();
    for (int i = 0; i < 300; ++i) run();
    // Taken before the expectations below, so that nothing gtest allocates for them is counted.
    const std::size_t allocations = bench::Allocations() - before;
    EXPECT_EQ(allocations, 0u);
    // 100 + 300 runs find the target once each and the missing name never.
    EXPECT_EQ(found, 400);
    // Guards against an empty success: with no timed calls or tasks running, zero allocations
    // would prove nothing.
    EXPECT_GT(busy[0]->calls, 100);
    EXPECT_GT(busy[0]->resumed, 10);
}

TEST(SteadyState, InputFramesWithoutEventsAllocateNothing) {
    Input input;
    input.Push(InputEvent::PointerDown(Vec2(10.0f, 10.0f)));
    // One press and one release go through first, so whatever storage events need exists before
    // the count starts.
    input.BeginFrame(0.0);
    input.Push(InputEvent::PointerUp(Vec2(10.0f, 10.0f)));
    input.BeginFrame(0.1);
    const std::size_t before = bench::Allocations();
    for (int i = 0; i < 100; ++i) input.BeginFrame(0.2 + 0.01 * i);
    EXPECT_EQ(bench::Allocations() - before, 0u);
    EXPECT_FALSE(input.GetPointer());
}

// A UI frame that changes nothing, one that only recolours, and one that scrolls a list (the draw
// list rebuilt) allocate nothing, drawing included (label lines are shaped once and kept).
TEST(SteadyState, UiFramesAllocateNothingWhenIdleRecolouredOrScrolled) {
    using namespace engine::ui;
    // Labels are measured by the shaper from here on. The measure is static, shared by all labels,
    // so it is set before any layout runs.
    UiFonts::Install();
    World world;
    Input input;
    UISystem ui(world, input);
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
    content->object().AddComponent<VerticalLayoutGroup>()->childForceExpandHeight = false;
    content->object().AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::preferredSize;
    scroll->content = content->HandleAs<RectTransform>();
    Image* first = nullptr;
    for (int i = 0; i < 40; ++i) {
        // Forty rows of 60 make a content 2400 high against a screen of 900, which leaves plenty
        // to scroll.
        RectTransform* row = RectTransform::Create(world, "Row", &content->object());
        Image* back = row->object().AddComponent<Image>();
        if (!first) first = back;
        row->object().AddComponent<LayoutElement>()->preferredHeight = 60;
        RectTransform* text = RectTransform::Create(world, "Text", &row->object());
        text->Stretch();
        // At 40 characters or more the text exceeds the small-string buffer of the common standard
        // libraries, so a copy made per frame would show up in the count.
        text->object().AddComponent<Label>()->text = "A name long enough to live on the heap " + std::to_string(i);
    }
    UiDrawer drawer;
    TextDrawer text;
    SpriteBatch batch;
    float y = 450.0f;
    int frame = 0;
    // kind 0 changes nothing, 1 switches one image's alpha between 1 and 0.5, and 2 drags the
    // pointer 7 px per frame, jumping back to 200 once it has passed 800.
    auto run = [&](int kind) {
        if (kind == 1) first->tint = Color(1, 1, 1, frame % 2 ? 0.5f : 1.0f);
        if (kind == 2) {
            y = y > 800.0f ? 200.0f : y + 7.0f;
            input.Push(InputEvent::PointerMove(Vec2(270, y)));
        }
        world.Frame(1.0f / 60.0f);
        batch.Begin(540, 900);
        drawer.Draw(ui.drawList(), batch, text, 900);
        ++frame;
    };
    // The pointer goes down once and is never released, so the moves of kind 2 are a drag and not
    // a hover.
    input.Push(InputEvent::PointerDown(Vec2(270, 450)));
    for (int kind = 0; kind < 3; ++kind) {
        // Each kind gets its own 60 frames to settle, because its first frames may still build or
        // grow something.
        for (int i = 0; i < 60; ++i) run(kind);
        const std::size_t before = bench::Allocations();
        const UISystem::Stats stats = ui.stats();
        for (int i = 0; i < 60; ++i) run(kind);
        EXPECT_EQ(bench::Allocations() - before, 0u) << "kind " << kind;
        if (kind < 2) {
            // A tint alone has to reach the draw list without a rebuild of it.
            EXPECT_EQ(ui.stats().drawListBuilds, stats.drawListBuilds) << "kind " << kind;
        } else {
            EXPECT_GT(ui.stats().drawListBuilds, stats.drawListBuilds) << "the list moved";
        }
    }
    // An empty list would have made every count above zero without drawing anything.
    EXPECT_FALSE(ui.drawList().empty());
}
