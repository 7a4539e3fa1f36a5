/*
 * Reaches a graphic's rectangle through its object, which must have one.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/rect_transform.h"

namespace engine::ui {

RectTransform& Graphic::rectTransform() const { return *RectTransform::Of(object()); }

}  // namespace engine::ui
