#include "content/main_scene.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/cast.h"
#include "content/cast_chaser.h"
#include "content/cast_hero.h"
#include "content/game_sounds.h"
#include "content/pickup_effects.h"
#include "content/keep_street_width.h"
#include "content/run_effects.h"
#include "content/run_end_ui.h"
#include "content/ui_kit.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_library.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/log.h"
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "runner/high_items_controller.h"
#include "track/create_pool_terrains.h"
#include "pages/button_item_buy.h"
#include "pages/page_main_game.h"
#include "pages/screen_stack.h"
#include "pages/ui_components.h"
#include "runner/camera_controller.h"
#include "runner/enemy_controller.h"
#include "runner/hero_controller.h"
#include "state/all_languages.h"
#include "state/modules.h"
#include "state/profile.h"

namespace zelvaro {

namespace {

/// Height of the in-run item buttons' row, as a share of the screen from the bottom.
constexpr float kItemRow = 0.6f;

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using engine::ui::Alignment;

// A null pointer gives an empty reference. The component overload refers to the component's
// object, not to the component, so a reader of a page field such as textSkis has to fetch the
// Label from the object.
ObjectRef Ref(SceneObject* o) { return o ? o->handle() : ObjectRef(); }
ObjectRef Ref(engine::Component* c) { return c ? c->object().handle() : ObjectRef(); }

// A slow breathing of a label's scale, on the unscaled clock.
void Pulse(SceneObject& o, float amount, float seconds) {
    // The first and last keys hold the same scale, so the cycle closes without a jump. With an
    // amount of 0.07 over 1.4 seconds the scale goes from 1 to 1.07 at 0.7 seconds and back to 1;
    // depth stays at 1.
    auto clip = std::make_shared<engine::AnimationClip>("Pulse", seconds, true);
    auto& t = clip->AddTrack("", engine::TrackProperty::scale, engine::Interpolation::smooth);
    t.AddKey(0.0f, Vec3(1.0f));
    t.AddKey(seconds * 0.5f, Vec3(1.0f + amount, 1.0f + amount, 1.0f));
    t.AddKey(seconds, Vec3(1.0f));
    auto* player = o.AddComponent<engine::ClipPlayer>(clip);
    player->updateMode = engine::AnimationUpdateMode::unscaled;
    player->playAutomatically = true;
}

// ---- the builder -----------------------------------------------------------------------------

class Builder {
public:
    // Keeps references, not copies: the world, the cast and the scene must outlive the builder.
    // The scene's run and page must be set already, since the steps use them without a check.
    Builder(engine::World& world, Cast& cast, MainScene& scene) : world_(world), cast_(cast), scene_(scene), kit_(world) {}

    // The steps are called in the order they are declared here. Canvases needs Street to be done
    // with templates_, Pages needs the canvases, Menu and Hud need the parents made by Pages, and
    // RunEnd needs the score page and the HUD.
    void Street();
    void Canvases();
    void Pages();
    void Menu();
    void Hud();
    void Boxes();
    void RunEnd();

private:
    PageMainGame& page() { return *scene_.page; }
    SceneObject* Box(const std::string& name, const AllLanguages::Texts& title, Vec2 size = Vec2(400.0f, 460.0f));
    SceneObject* Placeholder(const std::string& name, SceneObject* parent);
    SceneObject* ContentPage(const std::string& name, const AllLanguages::Texts& title);
    engine::ui::Label* Note(SceneObject* box, const AllLanguages::Texts& text, float y = -120.0f);
    // The steps of Menu() and Hud(), in the order they fill them.
    void MenuTapSurfaceAndTitle();
    void MenuCounters();
    void MenuSideButtons();
    void MenuTapToPlay();
    void MenuPageButtons();
    void HudCounters();
    void HudRival();
    void HudPanels();
    void HudGuide();
    void HudMoveHint();
    void HudCovers();
    void HudTemplates();

    engine::World& world_;
    Cast& cast_;
    MainScene& scene_;
    UiKit kit_;
    // The parents of the menu's and the HUD's elements. Both are null until Pages makes them.
    SceneObject* menu_ = nullptr;
    SceneObject* hud_ = nullptr;
    // The inactive parent of objects that serve as templates. It changes on the way: Street sets
    // one in the world for the car's model, then Canvases replaces it with one under the canvas
    // for interface pieces.
    SceneObject* templates_ = nullptr;
};

void Builder::Street() {
    RunScene& run = scene_.run;
    PageMainGame& p = page();
    p.ownsMenu = true;
    p.mainCamera = Ref(run.camera);
    // The menu camera's shots on the camera; CreateCharacters places its rig on the street.
    SceneObject* rig = world_.CreateObject("ParentCam");
    run.camera->SetParent(rig, false);
    p.parentCam = Ref(rig);
    if (auto controller = UiKit::Animations().FindController("MenuCamera")) run.camera->AddComponent<engine::Animator>(controller);
    if (auto controller = UiKit::Animations().FindController("MainPage")) p.object().AddComponent<engine::Animator>(controller);
    // Narrow phones see as much of the street across as the reference screen does.
    if (auto* lens = run.camera->GetComponent<engine::Camera>()) {
        run.camera->AddComponent<KeepStreetWidth>()->baseFieldOfView = lens->fieldOfView;
    }
    // The run pose the camera keeps behind the hero (the menu camera's last shot).
    run.cameraController->originPoint = Vec3(0.0f, 4.2f, -7.0f);
    run.cameraController->originAngle = Vec3(14.0f, 0.0f, 0.0f);

    // The hero and the chaser in the cast's models; the page dresses the hero again when the
    // choice changes.
    HeroController& hero = *run.heroController;
    if (!DressHero(world_, hero, cast_, Profile.progress.heroCode)) engine::Log::Warn("scene", "the hero keeps its simple figure");
    hero.pointShowHero = Vec3(-1.6f, 0.0f, 2.2f);
    Cast* cast = &cast_;
    engine::World* world = &world_;
    p.dressHero = [world, cast](HeroController& h, const std::string& code) { DressHero(*world, h, *cast, code); };
    hero.jumpJumperHeight = hero.jumpRocketHeight = hero.jumpCableHeight = 26.0f;  // the sky coins' line
    DressChaser(world_, *run.enemy, cast_);
    p.enemyLeft = run.enemy->HandleAs<EnemyController>();

    // The parked police car, its model kept as a template, and the start spots.
    templates_ = world_.CreateObject("MainTemplates");
    templates_->SetActive(false);
    if (cast_.ok() && !cast_.catalog().props.empty()) {
        if (auto model = cast_.Model(cast_.catalog().props.front().model)) p.policeCar = Ref(model->Instantiate(world_, templates_, "PoliceCar"));
    }
    SceneObject* car = world_.CreateObject("PointPoliceCar");
    car->SetLocalPosition(Vec3(1.75f, 0.0f, -8.2f));
    car->SetLocalEulerAngles(Vec3(0.0f, 160.0f, 0.0f));
    p.pointPoliceCar = Ref(car);
    SceneObject* chaser = world_.CreateObject("PointStartEnemyLeft");
    chaser->SetLocalPosition(Vec3(-1.1f, 0.0f, -2.2f));
    p.pointStartEnemyLeft = Ref(chaser);

    // The run's effect objects: speed lines ahead of the camera (tilted with the screen's shape
    // by the rig, the lines themselves facing the camera), the revive and the hoverboard's
    // crash bursts at the hero.
    SceneObject* speedRig = world_.CreateObject("ParSpeedFlyRig", run.camera);
    speedRig->SetLocalPosition(Vec3(0.0f, 1.0f, 22.0f));  // a little high: below, the road hides them
    speedRig->AddComponent<RotateParticleSpeed>();
    SceneObject* speed = world_.CreateObject("ParSpeedFly", speedRig);
    // Flying back at the camera on a portrait screen: the rig turns -135 there.
    speed->SetLocalEulerAngles(Vec3(0.0f, 315.0f, 0.0f));
    RunEffects::AddSpeedLines(*speed);
    p.parSpeedFly = Ref(speed);
    SceneObject* reborn = world_.CreateObject("ParReborn", run.hero);
    reborn->SetLocalPosition(Vec3(0.0f, 1.0f, 0.0f));
    RunEffects::AddReborn(*reborn);
    p.parReborn = Ref(reborn);
    SceneObject* puff = world_.CreateObject("ParSkisCollider", run.hero);
    puff->SetLocalPosition(Vec3(0.0f, 0.3f, 0.0f));
    RunEffects::AddBoardPuff(*puff);
    p.parSkisCollider = Ref(puff);
}

void Builder::Canvases() {
    scene_.canvas = kit_.Canvas("CanvasMainGame", 0);
    scene_.boxCanvas = kit_.Canvas("CanvasMessage", 10);
    page().screens = scene_.boxCanvas->AddComponent<ScreenStack>()->HandleAs<ScreenStack>();
    // Templates of the interface stay inactive under the canvas.
    SceneObject* uiTemplates = kit_.Page("UiTemplates", scene_.canvas);
    uiTemplates->SetActive(false);
    templates_ = uiTemplates;
}

SceneObject* Builder::ContentPage(const std::string& name, const AllLanguages::Texts& title) {
    // A page of a later issue: its backdrop, title and the way home; its controller comes on
    // the child "MainCamera".
    SceneObject* pageObject = kit_.Page(name, scene_.canvas);
    engine::ui::Image* back = kit_.Image("Backdrop", pageObject, Place{}, "", Color(0.36f, 0.55f, 0.93f, 1.0f));
    back->rectTransform().Stretch();
    back->raycastTarget = true;
    SceneObject* safe = kit_.SafeArea("SafeArea", pageObject);
    kit_.Panel("Card", safe, Place::Centre(Vec2(0.0f, -20.0f), Vec2(430.0f, 560.0f)));
    engine::ui::Image* ribbon = kit_.Image("Ribbon", safe, Place::Top(Vec2(0.0f, -28.0f), Vec2(330.0f, 80.0f)), "button");
    kit_.Text("TextTitle", &ribbon->object(), Place::Centre(Vec2(0.0f, 4.0f), Vec2(300.0f, 56.0f)), title, TextStyle::Title(34.0f));
    PageMainGame* p = scene_.page;
    UiKit::ButtonParts home =
        kit_.MakeButton("ButtonHome", safe, Place::BottomLeft(Vec2(20.0f, 20.0f), Vec2(76.0f)), ButtonStyle::Round("glyph_home"), [p] {
            Modules.autoTapPlay = false;
            p->ResetGame();
        });
    pageObject->AddComponent<BackKey>()->button = home.button->HandleAs<engine::ui::Button>();
    kit_.MakeButton("ButtonPlay", safe, Place::BottomRight(Vec2(-20.0f, 20.0f), Vec2(200.0f, 84.0f)),
                    ButtonStyle::Green(LangText(AllLanguages::menuPlay)), [p] {
                        Modules.autoTapPlay = true;
                        p->ResetGame();
                    });
    world_.CreateObject("MainCamera", pageObject);
    pageObject->SetActive(false);
    return pageObject;
}

// Makes the pages and the two layers of the main one. Only containMainGame is left active; the
// others start hidden.
void Builder::Pages() {
    PageMainGame& p = page();
    SceneObject* main = kit_.Page("containMainGame", scene_.canvas);
    p.containMainGame = Ref(main);
    p.containHeroConstruct = Ref(ContentPage("containHeroConstruct", AllLanguages::menuHero));
    p.containAchievement = Ref(ContentPage("containAchievement", AllLanguages::menuTopRun));
    p.containShopItem = Ref(ContentPage("containShopItem", AllLanguages::menuShop));
    // The score page's content is the run end's (see RunEnd below).
    SceneObject* high = kit_.Page("containHighScore", scene_.canvas);
    // Hidden like the content pages, but built bare, because ContentPage would add a card and
    // buttons that the run end's content replaces.
    high->SetActive(false);
    p.containHighScore = Ref(high);
    p.containOpenBox = Ref(ContentPage("containOpenBox", AllLanguages::shopChestBox));
    // Menu and HUD are siblings under the main page, so either can be shown or hidden without the
    // other. Each has its own safe area.
    menu_ = kit_.SafeArea("containUIMenu", main);
    hud_ = kit_.SafeArea("containUIPlay", main);
    p.containUIMenu = Ref(menu_);
    p.containUIPlay = Ref(hud_);
}

void Builder::Menu() {
    MenuTapSurfaceAndTitle();
    MenuCounters();
    MenuSideButtons();
    MenuTapToPlay();
    MenuPageButtons();
}

void Builder::MenuTapSurfaceAndTitle() {
    PageMainGame* self = scene_.page;
    // The street itself is the tap-to-play control: a clear surface under every button.
    engine::ui::Image* tap = kit_.Image("ButtonTapToPlay", menu_, Place{}, "", Color(0.0f));
    tap->rectTransform().SetAnchors(Vec2(0.0f), Vec2(1.0f));
    tap->rectTransform().Stretch();
    tap->raycastTarget = true;
    auto* tapButton = tap->object().AddComponent<engine::ui::Button>();
    tapButton->transition = engine::ui::Button::Transition::none;
    tapButton->onClick = [self] { self->ButtonTapToPlay(); };

    // Title.
    TextStyle logo = TextStyle::Title(72.0f);
    logo.color = Color(1.0f);
    logo.shadowColor = Color(0.55f, 0.12f, 0.02f, 0.75f);
    std::string name = AllLanguages::gameName;
    for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    engine::ui::Label* title = kit_.Text("TextLogo", menu_, Place::Top(Vec2(0.0f, -78.0f), Vec2(440.0f, 92.0f)), name, logo);
    title->font = LanguageFont(LangFont::a, 0);  // the name is the same in every language
    title->gradient.enabled = true;
    title->gradient.start = Color(1.0f, 0.93f, 0.35f, 1.0f);
    title->gradient.end = Color(1.0f, 0.48f, 0.1f, 1.0f);
}

void Builder::MenuCounters() {
    PageMainGame& p = page();
    PageMainGame* self = scene_.page;
    // Counters across the top: coins, keys, hoverboards.
    p.textTotalCoin = Ref(kit_.Counter("TextTotalCoin", menu_, Place::TopLeft(Vec2(14.0f, -16.0f), Vec2(150.0f, 44.0f)), "icon_coin",
                                       std::to_string(Profile.wallet.coins)));
    p.textTotalKeys = Ref(kit_.Counter("TextTotalKeys", menu_, Place::TopLeft(Vec2(176.0f, -16.0f), Vec2(110.0f, 44.0f)), "icon_key",
                                       std::to_string(Profile.wallet.keys)));
    p.textTotalSkis = Ref(kit_.Counter("TextTotalSkis", menu_, Place::TopLeft(Vec2(298.0f, -16.0f), Vec2(110.0f, 44.0f)),
                                       "icon_hoverboard", std::to_string(Profile.wallet.hoverboards)));
    kit_.MakeButton("ButtonSetting", menu_, Place::TopRight(Vec2(-12.0f, -12.0f), Vec2(56.0f)), ButtonStyle::Round("glyph_settings"),
                    [self] { self->ButtonSettingClick(); });
}

void Builder::MenuSideButtons() {
    PageMainGame& p = page();
    PageMainGame* self = scene_.page;
    // Missions and challenge on the left; the free hoverboards and keys on the right.
    auto side = [&](const std::string& name, Place place, const std::string& picture, const std::string& icon,
                    std::function<void()> click) {
        ButtonStyle style{picture, icon, {}};
        style.glyphScale = 0.72f;
        return kit_.MakeButton(name, menu_, place, style, std::move(click));
    };
    auto caption = [&](const std::string& name, SceneObject* button, const AllLanguages::Texts& text) {
        // Two lines under the button, on a plate: the street and the police car behind are bright.
        TextStyle s = TextStyle::Caption(17.0f);
        s.wrap = true;
        s.plate = true;
        return kit_.Text(name, button, Place::Bottom(Vec2(0.0f, -56.0f), Vec2(112.0f, 58.0f)), text, s);
    };
    UiKit::ButtonParts missions = side("ButtonMissions", Place::Left(Vec2(34.0f, 100.0f), Vec2(76.0f)), "button", "icon_mysterybox",
                                       [self] { self->ButtonMissionsClick(); });
    p.textButMission = Ref(caption("TextButMission", missions.object, AllLanguages::menuMissions));
    UiKit::ButtonParts challenge = side("ButtonChallenge", Place::Left(Vec2(34.0f, -34.0f), Vec2(76.0f)), "button", "icon_scorebooster",
                                        [self] { self->ButtonChallengeClick(); });
    p.textButChallenge = Ref(caption("TextButChallenge", challenge.object, AllLanguages::menuChallenge));
    UiKit::ButtonParts skis = side("ButtonSkisMenu", Place::Right(Vec2(-34.0f, 100.0f), Vec2(76.0f)), "button_green", "icon_hoverboard",
                                   [self] { self->ButtonSkisMenuClick(); });
    UiKit::ButtonParts keys = side("ButtonKeyMenu", Place::Right(Vec2(-34.0f, -34.0f), Vec2(76.0f)), "button_green", "icon_key",
                                   [self] { self->ButtonKeyMenuClick(); });
    // The counters on them, and where their "+N" rise from.
    auto badge = [&](SceneObject* button, const std::string& name) {
        engine::ui::Image* pill = kit_.Image(name + "Badge", button, Place::TopLeft(Vec2(-12.0f, 10.0f), Vec2(48.0f, 30.0f)), "pill");
        return kit_.Text(name, &pill->object(), Place::Centre(Vec2(0.0f, 1.0f), Vec2(44.0f, 26.0f)), "0", TextStyle::Number(20.0f));
    };
    p.textSkis = Ref(badge(skis.object, "TextSkis"));
    p.textKey = Ref(badge(keys.object, "TextKey"));
    p.parentSkis = Ref(kit_.Container("ParentSkis", skis.object, Place::Top(Vec2(0.0f, 30.0f), Vec2(10.0f))));
    p.parentKey = Ref(kit_.Container("ParentKey", keys.object, Place::Top(Vec2(0.0f, 30.0f), Vec2(10.0f))));
    caption("TextFree", skis.object, AllLanguages::menuGetHoverboard);
    caption("TextFree", keys.object, AllLanguages::menuGetKeys);
}

void Builder::MenuTapToPlay() {
    // Tap to play, breathing above the main buttons.
    engine::ui::Label* tapText =
        kit_.Text("TextTapToPlay", menu_, Place::Bottom(Vec2(0.0f, 150.0f), Vec2(420.0f, 60.0f)), AllLanguages::menuTapToPlay, TextStyle::Title(40.0f));
    Pulse(tapText->object(), 0.07f, 1.4f);
    if (SceneObject* shadow = menu_->FindChild("TextTapToPlayShadow")) Pulse(*shadow, 0.07f, 1.4f);
    page().textTapToPlay = Ref(tapText);
}

void Builder::MenuPageButtons() {
    PageMainGame& p = page();
    PageMainGame* self = scene_.page;
    // The four pages along the bottom.
    struct Main {
        const char* name;
        const char* picture;
        const char* glyph;
        const AllLanguages::Texts* text;
        ObjectRef PageMainGame::*field;
        void (PageMainGame::*click)();
    };
    const Main mains[] = {
        {"ButtonHero", "button_blue", "avatar_null", &AllLanguages::menuHero, &PageMainGame::textButHero, &PageMainGame::ButtonHeroClick},
        {"ButtonShop", "button_green", "icon_coin", &AllLanguages::menuShop, &PageMainGame::textButShop, &PageMainGame::ButtonShopClick},
        {"ButtonRanking", "button", "glyph_trophy", &AllLanguages::menuTopRun, &PageMainGame::textButTopRun, &PageMainGame::ButtonRankingClick},
        {"ButtonOnline", "button_blue", "glyph_play", &AllLanguages::menuOnline, &PageMainGame::textButOnline, &PageMainGame::ButtonOnlineClick},
    };
    for (int i = 0; i < 4; ++i) {
        const Main& m = mains[i];
        ButtonStyle style{m.picture, m.glyph, LangText(*m.text)};
        style.stacked = true;
        style.glyphScale = 0.5f;
        style.textStyle = TextStyle::Caption(20.0f);
        const float x = -171.0f + 114.0f * static_cast<float>(i);
        auto click = m.click;
        UiKit::ButtonParts b = kit_.MakeButton(m.name, menu_, Place::Bottom(Vec2(x, 22.0f), Vec2(106.0f, 100.0f)), style,
                                               [self, click] { (self->*click)(); });
        p.*m.field = Ref(b.text);
    }
}

void Builder::Hud() {
    HudCounters();
    HudRival();
    HudPanels();
    HudGuide();
    HudMoveHint();
    HudCovers();
    HudTemplates();
}

void Builder::HudCounters() {
    PageMainGame& p = page();
    PageMainGame* self = scene_.page;
    UiKit::ButtonParts pause = kit_.MakeButton("buttonPause", hud_, Place::TopLeft(Vec2(12.0f, -12.0f), Vec2(64.0f)),
                                               ButtonStyle::Round("glyph_pause"), [self] { self->ButtonPauseGameClick(); });
    p.buttonPause = Ref(pause.object);

    // Score, multiplier and coins in the top right corner.
    TextStyle score = TextStyle::Number(42.0f);
    score.alignment = Alignment::middleRight;
    p.textScorePlay = Ref(kit_.Text("TextScorePlay", hud_, Place::TopRight(Vec2(-16.0f, -10.0f), Vec2(230.0f, 52.0f)), "0000000", score));
    engine::ui::Image* multiplier = kit_.Image("PanelXPoint", hud_, Place::TopRight(Vec2(-172.0f, -69.0f), Vec2(62.0f, 40.0f)), "button");
    p.textXPointPlay = Ref(kit_.Text("TextXPointPlay", &multiplier->object(), Place::Centre(Vec2(0.0f, 2.0f), Vec2(60.0f, 34.0f)), "x1",
                                     TextStyle::Number(26.0f)));
    p.textCoinPlay = Ref(kit_.Counter("TextCoinPlay", hud_, Place::TopRight(Vec2(-14.0f, -68.0f), Vec2(150.0f, 42.0f)), "icon_coin", "0"));
}

void Builder::HudRival() {
    PageMainGame& p = page();
    // The next score to beat: the rival's picture, name and the points still to gain on it.
    engine::ui::Image* rival = kit_.Image("panelHighScoreNow", hud_, Place::TopLeft(Vec2(86.0f, -14.0f), Vec2(202.0f, 60.0f)), "pill",
                                          Color(1.0f, 1.0f, 1.0f, 0.92f));
    p.panelHighScoreNow = Ref(rival);
    engine::ui::Image* avatar = kit_.Icon("Avatar", &rival->object(), Place::Left(Vec2(2.0f, 0.0f), Vec2(56.0f)), "avatar_null");
    (void)avatar;
    TextStyle name = TextStyle::Body(15.0f);
    name.font = LangFont::a;
    name.alignment = Alignment::middleLeft;
    name.wrap = false;
    kit_.Text("TextHighScore", &rival->object(), Place::TopLeft(Vec2(62.0f, -5.0f), Vec2(134.0f, 24.0f)), AllLanguages::playHighScore, name);
    TextStyle distance = TextStyle::Body(20.0f);
    distance.font = LangFont::a;
    distance.alignment = Alignment::middleLeft;
    distance.wrap = false;
    distance.color = Color(0.95f, 0.4f, 0.1f, 1.0f);
    distance.numbers = true;
    p.textHighScore = Ref(kit_.Text("TextDistance", &rival->object(), Place::BottomLeft(Vec2(62.0f, 6.0f), Vec2(134.0f, 26.0f)), "0", distance));
    rival->object().SetActive(false);
}

void Builder::HudPanels() {
    PageMainGame& p = page();
    p.panelViewEnemy = Ref(kit_.Panel("panelViewEnemy", hud_, Place::TopRight(Vec2(-12.0f, -120.0f), Vec2(140.0f, 200.0f))));
    p.panelViewEnemy->SetActive(false);
    p.panelShowEatItemsLeft = Ref(kit_.Container("panelShowEatItemsLeft", hud_, Place::Left(Vec2(10.0f, 40.0f), Vec2(80.0f, 320.0f))));
    p.panelShowEatItemsRight = Ref(kit_.Container("panelShowEatItemsRight", hud_, Place::Right(Vec2(-10.0f, 40.0f), Vec2(80.0f, 320.0f))));
    // The item buttons on the left edge above the hero's head: the near chaser fills the bottom
    // of the screen and the hero the band above it, in whichever lane.
    p.containButtonBuy = Ref(kit_.Container("containButtonBuy", hud_, Place{{0.0f, kItemRow}, {62.0f, 0.0f}, {100.0f, 100.0f}, {0.5f, 0.5f}}));
    p.containMesItems = Ref(kit_.Container("containMesItems", hud_, Place::Top(Vec2(0.0f, -150.0f), Vec2(400.0f, 80.0f))));
    p.containEffectAddPoint = Ref(kit_.Page("containEffectAddPoint", hud_));

    // Missions and challenge panels at the start of a run.
    auto strip = [&](const std::string& name, float y, const AllLanguages::Texts& text) {
        engine::ui::Image* panel = kit_.Panel(name, hud_, Place::TopLeft(Vec2(12.0f, y), Vec2(220.0f, 58.0f)), Color(1, 1, 1, 0.92f));
        TextStyle s = TextStyle::Body(18.0f);
        s.font = LangFont::a;
        kit_.Text("TextTitle", &panel->object(), Place::Centre(Vec2(0.0f), Vec2(200.0f, 46.0f)), text, s);
        panel->object().SetActive(false);
        return Ref(panel);
    };
    p.panelMissions = strip("panelMissions", -92.0f, AllLanguages::menuTitleMissions);
    p.panelChallenge = strip("panelChallenge", -156.0f, AllLanguages::menuTitleChallenge);
}

void Builder::HudGuide() {
    // The first-run guide: the words, an arrow (pointing left at rotation 0) and the head start.
    // Its words stand clear above the row of item buttons (and their count badges), which its
    // last step asks the player to press, at every screen height.
    SceneObject* guide = kit_.Container("panelGameGuide", hud_, Place{{0.5f, kItemRow}, {0.0f, 64.0f}, {440.0f, 220.0f}, {0.5f, 0.5f}});
    // Room for its two-line steps at full size, on a plate over the bright street.
    TextStyle guideText = TextStyle::Title(40.0f);
    guideText.wrap = true;
    guideText.plate = true;
    kit_.Text("TextGuide", guide, Place::Top(Vec2(0.0f, 0.0f), Vec2(430.0f, 104.0f)), AllLanguages::playSwipeLeft, guideText);
    SceneObject* arrow = kit_.Container("ArrowGuide", guide, Place::Centre(Vec2(0.0f, -45.0f), Vec2(90.0f)));
    engine::ui::Image* arrowPicture = kit_.Icon("Arrow", arrow, Place::Centre(Vec2(0.0f), Vec2(90.0f)), "glyph_play");
    arrowPicture->object().SetLocalEulerAngles(Vec3(0.0f, 0.0f, 180.0f));
    Pulse(arrowPicture->object(), 0.12f, 0.8f);
    // The head start's icon: a tap on it is a press of the head start button.
    engine::ui::Image* headStart = kit_.Icon("IconItemBuy", guide, Place::Bottom(Vec2(0.0f, 0.0f), Vec2(72.0f)), "icon_headstart");
    auto* headStartPress = headStart->object().AddComponent<engine::ui::Button>();
    headStartPress->onClick = [icon = headStart->HandleAs<engine::ui::Image>()] {
        if (icon && icon->enabled()) PageMainGame::PressItemButton("headStart");
    };
    headStart->SetEnabled(false);
    guide->SetActive(false);
    page().panelGameGuide = Ref(guide);
}

void Builder::HudMoveHint() {
    // A stumble holds the street until the next move: a word and arrows say so.
    SceneObject* hint = kit_.Container("panelMoveHint", hud_, Place::Centre(Vec2(0.0f, 40.0f), Vec2(440.0f, 130.0f)));
    kit_.Text("TextMoveHint", hint, Place::Top(Vec2(0.0f, 0.0f), Vec2(430.0f, 56.0f)), AllLanguages::playMoveOn,
              TextStyle::Title(34.0f));
    for (float side : {-1.0f, 1.0f}) {
        engine::ui::Image* a = kit_.Icon(side < 0.0f ? "ArrowLeft" : "ArrowRight", hint,
                                         Place::Centre(Vec2(side * 70.0f, -25.0f), Vec2(64.0f)), "glyph_play");
        if (side < 0.0f) a->object().SetLocalEulerAngles(Vec3(0.0f, 0.0f, 180.0f));
        Pulse(a->object(), 0.15f, 0.6f);
    }
    hint->SetActive(false);
    page().panelMoveHint = Ref(hint);
}

void Builder::HudCovers() {
    PageMainGame& p = page();
    // Full-screen effects of the run.
    auto cover = [&](const std::string& name, Color c, const std::string& picture = "") {
        engine::ui::Image* image = kit_.Image(name, hud_, Place{}, picture, c);
        image->rectTransform().SetAnchors(Vec2(0.0f), Vec2(1.0f));
        image->rectTransform().Stretch();
        image->object().SetActive(false);
        return Ref(image);
    };
    p.panelCrackGlass = cover("panelCrackGlass", Color(1.0f), "crack_glass");
    p.panelBGEffectBonus = cover("panelBGEffectBonus", Color(1.0f, 0.97f, 0.85f, 1.0f));
    // The bonus road's climb and descent wait for its state "BGEffectBonusRoadShow" (the screen
    // covered); its closing clip switches it off again. On the game clock: a pause holds it.
    if (auto controller = UiKit::Animations().FindController("BonusBackdrop")) {
        p.panelBGEffectBonus->AddComponent<engine::Animator>(controller);
        p.panelBGEffectBonus->AddComponent<DeactiveMessageBox>();
    } else {
        engine::Log::Warn("ui", "no BonusBackdrop animation: the bonus road's backdrop cannot close");
    }
    p.panelFakeCity = Ref(kit_.Page("panelFakeCity", hud_));
    p.panelFakeCity->SetActive(false);
    p.panelBonus = Ref(kit_.Container("panelBonus", hud_, Place::Top(Vec2(0.0f, -120.0f), Vec2(300.0f, 60.0f))));
    p.panelBonus->SetActive(false);
}

void Builder::HudTemplates() {
    PageMainGame& p = page();
    // Templates: the floating "+N", the in-run item button.
    engine::ui::Label* plus = nullptr;
    {
        SceneObject* effect = kit_.Container("panelEffectAddPoint", templates_, Place::Centre(Vec2(0.0f), Vec2(80.0f, 40.0f)));
        TextStyle s = TextStyle::Title(28.0f);
        s.color = Color(1.0f, 0.9f, 0.3f, 1.0f);
        plus = kit_.Text("TextXPoint", effect, Place::Centre(Vec2(0.0f), Vec2(80.0f, 40.0f)), "+0", s);
        p.panelEffectAddPoint = Ref(effect);
    }
    (void)plus;
    {
        // The in-run item button: the item's icon, the count owned, the lock of the head start.
        UiKit::ButtonParts item = kit_.MakeButton("panelShowBuyItems", templates_, Place::Centre(Vec2(0.0f), Vec2(88.0f)),
                                                  ButtonStyle::Round(""), nullptr);
        kit_.Icon("Icon", item.object, Place::Centre(Vec2(0.0f, 2.0f), Vec2(62.0f)), "icon_headstart");
        engine::ui::Image* count = kit_.Image("NumberBadge", item.object, Place::TopRight(Vec2(10.0f, 8.0f), Vec2(44.0f, 28.0f)), "pill");
        kit_.Text("Number", item.object, Place::TopRight(Vec2(8.0f, 8.0f), Vec2(40.0f, 26.0f)), "0", TextStyle::Title(20.0f));
        (void)count;
        engine::ui::Image* lock = kit_.Image("IconLock", item.object, Place::Centre(Vec2(0.0f), Vec2(80.0f)), "button_round",
                                             Color(0.15f, 0.12f, 0.3f, 0.65f));
        lock->SetEnabled(false);
        item.object->AddComponent<ButtonItemBuy>();
        item.object->AddComponent<DeactiveMessageBox>();
        if (auto controller = UiKit::Animations().FindController("MessageBox")) item.object->AddComponent<engine::Animator>(controller);
        p.panelShowBuyItems = Ref(item.object);
    }
}

// Returns the box's outer object. Content belongs in its child named "Panel", which is why callers
// look that child up before adding anything.
SceneObject* Builder::Box(const std::string& name, const AllLanguages::Texts& title, Vec2 size) {
    return kit_.MessageBox(name, scene_.boxCanvas, size, title).box;
}

// Takes the text's width from the panel: one 400 wide gives 350, a margin of 25 on each side, so
// the note fits boxes of different sizes. The offset y counts from the panel's top.
engine::ui::Label* Builder::Note(SceneObject* box, const AllLanguages::Texts& text, float y) {
    SceneObject* panel = box->FindChild("Panel");
    const float width = panel ? panel->GetComponent<engine::ui::RectTransform>()->size().x - 50.0f : 340.0f;
    return kit_.Text("TextNote", panel, Place::Top(Vec2(0.0f, y), Vec2(width, 160.0f)), text, TextStyle::Body(22.0f));
}

// An empty page that starts inactive. It gives the page a valid object to refer to and to put
// content under.
SceneObject* Builder::Placeholder(const std::string& name, SceneObject* parent) {
    SceneObject* o = kit_.Page(name, parent);
    o->SetActive(false);
    return o;
}

void Builder::Boxes() {
    PageMainGame& p = page();
    SceneObject* setting = Box("mesSetting", AllLanguages::menuSetting);
    p.mesSetting = Ref(setting);
    {
        SceneObject* panel = setting->FindChild("Panel");
        auto close = [setting] { CloseBox(setting); };
        UiKit::ButtonParts apply = kit_.MakeButton("ButtonApply", panel, Place::Bottom(Vec2(-90.0f, 28.0f), Vec2(160.0f, 72.0f)),
                                                   ButtonStyle::Green(LangText(AllLanguages::menuApply)), close);
        UiKit::ButtonParts cancel = kit_.MakeButton("ButtonCancel", panel, Place::Bottom(Vec2(90.0f, 28.0f), Vec2(160.0f, 72.0f)),
                                                    ButtonStyle::Orange(LangText(AllLanguages::menuCancel)), close);
        p.textButApply = Ref(apply.text);
        p.textButCancel = Ref(cancel.text);
    }
    auto freeBox = [&](const std::string& name, const AllLanguages::Texts& title, const AllLanguages::Texts& note, const std::string& icon) {
        SceneObject* box = Box(name, title, Vec2(400.0f, 440.0f));
        SceneObject* panel = box->FindChild("Panel");
        kit_.Icon("Icon", panel, Place::Top(Vec2(0.0f, -70.0f), Vec2(110.0f)), icon);
        kit_.Text("TextNote", panel, Place::Top(Vec2(0.0f, -190.0f), Vec2(350.0f, 100.0f)), note, TextStyle::Body(21.0f));
        UiKit::ButtonParts video = kit_.MakeButton("ButtonUpVideo", panel, Place::Bottom(Vec2(0.0f, 28.0f), Vec2(250.0f, 76.0f)),
                                                   ButtonStyle::Green(LangText(AllLanguages::menuUpVideo)), nullptr);
        video.status->Disable();  // the reward video comes with the adverts
        return std::pair{box, video};
    };
    auto [skisBox, skisVideo] = freeBox("getSkisBox", AllLanguages::menuGetHoverboard, AllLanguages::menuNoteHoverboard, "icon_hoverboard");
    auto [keysBox, keysVideo] = freeBox("getKeysBox", AllLanguages::menuGetKeys, AllLanguages::menuNoteKeys, "icon_key");
    p.getSkisBox = Ref(skisBox);
    p.getKeysBox = Ref(keysBox);
    p.textButUpVideo = Ref(skisVideo.text);
    p.textNoteGetFree = Ref(kit_.Text("TextNoteGetFree", keysBox->FindChild("Panel"), Place::Bottom(Vec2(0.0f, 110.0f), Vec2(350.0f, 30.0f)),
                                      AllLanguages::menuGetFree, TextStyle::Body(18.0f)));
    (void)keysVideo;

    SceneObject* missions = Box("missionsBox", AllLanguages::menuTitleMissions);
    Note(missions, AllLanguages::menuNoMissions);
    p.missionsBox = Ref(missions);
    SceneObject* challenge = Box("challengeBox", AllLanguages::menuTitleChallenge);
    Note(challenge, AllLanguages::menuNoChallenge);
    p.challengeBox = Ref(challenge);
    p.listLanguageBox = Ref(Box("listLanguageBox", AllLanguages::menuLanguage, Vec2(420.0f, 600.0f)));
    SceneObject* rate = Box("rateBox", AllLanguages::menuRate, Vec2(400.0f, 380.0f));
    Note(rate, AllLanguages::menuNoteRate);
    kit_.MakeButton("ButtonRate", rate->FindChild("Panel"), Place::Bottom(Vec2(0.0f, 28.0f), Vec2(220.0f, 76.0f)),
                    ButtonStyle::Green(LangText(AllLanguages::menuButtonRate)), [rate] {
                        Profile.settings.rated = 1;
                        Profile.settings.Save(Profile.settings.rated);
                        CloseBox(rate);
                    });
    // The rating box answers its two buttons only: the back key does nothing on it.
    rate->GetComponent<BackKey>()->button = {};
    p.rateBox = Ref(rate);
    SceneObject* share = Box("shareFBBox", AllLanguages::menuShare, Vec2(400.0f, 380.0f));
    Note(share, AllLanguages::menuNoteShare);
    p.shareFBBox = Ref(share);
    SceneObject* invite = Box("inviteFBBox", AllLanguages::menuInvite, Vec2(400.0f, 380.0f));
    Note(invite, AllLanguages::menuNoteInvite);
    p.inviteFBBox = Ref(invite);
    p.networkBox = Ref(Box("networkBox", AllLanguages::menuOnline, Vec2(400.0f, 340.0f)));
    p.roomBox = Ref(Box("roomBox", AllLanguages::menuOnline, Vec2(420.0f, 560.0f)));
    SceneObject* find = Box("findOpponentsBox", AllLanguages::menuFindOpponents, Vec2(400.0f, 360.0f));
    p.textFindOpponents = Ref(find->FindChild("Panel")->FindChild("Ribbon")->FindChild("TextTitle"));
    kit_.Text("TextWait", find->FindChild("Panel"), Place::Top(Vec2(0.0f, -140.0f), Vec2(340.0f, 60.0f)), AllLanguages::menuPleaseWait,
              TextStyle::Body(24.0f));
    p.findOpponentsBox = Ref(find);
    p.resultOnlineBox = Ref(Box("resultOnlineBox", AllLanguages::menuOnline, Vec2(400.0f, 420.0f)));
    p.parentResultOnline = Ref(Placeholder("parentResultOnline", scene_.boxCanvas));
}

// The end of a run: the save-me, pause, countdown, not-enough-keys and first-bonus boxes, the
// score page's content and the run's two banners. Each line is one box; the run end's builders
// take their places.
void Builder::RunEnd() {
    // The save-me, not-enough-keys, first-time bonus, pause and countdown boxes, the score
    // page's content and the run banners, handed to the page.
    PageMainGame& p = page();
    // The score page is taken from the page's own reference, so Pages must have run. The boxes go
    // on the box canvas and the banners on the HUD; the hero's controller is passed along for the
    // run end's use.
    RunEndUi::Build(kit_, scene_.boxCanvas, hud_, p.containHighScore.get(), &p, scene_.run.heroController);
}

}  // namespace

// The one entry point. With options.root set, the new objects end up under that root; without it
// they stay roots of the world. The cast is kept by pointer in the page's dressHero, so it must
// outlive this call.
MainScene MainScene::Build(engine::World& world, Cast& cast, const TrackContent& content, const Options& options) {
    // Remembers the roots that were there before, so that the new ones can be told apart at the
    // end. It must be filled before anything is built.
    std::vector<const SceneObject*> before;
    for (const auto& root : world.roots()) before.push_back(root.get());

    MainScene scene;
    // Asked before RunScene::Build, because afterwards there are pools in either case and the
    // answer would be lost.
    const bool poolsThere = static_cast<bool>(GamePools::Current());
    RunScene::Options runOptions;
    // The look is held back from the run's own build and added further down, after the pools are
    // complete and only if the caller wants it.
    runOptions.look = false;
    scene.run = RunScene::Build(world, content, runOptions);
    scene.pools = GamePools::Current();
    // Without a loading screen before it, the menu's street needs every piece now.
    if (!poolsThere) {
        while (!scene.pools.pool->done()) scene.pools.pool->BuildOne();
    }
    if (options.look) scene.run.BuildWorldLook(world, &content);
    // The pick-up effects join the pools once; pools from the loading screen may have them.
    if (scene.pools.sky->listParCoins.empty())
        PickupEffects::FillPools(world, *scene.pools.sky, GameSounds::Find("EatCoin"), GameSounds::Find("EatItem"));
    // Has to be set before the Builder starts, since each of its steps reaches the page through
    // this pointer.
    scene.page = scene.run.page;

    // Refers to the local scene and fills it in place. The steps are all done before the scene is
    // returned, and the handlers they leave behind hold the page, not the builder or this local.
    Builder builder(world, cast, scene);
    builder.Street();
    builder.Canvases();
    builder.Pages();
    builder.Menu();
    builder.Hud();
    builder.Boxes();
    builder.RunEnd();
    // Comes after the last step, so the page wakes with its references to menu, HUD and boxes
    // already filled in.
    scene.page->Wake();

    // Inside a scene load everything new goes under the load's root (the pools stay roots:
    // they outlive the scene).
    if (options.root) {
        // Collected first and moved afterwards: giving an object a parent takes it out of the
        // world's roots, which would disturb the loop that walks over them.
        std::vector<SceneObject*> fresh;
        for (const auto& root : world.roots()) {
            SceneObject* o = root.get();
            // The load's root can't become its own child, and objects that survive a scene change
            // must not hang under a root that goes with the scene.
            if (o == options.root || o->survivesSceneChange()) continue;
            if (std::find(before.begin(), before.end(), o) == before.end()) fresh.push_back(o);
        }
        for (SceneObject* o : fresh) o->SetParent(options.root, true);
    }
    return scene;
}

}  // namespace zelvaro
