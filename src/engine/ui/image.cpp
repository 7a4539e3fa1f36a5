/*
 * Reports the picture's pixel size and resizes the rectangle to it, leaving the rectangle alone
 * when there is no picture.
 */
#include "engine/ui/image.h"

#include "engine/ui/rect_transform.h"

namespace engine::ui {

Vec2 Image::nativeSize() const { return picture ? Vec2(picture->width, picture->height) : Vec2(0.0f); }

void Image::SetNativeSize() {
    if (!picture) return;
    RectTransform& rt = rectTransform();
    rt.SetSizeWithCurrentAnchors(0, picture->width);
    rt.SetSizeWithCurrentAnchors(1, picture->height);
}

}  // namespace engine::ui
