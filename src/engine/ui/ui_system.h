#pragma once
// The UI of a world: lays out every canvas, routes pointer input to widgets and lists what to
// draw. At the start of each frame it applies the input, brings layout and draw list up to date
// (when there is input to route) and delivers presses, drags, clicks, the wheel and typed text
// (so handlers run before Update); after LateUpdate it brings the layout up to date for the
// scroll views, updates the widgets' looks, moves scroll views and brings layout and draw list
// up to date again for the renderer. Hits are tested against the draw list, front to back;
// canvases of equal sorting order are in scene-tree order, so no hit depends on addresses or on
// the order canvases were switched on in.
//
// Change tracking: widgets are plain fields set by game code, so the system keeps a snapshot of
// what layout and drawing read from every UI object (tree shape, active flags, components,
// transform and rectangle versions, layout settings, label texts, group alphas) and compares it
// each time. Only the subtrees whose layout inputs changed are laid out again (from the nearest
// ancestor whose layout group arranges them), and the draw list is rebuilt only when something
// it holds changed; colours and tints are refreshed in place. A frame with no change lays out
// nothing, rebuilds nothing and allocates nothing.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/handle.h"
#include "engine/input/input.h"
#include "engine/ui/rect.h"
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
    /// Lays out what changed and rebuilds the draw list if needed, now.
    void Update();
    /// Makes the next update lay out everything (for a change the snapshot cannot see).
    void MarkDirty() { forceFull_ = true; }

    /// The safe area's insets from the screen's edges in screen pixels (notches, system bars), as
    /// the platform reports them; every canvas passes them to its SafeArea objects.
    void SetSafeAreaInsets(const Insets& pixels) { safeArea_ = pixels; }
    const Insets& safeAreaInsets() const { return safeArea_; }

    /// What the updates did so far: tests check that unchanged frames do nothing.
    struct Stats {
        std::uint64_t fullLayouts = 0;     ///< every canvas laid out
        std::uint64_t partialLayouts = 0;  ///< subtrees laid out
        std::uint64_t drawListBuilds = 0;
    };
    const Stats& stats() const { return stats_; }
    const std::vector<UiDrawItem>& drawList() const { return drawList_; }

    /// The draw list as text, for diagnostics and tests: a line "screen W H", then one line per
    /// item, back to front: its object's path from the canvas ("Canvas/Panel/Label"), its kind
    /// and its bounds in screen pixels from the top left (x, y, width, height), tab-separated;
    /// a label's line ends with its shown text (newlines, tabs and backslashes escaped as \n,
    /// \t and \\).
    std::string DescribeDrawList() const;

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

    // What layout and drawing last read from one UI object (pre-order over the canvases).
    struct Node {
        SceneObject* object = nullptr;
        RectTransform* rect = nullptr;
        Canvas* canvas = nullptr;     // root canvas of a canvas root node, else null
        int parent = -1;
        int end = 0;                  // one past its subtree
        bool active = false;
        bool arranges = false;        // an enabled layout group places its children
        std::size_t childCount = 0, componentCount = 0;
        std::uint64_t transformVersion = 0, rectVersion = 0;
        std::array<float, 40> layout{};  // settings of its layout components, label, image, canvas
        const void* font = nullptr;
        const void* picture = nullptr;
        std::string text;
        std::uint8_t layoutUsed = 0, lookUsed = 0;
        std::array<float, 8> look{};     // canvas group, mask and which graphics are enabled
    };
    struct ScanResult {
        bool structure = false;
        bool draw = false;
        bool layout = false;
    };

    void CollectRootCanvases();
    ScanResult Scan();
    void ScanTree(RectTransform& rt, int parent, Canvas* rootCanvas, ScanResult& result);
    void MarkLayout(int node);
    void LayoutAll();
    void LayoutDirty();
    void CollectWidgets();
    void RefreshLooks();
    void BuildDrawList();
    void LayoutOne(RectTransform& rt);
    void LayoutTree(RectTransform& rt);
    void LayoutChanged(std::size_t node);
    void DrawTree(std::size_t node, Canvas& canvas, const Mat4& worldToCanvas, Walk walk);
    void RoutePointers();
    void RouteWheel();
    void RouteText();
    const UiDrawItem* HitItem(Vec2 screenPoint) const;
    static Found FindHandler(SceneObject* from, Want want);

    World& world_;
    Input& input_;
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> roots_;
    std::vector<Node> nodes_;
    std::vector<char> layoutDirty_;  // per node: lay out its subtree
    std::size_t cursor_ = 0;
    bool forceFull_ = true;
    Insets safeArea_;
    Stats stats_;
    std::vector<UiDrawItem> drawList_;
    std::vector<Handle<Selectable>> selectables_;
    std::vector<Handle<ScrollView>> scrollViews_;
    std::unordered_map<int, Track> tracks_;
    Handle<TextInput> focused_;
};

}  // namespace engine::ui
