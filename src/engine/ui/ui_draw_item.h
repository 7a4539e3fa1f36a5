#pragma once
// One graphic as the renderer draws it, in back-to-front order (graphics masked away entirely are
// left out). Geometry is given in the
// graphic's local space (its rectangle) with the matrices to canvas units and to screen pixels
// (origin lower-left, y up), plus the axis-aligned bounds in both.
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/ui/rect.h"

namespace engine::ui {

class Canvas;
class Graphic;
class Image;
class Label;
class TextureImage;

struct UiDrawItem {
    enum class Kind { image, textureImage, label };

    Kind kind = Kind::image;
    Handle<Graphic> graphic;  // empty once the graphic is destroyed
    Handle<Canvas> canvas;
    int sortingOrder = 0;
    float scaleFactor = 1.0f;  // screen pixels per canvas unit

    Rect localRect;
    Mat4 localToCanvas{1.0f};
    Mat4 localToScreen{1.0f};
    Rect canvasRect;
    Rect screenRect;

    /// The graphic's colour × its tint × the alpha of the CanvasGroups above.
    Color color{1.0f};
    /// Tint × group alpha: a label's runs carry their own colours and are multiplied by this.
    Color multiplier{1.0f};

    /// Inside a RectMask: draw and hit only within the clip rectangle.
    bool clipped = false;
    Rect clipCanvas;
    Rect clipScreen;
    /// Hits see it: a raycast target with no CanvasGroup above blocking raycasts.
    bool raycastable = false;
    /// What the CanvasGroups above give: alpha, and whether they let hits through to it.
    float groupAlpha = 1.0f;
    bool groupBlocks = true;

    Image* image() const;
    Label* label() const;
    TextureImage* textureImage() const;
};

}  // namespace engine::ui
