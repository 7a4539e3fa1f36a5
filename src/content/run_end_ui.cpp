/*
 * Builds the interface of a run's pauses and ending: the save-me, not-enough-keys, first-bonus and
 * pause boxes, the resume countdown, the score page and the two banners. The builders create
 * objects through the kit, attach a controller or helper component and give it handles to the
 * labels and images it works with. The boxes and banners are then published through Modules, the
 * main page or both, so other code can show them. Button handlers hold handles and test them
 * before calling a controller. Order matters in one place: the pause box copies handles from the
 * countdown, which has to be built first.
 */
#include "content/run_end_ui.h"

#include "content/cast.h"
#include "content/cast_hero.h"
#include "engine/animation/animation_library.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/colorable.h"
#include "engine/layers.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "pages/effect_up_score.h"
#include "pages/handle_game_over.h"
#include "pages/message_bonus_first.h"
#include "pages/message_pause_game.h"
#include "pages/message_save_me.h"
#include "pages/page_high_score.h"
#include "pages/page_main_game.h"
#include "pages/run_banners.h"
#include "pages/screen_stack.h"
#include "pages/ui_components.h"
#include "state/game_layers.h"
#include "state/modules.h"
#include "state/profile.h"

namespace zelvaro {

namespace {

using engine::Color;
using engine::Vec2;

// The countdown's step (count_time.json) and the banners' runs (ui_effects.json).
const engine::AnimationLibrary& Animations() {
    // The library is loaded on the first call and shared from then on, so the content directory
    // must be settled before any banner or countdown is built.
    static const engine::AnimationLibrary library = [] {
        engine::AnimationLibrary l;
        // Both files go into one library, so Animate can look up a controller and OneState a clip
        // without knowing which file holds it.
        for (const char* file : {"count_time.json", "ui_effects.json"})
            l.LoadFile(ContentDir() + "/animations/" + file);
        return l;
    }();
    return library;
}

/// A controller of one state playing the library's clip `clip` (the banners' runs).
std::shared_ptr<const engine::AnimatorController> OneState(std::string_view name, std::string_view clip) {
    // A missing clip gives null, which Animate treats as "no definition given" and answers by
    // searching the library for a controller by name.
    engine::ClipRef run = Animations().FindClip(clip);
    if (!run) return nullptr;
    auto controller = std::make_shared<engine::AnimatorController>(std::string(name));
    // The state takes the clip's name, not the controller's: the controller "TextEffectBonus"
    // holds the state "TextEffectBonusRoadRun".
    controller->AddState(std::string(clip), run);
    return controller;
}

/// An animator running `controller` on the real clock (it plays while paused).
void Animate(engine::SceneObject& object, std::string_view controller,
             std::shared_ptr<const engine::AnimatorController> definition = nullptr) {
    // A definition that was passed in wins; the name is looked up only when there is none.
    if (!definition) definition = Animations().FindController(controller);
    if (!definition) {
        // The object is left without an Animator, and building goes on. A banner in that state is
        // not hidden by BannerFade::Update, since that needs an animator with a controller.
        engine::Log::Warn("ui", "no ", controller, " animation for ", object.name());
        return;
    }
    object.AddComponent<engine::Animator>(definition)->updateMode = engine::AnimationUpdateMode::unscaled;
}

// Turns a component pointer into a handle, with null becoming an empty handle, so the result of a
// lookup such as GetComponent can be passed straight in, as Banners does.
template <class T>
engine::Handle<T> H(T* component) {
    return component ? component->template HandleAs<T>() : engine::Handle<T>();
}

/// The dimmed backdrop of a box answers a tap (a tap outside the panel).
void TapOutside(engine::SceneObject* box, std::function<void()> onTap) {
    // The backdrop is found by name; a box without a child called "Backdrop" simply gets no
    // outside tap.
    engine::SceneObject* backdrop = box->FindChild("Backdrop");
    if (!backdrop) return;
    auto* button = backdrop->AddComponent<engine::ui::Button>();
    // Without a transition the backdrop keeps its look while it is pressed, although it is a
    // button.
    button->transition = engine::ui::Button::Transition::none;
    button->onClick = std::move(onTap);
}

// Title text for the light panels: no shadow, and the same violet that DarkCounter gives its pill.
TextStyle Dark(float size) {
    TextStyle s = TextStyle::Title(size);
    s.shadow = false;
    s.color = Color(0.27f, 0.22f, 0.45f, 1.0f);
    return s;
}

// Shared by the countdown's number, the trophy and the icon of the best-before counter.
const Color kGold{1.0f, 0.84f, 0.22f, 1.0f};
// Behind the score page's hero: the deep violet of a box's backdrop over the street.
const Color kPageBackground{0.16f, 0.14f, 0.36f, 1.0f};

/// A banner: its run's alpha fades the whole banner, its sound plays as it shows, and it hides
/// itself when the run is over.
class BannerFade : public engine::Component, public engine::Colorable {
  public:
    // The group is looked up on each call rather than stored, because Banner adds the CanvasGroup
    // after this component. Without a group the banner counts as fully opaque.
    Color GetColor() const override {
        const auto* group = GetComponent<engine::ui::CanvasGroup>();
        return Color(1.0f, 1.0f, 1.0f, group ? group->alpha : 1.0f);
    }
    void SetColor(const Color& c) override {
        // Only the alpha is used. The red, green and blue of the given colour are dropped, so an
        // animated colour can fade the banner but not tint it.
        if (auto* group = GetComponent<engine::ui::CanvasGroup>()) group->alpha = c.a;
    }

  protected:
    void Update() override {
        auto* animator = GetComponent<engine::Animator>();
        // Checked every frame while the banner is shown. Switching the object off ends the checks
        // too, so the banner has to be switched on again for its next run.
        if (animator && animator->controller() && animator->isStateFinished()) object().SetActive(false);
    }
    bool ReceiveMessage(std::string_view method) override {
        // The comma runs the call first and then returns true for a handled message; any name
        // other than these two returns false.
        if (method == "PlayAudioShow") return Modules.PlayAudioClipFree(Modules.audioBonusText, false), true;
        if (method == "DeactiveMe") return object().SetActive(false), true;
        return false;
    }
};

/// Keeps a camera on while the object it sits on is shown (the score page's hero and the camera
/// that draws him).
class ViewWhileShown : public engine::Component {
  public:
    engine::Handle<engine::SceneObject> view;

  protected:
    // The camera follows the holder's own state, so whoever shows or hides the hero need not know
    // about the camera.
    void OnEnabled() override {
        if (view) view->SetActive(true);
    }
    void OnDisabled() override {
        if (view) view->SetActive(false);
    }
};

/// A kit button whose handler plays the button sound itself (the controllers' operations do,
/// as the game's rules say), so a press sounds once.
UiKit::ButtonParts OwnSoundButton(UiKit& kit, const std::string& name, engine::SceneObject* parent,
                                  const Place& place, const ButtonStyle& style,
                                  std::function<void()> onClick) {
    // The kit gets no handler, and the real one is set on the finished button, replacing whatever
    // was there. Passing it to MakeButton instead would bring in the kit's own press sound on top
    // of the handler's.
    UiKit::ButtonParts parts = kit.MakeButton(name, parent, place, style, nullptr);
    parts.button->onClick = std::move(onClick);
    return parts;
}

/// The back key presses `button` on `screen`.
void BackPresses(engine::SceneObject* screen, const UiKit::ButtonParts& button) {
    // The back key is bound to the button itself, not to a copy of its handler, so both ways out
    // stay the same if the button's onClick is replaced later.
    screen->AddComponent<BackKey>()->button = button.button->HandleAs<engine::ui::Button>();
}

/// The keys owned on a dark pill (the kit's pill is white, as the panels are).
engine::ui::Label* DarkCounter(UiKit& kit, const std::string& name, engine::SceneObject* parent,
                               const Place& place) {
    // The number is read from the wallet once, at build time. Later changes have to be written
    // through the returned label, which is why the callers hand it on.
    engine::ui::Label* value = kit.Counter(name, parent, place, "icon_key", std::to_string(Profile.wallet.keys));
    // The kit puts the number inside the pill, so the pill's image is found on the label's parent.
    if (auto* pill = value->object().parent()->GetComponent<engine::ui::Image>())
        pill->color = Color(0.27f, 0.22f, 0.45f, 0.9f);
    return value;
}

}  // namespace

// The boxes hang on `boxes` and the banners on `hud`. `highScore` and `hero` may be null, which
// leaves out the score page or the hero's connection. CountTime must come before PauseGame, which
// receives its result.
void RunEndUi::Build(UiKit& kit, engine::SceneObject* boxes, engine::SceneObject* hud,
                     engine::SceneObject* highScore, PageMainGame* page, HeroController* hero) {
    SaveMe(kit, boxes, page);
    NotEnoughKeys(kit, boxes, page);
    BonusFirst(kit, boxes, page);
    MessageTimeCount* count = CountTime(kit, boxes, page);
    PauseGame(kit, boxes, count, page);
    if (highScore) HighScore(kit, highScore);
    Banners(kit, hud, page);
    if (hero) RunEnd::ConnectHero(*hero);
}

// ---- the save-me box -------------------------------------------------------------------------

MessageSaveMe* RunEndUi::SaveMe(UiKit& kit, engine::SceneObject* parent, PageMainGame* page) {
    // The controller goes on the box's root, while the visible parts are placed relative to the
    // panel inside it. The other message boxes here follow the same layout.
    UiKit::Box box =
        kit.MessageBox("mesSaveMeBox", parent, Vec2(360.0f, 430.0f), AllLanguages::playSaveMe, false);
    engine::SceneObject* panel = &box.panel->object();
    auto* message = box.box->AddComponent<MessageSaveMe>();
    message->textSaveMe = H(box.title);

    // The ring empties clockwise from the top while the offer runs.
    kit.Image("RingBack", panel, Place::Centre(Vec2(0.0f, 48.0f), Vec2(190.0f)), "button_round",
              Color(0.7f, 0.72f, 0.85f, 0.35f));
    // It has the place, size and picture of RingBack, so the pale ring shows exactly where this
    // one has emptied.
    engine::ui::Image* ring =
        kit.Image("IconCooldown", panel, Place::Centre(Vec2(0.0f, 48.0f), Vec2(190.0f)), "button_round");
    ring->fillMethod = engine::ui::FillMethod::radial;
    ring->fillOrigin = 2;
    ring->fillClockwise = true;
    message->iconCooldown = H(ring);
    kit.Icon("IconKey", panel, Place::Centre(Vec2(0.0f, 50.0f), Vec2(104.0f)), "icon_key");

    auto* self = message;
    // The price starts as "1"; the label goes to the controller as textKey, so the figure can be
    // changed without rebuilding the button.
    ButtonStyle pay = ButtonStyle::Green("1");
    pay.glyph = "icon_key";
    pay.glyphScale = 0.72f;
    pay.textStyle = TextStyle::Caption(40.0f);
    // The handler captures a handle instead of the raw pointer, so a press after the box is
    // destroyed does nothing.
    UiKit::ButtonParts button =
        OwnSoundButton(kit, "ButtonSaveMe", panel, Place::Centre(Vec2(0.0f, -100.0f), Vec2(230.0f, 86.0f)),
                       pay, [h = self->HandleAs<MessageSaveMe>()] {
                           if (h) h->ButtonSaveMeClick();
                       });
    message->textKey = H(button.text);
    message->totalTextKey =
        H(DarkCounter(kit, "TotalKey", panel, Place::Bottom(Vec2(0.0f, 22.0f), Vec2(150.0f, 44.0f))));

    // Sharing a video of the run comes with the social network; the button waits hidden.
    UiKit::ButtonParts video =
        kit.MakeButton("ButtonUpVideo", panel, Place::Bottom(Vec2(0.0f, -70.0f), Vec2(220.0f, 60.0f)),
                       ButtonStyle::Blue(LangText(AllLanguages::menuUpVideo)), nullptr);
    // The label is handed over although its button is hidden, so the controller holds a filled
    // handle either way.
    message->textButUpVideo = H(video.text);
    video.object->SetActive(false);

    // One refusal for three routes: the close button, a tap on the backdrop, and the back key,
    // which presses the close button. A change to how the offer is declined belongs in
    // PanelOutsideClick, so that all three keep agreeing.
    const auto decline = [h = self->HandleAs<MessageSaveMe>()] {
        if (h) h->PanelOutsideClick();
    };
    BackPresses(box.box, kit.MakeButton("ButtonClose", panel, Place::TopRight(Vec2(22.0f, 22.0f), Vec2(60.0f)),
                                        ButtonStyle::Round("glyph_close"), decline));
    TapOutside(box.box, decline);
    // Modules gets the handle even without a page; the page then receives a copy of the same
    // handle.
    Modules.mesSaveMeBox = box.box->handle();
    if (page) page->mesSaveMeBox = Modules.mesSaveMeBox;
    return message;
}

// ---- the not-enough-keys box -----------------------------------------------------------------

MessageBuyKeys* RunEndUi::NotEnoughKeys(UiKit& kit, engine::SceneObject* parent, PageMainGame* page) {
    UiKit::Box box =
        kit.MessageBox("mesNotEnoughKey", parent, Vec2(350.0f, 380.0f), AllLanguages::menuGetKeys, false);
    engine::SceneObject* panel = &box.panel->object();
    auto* message = box.box->AddComponent<MessageBuyKeys>();
    kit.Icon("IconKey", panel, Place::Centre(Vec2(0.0f, 70.0f), Vec2(110.0f)), "icon_key");
    // The text starts empty. The page gets its object below and not the label, so a writer has to
    // fetch the label from that object.
    engine::ui::Label* need = kit.Text(
        "TextNeedKeys", panel, Place::Centre(Vec2(0.0f, -8.0f), Vec2(300.0f, 46.0f)), "", Dark(30.0f));
    engine::ui::Label* owned =
        DarkCounter(kit, "TextTotalKeySave", panel, Place::Centre(Vec2(0.0f, -62.0f), Vec2(150.0f, 44.0f)));
    // Without a page the box is still built and published in Modules, but its controller's page
    // handle is not set here.
    if (page) {
        page->textNeedKeys = need->object().handle();
        page->textTotalKeySave = owned->object().handle();
        message->page = page->HandleAs<PageMainGame>();
    }
    auto self = message->HandleAs<MessageBuyKeys>();
    UiKit::ButtonParts apply =
        OwnSoundButton(kit, "ButtonApply", panel, Place::Bottom(Vec2(-78.0f, 24.0f), Vec2(146.0f, 72.0f)),
                       ButtonStyle::Green(LangText(AllLanguages::menuGetKeys)), [self] {
                           if (self) self->ButtonApply();
                       });
    message->textApply = H(apply.text);
    // The back key is tied to Cancel and not to Apply, so leaving with it is the same as
    // declining.
    BackPresses(box.box, OwnSoundButton(kit, "ButtonCancel", panel, Place::Bottom(Vec2(78.0f, 24.0f), Vec2(146.0f, 72.0f)),
                                        ButtonStyle::Orange(LangText(AllLanguages::menuCancel)), [self] {
                                            if (self) self->ButtonCancel();
                                        }));
    Modules.mesNotEnoughKey = box.box->handle();
    if (page) page->mesNotEnoughKey = Modules.mesNotEnoughKey;
    return message;
}

// ---- the first-time bonus box ----------------------------------------------------------------

MessageBonusFirst* RunEndUi::BonusFirst(UiKit& kit, engine::SceneObject* parent, PageMainGame* page) {
    UiKit::Box box =
        kit.MessageBox("bonusFirstBox", parent, Vec2(370.0f, 450.0f), AllLanguages::playBonusTitle, false);
    engine::SceneObject* panel = &box.panel->object();
    auto* message = box.box->AddComponent<MessageBonusFirst>();
    kit.Icon("IconCoin", panel, Place::Centre(Vec2(-68.0f, 92.0f), Vec2(108.0f)), "icon_coin");
    kit.Icon("IconHoverboard", panel, Place::Centre(Vec2(68.0f, 92.0f), Vec2(108.0f)), "icon_hoverboard");
    TextStyle body = TextStyle::Body(23.0f);
    engine::ui::Label* content =
        kit.Text("TextContentBonusFirst", panel, Place::Centre(Vec2(0.0f, -28.0f), Vec2(290.0f, 124.0f)),
                 AllLanguages::playBonusContent, body);
    auto self = message->HandleAs<MessageBonusFirst>();
    // This box has a single answer: the button and the back key both end in ButtonCloseBox.
    // TapOutside is not used here, unlike in the save-me box.
    UiKit::ButtonParts ok =
        OwnSoundButton(kit, "ButtonCloseBox", panel, Place::Bottom(Vec2(0.0f, 26.0f), Vec2(220.0f, 80.0f)),
                       ButtonStyle::Green(LangText(AllLanguages::playBonusButton)), [self] {
                           if (self) self->ButtonCloseBox();
                       });
    BackPresses(box.box, ok);
    Modules.bonusFirstBox = box.box->handle();
    if (page) {
        // The main page writes these texts when the language changes.
        page->bonusFirstBox = Modules.bonusFirstBox;
        // These are handles to the labels' objects, not to the labels themselves, as with the key
        // texts of the not-enough-keys box.
        page->textTitleBonusFirst = box.title->object().handle();
        page->textContentBonusFirst = content->object().handle();
        page->textButtonBonusFirst = ok.text->object().handle();
    }
    return message;
}

// ---- the pause box and the resume countdown --------------------------------------------------

MessageTimeCount* RunEndUi::CountTime(UiKit& kit, engine::SceneObject* parent, PageMainGame* page) {
    // Made from a plain page instead of the kit's message box, as the count needs no panel, so the
    // backdrop is added by hand.
    engine::SceneObject* box = kit.Page("mesCountTime", parent);
    engine::ui::Image* dim = kit.Image("Backdrop", box, Place{}, "", Color(0.04f, 0.03f, 0.12f, 0.35f));
    // Anchors from 0 to 1 on both axes tie the image to its parent's corners, so it covers the
    // parent at any screen size.
    dim->rectTransform().SetAnchors(Vec2(0.0f), Vec2(1.0f));
    dim->rectTransform().Stretch();
    dim->raycastTarget = true;  // the run waits: no swipe reaches it
    // The count stands in the band under the HUD, above the hero at every screen shape: the
    // box's pivot is its top edge, so the number's spot counts from there.
    box->GetComponent<engine::ui::RectTransform>()->SetPivot(Vec2(0.5f, 1.0f));
    auto* count = box->AddComponent<MessageTimeCount>();
    // The same -250 is used for the number template's place below, 250 units under the top edge.
    // Change both together, or the template and the shown number will no longer agree.
    count->pointShow = engine::Vec3(0.0f, -250.0f, 0.0f);
    count->textStartIn =
        H(kit.Text("TextStartIn", box, Place::Top(Vec2(0.0f, -124.0f), Vec2(400.0f, 56.0f)),
                   AllLanguages::playStartIn, TextStyle::Title(44.0f)));

    // The number's template: its animation pops it in each second and counts one step.
    TextStyle big = TextStyle::Title(130.0f);
    big.shadow = false;
    big.color = kGold;
    engine::ui::Label* number =
        kit.Text("EffectCount", box, Place{{0.5f, 1.0f}, {0.0f, -250.0f}, {200.0f, 160.0f}, {0.5f, 0.5f}}, "3", big);
    auto* update = number->object().AddComponent<UpdateCountTime>();
    update->myText = H(number);
    Animate(number->object(), "CountTime");
    // The template itself stays hidden; the countdown gets its handle as the pattern for the
    // number it shows.
    number->object().SetActive(false);
    count->effectTimeShow = number->object().handle();
    // The box is switched off only after its children are complete, and it waits hidden until a
    // resume asks for it.
    box->SetActive(false);
    if (page) page->mesCountTime = box->handle();
    return count;
}

MessagePauseGame* RunEndUi::PauseGame(UiKit& kit, engine::SceneObject* parent, MessageTimeCount* countTime,
                                      PageMainGame* page) {
    // The title is empty; the blue ribbon with the pause sign below takes its place at the panel's
    // top edge.
    UiKit::Box box = kit.MessageBox("mesPauseGame", parent, Vec2(340.0f, 420.0f), std::string(), false);
    engine::SceneObject* panel = &box.panel->object();
    auto* message = box.box->AddComponent<MessagePauseGame>();
    // effectTimeShow is copied here, not looked up later, so CountTime must have filled it
    // already. With a null countdown both handles are left unset.
    if (countTime) {
        message->countTimeResume = countTime->object().handle();
        message->effectCount = countTime->effectTimeShow;
    }
    engine::ui::Image* ribbon =
        kit.Image("Ribbon", panel, Place::Top(Vec2(0.0f, 34.0f), Vec2(200.0f, 74.0f)), "button_blue");
    kit.Icon("IconPause", &ribbon->object(), Place::Centre(Vec2(0.0f, 3.0f), Vec2(46.0f)), "glyph_pause");
    auto self = message->HandleAs<MessagePauseGame>();
    ButtonStyle resume = ButtonStyle::Round("glyph_play");
    // Set after the style is made, so that it replaces the picture that comes with Round.
    resume.picture = "button_green";
    resume.glyphScale = 0.62f;
    BackPresses(box.box, OwnSoundButton(kit, "ButtonResume", panel, Place::Top(Vec2(0.0f, -62.0f), Vec2(230.0f, 110.0f)),
                                        resume, [self] {
                                            if (self) self->ButtonCloseClick();
                                        }));
    // The settings open over the pause box and belong to it: resuming or going home closes them.
    UiKit::ButtonParts setting =
        OwnSoundButton(kit, "ButtonSetting", panel, Place::Centre(Vec2(0.0f, -50.0f), Vec2(250.0f, 74.0f)),
                       ButtonStyle::Blue(LangText(AllLanguages::playSetting)),
                       [main = page ? page->HandleAs<PageMainGame>() : engine::Handle<PageMainGame>(),
                        pause = box.box->handle()] {
                           // The pause box is passed along so that the settings know what they
                           // belong to. Without a page `main` is an empty handle, and the press
                           // does nothing.
                           if (main) main->ButtonSettingClick(pause.get());
                       });
    message->textSetting = H(setting.text);
    // Made with the kit's ordinary MakeButton, unlike Resume and Settings, so its press sound is
    // left to the kit and not to ButtonHomeClick.
    UiKit::ButtonParts home =
        kit.MakeButton("ButtonHome", panel, Place::Bottom(Vec2(0.0f, 34.0f), Vec2(250.0f, 74.0f)),
                       ButtonStyle::Orange(LangText(AllLanguages::playGoHome)), [self] {
                           if (self) self->ButtonHomeClick();
                       });
    message->textGoHome = H(home.text);
    UiKit::ButtonParts video =
        kit.MakeButton("ButtonUpVideo", panel, Place::Bottom(Vec2(0.0f, -70.0f), Vec2(220.0f, 60.0f)),
                       ButtonStyle::Blue(LangText(AllLanguages::menuUpVideo)), nullptr);
    message->textButUpVideo = H(video.text);
    video.object->SetActive(false);
    if (page) {
        page->mesPauseGame = box.box->handle();
        // The controller gets a callback and so needs no knowledge of the page. The callback is
        // set only when there is a page, and tests that the page still exists when it runs.
        message->resetGame = [main = page->HandleAs<PageMainGame>()] {
            if (main) main->ResetGame();
        };
    }
    return message;
}

// ---- the score page --------------------------------------------------------------------------

namespace {

// The hero of the run, in front of the camera that shows the street, running towards it,
// drawn by a camera of the page's own over everything the street holds.
engine::SceneObject* MakeHighScoreHero(engine::World& world, const std::string& code) {
    // The street's camera is the one with the lowest depth among those that draw to the screen: of
    // depths 0 and 5 the first is taken. Cameras with a render target are skipped, and so are
    // those whose mask is exactly the preview layer, which rules out the "CameraHighScore" made by
    // an earlier call.
    engine::Camera* street = nullptr;
    for (engine::Camera* c : world.FindComponents<engine::Camera>()) {
        if (!c->target && c->cullingMask != engine::Layers::Bit(GameLayers::kPreview) &&
            (!street || c->depth < street->depth))
            street = c;
    }
    Cast& cast = SharedCast();
    const CastEntry* entry = cast.ok() ? cast.catalog().FindHero(code) : nullptr;
    // An unknown code falls back to hero "001". If the cast did not load, or that hero is missing
    // too, the function returns null before creating anything.
    if (!entry && cast.ok()) entry = cast.catalog().FindHero("001");
    if (!street || !entry) return nullptr;
    engine::SceneObject* eye = &street->object();
    engine::SceneObject* view = eye->FindChild("CameraHighScore");
    // The camera object is created once and found again by name on later calls; only the settings
    // below are copied afresh each time, so they follow the street's camera.
    if (!view) {
        view = world.CreateObject("CameraHighScore", eye);
        auto* camera = view->AddComponent<engine::Camera>();
        // The boxes' deep violet behind him, as a box's backdrop dims the street.
        camera->clear = engine::CameraClear::solidColor;
        camera->backgroundColor = kPageBackground;
        camera->cullingMask = engine::Layers::Bit(GameLayers::kPreview);
    }
    auto* camera = view->GetComponent<engine::Camera>();
    camera->fieldOfView = street->fieldOfView;
    camera->nearClip = street->nearClip;
    // One step above the street, so it draws afterwards: a street depth of 0 gives 1 here. As it
    // clears to a solid colour, the street disappears behind the hero.
    camera->depth = street->depth + 1.0f;
    // The street's camera must not draw the preview layer, or the hero would be drawn by both
    // cameras.
    street->cullingMask &= ~engine::Layers::Bit(GameLayers::kPreview);
    // Off until the hero is ready. If the model fails, the early return leaves it off; otherwise
    // its solid background would cover the street with nobody in front.
    view->SetActive(false);

    engine::SceneObject* holder = world.CreateObject("HeroHighScore", eye);
    engine::SceneObject* model = cast.MakeHero(world, *entry, holder);
    if (!model) {
        // Removes the empty holder, so a failed attempt leaves no stray object under the camera.
        world.Destroy(holder);
        return nullptr;
    }
    // Done after the model is attached, so that its parts move to the layer along with the holder.
    // It has to be the layer in the view camera's mask, or the hero would not be drawn.
    Modules.SetLayer(holder, "KVX-Preview", true);
    // A model without a player, or a cast without the run clip, still gives a hero; he just does
    // not run.
    if (auto* player = model->GetComponent<engine::ClipPlayer>()) {
        if (engine::ClipRef run = cast.HeroClip("runNormal")) player->Play(run, 1.0f, true);
    }
    holder->AddComponent<ViewWhileShown>()->view = view->handle();
    // Switched on directly, because `view` is assigned only after AddComponent returns: had
    // OnEnabled already run by then, it would have found an empty handle.
    view->SetActive(true);
    return holder;
}

}  // namespace

PageHighScore* RunEndUi::HighScore(UiKit& kit, engine::SceneObject* page) {
    // A clear full-screen control over the page's own view of the hero: it takes the taps.
    engine::ui::Image* dim = kit.Image("Backdrop", page, Place{}, "", Color(0.0f));
    dim->rectTransform().SetAnchors(Vec2(0.0f), Vec2(1.0f));
    dim->rectTransform().Stretch();
    engine::SceneObject* camera = kit.Container("MainCamera", page, Place{});
    auto* controller = camera->AddComponent<PageHighScore>();
    auto self = controller->HandleAs<PageHighScore>();
    // The lambda keeps a reference to the kit's world, so the world must outlive the controller.
    // The object passed as second argument is ignored, as the hero hangs on the street's camera.
    controller->makeHero = [&world = kit.world()](const std::string& code,
                                                  engine::SceneObject*) -> engine::SceneObject* {
        return MakeHighScoreHero(world, code);
    };
    // The whole page is the tap-to-continue control.
    auto* tap = dim->object().AddComponent<engine::ui::Button>();
    tap->transition = engine::ui::Button::Transition::none;
    dim->raycastTarget = true;
    tap->onClick = [self] {
        if (self) self->TapToContinue();
    };
    // BackPresses is not used here, because this button was added straight to the backdrop and has
    // no ButtonParts.
    page->AddComponent<BackKey>()->button = tap->HandleAs<engine::ui::Button>();

    engine::SceneObject* safe = kit.SafeArea("SafeArea", page);
    // A box's panel at the top: the title ribbon over its top edge, the trophy, the count, and
    // the run's coins beside the best it beat; the hero runs towards you below it.
    engine::ui::Image* panel = kit.Panel("Card", safe, Place::Top(Vec2(0.0f, -64.0f), Vec2(400.0f, 330.0f)));
    panel->raycastTarget = false;  // a tap on it goes on too
    engine::SceneObject* card = &panel->object();
    engine::ui::Image* ribbon =
        kit.Image("Ribbon", card, Place::Top(Vec2(0.0f, 34.0f), Vec2(330.0f, 74.0f)), "button_blue");
    controller->textTitleHighScore = H(kit.Text("TextTitleHighScore", &ribbon->object(),
                                                Place::Centre(Vec2(0.0f, 4.0f), Vec2(300.0f, 52.0f)),
                                                AllLanguages::otherNewHighScore, TextStyle::Title(32.0f)));
    engine::ui::Image* trophy =
        kit.Icon("IconTrophy", card, Place::Top(Vec2(0.0f, -50.0f), Vec2(76.0f)), "glyph_trophy");
    trophy->color = kGold;
    TextStyle score = Dark(72.0f);
    // With bestFit off the figure keeps its size of 72 instead of being fitted to its box.
    score.bestFit = false;
    score.numbers = true;
    engine::ui::Label* value =
        kit.Text("TextHighScore", card, Place::Top(Vec2(0.0f, -130.0f), Vec2(380.0f, 90.0f)), "0", score);
    value->object().AddComponent<EffectUpScore>()->colorEffect = Color(0.98f, 0.55f, 0.1f, 1.0f);
    controller->textHighScore = H(value);
    // Two columns: a caption over a dark counter.
    const auto column = [&](const char* name, float x, const AllLanguages::Texts& caption, const std::string& icon) {
        // The columns are 170 wide and centred at -95 and 95, so they span -180 to -10 and 10 to
        // 180. That leaves a gap of 20 and stays inside the card, which reaches 200 to either
        // side.
        engine::SceneObject* group = kit.Container(name, card, Place::Bottom(Vec2(x, 24.0f), Vec2(170.0f, 80.0f)));
        TextStyle small = Dark(20.0f);
        engine::ui::Label* title =
            kit.Text("TextTitle", group, Place::Top(Vec2(0.0f, 0.0f), Vec2(170.0f, 28.0f)), caption, small);
        engine::ui::Label* number = kit.Counter("Value", group, Place::Bottom(Vec2(0.0f, 0.0f), Vec2(150.0f, 44.0f)), icon, "0");
        // The same recolouring as in DarkCounter, which cannot be used here because it is tied to
        // the key icon and the wallet.
        if (auto* pill = number->object().parent()->GetComponent<engine::ui::Image>()) pill->color = Color(0.27f, 0.22f, 0.45f, 0.9f);
        return std::pair{title, number};
    };
    const auto [coinsTitle, coins] = column("RunCoins", -95.0f, AllLanguages::otherRunCoins, "icon_coin");
    const auto [bestTitle, best] = column("BestBefore", 95.0f, AllLanguages::otherBestBefore, "glyph_trophy");
    // Only the trophy is tinted, to match the large one above; the coin keeps its own colours.
    if (auto* icon = best->object().parent()->FindChild("Icon")) icon->GetComponent<engine::ui::Image>()->color = kGold;
    controller->textTitleRunCoins = H(coinsTitle);
    controller->textRunCoins = H(coins);
    controller->textTitleBestBefore = H(bestTitle);
    controller->textBestBefore = H(best);

    // Going on is a button of the boxes' kind (the whole page still answers a tap).
    UiKit::ButtonParts next =
        OwnSoundButton(kit, "ButtonContinue", safe, Place::Bottom(Vec2(0.0f, 26.0f), Vec2(300.0f, 76.0f)),
                       ButtonStyle::Green(LangText(AllLanguages::otherTapContinue)), [self] {
                           if (self) self->TapToContinue();
                       });
    controller->textTapToContinue = H(next.text);
    return controller;
}

// ---- the banners -----------------------------------------------------------------------------

namespace {

// `result` picks the layout: three lines on a band 230 high for the result of a run, or two equal
// lines on a band 200 high for a bonus. The lines start empty, to be filled when the banner is
// shown.
engine::SceneObject* Banner(UiKit& kit, engine::SceneObject* parent, const std::string& name, bool result) {
    engine::SceneObject* panel =
        kit.Container(name, parent, Place::Top(Vec2(0.0f, -170.0f), Vec2(460.0f, 230.0f)));
    // A dark band behind the words keeps them readable over the street.
    kit.Image("Background", panel, Place::Centre(Vec2(0.0f), Vec2(460.0f, result ? 230.0f : 200.0f)), "panel",
              Color(0.05f, 0.04f, 0.16f, 0.45f));
    engine::SceneObject* texts =
        kit.Container("Texts", panel, Place::Centre(Vec2(0.0f), Vec2(460.0f, 230.0f)));
    struct Line {
        float y, size;
        Color end;
    };
    // Each line's box is its size plus 16, centred on `y`. The two lines reach from 92 down to
    // -88, within the band's 100 either way; the three below reach from 102 to -97, within 115.
    const Line two[] = {{44.0f, 80.0f, Color(1.0f, 0.59f, 0.0f, 1.0f)},
                        {-40.0f, 80.0f, Color(1.0f, 0.59f, 0.0f, 1.0f)}};
    const Line three[] = {{58.0f, 72.0f, Color(0.0f, 1.0f, 0.0f, 1.0f)},
                          {-14.0f, 44.0f, Color(1.0f, 0.72f, 0.1f, 1.0f)},
                          {-72.0f, 34.0f, Color(1.0f, 0.84f, 0.22f, 1.0f)}};
    const Line* lines = result ? three : two;
    for (int i = 0; i < (result ? 3 : 2); ++i) {
        TextStyle style = TextStyle::Title(lines[i].size);
        style.shadow = false;  // the lines are the only children of "Texts": their indexes count
        engine::ui::Label* line =
            kit.Text("Line" + std::to_string(i), texts,
                     Place::Centre(Vec2(0.0f, lines[i].y), Vec2(440.0f, lines[i].size + 16.0f)), "", style);
        auto* gradient = line->object().AddComponent<Gradient>();
        gradient->EndColor = lines[i].end;
        // Has to follow the assignment of EndColor, so that the gradient is applied with this
        // line's colour.
        gradient->Apply();
    }
    panel->AddComponent<BannerFade>();  // first: the alpha track finds it before the pictures
    panel->AddComponent<engine::ui::CanvasGroup>();
    panel->SetActive(false);
    return panel;
}

}  // namespace

void RunEndUi::Banners(UiKit& kit, engine::SceneObject* parent, PageMainGame* page) {
    engine::SceneObject* bonus = Banner(kit, parent, "panelTextEffectBonus", false);
    // The controller's name is also the fallback: if the clip is missing, OneState gives null and
    // Animate searches the library for a controller called "TextEffectBonus".
    Animate(*bonus, "TextEffectBonus", OneState("TextEffectBonus", "TextEffectBonusRoadRun"));
    Modules.panelTextEffectBonus = bonus->handle();

    engine::SceneObject* winLose = Banner(kit, parent, "panelTextEffectWinLose", true);
    Animate(*winLose, "TextEffectWinLose", OneState("TextEffectWinLose", "TextEffectWinLoseRun"));
    auto* colours = winLose->AddComponent<ColorBGWinLose>();
    // Child 0 is "Background", which Banner creates before "Texts". Anything added ahead of it
    // there would make this pick the wrong object.
    colours->imageBackground = H(winLose->child(0)->GetComponent<engine::ui::Image>());
    Modules.panelTextEffectWinLose = winLose->handle();
    if (page) {
        page->panelTextEffectBonus = Modules.panelTextEffectBonus;
        page->panelTextEffectWinLose = Modules.panelTextEffectWinLose;
    }
}

}  // namespace zelvaro
