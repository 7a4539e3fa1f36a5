#pragma once
// The widget factories that give every page and box one look: the pictures of Icons::Shared()
// ("panel", "pill", "button", "button_green", "button_blue", "button_round", "glyph_*", item
// icons) and the fonts of the current language. Every factory makes a named object with a
// RectTransform under `parent`, placed by a Place, and returns its main component.
//
//     UiKit kit(world);
//     engine::SceneObject* canvas = kit.Canvas("MainCanvas", 0);
//     UiKit::Box box = kit.MessageBox("mesPauseGame", canvas, {380, 420}, AllLanguages::playPause);
//     kit.Text("TextInfo", &box.panel->object(), Place::Top({0, -110}, {320, 60}), "...", TextStyle::Body());
//     kit.MakeButton("ButtonResume", &box.panel->object(), Place::Bottom({0, 40}, {220, 80}),
//                    ButtonStyle::Green("RESUME"), [] { ... });
//     OpenBox(box.box);  // ui_components.h: "TriOpen"; CloseBox plays "TriClose" and hides it
#include <functional>
#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/ui/alignment.h"
#include "pages/lang_text.h"
#include "state/all_languages.h"

namespace engine {
class AnimationLibrary;
class SceneObject;
class World;
namespace ui {
class Button;
class Image;
class Label;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace zelvaro {

class ButtonStatus;

/// Where a widget sits in its parent's rectangle: its pivot at `anchor` (0..1 each way, from the
/// lower left), moved by `offset` canvas units (y up), `size` big.
struct Place {
    engine::Vec2 anchor{0.5f};
    engine::Vec2 offset{0.0f};
    engine::Vec2 size{100.0f};
    engine::Vec2 pivot{0.5f};

    static Place Centre(engine::Vec2 offset, engine::Vec2 size) { return {{0.5f, 0.5f}, offset, size, {0.5f, 0.5f}}; }
    /// Hangs from the top edge (offset y negative goes down).
    static Place Top(engine::Vec2 offset, engine::Vec2 size) { return {{0.5f, 1.0f}, offset, size, {0.5f, 1.0f}}; }
    static Place Bottom(engine::Vec2 offset, engine::Vec2 size) { return {{0.5f, 0.0f}, offset, size, {0.5f, 0.0f}}; }
    static Place TopLeft(engine::Vec2 offset, engine::Vec2 size) { return {{0.0f, 1.0f}, offset, size, {0.0f, 1.0f}}; }
    static Place TopRight(engine::Vec2 offset, engine::Vec2 size) { return {{1.0f, 1.0f}, offset, size, {1.0f, 1.0f}}; }
    static Place BottomLeft(engine::Vec2 offset, engine::Vec2 size) { return {{0.0f, 0.0f}, offset, size, {0.0f, 0.0f}}; }
    static Place BottomRight(engine::Vec2 offset, engine::Vec2 size) { return {{1.0f, 0.0f}, offset, size, {1.0f, 0.0f}}; }
    static Place Left(engine::Vec2 offset, engine::Vec2 size) { return {{0.0f, 0.5f}, offset, size, {0.0f, 0.5f}}; }
    static Place Right(engine::Vec2 offset, engine::Vec2 size) { return {{1.0f, 0.5f}, offset, size, {1.0f, 0.5f}}; }
};

/// How a label looks. The font is the current language's font A or B.
struct TextStyle {
    LangFont font = LangFont::a;
    float size = 28.0f;
    engine::Color color{1.0f};
    engine::ui::Alignment alignment = engine::ui::Alignment::middleCenter;
    /// A soft dark copy drawn 2 units down and right, so light text reads over the street.
    bool shadow = false;
    engine::Color shadowColor{0.05f, 0.08f, 0.25f, 0.55f};
    /// Shrinks the text to fit its rectangle (long translations), never below kMinTextSize.
    bool bestFit = true;
    bool wrap = false;
    /// Digits and signs only (scores, counters): the first language's font in every language, so
    /// numbers keep one face and size whatever the script around them.
    bool numbers = false;
    /// A dark rounded plate behind the words, fitted to them, so light text reads over a bright
    /// street or a white car.
    bool plate = false;
    engine::Color plateColor{0.06f, 0.05f, 0.18f, 0.55f};

    /// Titles and counters: font A, white with a shadow.
    static TextStyle Title(float size = 34.0f);
    /// Paragraphs in a panel: font B, dark violet, wrapped.
    static TextStyle Body(float size = 22.0f);
    /// Captions on buttons: font A, white with a shadow.
    static TextStyle Caption(float size = 26.0f);
    /// Scores and counters: font A of the first language, white with a shadow.
    static TextStyle Number(float size = 34.0f);
};

/// How a button looks: its picture, and an optional glyph ("glyph_pause") or item icon and text.
struct ButtonStyle {
    std::string picture = "button";
    std::string glyph;
    std::string text;
    TextStyle textStyle = TextStyle::Caption();
    /// The glyph's share of the button's smaller side.
    float glyphScale = 0.6f;
    /// The glyph above the text (tall buttons) instead of beside it.
    bool stacked = false;

    static ButtonStyle Orange(std::string text) { return {"button", {}, std::move(text)}; }
    static ButtonStyle Green(std::string text) { return {"button_green", {}, std::move(text)}; }
    static ButtonStyle Blue(std::string text) { return {"button_blue", {}, std::move(text)}; }
    static ButtonStyle Round(std::string glyph) { return {"button_round", std::move(glyph), {}}; }
};

class UiKit {
public:
    explicit UiKit(engine::World& world) : world_(world) {}

    /// The sizes every page is laid out for (portrait phone).
    static constexpr float kWidth = 480.0f, kHeight = 800.0f;
    /// Best fit shrinks no text below this: 11 screen pixels on the narrowest phone (360 wide, a
    /// canvas scale of 0.75) is the least a player reads at arm's length.
    static constexpr float kMinTextSize = 15.0f;

    // ---- containers ---------------------------------------------------------------------------
    /// A root canvas on the 480 x 800 reference, growing to the screen's shape ("expand").
    engine::SceneObject* Canvas(const std::string& name, int sortingOrder);
    /// A full-screen container (a page, a layer).
    engine::SceneObject* Page(const std::string& name, engine::SceneObject* parent);
    /// A full-screen container that keeps inside the screen's safe area (HUD, menu buttons).
    engine::SceneObject* SafeArea(const std::string& name, engine::SceneObject* parent);
    /// An empty placed container (anchors, groups).
    engine::SceneObject* Container(const std::string& name, engine::SceneObject* parent, const Place& place);

    // ---- pictures -----------------------------------------------------------------------------
    /// A picture of Icons::Shared() by name, tinted; `picture` empty makes a plain colour.
    engine::ui::Image* Image(const std::string& name, engine::SceneObject* parent, const Place& place,
                             const std::string& picture, engine::Color tint = engine::Color(1.0f));
    /// The rounded white panel (boxes, cards).
    engine::ui::Image* Panel(const std::string& name, engine::SceneObject* parent, const Place& place,
                             engine::Color tint = engine::Color(1.0f));
    /// An icon that keeps its picture's shape inside the place.
    engine::ui::Image* Icon(const std::string& name, engine::SceneObject* parent, const Place& place,
                            const std::string& picture);

    // ---- text ---------------------------------------------------------------------------------
    engine::ui::Label* Text(const std::string& name, engine::SceneObject* parent, const Place& place,
                            const std::string& text, const TextStyle& style);
    /// The same with the current language's entry of a text table.
    engine::ui::Label* Text(const std::string& name, engine::SceneObject* parent, const Place& place,
                            const AllLanguages::Texts& text, const TextStyle& style);

    // ---- buttons ------------------------------------------------------------------------------
    struct ButtonParts {
        engine::SceneObject* object = nullptr;
        engine::ui::Button* button = nullptr;
        ButtonStatus* status = nullptr;
        engine::ui::Image* background = nullptr;
        engine::ui::Label* text = nullptr;   ///< "Text", when the style has one
        engine::ui::Image* glyph = nullptr;  ///< "Glyph", when the style has one
    };
    /// A button with a ButtonStatus (Enable / Disable grey it out); every press plays
    /// `Modules.audioButton` before `onClick`.
    ButtonParts MakeButton(const std::string& name, engine::SceneObject* parent, const Place& place,
                           const ButtonStyle& style, std::function<void()> onClick);

    /// A counter on a pill: the icon on the left, "Value" on the right (coins, keys, score).
    engine::ui::Label* Counter(const std::string& name, engine::SceneObject* parent, const Place& place,
                               const std::string& icon, const std::string& value);

    // ---- message boxes ------------------------------------------------------------------------
    struct Box {
        engine::SceneObject* box = nullptr;          ///< the named box; inactive until opened
        engine::ui::RectTransform* panel = nullptr;  ///< "Panel": put the content here
        engine::ui::Label* title = nullptr;          ///< "TextTitle", when a title was given
        ButtonParts close;                           ///< "ButtonClose", when asked for
    };
    /// A message box: a dimmed full-screen backdrop that catches every press, and a centred
    /// panel of `panelSize`. Its animator (unscaled clock: it runs while the game is paused) pops
    /// the panel and fades the box in on "TriOpen" (playing the box sound) and out on "TriClose",
    /// at whose end DeactiveMessageBox hides it. With `closeButton`, a round close button at the
    /// panel's top right calls CloseBox (after the button sound), and the back key presses it
    /// (the box's BackKey).
    Box MessageBox(const std::string& name, engine::SceneObject* parent, engine::Vec2 panelSize,
                   const std::string& title, bool closeButton = true);
    Box MessageBox(const std::string& name, engine::SceneObject* parent, engine::Vec2 panelSize,
                   const AllLanguages::Texts& title, bool closeButton = true);

    engine::World& world() const { return world_; }
    /// The interface's animation definitions (message_box.json, ui_effects.json), read once.
    static const engine::AnimationLibrary& Animations();

private:
    engine::ui::RectTransform* Make(const std::string& name, engine::SceneObject* parent, const Place& place);
    engine::World& world_;
};

}  // namespace zelvaro
