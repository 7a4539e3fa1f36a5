#pragma once
// Pointer callbacks of a UI component. The UI system hits the front-most raycast-target graphic
// and hands the press to the nearest object at or above it whose handler takes presses, the drag
// to the nearest that takes drags. A press released over the same handler is a click, unless a
// drag started in between.
#include "engine/ui/pointer_event.h"

namespace engine::ui {

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    /// Takes pointer down, up and click.
    virtual bool HandlesPress() const { return false; }
    /// Takes begin drag, drag and end drag.
    virtual bool HandlesDrag() const { return false; }
    /// Takes the mouse wheel.
    virtual bool HandlesScroll() const { return false; }
    /// Drags from the press on, without waiting for the pointer to travel the drag threshold.
    virtual bool DragsAtOnce() const { return false; }

    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    virtual void OnScroll(const PointerEvent&) {}
};

}  // namespace engine::ui
