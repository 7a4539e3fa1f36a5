/*
 * Keeps a list of open boxes, oldest first, and answers the back key from its end. Opening a box
 * pushes it; closing one removes it, and that closes in turn the boxes that name it as owner.
 * Boxes can also be hidden without going through CloseBox, so Top and Open prune the list before
 * they read it, and Back works on what Top returns.
 */
#include "pages/screen_stack.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "pages/ui_components.h"

namespace zelvaro {

// ---- BackKey ---------------------------------------------------------------------------------

bool BackKey::Press() {
    engine::ui::Button* b = button.get();
    return b && b->isActiveAndEnabled() && b->Click();
}

void BackKey::OnCopied(const engine::CopyMap& map) { button = map.Remap(button); }

// ---- ScreenStack -----------------------------------------------------------------------------

ScreenStack* ScreenStack::Of(const engine::SceneObject& box) {
    return box.parent() ? box.parent()->GetComponentInParent<ScreenStack>() : nullptr;
}

void ScreenStack::Push(engine::SceneObject& box, engine::SceneObject* owner) {
    // A box pushed again first loses its old entry, so it stands in the list once, at the top,
    // with the new owner.
    std::erase_if(entries_, [&](const Entry& e) { return e.box.get() == &box; });
    // A box given as its own owner is stored without one; otherwise Remove would find it among the
    // boxes it has to close.
    entries_.push_back({box.handle(), owner && owner != &box ? owner->handle() : ObjectRef()});
    // Drawn after its siblings: over every box already open, and first to take a press.
    if (box.parent()) box.SetSiblingIndex(static_cast<int>(box.parent()->childCount()) - 1);
}

void ScreenStack::Remove(const engine::SceneObject& box) {
    // Gathered before anything closes: CloseBox calls Remove again, which erases from entries_ and
    // would break a loop still walking it.
    std::vector<ObjectRef> owned;
    for (const Entry& e : entries_) {
        if (e.owner.get() == &box) owned.push_back(e.box);
    }
    std::erase_if(entries_, [&](const Entry& e) { return e.box.get() == &box; });
    // Topmost first, as a player would close them.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) CloseBox(*it);
}

void ScreenStack::Prune() {
    // Erasing ends the walk and starts a new one, as the iterators no longer hold. Each such round
    // drops at least one entry, so the loop ends.
    for (bool changed = true; changed;) {
        changed = false;
        for (const Entry& e : entries_) {
            engine::SceneObject* box = e.box.get();
            if (!box || !box->activeInHierarchy()) {
                // Hidden without CloseBox (a page change, a reset): what belongs to it goes too.
                if (box) {
                    Remove(*box);
                } else {
                    std::erase_if(entries_, [](const Entry& x) { return !x.box; });
                }
                changed = true;
                break;
            }
        }
    }
}

engine::SceneObject* ScreenStack::Top() {
    Prune();
    return entries_.empty() ? nullptr : entries_.back().box.get();
}

std::vector<engine::SceneObject*> ScreenStack::Open() {
    Prune();
    std::vector<engine::SceneObject*> open;
    for (const Entry& e : entries_) open.push_back(e.box.get());
    return open;
}

bool ScreenStack::Back() {
    engine::SceneObject* top = Top();
    if (!top) return false;
    if (auto* key = top->GetComponent<BackKey>()) key->Press();
    // The result of Press is ignored: a box whose button takes no press now still uses up the key.
    return true;
}

}  // namespace zelvaro
