#pragma once
// A button: a press released over it runs onClick, while it is interactable. Its target graphic
// (by default the graphic on its own object) is tinted by the colour of its state.
#include <functional>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class Graphic;

class Button : public Selectable {
public:
    enum class Transition { none, colorTint };

    std::function<void()> onClick;
    /// Null: the Graphic on the button's own object.
    Handle<Graphic> targetGraphic;
    Transition transition = Transition::colorTint;
    Color normalColor{1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool isPressed() const { return pressed_; }
    /// Runs onClick as a press would (the back key, tests); false when not interactable.
    bool Click();
    Graphic* target() const;

    bool HandlesPress() const override { return true; }
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPointerClick(const PointerEvent&) override;
    void UpdateVisual() override;

protected:
    void OnDisabled() override { pressed_ = false; }
    void OnCopied(const CopyMap& map) override;

private:
    bool pressed_ = false;
};

}  // namespace engine::ui
