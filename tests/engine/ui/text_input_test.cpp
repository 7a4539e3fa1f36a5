/*
 * Exercises a TextInput from focus to the end of an edit, using taps, text events and key strokes.
 * InputScene wires the field to a label for the text and one for the placeholder, and records what
 * the end-of-edit callback receives. A test has to tap the field before typing, since text that
 * arrives without focus is dropped. The table test then compares what is stored with what the
 * label shows.
 */
#include "engine/ui/text_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/label.h"
#include "ui_scene_support.h"

using namespace uitest;

namespace {

// A name field at canvas (100, 400)–(300, 440) with its text and placeholder labels.
struct InputScene : UiScene {
    TextInput* field = nullptr;
    Label* text = nullptr;
    Label* placeholder = nullptr;
    std::vector<std::string> ended;

    InputScene() {
        RectTransform* box = Box("InputName", Rect(100, 400, 200, 40));
        box->object().AddComponent<Image>();
        field = box->object().AddComponent<TextInput>();
        // The rectangle is relative to the parent box, so both labels cover the field exactly.
        text = Box("Text", Rect(0, 0, 200, 40), &box->object())->object().AddComponent<Label>();
        placeholder = Box("Placeholder", Rect(0, 0, 200, 40), &box->object())->object().AddComponent<Label>();
        placeholder->text = "Enter name...";
        field->textComponent = text->HandleAs<Label>();
        field->placeholder = placeholder->HandleAs<Label>();
        field->onEndEdit = [this](const std::string& t) { ended.push_back(t); };
        ui.Refresh();
    }
    void Type(const std::string& s) {
        input.Push(InputEvent::Text(s));
        Frame();
    }
    // Press and release are queued before a frame runs, and two frames follow so that the whole
    // stroke is done before a test reads any state.
    void Key(engine::Key k) {
        input.Push(InputEvent::KeyDown(k));
        input.Push(InputEvent::KeyUp(k));
        Frames(2);
    }
};

}  // namespace

TEST(UiTextInput, APressFocusesItAndTypedTextGoesIn) {
    InputScene s;
    // Text sent before focus is not kept for later either: it is absent from the result after the
    // tap.
    s.Type("ignored");
    EXPECT_EQ(s.field->text, "") << "not focused yet";
    s.Tap(Vec2(200, 420));
    EXPECT_TRUE(s.field->isFocused());
    EXPECT_TRUE(s.ui.textInputActive());
    s.Type("Zel");
    s.Type("varo \xC3\xA9");
    EXPECT_EQ(s.field->text, "Zelvaro \xC3\xA9");
    EXPECT_EQ(s.text->text, "Zelvaro \xC3\xA9");
    EXPECT_FALSE(s.placeholder->enabled());
    // The first stroke removes both bytes of "é", the second the space before it.
    s.Key(Key::backspace);
    s.Key(Key::backspace);
    EXPECT_EQ(s.field->text, "Zelvaro") << "backspace removes whole characters";
    s.Key(Key::enter);
    EXPECT_FALSE(s.field->isFocused());
    EXPECT_EQ(s.ended, (std::vector<std::string>{"Zelvaro"}));
    s.Type("more");
    EXPECT_EQ(s.field->text, "Zelvaro");
}

TEST(UiTextInput, APressElsewhereEndsTheEdit) {
    InputScene s;
    s.Tap(Vec2(200, 420));
    s.Type("Room 1");
    // This point is outside the field and on no other widget. Leaving the field this way reports
    // the text just as enter does.
    s.Tap(Vec2(400, 100));
    EXPECT_FALSE(s.field->isFocused());
    EXPECT_EQ(s.ended, (std::vector<std::string>{"Room 1"}));
    EXPECT_FALSE(s.ui.textInputActive());
}

TEST(UiTextInput, ContentTypeAndLimitFilterWhatIsTyped) {
    struct Case {
        TextInput::ContentType type;
        int limit;
        std::string typed, text, shown;
    };
    using T = TextInput::ContentType;
    // A limit of 0 means no limit. Rejected characters don't use up the limit: "12a345" with limit
    // 4 keeps "1234". Masking shows one star per character, not per byte, so "sécret" gives six. A
    // minus is kept only in front, a second decimal point is dropped, and a name keeps one of two
    // adjacent spaces. Some literals are split because a hex escape would otherwise swallow a
    // following letter such as b or c.
    const Case cases[] = {
        {T::standard, 5, "abcdefgh", "abcde", "abcde"},
        {T::standard, 0, "a<color=red>b", "a<color=red>b", "a<color=red>b"},
        {T::integerNumber, 0, "-12a3-4", "-1234", "-1234"},
        {T::decimalNumber, 0, "3.1.4", "3.14", "3.14"},
        {T::alphanumeric, 0, "ab_1 2!", "ab12", "ab12"},
        {T::name, 0, "Ann  Lee7", "Ann Lee", "Ann Lee"},
        {T::pin, 4, "12a345", "1234", "****"},
        {T::password, 0, "s\xC3\xA9" "cret", "s\xC3\xA9" "cret", "******"},
        {T::standard, 0, "tab\there\x01", "tabhere", "tabhere"},
        // Malformed UTF-8 (a surrogate, an overlong '<', a value past U+10FFFF) never gets in as is.
        {T::standard, 0, "a\xED\xA0\x80" "b", "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "b", "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "b"},
        {T::alphanumeric, 0, "a\xC1\xBC" "b\xF7\xBF\xBF\xBF", "ab", "ab"},
    };
    for (const Case& c : cases) {
        // A fresh scene per case, with type and limit set before anything is typed.
        InputScene s;
        s.field->contentType = c.type;
        s.field->characterLimit = c.limit;
        s.Tap(Vec2(200, 420));
        s.Type(c.typed);
        EXPECT_EQ(s.field->text, c.text) << c.typed;
        EXPECT_EQ(s.text->text, c.shown) << c.typed;
        EXPECT_FALSE(s.text->richText) << "typed markup is shown as typed";
    }
}

TEST(UiTextInput, NotInteractableCannotBeFocused) {
    InputScene s;
    s.field->interactable = false;
    s.Tap(Vec2(200, 420));
    EXPECT_FALSE(s.field->isFocused());
    // The placeholder goes away once there is text, so it is still showing here.
    EXPECT_TRUE(s.placeholder->enabled());
}
