#pragma once
// The root of a UI tree: a reference-resolution canvas scaled to fit the screen, drawn as an
// overlay after the 3D scene (no camera), canvases in ascending sortingOrder. Canvas units have
// the origin at the lower-left corner of the screen, y up. A canvas inside another canvas's tree
// acts as a plain container.
#include "engine/component.h"
#include "engine/math.h"

namespace engine::ui {

class RectTransform;

class Canvas : public Component {
public:
    enum class ScaleMode {
        constantPixelSize,    ///< one canvas unit is `constantScale` pixels
        scaleWithScreenSize,  ///< fit `referenceResolution`, blending by matchWidthOrHeight
    };

    ScaleMode scaleMode = ScaleMode::scaleWithScreenSize;
    Vec2 referenceResolution{480.0f, 800.0f};
    /// 0 keeps the reference width, 1 the reference height, between blends (logarithmically).
    float matchWidthOrHeight = 0.0f;
    float constantScale = 1.0f;
    int sortingOrder = 0;

    /// Resizes the canvas for this screen (pixels); the UI system calls it every frame.
    void SetScreenSize(Vec2 screenPixels);
    Vec2 screenSize() const { return screen_; }
    /// Screen pixels per canvas unit.
    float scaleFactor() const { return scale_; }
    /// Canvas size in canvas units (the screen divided by the scale factor).
    Vec2 size() const { return screen_ / scale_; }
    Vec2 ScreenToCanvas(Vec2 p) const { return p / scale_; }
    Vec2 CanvasToScreen(Vec2 p) const { return p * scale_; }
    /// The scale for a screen by the current settings.
    float ScaleFor(Vec2 screenPixels) const;

    RectTransform& rectTransform() const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    Vec2 screen_{480.0f, 800.0f};
    float scale_ = 1.0f;
};

}  // namespace engine::ui
