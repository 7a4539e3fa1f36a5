/*
 * Edits a string while focused, filtering what is typed, and mirrors it into a label and a
 * placeholder. Text and key events are ignored without focus, so Focus has to come first.
 * ReceiveText and ReceiveKey change the string and report it at once, while the labels catch up in
 * UpdateVisual.
 */
#include "engine/ui/text_input.h"

#include "engine/ui/copy_remap.h"
#include "engine/ui/label.h"
#include "engine/ui/utf8.h"

namespace engine::ui {

namespace {
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
}  // namespace

void TextInput::Focus() {
    if (!IsInteractable()) return;
    focused_ = true;
}

void TextInput::EndEdit() {
    if (!focused_) return;
    // Cleared before the callback, so a handler that calls EndEdit again returns at once instead
    // of recursing.
    focused_ = false;
    if (onEndEdit) {
        auto handler = onEndEdit;
        handler(text);
    }
}

bool TextInput::Accepts(char32_t c, const std::string& before) const {
    if (c < 0x20 || c == 0x7F) return false;  // control characters never enter the text
    switch (contentType) {
    case ContentType::standard:
    case ContentType::password:
        return true;
    case ContentType::integerNumber:
        return IsDigit(c) || (c == '-' && before.empty());
    case ContentType::decimalNumber:
        // A minus sign is accepted only as the first character and a point only once: typing
        // -1.5.2 leaves -1.52.
        return IsDigit(c) || (c == '-' && before.empty()) || (c == '.' && before.find('.') == std::string::npos);
    case ContentType::pin:
        return IsDigit(c);
    case ContentType::alphanumeric:
        return IsDigit(c) || IsAsciiLetter(c);
    case ContentType::name:
        // Letters of any script, spaces between words, apostrophes and hyphens.
        if (c == ' ') return !before.empty() && before.back() != ' ';
        return c == '\'' || c == '-' || IsAsciiLetter(c) || c >= 0xC0;
    case ContentType::email:
        // Leaves printable ASCII without spaces, brackets and a few separators; the form of the
        // address is not checked.
        return c > ' ' && c < 0x7F && c != '(' && c != ')' && c != ',' && c != ';' && c != ':' && c != '<' &&
               c != '>' && c != '"' && c != '[' && c != ']' && c != '\\';
    }
    return true;
}

void TextInput::ReceiveText(std::string_view s) {
    if (!focused_) return;
    // Kept for comparison, so a long paste is reported once, and not at all if nothing was
    // accepted.
    const std::string before = text;
    std::size_t count = utf8::CountCodePoints(text);
    for (std::size_t i = 0; i < s.size();) {
        const char32_t cp = utf8::Next(s, i);
        if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) break;
        // Each character is judged against the text grown so far, and a rejected one does not use
        // up the limit. With a limit of 5 and "abc" present, pasting "defg" leaves "abcde".
        if (!Accepts(cp, text)) continue;
        utf8::Append(text, cp);
        ++count;
    }
    if (text != before && onValueChanged) {
        auto handler = onValueChanged;
        handler(text);
    }
}

void TextInput::ReceiveKey(Key key) {
    if (!focused_) return;
    if (key == Key::backspace && !text.empty()) {
        utf8::PopBack(text);
        if (onValueChanged) {
            auto handler = onValueChanged;
            handler(text);
        }
    } else if (key == Key::enter || key == Key::escape) {
        EndEdit();
    }
}

std::string TextInput::shownText() const {
    if (contentType != ContentType::password && contentType != ContentType::pin) return text;
    // One star per code point rather than per byte, so an accented letter stored in two bytes
    // shows one star.
    return std::string(utf8::CountCodePoints(text), '*');
}

void TextInput::UpdateVisual() {
    if (Label* l = textComponent.get()) {
        l->richText = false;  // typed '<' stays a '<'
        l->text = shownText();
    }
    if (Label* p = placeholder.get()) {
        if (p->enabled() != text.empty()) p->SetEnabled(text.empty());
    }
}

// A hidden input just loses the focus; the game is not called back from inside a deactivation.
void TextInput::OnDisabled() { focused_ = false; }

void TextInput::OnCopied(const CopyMap& map) {
    textComponent = RemapComponent(map, textComponent);
    placeholder = RemapComponent(map, placeholder);
    // A copy starts unfocused even if its source was being edited.
    focused_ = false;
}

}  // namespace engine::ui
