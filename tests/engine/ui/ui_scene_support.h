#pragma once
// A world with input, a UI system and one 480 × 800 canvas, plus helpers that place widgets by
// canvas rectangles and drive the pointer frame by frame.
#include <string>

#include "engine/input/input.h"
#include "engine/layers.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/world.h"

namespace uitest {

using namespace engine;
using namespace engine::ui;

struct UiScene {
    World world;
    Input input;
    UISystem ui{world, input};
    Canvas* canvas = nullptr;
    float dt = 1.0f / 60.0f;

    explicit UiScene(Vec2 screen = Vec2(480.0f, 800.0f)) {
        input.SetScreenSize(screen);
        canvas = RectTransform::Create(world, "Canvas", nullptr)->object().AddComponent<Canvas>();
        ui.Refresh();
    }

    SceneObject& root() const { return canvas->object(); }

    /// A widget whose rectangle is `r` in its parent's space (origin at the parent's lower-left).
    RectTransform* Box(const std::string& name, const Rect& r, SceneObject* parent = nullptr) {
        RectTransform* rt = RectTransform::Create(world, name, parent ? parent : &root());
        rt->SetPlacement(Vec2(0.0f), Vec2(0.0f), r.size(), r.center());
        return rt;
    }
    Image* Panel(const std::string& name, const Rect& r, SceneObject* parent = nullptr) {
        return Box(name, r, parent)->object().AddComponent<Image>();
    }
    /// A button with an image, counting its clicks into `clicks`.
    Button* MakeButton(const std::string& name, const Rect& r, int* clicks, SceneObject* parent = nullptr) {
        Image* img = Panel(name, r, parent);
        Button* b = img->object().AddComponent<Button>();
        b->onClick = [clicks] { ++*clicks; };
        return b;
    }

    void Frame() { world.Frame(dt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Press(Vec2 screen, int pointer = 0) {
        input.Push(InputEvent::PointerDown(screen, pointer));
        Frame();
    }
    void MoveTo(Vec2 screen, int pointer = 0) {
        input.Push(InputEvent::PointerMove(screen, pointer));
        Frame();
    }
    void Release(Vec2 screen, int pointer = 0) {
        input.Push(InputEvent::PointerUp(screen, pointer));
        Frame();
    }
    void Tap(Vec2 screen) {
        Press(screen);
        Release(screen);
    }
    /// Press at `from`, move in `steps` frames to `to` (without releasing).
    void DragTo(Vec2 from, Vec2 to, int steps) {
        Press(from);
        for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / steps));
    }
};

}  // namespace uitest
