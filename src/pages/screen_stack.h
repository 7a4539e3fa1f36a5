#pragma once
// The screens open over the menu or the run, and the back key. A message box opens over every
// box already open (drawn last, so its buttons take the presses) and may belong to the box it
// was opened from: closing a box closes the boxes that belong to it, as resuming from the pause
// box closes the settings opened from it. The back key goes to the topmost screen and presses its
// close or home button (its BackKey); with no box open, the page shown answers.
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "state/modules.h"

namespace engine::ui {
class Button;
}

namespace zelvaro {

/// On a page or a box: the button the back key presses (its close or home button).
class BackKey : public engine::Component {
public:
    /// Unset: the screen holds the key and nothing under it answers.
    engine::Handle<engine::ui::Button> button;

    /// Presses the button as a tap would (its sound and action); false when there is none or it
    /// takes no press now.
    bool Press();

protected:
    void OnCopied(const engine::CopyMap& map) override;
};

/// On the canvas that holds the message boxes: the boxes open, oldest first.
class ScreenStack : public engine::Component {
public:
    /// The stack of the canvas a box sits on, or null.
    static ScreenStack* Of(const engine::SceneObject& box);

    /// The box opens over the others; it belongs to `owner` when one is given.
    void Push(engine::SceneObject& box, engine::SceneObject* owner);
    /// The box leaves the stack and the boxes that belong to it close.
    void Remove(const engine::SceneObject& box);
    /// The topmost box still shown (boxes hidden another way drop out, and close what belongs
    /// to them); null when none is open.
    engine::SceneObject* Top();
    /// The open boxes, bottom to top.
    std::vector<engine::SceneObject*> Open();
    /// The back key on the topmost box: presses its BackKey (a box without one holds the key).
    /// False when no box is open.
    bool Back();

private:
    struct Entry {
        ObjectRef box, owner;
    };
    void Prune();
    std::vector<Entry> entries_;
};

}  // namespace zelvaro
