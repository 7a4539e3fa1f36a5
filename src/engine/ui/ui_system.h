#pragma once
// The UI of a world: lays out every canvas, routes pointer input to widgets and lists what to
// draw. At the start of each frame it applies the input, lays out and delivers presses, drags,
// clicks, the wheel and typed text (so handlers run before Update); after LateUpdate it updates
// the widgets' looks, lays out again, moves scroll views and builds the draw list for the
// renderer (add the UISystem before the renderer so the list is fresh when it draws).
#include <unordered_map>
#include <vector>

#include "engine/handle.h"
#include "engine/input/input.h"
#include "engine/ui/ui_draw_item.h"
#include "engine/world.h"

namespace engine::ui {

class Canvas;
class Graphic;
class PointerHandler;
class RectTransform;
class ScrollView;
class Selectable;
class TextInput;

class UISystem : public WorldSystem {
public:
    UISystem(World& world, Input& input);
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    void FrameBegin(const Time& time) override;
    void LateFrame(const Time& time) override;

    /// Lays out every canvas and rebuilds the draw list now (tests, right after building UI).
    void Refresh();
    const std::vector<UiDrawItem>& drawList() const { return drawList_; }

    /// The front-most raycast-target graphic under a screen point, or null.
    Graphic* Raycast(Vec2 screenPoint) const;
    /// Whether the pointer (default: the primary one) is over a widget that catches it.
    bool IsPointerOverWidget(int pointer = -1) const;
    /// The object a held pointer went down on, or null.
    SceneObject* PressedObject(int pointer = -1) const;

    TextInput* focusedInput() const;
    void SetFocus(TextInput* input);
    /// A text input is focused: the window layer should deliver text (and show an on-screen
    /// keyboard where there is one).
    bool textInputActive() const { return focusedInput() != nullptr; }

    /// Canvas units a pointer travels before a press becomes a drag.
    float dragThreshold = 10.0f;

    Input& input() const { return input_; }
    World& world() const { return world_; }
    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);

private:
    struct Found {
        Handle<Component> component;
        PointerHandler* handler = nullptr;
        PointerHandler* get() const;
    };
    struct Track {
        Found press, drag;
        Handle<Canvas> canvas;
        Handle<SceneObject> hit;
        bool dragging = false;
        bool eligibleForClick = true;
    };
    struct Walk {
        float alpha = 1.0f;
        bool blocks = true;
        bool clipped = false;
        Rect clip;
    };
    enum class Want { press, drag, scroll };

    std::vector<Canvas*> RootCanvases() const;
    void Layout();
    void BuildDrawList();
    void LayoutTree(RectTransform& rt);
    void DrawTree(const RectTransform& rt, Canvas& canvas, const Mat4& worldToCanvas, Walk walk);
    void RoutePointers();
    void RouteWheel();
    void RouteText();
    const UiDrawItem* HitItem(Vec2 screenPoint) const;
    static Found FindHandler(SceneObject* from, Want want);

    World& world_;
    Input& input_;
    std::vector<Canvas*> canvases_;
    std::vector<UiDrawItem> drawList_;
    std::vector<Handle<Selectable>> selectables_;
    std::vector<Handle<ScrollView>> scrollViews_;
    std::unordered_map<int, Track> tracks_;
    Handle<TextInput> focused_;
};

}  // namespace engine::ui
