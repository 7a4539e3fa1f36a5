#pragma once
// A slider: a value between minValue and maxValue set by pressing or dragging along its track
// (the handle's parent rectangle, else the fill's parent, else its own). The fill rectangle is
// stretched to the value, the handle placed at it.
#include <functional>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class RectTransform;

class Slider : public Selectable {
public:
    enum class Direction { leftToRight, rightToLeft, bottomToTop, topToBottom };

    Direction direction = Direction::leftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    /// Runs when the value changes (by the player or SetValue), with the new value.
    std::function<void(float)> onValueChanged;

    float value() const { return Clamp(value_); }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    bool HandlesPress() const override { return true; }
    bool HandlesDrag() const override { return true; }
    bool DragsAtOnce() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void UpdateVisual() override;

protected:
    void OnCopied(const CopyMap& map) override;

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    int axis() const;
    bool reversed() const;
    RectTransform* track() const;
    void SetFromPointer(Vec2 screen);

    float value_ = 0.0f;
    float grabOffset_ = 0.0f;  // where on the handle it was grabbed, along the axis
};

}  // namespace engine::ui
