/*
 * Collects the sizes a UI object asks for and lists the children a layout group arranges. Sizes
 * takes the largest request among group, label and image, then lets a layout element override it.
 * During a pass each result is stored on the RectTransform with the pass number, and it counts as
 * valid while that number equals the current one.
 */
#include "engine/ui/layout_utility.h"

#include <algorithm>
#include <cstdint>

#include "engine/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

namespace {
std::uint64_t g_pass = 0;      // 0: not in a pass, nothing is remembered
std::uint64_t g_lastPass = 0;
}  // namespace

void LayoutUtility::BeginPass(bool keepSizes) {
    // Keeping the number keeps earlier results valid. The first pass must still advance it, since
    // 0 means no pass.
    if (!keepSizes || g_lastPass == 0) ++g_lastPass;
    g_pass = g_lastPass;
}
void LayoutUtility::EndPass() { g_pass = 0; }
void LayoutUtility::Forget(const RectTransform& rt) {
    // Sizes accepts a memo just when the current pass is not 0, so 0 never matches.
    rt.sizeMemo_[0].pass = 0;
    rt.sizeMemo_[1].pass = 0;
}

LayoutSizes LayoutUtility::Sizes(const RectTransform& rt, int axis, float width) {
    RectTransform::SizeMemo& memo = rt.sizeMemo_[axis];
    // A width holds whatever width is passed in, but a height is reused just for the same width.
    if (g_pass != 0 && memo.pass == g_pass && (axis == 0 || memo.width == width)) return memo.sizes;
    LayoutSizes s;
    const UiParts& parts = rt.parts();
    auto take = [&](const LayoutSizes& o) {
        s.min = std::max(s.min, o.min);
        s.preferred = std::max(s.preferred, o.preferred);
        s.flexible = std::max(s.flexible, o.flexible);
    };
    if (const LayoutGroup* g = parts.group.get(); g && g->enabled()) take(g->CalcSizes(rt, axis, width));
    if (const Label* l = parts.label.get(); l && l->enabled()) {
        take({0.0f, axis == 0 ? l->preferredWidth() : l->preferredHeight(width), 0.0f});
    }
    if (const Image* im = parts.image.get(); im && im->enabled()) take({0.0f, im->nativeSize()[axis], 0.0f});
    if (const LayoutElement* e = parts.element.get(); e && e->enabled()) {
        const float mins[2] = {e->minWidth, e->minHeight};
        const float prefs[2] = {e->preferredWidth, e->preferredHeight};
        const float flexes[2] = {e->flexibleWidth, e->flexibleHeight};
        // Zero is a valid override; negative values leave the collected size.
        if (mins[axis] >= 0.0f) s.min = mins[axis];
        if (prefs[axis] >= 0.0f) s.preferred = prefs[axis];
        if (flexes[axis] >= 0.0f) s.flexible = flexes[axis];
    }
    // Done after the overrides, so a minimum of 50 raises a preferred 30 to 50.
    s.preferred = std::max(s.preferred, s.min);
    if (g_pass != 0) memo = {g_pass, width, s};
    return s;
}

std::vector<RectTransform*> LayoutUtility::Children(const SceneObject& parent) {
    std::vector<RectTransform*> out;
    out.reserve(parent.childCount());
    for (std::size_t i = 0; i < parent.childCount(); ++i) {
        SceneObject* c = parent.child(i);
        // Tests the child's own active flag, not that of its parents.
        if (!c->activeSelf()) continue;
        RectTransform* rt = RectTransform::OfUi(*c);
        if (!rt) continue;
        if (const LayoutElement* e = rt->parts().element.get(); e && e->enabled() && e->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

}  // namespace engine::ui
