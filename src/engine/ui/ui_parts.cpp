/*
 * Sorts an object's components into typed handles in one pass and keeps them until the component
 * list changes. Update compares two values before it repeats the lookup, and a repeat starts from
 * empty slots, so nothing of the old list stays behind.
 */
#include "engine/ui/ui_parts.h"

#include "engine/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/linear_layout_group.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

namespace {
template <class T>
void Take(Handle<T>& slot, Component* c) {
    if (slot) return;  // the first one of a kind counts
    if (auto* t = dynamic_cast<T*>(c)) slot = t->template HandleAs<T>();
}
}  // namespace

void UiParts::Update(const SceneObject& object) {
    const auto& comps = object.components();
    // Replacing the last component leaves the count as it was, but last_ then reads null and the
    // lookup runs. The initial count_ matches no real list, so even an object without components
    // is recorded once.
    if (comps.size() == count_ && (comps.empty() || last_.get() == comps.back().get())) return;

    *this = UiParts();
    count_ = comps.size();
    if (!comps.empty()) last_ = comps.back()->handle();
    for (const auto& owned : comps) {
        Component* c = owned.get();
        Take(group, c);
        Take(fitter, c);
        Take(element, c);
        Take(label, c);
        Take(image, c);
        Take(canvasGroup, c);
        Take(mask, c);
        Take(canvas, c);
        Take(scroll, c);
        Take(safeArea, c);
        if (auto* g = dynamic_cast<Graphic*>(c)) graphics.push_back(g->HandleAs<Graphic>());
        if (auto* s = dynamic_cast<Selectable*>(c)) selectables.push_back(s->HandleAs<Selectable>());
        // The handler is kept as a raw pointer, so its component's handle goes beside it to tell
        // whether it still lives.
        if (auto* h = dynamic_cast<PointerHandler*>(c)) handlers.push_back({c->handle(), h});
    }
    if (LayoutGroup* g = group.get()) {
        linear = dynamic_cast<const LinearLayoutGroup*>(g);
        grid = dynamic_cast<const GridLayoutGroup*>(g);
    }
}

}  // namespace engine::ui
