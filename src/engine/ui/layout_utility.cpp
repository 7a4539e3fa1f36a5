#include "engine/ui/layout_utility.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

LayoutSizes LayoutUtility::Sizes(const RectTransform& rt, int axis, float width) {
    LayoutSizes s;
    const SceneObject& obj = rt.object();
    auto take = [&](const LayoutSizes& o) {
        s.min = std::max(s.min, o.min);
        s.preferred = std::max(s.preferred, o.preferred);
        s.flexible = std::max(s.flexible, o.flexible);
    };
    for (const auto& c : obj.components()) {
        if (!c->enabled()) continue;
        if (auto* g = dynamic_cast<const LayoutGroup*>(c.get())) {
            take(g->CalcSizes(rt, axis, width));
        } else if (auto* l = dynamic_cast<const Label*>(c.get())) {
            take({0.0f, axis == 0 ? l->preferredWidth() : l->preferredHeight(width), 0.0f});
        } else if (auto* im = dynamic_cast<const Image*>(c.get())) {
            take({0.0f, im->nativeSize()[axis], 0.0f});
        }
    }
    if (auto* e = obj.GetComponent<LayoutElement>(); e && e->enabled()) {
        const float mins[2] = {e->minWidth, e->minHeight};
        const float prefs[2] = {e->preferredWidth, e->preferredHeight};
        const float flexes[2] = {e->flexibleWidth, e->flexibleHeight};
        if (mins[axis] >= 0.0f) s.min = mins[axis];
        if (prefs[axis] >= 0.0f) s.preferred = prefs[axis];
        if (flexes[axis] >= 0.0f) s.flexible = flexes[axis];
    }
    s.preferred = std::max(s.preferred, s.min);
    return s;
}

std::vector<RectTransform*> LayoutUtility::Children(const SceneObject& parent) {
    std::vector<RectTransform*> out;
    for (std::size_t i = 0; i < parent.childCount(); ++i) {
        SceneObject* c = parent.child(i);
        if (!c->activeSelf()) continue;
        if (auto* e = c->GetComponent<LayoutElement>(); e && e->enabled() && e->ignoreLayout) continue;
        if (RectTransform* rt = RectTransform::OfUi(*c)) out.push_back(rt);
    }
    return out;
}

}  // namespace engine::ui
