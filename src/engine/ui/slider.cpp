/*
 * Keeps a number within a range and converts between it, a fraction from 0 to 1 and a place along
 * a track. Pointer input becomes a fraction in SetFromPointer and ends in Set, which stores the
 * value, updates the anchors and then notifies. A press has to come before its drags, because it
 * sets the grab offset they subtract.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_object.h"
#include "engine/ui/copy_remap.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

float Slider::Clamp(float v) const {
    // Sorting the bounds keeps std::clamp valid when minValue is above maxValue. NaN and both
    // infinities become the lower bound.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(std::isfinite(v) ? v : lo, lo, hi);
    if (wholeNumbers) v = static_cast<float>(RoundToEven(v));
    return v;
}

void Slider::Set(float v, bool notify) {
    const float before = value();
    value_ = Clamp(v);
    // The parts are moved before the handler runs, so it sees them at the new value.
    UpdateVisual();
    if (notify && value_ != before && onValueChanged) {
        auto handler = onValueChanged;
        handler(value_);
    }
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // Also works for a descending range: from 10 to 0, the value 8 gives -2 / -10 = 0.2.
    return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f)); }

int Slider::axis() const {
    return direction == Direction::leftToRight || direction == Direction::rightToLeft ? 0 : 1;
}

bool Slider::reversed() const { return direction == Direction::rightToLeft || direction == Direction::topToBottom; }

RectTransform* Slider::track() const {
    for (RectTransform* part : {handleRect.get(), fillRect.get()}) {
        if (part && part->object().parent()) {
            if (auto* t = part->object().parent()->GetComponent<RectTransform>()) return t;
        }
    }
    return RectTransform::Of(object());
}

void Slider::SetFromPointer(Vec2 screen) {
    RectTransform* t = track();
    const Rect r = t->rect();
    const int a = axis();
    const float length = r.size()[a];
    if (length <= 0.0f) return;
    // On a track from 0 to 200, a pointer at 150 with a grab offset of 10 gives 140, so n is 0.7,
    // or 0.3 when reversed.
    const float local = t->ScreenToLocal(screen)[a] - grabOffset_;
    float n = std::clamp((local - r.min()[a]) / length, 0.0f, 1.0f);
    if (reversed()) n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    if (!IsInteractable()) return;
    grabOffset_ = 0.0f;
    // Grabbing the handle keeps it under the finger instead of jumping its centre there.
    if (RectTransform* h = handleRect.get(); h && h->object().activeInHierarchy() && h->ContainsScreenPoint(e.position)) {
        RectTransform* t = track();
        const int a = axis();
        const Vec2 centre = t->CanvasToLocal(h->canvasRect().center());
        // A pointer at 110 on a handle centred at 100 stores 10. Returning here leaves the value
        // unchanged until the pointer drags.
        grabOffset_ = t->ScreenToLocal(e.position)[a] - centre[a];
        return;
    }
    SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
    if (!IsInteractable()) return;
    SetFromPointer(e.position);
}

void Slider::UpdateVisual() {
    const float n = normalizedValue();
    const int a = axis();
    if (RectTransform* f = fillRect.get()) {
        Vec2 lo = f->anchorMin(), hi = f->anchorMax();
        // At n = 0.3 the fill spans anchors 0 to 0.3, or 0.7 to 1 when reversed. Anchors are
        // written only when they differ, sparing needless updates.
        lo[a] = reversed() ? 1.0f - n : 0.0f;
        hi[a] = reversed() ? 1.0f : n;
        if (lo != f->anchorMin() || hi != f->anchorMax()) f->SetAnchors(lo, hi);
    }
    if (RectTransform* h = handleRect.get()) {
        Vec2 lo = h->anchorMin(), hi = h->anchorMax();
        lo[a] = hi[a] = reversed() ? 1.0f - n : n;
        if (lo != h->anchorMin() || hi != h->anchorMax()) h->SetAnchors(lo, hi);
    }
}

void Slider::OnCopied(const CopyMap& map) {
    fillRect = RemapComponent(map, fillRect);
    handleRect = RemapComponent(map, handleRect);
}

}  // namespace engine::ui
