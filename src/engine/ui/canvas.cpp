/*
 * Works out how many screen pixels make one canvas unit and sizes the canvas's rectangle to cover
 * the screen. SetScreenSize stores the screen and clamped insets, derives the scale from them and
 * then writes the rectangle; the conversions to canvas units read that stored scale.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/world.h"

namespace engine::ui {

float Canvas::ScaleFor(Vec2 screen) const {
    // The floor keeps the scale above zero, since sizes and insets are divided by it.
    if (scaleMode == ScaleMode::constantPixelSize) return std::max(constantScale, 1e-4f);
    const Vec2 ref = glm::max(referenceResolution, Vec2(1.0f));
    const float byWidth = std::max(screen.x, 1.0f) / ref.x;
    const float byHeight = std::max(screen.y, 1.0f) / ref.y;
    switch (screenMatchMode) {
        // A 960 x 800 screen against 480 x 800 gives ratios 2 and 1; the smaller, 1, makes the
        // canvas 960 x 800 units.
        case ScreenMatchMode::expand: return std::min(byWidth, byHeight);
        case ScreenMatchMode::shrink: return std::max(byWidth, byHeight);
        case ScreenMatchMode::matchWidthOrHeight: break;
    }
    // Blending the logarithms: halfway between a screen twice as wide and one half as tall is 1.
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(byWidth);
    const float logHeight = std::log2(byHeight);
    return std::exp2(logWidth + (logHeight - logWidth) * m);
}

Insets Canvas::safeAreaInsetsInCanvas() const {
    return Insets{safe_.left / scale_, safe_.bottom / scale_, safe_.right / scale_, safe_.top / scale_};
}

void Canvas::SetScreenSize(Vec2 screenPixels, const Insets& safeAreaPixels) {
    screen_ = glm::max(screenPixels, Vec2(1.0f));
    // Insets never cross: at worst the safe area shrinks to a line in the middle.
    Insets safe;
    safe.left = std::clamp(safeAreaPixels.left, 0.0f, screen_.x);
    // Right gets only what left leaves: on a screen 100 wide, left 70 and right 50 become 70 and
    // 30.
    safe.right = std::clamp(safeAreaPixels.right, 0.0f, screen_.x - safe.left);
    safe.bottom = std::clamp(safeAreaPixels.bottom, 0.0f, screen_.y);
    safe.top = std::clamp(safeAreaPixels.top, 0.0f, screen_.y - safe.bottom);
    safe_ = safe;
    // Must precede size(), which divides by the new scale.
    scale_ = ScaleFor(screen_);
    RectTransform& rt = rectTransform();
    const Vec2 s = size();
    // Each setter runs only on a difference, so a frame with the same screen leaves the rectangle
    // untouched.
    if (rt.anchorMin() != Vec2(0.0f) || rt.anchorMax() != Vec2(0.0f)) rt.SetAnchors(Vec2(0.0f), Vec2(0.0f));
    if (rt.pivot() != Vec2(0.0f)) rt.SetPivot(Vec2(0.0f));
    if (rt.anchoredPosition() != Vec2(0.0f)) rt.SetAnchoredPosition(Vec2(0.0f));
    if (rt.sizeDelta() != s) rt.SetSizeDelta(s);
}

RectTransform& Canvas::rectTransform() const { return *RectTransform::Of(object()); }

void Canvas::OnEnabled() {
    // A world without a UI system is allowed; the canvas is then simply not registered.
    if (auto* ui = world().FindSystem<UISystem>()) ui->AddCanvas(this);
}

void Canvas::OnDisabled() {
    if (auto* ui = world().FindSystem<UISystem>()) ui->RemoveCanvas(this);
}

}  // namespace engine::ui
