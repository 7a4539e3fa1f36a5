#pragma once
// Pointer callbacks by function, for surfaces the game watches itself (the run screen's touch
// surface, a list row that opens while pressed). It takes presses when one of the press callbacks
// is set and drags when one of the drag callbacks is set.
#include <functional>

#include "engine/component.h"
#include "engine/ui/pointer_handler.h"

namespace engine::ui {

class EventTrigger : public Component, public PointerHandler {
public:
    using Callback = std::function<void(const PointerEvent&)>;
    Callback onPointerDown, onPointerUp, onPointerClick;
    Callback onBeginDrag, onDrag, onEndDrag;

    bool HandlesPress() const override { return onPointerDown || onPointerUp || onPointerClick; }
    bool HandlesDrag() const override { return onBeginDrag || onDrag || onEndDrag; }
    void OnPointerDown(const PointerEvent& e) override { if (onPointerDown) onPointerDown(e); }
    void OnPointerUp(const PointerEvent& e) override { if (onPointerUp) onPointerUp(e); }
    void OnPointerClick(const PointerEvent& e) override { if (onPointerClick) onPointerClick(e); }
    void OnBeginDrag(const PointerEvent& e) override { if (onBeginDrag) onBeginDrag(e); }
    void OnDrag(const PointerEvent& e) override { if (onDrag) onDrag(e); }
    void OnEndDrag(const PointerEvent& e) override { if (onEndDrag) onEndDrag(e); }
};

}  // namespace engine::ui
