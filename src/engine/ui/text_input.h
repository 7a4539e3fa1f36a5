#pragma once
// A one-line text input: a press focuses it, typed text (the window layer's text events) goes in
// while focused, Backspace removes the last character, Enter or Escape or a press elsewhere ends
// the edit (onEndEdit). Its label shows the text (dots for passwords and PINs); the placeholder
// label shows while the text is empty.
#include <functional>
#include <string>
#include <string_view>

#include "engine/handle.h"
#include "engine/input/key.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class Label;

class TextInput : public Selectable {
public:
    enum class ContentType { standard, integerNumber, decimalNumber, alphanumeric, name, email, password, pin };

    std::string text;
    Handle<Label> textComponent;
    Handle<Label> placeholder;
    /// Most characters (code points) accepted; 0: no limit.
    int characterLimit = 0;
    ContentType contentType = ContentType::standard;
    std::function<void(const std::string&)> onValueChanged;
    std::function<void(const std::string&)> onEndEdit;

    bool isFocused() const { return focused_; }
    /// Focus and blur; the UI system moves the focus on presses.
    void Focus();
    void EndEdit();
    /// Typed text, filtered by the content type and the limit.
    void ReceiveText(std::string_view utf8);
    /// Editing keys (auto-repeat included): Backspace, Enter, Escape.
    void ReceiveKey(Key key);
    /// What the text label shows.
    std::string shownText() const;

    bool HandlesPress() const override { return true; }
    void UpdateVisual() override;

protected:
    void OnDisabled() override;
    void OnCopied(const CopyMap& map) override;

private:
    bool Accepts(char32_t cp, const std::string& before) const;
    bool focused_ = false;
};

}  // namespace engine::ui
