#pragma once
// A UI image: shows a picture tinted by a colour, optionally partly filled (a bar that empties,
// a radial timer) or fitted to the picture's aspect. Without a picture it is a plain colour.
#include <memory>

#include "engine/math.h"
#include "engine/texture.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

enum class FillMethod { none, horizontal, vertical, radial };

class Image : public Graphic {
public:
    /// The picture's rectangle is what is drawn; its pivot plays no part in a UI image.
    std::shared_ptr<Picture> picture;
    FillMethod fillMethod = FillMethod::none;
    float fillAmount = 1.0f;  // 0..1
    /// Where the fill starts. horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top;
    /// radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    /// Radial fills sweep clockwise from the origin (else counter-clockwise).
    bool fillClockwise = true;
    /// Shrinks the drawn rectangle to the picture's aspect, placed by the rectangle's pivot.
    bool preserveAspect = false;

    /// Sizes the rectangle to the picture's pixel size (one pixel per canvas unit).
    void SetNativeSize();
    /// The picture's size in pixels, or zero.
    Vec2 nativeSize() const;
};

}  // namespace engine::ui
