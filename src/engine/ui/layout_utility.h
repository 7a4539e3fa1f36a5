#pragma once
// Sizes of layout elements. An object asks for the most of what its layout group (from its
// children), label (its text) and image (its picture) ask for; a LayoutElement overrides that.
#include <vector>

#include "engine/ui/layout_sizes.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {

class RectTransform;

class LayoutUtility {
public:
    /// Along `axis` (0 width, 1 height). Heights depend on the width the element will have
    /// (wrapped text), given as `width`.
    static LayoutSizes Sizes(const RectTransform& rt, int axis, float width);
    static float PreferredSize(const RectTransform& rt, int axis, float width) {
        return Sizes(rt, axis, width).preferred;
    }
    /// Within a pass (between BeginPass and EndPass) each element's sizes are worked out once:
    /// groups ask for their children's sizes several times while measuring and arranging. With
    /// `keepSizes` the sizes worked out in earlier passes still hold, except those forgotten:
    /// the UI system forgets exactly the elements whose layout inputs changed.
    static void BeginPass(bool keepSizes = false);
    static void EndPass();
    static void Forget(const RectTransform& rt);

    /// The children a layout group arranges: active UI objects not ignoring layout, in sibling order.
    static std::vector<RectTransform*> Children(const SceneObject& parent);
};

}  // namespace engine::ui
