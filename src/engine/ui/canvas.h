#pragma once
// The root of a UI tree: a reference-resolution canvas scaled to fit the screen, drawn as an
// overlay after the 3D scene (no camera), canvases in ascending sortingOrder (equal orders in
// the order of the scene tree). Canvas units have the origin at the lower-left corner of the
// screen, y up. A canvas inside another canvas's tree acts as a plain container.
//
// The canvas always covers the whole screen; its size in canvas units follows the screen's
// shape. With the default `expand` the reference rectangle (480 x 800) always fits inside, so a
// page whose widgets hold to the edges by their anchors keeps them on screen from tall phones to
// landscape windows. The safe area (the screen less notches and rounded corners) is given by the
// platform; a SafeArea object under the canvas fits itself to it.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/rect.h"

namespace engine::ui {

/// The reference canvas every screen is laid out on, in canvas units.
inline constexpr float kReferenceWidth = 480.0f;
inline constexpr float kReferenceHeight = 800.0f;

class RectTransform;

class Canvas : public Component {
public:
    enum class ScaleMode {
        constantPixelSize,    ///< one canvas unit is `constantScale` pixels
        scaleWithScreenSize,  ///< fit `referenceResolution`, blending by matchWidthOrHeight
    };

    /// How scaleWithScreenSize picks the scale when the screen's shape is not the reference's.
    enum class ScreenMatchMode {
        matchWidthOrHeight,  ///< by the weight `matchWidthOrHeight`
        expand,              ///< the reference fits: width matched on tall screens, height on wide
        shrink,              ///< the reference covers the screen (parts of it are cut off)
    };

    ScaleMode scaleMode = ScaleMode::scaleWithScreenSize;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::expand;
    Vec2 referenceResolution{kReferenceWidth, kReferenceHeight};
    /// 0 keeps the reference width, 1 the reference height, between blends (logarithmically).
    float matchWidthOrHeight = 0.0f;
    float constantScale = 1.0f;
    int sortingOrder = 0;

    /// Resizes the canvas for this screen (pixels) and its safe area; the UI system calls it
    /// every frame. Nothing happens when neither changed.
    void SetScreenSize(Vec2 screenPixels, const Insets& safeAreaPixels = Insets());
    Vec2 screenSize() const { return screen_; }
    /// The safe area's insets from the screen's edges, in screen pixels and in canvas units.
    const Insets& safeAreaInsets() const { return safe_; }
    Insets safeAreaInsetsInCanvas() const;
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
    Insets safe_;
    float scale_ = 1.0f;
};

}  // namespace engine::ui
