/*
 * Builds the user interface as trees of scene objects: containers, pictures, labels, buttons and
 * message boxes, with the larger pieces assembled from the smaller ones. Styles and places are
 * plain values read while building, and the language is read then too. Three components defined
 * here go on working afterwards. LabelShadow and TextPlate look at a source label in each
 * LateUpdate and copy its state, so whoever changes that label need not know about them, while
 * GroupFade passes an animated colour's alpha to a CanvasGroup.
 */
#include "content/ui_kit.h"

#include <algorithm>

#include "content/cast.h"
#include "content/icons.h"
#include "engine/animation/animation_library.h"
#include "engine/animation/animator.h"
#include "engine/colorable.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
#include "engine/world.h"
#include "pages/screen_stack.h"
#include "pages/ui_components.h"
#include "state/modules.h"
#include "state/profile.h"

namespace zelvaro {

namespace {

using engine::Color;
using engine::Vec2;

// The box's alpha track fades the whole box through its CanvasGroup.
class GroupFade : public engine::Component, public engine::Colorable {
public:
    // Without a CanvasGroup the box reads as fully opaque.
    Color GetColor() const override {
        const auto* group = object().GetComponent<engine::ui::CanvasGroup>();
        return Color(1.0f, 1.0f, 1.0f, group ? group->alpha : 1.0f);
    }
    // Only the alpha is used; red, green and blue are dropped. The group is looked up on each
    // call, so GroupFade can be added before the CanvasGroup, as MessageBox does.
    void SetColor(const Color& c) override {
        if (auto* group = object().GetComponent<engine::ui::CanvasGroup>()) group->alpha = c.a;
    }
};

// A dark copy of a label drawn just behind it (its sibling before it), following its text, font,
// place, scale and visibility.
class LabelShadow : public engine::Component {
public:
    // A handle rather than a pointer: once the label is gone it yields null and LateUpdate hides
    // the shadow.
    engine::Handle<engine::ui::Label> source;
    // Added to the source's anchored position: 2 to the right and 2 down.
    Vec2 offset{2.0f, -2.0f};
    Color color{0.0f, 0.0f, 0.0f, 0.5f};

protected:
    void LateUpdate() override {
        auto* mine = object().GetComponent<engine::ui::Label>();
        engine::ui::Label* from = source.get();
        if (!mine) return;
        const bool shown = from && from->isActiveAndEnabled();
        // Only the label component is switched, not the object, because this component sits on the
        // same object and must keep running to show the shadow again.
        if (mine->enabled() != shown) mine->SetEnabled(shown);
        if (!shown) return;
        // One colour, so the words without their colour markup.
        if (from->text != seen_) {
            // Keeps the source's raw text, markup included. Comparing with mine->text instead
            // would find a difference on each pass for rich text, since the shadow holds the
            // stripped words.
            seen_ = from->text;
            mine->text = from->richText ? from->shownText() : from->text;
        }
        mine->font = from->font;
        mine->fontSize = from->fontSize;
        mine->alignment = from->alignment;
        mine->horizontalOverflow = from->horizontalOverflow;
        mine->verticalOverflow = from->verticalOverflow;
        mine->bestFit = from->bestFit;
        mine->minSize = from->minSize;
        mine->maxSize = from->maxSize;
        mine->lineSpacing = from->lineSpacing;
        // The words are already stripped, or come from a label that shows its text literally, so
        // nothing in them may be read as markup here.
        mine->richText = false;
        // The shadow fades with its label: a shadow alpha of 0.5 under a label at 0.5 gives 0.25.
        mine->color = Color(color.r, color.g, color.b, color.a * from->color.a);
        engine::ui::RectTransform& a = from->rectTransform();
        engine::ui::RectTransform& b = mine->rectTransform();
        b.SetPivot(a.pivot());
        b.SetPlacement(a.anchorMin(), a.anchorMax(), a.sizeDelta(), a.anchoredPosition() + offset);
        // The two are siblings, so a scale animated on the label does not reach the shadow by
        // itself.
        object().SetLocalScale(from->object().localScale());
    }
    // A copied shadow must follow the copied label, not the original one. Forgetting the seen text
    // makes the copy take its words afresh from its own source.
    void OnCopied(const engine::CopyMap& map) override {
        source = map.Remap(source);
        seen_.clear();
    }

private:
    std::string seen_;
};

// A plate behind a label (its sibling before it) that keeps the size of the words as laid out,
// with a margin, inside the label's rectangle grown by that margin.
class TextPlate : public engine::Component {
public:
    engine::Handle<engine::ui::Label> source;
    // Added on both sides, so the plate is 28 wider and 6 higher than the words.
    Vec2 margin{14.0f, 3.0f};  // clear of the rounded ends

protected:
    void LateUpdate() override {
        auto* image = object().GetComponent<engine::ui::Image>();
        engine::ui::Label* from = source.get();
        if (!image) return;
        // An empty label hides its plate too; otherwise a small plate made of margins would
        // remain.
        const bool shown = from && from->isActiveAndEnabled() && !from->text.empty();
        if (image->enabled() != shown) image->SetEnabled(shown);
        if (!shown) return;
        engine::ui::RectTransform& a = from->rectTransform();
        engine::ui::RectTransform& b = image->rectTransform();
        const engine::ui::TextLayout& layout = from->layout();
        const Vec2 box = a.rect().size();
        // Words of 100 x 24 in a 200 x 40 box give a plate of 128 x 30. Words that overflow to 260
        // wide are cut to the box first, giving 228.
        const Vec2 size(std::min(layout.width, box.x) + 2.0f * margin.x, std::min(layout.height, box.y) + 2.0f * margin.y);
        b.SetPivot(a.pivot());
        // Centres the plate on the label's box whatever the pivot. With pivot x = 0, a box 200
        // wide and a plate 128 wide, the shift is 72 * 0.5 = 36, leaving 36 free on both sides.
        // The size is the real size only while both anchors coincide, as Make sets them.
        b.SetPlacement(a.anchorMin(), a.anchorMax(), size, a.anchoredPosition() + (box - size) * (Vec2(0.5f) - a.pivot()));
        object().SetLocalScale(from->object().localScale());
    }
    void OnCopied(const engine::CopyMap& map) override { source = map.Remap(source); }
};

}  // namespace

// The files are loaded on the first call and shared by later ones; the reference stays valid until
// the program's statics are destroyed. Load results are not looked at here, so MessageBox checks
// that its controller was found.
const engine::AnimationLibrary& UiKit::Animations() {
    static const engine::AnimationLibrary library = [] {
        engine::AnimationLibrary l;
        l.LoadFile(ContentDir() + "/animations/message_box.json");
        l.LoadFile(ContentDir() + "/animations/ui_effects.json");
        return l;
    }();
    return library;
}

// ---- styles ----------------------------------------------------------------------------------

TextStyle TextStyle::Title(float size) {
    TextStyle s;
    s.size = size;
    s.shadow = true;
    return s;
}

// Wraps, so the width of the place given to Text decides where lines break.
TextStyle TextStyle::Body(float size) {
    TextStyle s;
    s.font = LangFont::b;
    s.size = size;
    s.color = Color(0.27f, 0.22f, 0.45f, 1.0f);
    s.wrap = true;
    return s;
}

// The numbers flag makes Text take the font of language 0 whatever language is set, so digits look
// the same in all of them.
TextStyle TextStyle::Number(float size) {
    TextStyle s = Title(size);
    s.numbers = true;
    return s;
}

TextStyle TextStyle::Caption(float size) {
    TextStyle s;
    s.size = size;
    s.shadow = true;
    s.shadowColor = Color(0.1f, 0.05f, 0.2f, 0.35f);
    return s;
}

// ---- containers ------------------------------------------------------------------------------

engine::ui::RectTransform* UiKit::Make(const std::string& name, engine::SceneObject* parent, const Place& place) {
    // Both anchors are the same point, so place.size is the object's true size and does not change
    // with the parent's.
    auto* rt = engine::ui::RectTransform::Create(world_, name, parent);
    rt->SetPivot(place.pivot);
    rt->SetPlacement(place.anchor, place.anchor, place.size, place.offset);
    return rt;
}

engine::SceneObject* UiKit::Canvas(const std::string& name, int sortingOrder) {
    auto* rt = engine::ui::RectTransform::Create(world_, name, nullptr);
    auto* canvas = rt->object().AddComponent<engine::ui::Canvas>();
    canvas->referenceResolution = Vec2(kWidth, kHeight);
    canvas->screenMatchMode = engine::ui::Canvas::ScreenMatchMode::expand;
    canvas->sortingOrder = sortingOrder;
    return &rt->object();
}

engine::SceneObject* UiKit::Page(const std::string& name, engine::SceneObject* parent) {
    auto* rt = engine::ui::RectTransform::Create(world_, name, parent);
    // Anchors on opposite corners make the page follow its parent's size, unlike the fixed-size
    // objects from Make.
    rt->SetAnchors(Vec2(0.0f), Vec2(1.0f));
    rt->Stretch();
    return &rt->object();
}

engine::SceneObject* UiKit::SafeArea(const std::string& name, engine::SceneObject* parent) {
    engine::SceneObject* page = Page(name, parent);
    page->AddComponent<engine::ui::SafeArea>();
    return page;
}

engine::SceneObject* UiKit::Container(const std::string& name, engine::SceneObject* parent, const Place& place) {
    return &Make(name, parent, place)->object();
}

// ---- pictures --------------------------------------------------------------------------------

engine::ui::Image* UiKit::Image(const std::string& name, engine::SceneObject* parent, const Place& place,
                                const std::string& picture, Color tint) {
    auto* image = Make(name, parent, place)->object().AddComponent<engine::ui::Image>();
    // An empty name is allowed and leaves a plain tinted rectangle, as the message box's backdrop
    // uses. An unknown name is only logged; the image is still returned, so callers need no null
    // check.
    if (!picture.empty()) {
        image->picture = Icons::Shared().Get(picture);
        if (!image->picture) engine::Log::Warn("ui", "no picture named ", picture, " for ", name);
    }
    image->color = tint;
    // Pictures let presses through to what lies beneath. Panel, MakeButton and the backdrop switch
    // this back on for their own images.
    image->raycastTarget = false;
    return image;
}

engine::ui::Image* UiKit::Panel(const std::string& name, engine::SceneObject* parent, const Place& place, Color tint) {
    engine::ui::Image* panel = Image(name, parent, place, "panel", tint);
    panel->raycastTarget = true;  // presses on a panel stay on it
    return panel;
}

engine::ui::Image* UiKit::Icon(const std::string& name, engine::SceneObject* parent, const Place& place,
                               const std::string& picture) {
    engine::ui::Image* icon = Image(name, parent, place, picture);
    icon->preserveAspect = true;
    return icon;
}

// ---- text ------------------------------------------------------------------------------------

engine::ui::Label* UiKit::Text(const std::string& name, engine::SceneObject* parent, const Place& place,
                               const std::string& text, const TextStyle& style) {
    // Later siblings are drawn over earlier ones, so plate, shadow and label must be created in
    // this order. The helpers get their source further down, once the label exists.
    engine::ui::Image* plate = style.plate ? Image(name + "Plate", parent, place, "pill", style.plateColor) : nullptr;
    engine::ui::Label* shadowLabel = nullptr;
    if (style.shadow) shadowLabel = Make(name + "Shadow", parent, place)->object().AddComponent<engine::ui::Label>();
    auto* label = Make(name, parent, place)->object().AddComponent<engine::ui::Label>();
    label->text = text;
    label->font = LanguageFont(style.font, style.numbers ? 0 : Profile.settings.language);
    label->fontSize = style.size;
    label->color = style.color;
    label->alignment = style.alignment;
    label->horizontalOverflow = style.wrap ? engine::ui::HorizontalOverflow::wrap : engine::ui::HorizontalOverflow::overflow;
    label->verticalOverflow = engine::ui::VerticalOverflow::overflow;
    label->bestFit = style.bestFit;
    label->maxSize = style.size;
    // Keeps minSize from exceeding maxSize: a style smaller than kMinTextSize uses its own size
    // for both, and best fit then has no room to shrink it.
    label->minSize = std::min(style.size, UiKit::kMinTextSize);
    if (plate) plate->object().AddComponent<TextPlate>()->source = label->HandleAs<engine::ui::Label>();
    if (shadowLabel) {
        auto* shadow = shadowLabel->object().AddComponent<LabelShadow>();
        shadow->source = label->HandleAs<engine::ui::Label>();
        shadow->color = style.shadowColor;
        shadowLabel->text = text;
        shadowLabel->font = label->font;
        shadowLabel->fontSize = style.size;
        shadowLabel->alignment = style.alignment;
        // A starting value only: LateUpdate puts in the style's shadow colour and moves the shadow
        // to its offset.
        shadowLabel->color = Color(0.0f);
    }
    return label;
}

engine::ui::Label* UiKit::Text(const std::string& name, engine::SceneObject* parent, const Place& place,
                               const AllLanguages::Texts& text, const TextStyle& style) {
    return Text(name, parent, place, LangText(text), style);
}

// ---- buttons ---------------------------------------------------------------------------------

UiKit::ButtonParts UiKit::MakeButton(const std::string& name, engine::SceneObject* parent, const Place& place,
                                     const ButtonStyle& style, std::function<void()> onClick) {
    // The background image's object is the button itself; glyph and caption are its children and
    // exist only if the style names them, so parts.glyph and parts.text need a check before use.
    ButtonParts parts;
    parts.background = Image(name, parent, place, style.picture);
    parts.background->raycastTarget = true;
    parts.object = &parts.background->object();
    parts.button = parts.object->AddComponent<engine::ui::Button>();
    // ButtonStatus greys the button out; the button itself only darkens a press.
    parts.button->disabledColor = Color(1.0f);
    // The click sound plays even without a handler. The check matters because calling an empty
    // std::function throws.
    parts.button->onClick = [onClick = std::move(onClick)] {
        Modules.PlayAudioClipFree(Modules.audioButton, false);
        if (onClick) onClick();
    };
    const float side = std::min(place.size.x, place.size.y);
    if (style.stacked) {
        // A tall button: the glyph in its upper part, the caption along the bottom.
        if (!style.glyph.empty()) {
            // A glyphScale of 0.6 gives a glyph half the button's height: 50 on a button 100 high,
            // while 0.9 gives 75.
            const float g = place.size.y * 0.5f * style.glyphScale / 0.6f;
            parts.glyph = Icon("Glyph", parts.object, Place::Top(Vec2(0.0f, -place.size.y * 0.1f), Vec2(g)), style.glyph);
        }
        if (!style.text.empty()) {
            // Two lines where one does not hold a long translation.
            TextStyle caption = style.textStyle;
            caption.wrap = true;
            parts.text = Text("Text", parts.object, Place::Bottom(Vec2(0.0f, place.size.y * 0.06f), Vec2(place.size.x - 6.0f, place.size.y * 0.4f)),
                              style.text, caption);
        }
    } else if (!style.glyph.empty()) {
        const float g = side * style.glyphScale;
        // A lone glyph sits in the middle. Beside a caption it moves left: on a 200 x 60 button x
        // is -100 + 33 = -67, so its centre is 33 from the left edge.
        const Vec2 at = style.text.empty() ? Vec2(0.0f, 2.0f) : Vec2(-place.size.x * 0.5f + side * 0.55f, 2.0f);
        parts.glyph = Icon("Glyph", parts.object, Place::Centre(at, Vec2(g)), style.glyph);
    }
    if (!style.stacked && !style.text.empty()) {
        // The caption fills what the glyph leaves, with 14 free at the right. On a 200 x 60 button
        // with a glyph, left is 54, the width 132 and the centre 20 right of the middle, so the
        // text runs from 54 to 186. Without a glyph it is centred and 172 wide.
        const float left = parts.glyph ? side * 0.9f : 14.0f;
        Place textPlace = Place::Centre(Vec2((left - 14.0f) * 0.5f, 3.0f), Vec2(place.size.x - left - 14.0f, place.size.y * 0.7f));
        parts.text = Text("Text", parts.object, textPlace, style.text, style.textStyle);
    }
    parts.status = parts.object->AddComponent<ButtonStatus>();
    parts.status->myBackground = parts.background->HandleAs<engine::ui::Image>();
    if (parts.text) parts.status->myText = parts.text->HandleAs<engine::ui::Label>();
    if (parts.glyph) parts.status->myIcon = parts.glyph->HandleAs<engine::ui::Image>();
    parts.status->enableColorBackground = Color(1.0f);
    parts.status->disableColorBackground = Color(0.55f, 0.55f, 0.62f, 0.9f);
    // Taken from the style so that an enabled button keeps the caption colour it was built with.
    parts.status->enableColorText = style.textStyle.color;
    parts.status->disableColorText = Color(0.85f, 0.85f, 0.9f, 0.8f);
    return parts;
}

engine::ui::Label* UiKit::Counter(const std::string& name, engine::SceneObject* parent, const Place& place,
                                  const std::string& icon, const std::string& value) {
    engine::ui::Image* pill = Image(name, parent, place, "pill");
    // Everything scales with the height. For a 200 x 50 counter the icon is 55 square and pokes 5
    // out at the left, the digits are 31 high in font size, and their box is 135 wide.
    const float h = place.size.y;
    Icon("Icon", &pill->object(), Place::Left(Vec2(-h * 0.1f, 0.0f), Vec2(h * 1.1f)), icon);
    TextStyle style = TextStyle::Number(h * 0.62f);
    // Right-aligned, so a growing value extends towards the icon while its last digit stays in
    // place.
    style.alignment = engine::ui::Alignment::middleRight;
    return Text("Value", &pill->object(), Place::Right(Vec2(-h * 0.35f, 1.0f), Vec2(place.size.x - h * 1.3f, h)), value, style);
}

// ---- message boxes ---------------------------------------------------------------------------

UiKit::Box UiKit::MessageBox(const std::string& name, engine::SceneObject* parent, Vec2 panelSize,
                             const std::string& title, bool closeButton) {
    Box box;
    box.box = Page(name, parent);
    // The fade's colour comes first, so the alpha track finds it before any picture.
    box.box->AddComponent<GroupFade>();
    box.box->AddComponent<engine::ui::CanvasGroup>();
    box.box->AddComponent<DeactiveMessageBox>();
    engine::ui::Image* backdrop = Image("Backdrop", box.box, Place{}, "", Color(0.04f, 0.03f, 0.12f, 0.62f));
    // The default place given above is replaced here, so the backdrop covers the whole page.
    backdrop->rectTransform().SetAnchors(Vec2(0.0f), Vec2(1.0f));
    backdrop->rectTransform().Stretch();
    backdrop->raycastTarget = true;  // nothing under an open box takes a press

    box.panel = &Panel("Panel", box.box, Place::Centre(Vec2(0.0f, 10.0f), panelSize))->rectTransform();
    engine::SceneObject* panel = &box.panel->object();
    // An empty title makes no ribbon and leaves box.title unset.
    if (!title.empty()) {
        // A ribbon across the panel's top with the title on it.
        engine::ui::Image* ribbon = Image("Ribbon", panel, Place::Top(Vec2(0.0f, 34.0f), Vec2(panelSize.x * 0.78f, 74.0f)), "button_blue");
        // The title's box is narrower than the ribbon: for a panel 500 wide they are 350 and 390,
        // leaving 20 at each end.
        box.title = Text("TextTitle", &ribbon->object(), Place::Centre(Vec2(0.0f, 4.0f), Vec2(panelSize.x * 0.7f, 52.0f)), title,
                         TextStyle::Title(32.0f));
    }
    if (closeButton) {
        engine::SceneObject* self = box.box;
        // The handler keeps a handle and resolves it at the press, so it holds no pointer that
        // could outlive the box.
        box.close = MakeButton("ButtonClose", panel, Place::TopRight(Vec2(22.0f, 22.0f), Vec2(60.0f)), ButtonStyle::Round("glyph_close"),
                               [h = self->handle()] { CloseBox(h.get()); });
        // BackKey needs a button to point at, so a box without a close button gets none.
        box.box->AddComponent<BackKey>()->button = box.close.button->HandleAs<engine::ui::Button>();
    }
    if (auto controller = Animations().FindController("MessageBoxPanel")) {
        auto* animator = box.box->AddComponent<engine::Animator>(controller);
        // Runs on unscaled time, so the box still opens and closes while game time is slowed or
        // stopped.
        animator->updateMode = engine::AnimationUpdateMode::unscaled;
    } else {
        engine::Log::Warn("ui", "no MessageBoxPanel animation: ", name, " opens and closes without it");
    }
    // Done last, when all parts are in place. The box is returned hidden, and the caller has to
    // activate it.
    box.box->SetActive(false);
    return box;
}

UiKit::Box UiKit::MessageBox(const std::string& name, engine::SceneObject* parent, Vec2 panelSize,
                             const AllLanguages::Texts& title, bool closeButton) {
    return MessageBox(name, parent, panelSize, LangText(title), closeButton);
}

}  // namespace zelvaro
