#pragma once
// The UI components of one object, looked up once and kept until a component is added or
// destroyed: the layout, drawing and hit passes visit every UI object every frame, and finding
// components by type each time costs more than the rest of the work.
#include <cstddef>
#include <vector>

#include "engine/handle.h"

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

namespace engine::ui {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class Image;
class Label;
class LayoutElement;
class LayoutGroup;
class LinearLayoutGroup;
class GridLayoutGroup;
class PointerHandler;
class RectMask;
class SafeArea;
class ScrollView;
class Selectable;

struct UiParts {
    struct HandlerRef {
        Handle<Component> component;
        PointerHandler* handler = nullptr;
    };

    Handle<LayoutGroup> group;
    // The group as its kind (valid while `group` is), so per-frame checks need no casts.
    const LinearLayoutGroup* linear = nullptr;
    const GridLayoutGroup* grid = nullptr;
    Handle<ContentSizeFitter> fitter;
    Handle<LayoutElement> element;
    Handle<Label> label;
    Handle<Image> image;
    Handle<CanvasGroup> canvasGroup;
    Handle<RectMask> mask;
    Handle<Canvas> canvas;
    Handle<ScrollView> scroll;
    Handle<SafeArea> safeArea;
    std::vector<Handle<Graphic>> graphics;        // in component order
    std::vector<Handle<Selectable>> selectables;
    std::vector<HandlerRef> handlers;

    /// Up to date for this object's components (looks them up again when they changed).
    void Update(const SceneObject& object);

private:
    // Components are only appended or destroyed, so the count and the last one tell a change
    // (a destroyed last component's handle reads null even if its address is reused).
    std::size_t count_ = static_cast<std::size_t>(-1);
    Handle<Component> last_;
};

}  // namespace engine::ui
