#pragma once
// A scroll view: the player drags its content inside the viewport (its own rectangle unless set;
// give the viewport a RectMask to clip). Released, the content keeps gliding (inertia, slowed by
// decelerationRate per second) and an elastic view springs back inside its bounds (elasticity is
// the spring's smoothing time in seconds). Runs on the unscaled clock, so it works while paused.
// Content and viewport are expected unrotated and unscaled relative to each other.
#include <functional>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect.h"
#include "engine/component.h"

namespace engine::ui {

class RectTransform;

class ScrollView : public Component, public PointerHandler {
public:
    enum class MovementType { unrestricted, elastic, clamped };

    Handle<RectTransform> content;
    Handle<RectTransform> viewport;  // null: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    /// Canvas units per wheel notch.
    float scrollSensitivity = 40.0f;
    /// Runs when the content moved, with the normalised position.
    std::function<void(Vec2)> onValueChanged;

    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = Vec2(0.0f); }
    bool isDragging() const { return dragging_; }
    /// 0 shows the start (left / bottom) of the content, 1 its end.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 n);

    /// One frame of gliding and springing back (the UI system calls it after layout).
    void Step(float dt);

    bool HandlesDrag() const override { return true; }
    bool HandlesScroll() const override { return true; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void OnScroll(const PointerEvent& e) override;

protected:
    void OnDisabled() override;
    void OnCopied(const CopyMap& map) override;

private:
    RectTransform* view() const;
    void UpdateBounds();
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentPosition(Vec2 p);

    Rect viewBounds_, contentBounds_;
    Vec2 velocity_{0.0f};
    Vec2 prevPosition_{0.0f};
    Vec2 pointerStart_{0.0f};
    Vec2 contentStart_{0.0f};
    bool dragging_ = false;
    bool scrolling_ = false;
    Vec2 lastNormalized_{-1.0f};
};

}  // namespace engine::ui
