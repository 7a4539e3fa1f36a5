#include "content/scene_flow.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <optional>

#include "content/cast.h"
#include "content/cast_hero.h"
#include "content/game_sounds.h"
#include "content/icons.h"
#include "content/main_scene.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/log.h"
#include "engine/sound_player.h"
#include "engine/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "pages/game_pools.h"
#include "pages/load_controller.h"
#include "pages/ui_components.h"
#include "state/all_languages.h"
#include "state/check_active_main.h"
#include "state/debug_controller.h"
#include "state/list_resources_game.h"
#include "state/load_data_game.h"
#include "state/modules.h"
#include "state/profile.h"
#include "state/scene_list.h"
#include "track/create_pool_terrains.h"
#include "track/track_data.h"

namespace zelvaro {

namespace {

using engine::Color;
using engine::Vec2;
using engine::ui::RectTransform;

constexpr int kSoundPlayers = 8;

SceneFlow::Options& FlowOptions() {
    static SceneFlow::Options options;
    return options;
}

const std::vector<GameSounds::Entry>& Sounds() {
    static const std::vector<GameSounds::Entry> sounds = GameSounds::Make();
    return sounds;
}

std::optional<TrackContent>& TrackSlot() {
    static std::optional<TrackContent> track;
    return track;
}

// ---- pictures ----------------------------------------------------------------------------------

/// A soft vertical gradient through the colours (bottom to top), small: the GPU's filtering
/// smooths it out over the screen.
std::shared_ptr<engine::Picture> Gradient(std::initializer_list<Color> colours) {
    const std::vector<Color> stops(colours);
    auto texture = std::make_shared<engine::Texture>(4, 128);
    texture->name = "flow_gradient";
    for (int y = 0; y < texture->height; ++y) {
        const float t = static_cast<float>(y) / static_cast<float>(texture->height - 1) * static_cast<float>(stops.size() - 1);
        const std::size_t i = std::min(static_cast<std::size_t>(t), stops.size() - 2);
        const float f = t - static_cast<float>(i);
        const float smooth = f * f * (3.0f - 2.0f * f);
        const Color c = glm::mix(stops[i], stops[i + 1], smooth);
        for (int x = 0; x < texture->width; ++x) texture->SetPixel(x, y, c);
    }
    return engine::Picture::Cut(texture, 0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height));
}

/// A white rounded bar (a full stadium shape) drawn at twice its canvas size, with soft edges;
/// tinted by the image's colour.
std::shared_ptr<engine::Picture> RoundBar(Vec2 size) {
    const int w = static_cast<int>(size.x * 2.0f), h = static_cast<int>(size.y * 2.0f);
    auto texture = std::make_shared<engine::Texture>(w, h, Color(1.0f, 1.0f, 1.0f, 0.0f));
    texture->name = "flow_bar";
    const float r = static_cast<float>(h) * 0.5f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float cx = std::clamp(px, r, static_cast<float>(w) - r);
            const float d = std::hypot(px - cx, py - r) - (r - 1.0f);
            const float alpha = std::clamp(0.5f - d, 0.0f, 1.0f);
            // A light band along the top gives the bar some roundness.
            const float shade = 0.94f + 0.06f * std::clamp((py / static_cast<float>(h) - 0.35f) * 2.0f, 0.0f, 1.0f);
            texture->SetPixel(x, y, Color(shade, shade, shade, alpha));
        }
    }
    return engine::Picture::Cut(texture, 0, 0, static_cast<float>(w), static_cast<float>(h));
}

// ---- widgets -----------------------------------------------------------------------------------

RectTransform* CanvasRoot(engine::World& world, engine::SceneObject& parent, const char* name, int order) {
    auto* root = RectTransform::Create(world, name, &parent);
    auto* canvas = root->object().AddComponent<engine::ui::Canvas>();
    canvas->referenceResolution = Modules.KTCScenes;
    canvas->sortingOrder = order;
    return root;
}

engine::ui::Image* FullScreenImage(engine::World& world, RectTransform& parent, const char* name,
                                   std::shared_ptr<engine::Picture> picture, Color colour) {
    auto* rect = RectTransform::Create(world, name, &parent.object());
    rect->Stretch();
    auto* image = rect->object().AddComponent<engine::ui::Image>();
    image->picture = std::move(picture);
    image->color = colour;
    return image;
}

std::shared_ptr<engine::ui::Font> LanguageFont(bool titles, int language) {
    const auto& list = titles ? AllLanguages::listFontLangA : AllLanguages::listFontLangB;
    auto font = std::make_shared<engine::ui::Font>();
    const auto i = static_cast<std::size_t>(std::clamp(language, 0, static_cast<int>(list.size()) - 1));
    font->name = (titles ? "A" : "B") + std::to_string(i);
    if (i < list.size()) {
        font->path = list[i].path;
        font->faceIndex = list[i].faceIndex;
    }
    font->role = titles ? engine::ui::FontRole::a : engine::ui::FontRole::b;
    return font;
}

/// A centred label on `parent` at `centre` (canvas units from the parent's centre).
engine::ui::Label* Text(engine::World& world, RectTransform& parent, const char* name, const std::string& text, float size,
                        Vec2 centre, Vec2 box, Color colour, bool titles = true) {
    auto* rect = RectTransform::Create(world, name, &parent.object());
    rect->SetPlacement(Vec2(0.5f), Vec2(0.5f), box, centre);
    auto* label = rect->object().AddComponent<engine::ui::Label>();
    label->font = LanguageFont(titles, Profile.settings.language);
    label->fontSize = size;
    label->color = colour;
    label->text = text;
    label->alignment = engine::ui::Alignment::middleCenter;
    label->horizontalOverflow = engine::ui::HorizontalOverflow::overflow;
    label->verticalOverflow = engine::ui::VerticalOverflow::overflow;
    return label;
}

/// The game's name as a logo: a warm title over a soft drop shadow, grouped under one object
/// so it can be scaled as one.
RectTransform* Logo(engine::World& world, RectTransform& parent, Vec2 centre, float size) {
    std::string name = AllLanguages::gameName;
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto* logo = RectTransform::Create(world, "Logo", &parent.object());
    logo->SetPlacement(Vec2(0.5f), Vec2(0.5f), Vec2(440.0f, size * 1.6f), centre);
    const float drop = size * 0.06f;
    Text(world, *logo, "LogoShadow", name, size, Vec2(drop, -drop * 1.4f), Vec2(440.0f, size * 1.4f),
         Color(0.35f, 0.12f, 0.42f, 0.55f));
    Text(world, *logo, "LogoOutline", name, size, Vec2(0.0f, -drop * 0.5f), Vec2(440.0f, size * 1.4f),
         Color(0.98f, 0.45f, 0.18f, 1.0f));
    Text(world, *logo, "LogoText", name, size, Vec2(0.0f), Vec2(440.0f, size * 1.4f),
         Color(1.0f, 0.97f, 0.86f, 1.0f));
    return logo;
}

/// The sky of the splash and the loading screen: bright and soft, morning blue into warm light.
std::shared_ptr<engine::Picture> SkyGradient() {
    return Gradient({Color(1.0f, 0.78f, 0.55f, 1), Color(0.98f, 0.62f, 0.70f, 1), Color(0.55f, 0.62f, 0.98f, 1),
                     Color(0.30f, 0.70f, 0.98f, 1)});
}

// ---- the splash --------------------------------------------------------------------------------

/// Pops the logo in and moves on to the loading screen after the splash's time.
class SplashScreen : public engine::Component {
public:
    engine::Handle<engine::SceneObject> logo;

    void NextScene() { SceneList::Load(world(), "Loading"); }

protected:
    void Start() override {
        started_ = world().time().unscaledTime;
        Invoke(&SplashScreen::NextScene, SceneFlow::kSplashSeconds);
    }
    void Update() override {
        // The splash's second frame reads the content and makes the sounds: the logo is on
        // the screen by then, and the splash's time runs on meanwhile.
        if (++frames_ == 2) {
            SceneFlow::Track();
            SharedCast();
            Sounds();
            if (!GamePools::Current()) GamePools::Create(world(), SceneFlow::Track());
        }
        if (!logo) return;
        const float t = std::min(1.0f, static_cast<float>(world().time().unscaledTime - started_) / 0.45f);
        const float ease = 1.0f - (1.0f - t) * (1.0f - t);
        logo->SetLocalScale(engine::Vec3(0.82f + 0.18f * ease));
    }

private:
    double started_ = 0.0;
    int frames_ = 0;
};

engine::SceneBuild BuildSplash(engine::World& world, engine::SceneObject& root) {
    RectTransform* canvas = CanvasRoot(world, root, "SplashCanvas", 0);
    FullScreenImage(world, *canvas, "Background", SkyGradient(), Color(1.0f));
    RectTransform* logo = Logo(world, *canvas, Vec2(0.0f, 20.0f), 92.0f);
    auto* splash = canvas->object().AddComponent<SplashScreen>();
    splash->logo = logo->object().handle();
    co_return;
}

// ---- the loading screen ------------------------------------------------------------------------

/// Calls the loading sequence once the screen shows and writes the bar's share as a percentage.
class LoadingScreen : public engine::Component {
public:
    engine::Handle<LoadController> load;
    engine::Handle<engine::SceneObject> percent;

protected:
    void Start() override {
        if (load) load->CallStart();
    }
    void Update() override {
        // The main scene's objects come in one frame before they start (the menu sets itself up
        // in Start): the screen stays over them until the menu's first frame takes it away.
        if (const engine::SceneLoad* next = world().sceneLoad(); next && !next->done() && !kept_) {
            kept_ = true;
            world().DontDestroyOnLoad(&object());
            if (auto* canvas = GetComponent<engine::ui::Canvas>()) canvas->sortingOrder = kOverEverything;
        }
        if (!load || !percent) return;
        auto* label = percent->GetComponent<engine::ui::Label>();
        if (!label || !load->imgProgress) return;
        const auto* bar = load->imgProgress->GetComponent<engine::ui::Image>();
        const int shown = bar ? static_cast<int>(std::floor(bar->fillAmount * 100.0f + 0.001f)) : 0;
        label->text = std::to_string(shown) + "%";
    }

private:
    static constexpr int kOverEverything = 1000;
    bool kept_ = false;
};

/// The pick-ups of the game bobbing in a wave over the bar while it fills.
class IconWave : public engine::Component {
protected:
    void Update() override {
        const float t = static_cast<float>(world().time().unscaledTime);
        for (std::size_t i = 0; i < object().childCount(); ++i) {
            auto* rect = RectTransform::Of(*object().child(i));
            const Vec2 p = rect->anchoredPosition();
            rect->SetAnchoredPosition(Vec2(p.x, 10.0f * std::sin(t * 4.0f - static_cast<float>(i) * 0.8f)));
        }
    }
};

void BuildIconWave(engine::World& world, RectTransform& canvas, Vec2 centre) {
    auto* row = RectTransform::Create(world, "IconWave", &canvas.object());
    row->SetPlacement(Vec2(0.5f), Vec2(0.5f), Vec2(360.0f, 80.0f), centre);
    const char* names[] = {"icon_coin", "icon_magnet", "icon_jetpack", "icon_hoverboard", "icon_key"};
    const float step = 68.0f;
    for (int i = 0; i < 5; ++i) {
        auto* rect = RectTransform::Create(world, names[i], &row->object());
        rect->SetPlacement(Vec2(0.5f), Vec2(0.5f), Vec2(58.0f), Vec2((static_cast<float>(i) - 2.0f) * step, 0.0f));
        auto* image = rect->object().AddComponent<engine::ui::Image>();
        image->picture = Icons::Shared().Get(names[i]);
        image->preserveAspect = true;
    }
    row->object().AddComponent<IconWave>();
}

/// The closing panel: when "TriClose" is set the screen's sky fades in over the bar and the
/// icons, under the logo, so that the loading screen closes onto the splash's look and never
/// onto a plain colour.
engine::SceneObject* EffectPanel(engine::World& world, RectTransform& canvas) {
    engine::ui::Image* image = FullScreenImage(world, canvas, "EffectPanel", SkyGradient(), Color(1.0f, 1.0f, 1.0f, 0.0f));
    auto close = std::make_shared<engine::AnimationClip>("EffectPanelClose", 0.8f, false);
    close->AddTrack("", engine::TrackProperty::alpha).AddKey(0.0f, 0.0f).AddKey(0.8f, 1.0f);
    auto controller = std::make_shared<engine::AnimatorController>("EffectPanel");
    controller->AddState("Idle", nullptr);
    controller->AddState("Close", close);
    controller->AddTrigger("TriClose");
    controller->AddTransition("Idle", "Close", "TriClose");
    auto* animator = image->object().AddComponent<engine::Animator>(controller);
    animator->updateMode = engine::AnimationUpdateMode::unscaled;
    image->object().AddComponent<RunEffectPanel>()->startOpen = false;
    image->object().SetActive(false);
    return &image->object();
}

engine::SceneBuild BuildLoading(engine::World& world, engine::SceneObject& root) {
    RectTransform* canvas = CanvasRoot(world, root, "LoadingCanvas", 0);
    FullScreenImage(world, *canvas, "Background", SkyGradient(), Color(1.0f));
    BuildIconWave(world, *canvas, Vec2(0.0f, -60.0f));

    const Vec2 barSize(340.0f, 30.0f);
    auto* frame = RectTransform::Create(world, "BarFrame", &canvas->object());
    frame->SetPlacement(Vec2(0.5f), Vec2(0.5f), barSize + Vec2(12.0f), Vec2(0.0f, -150.0f));
    auto* frameImage = frame->object().AddComponent<engine::ui::Image>();
    frameImage->picture = RoundBar(barSize + Vec2(12.0f));
    frameImage->color = Color(0.20f, 0.16f, 0.40f, 0.45f);
    auto* fill = RectTransform::Create(world, "ImgProgress", &frame->object());
    fill->Stretch(Vec2(6.0f), Vec2(6.0f));
    auto* bar = fill->object().AddComponent<engine::ui::Image>();
    bar->picture = RoundBar(barSize);
    bar->fillMethod = engine::ui::FillMethod::horizontal;
    bar->fillAmount = 0.0f;

    engine::ui::Label* percent = Text(world, *canvas, "TextPercent", "0%", 24.0f, Vec2(0.0f, -150.0f), Vec2(120.0f, 30.0f),
                                      Color(1.0f));
    const auto lang = static_cast<std::size_t>(std::clamp(Profile.settings.language, 0, AllLanguages::kLanguageCount - 1));
    Text(world, *canvas, "TextWait", AllLanguages::menuWaitMoment[lang], 22.0f, Vec2(0.0f, -200.0f), Vec2(440.0f, 30.0f),
         Color(1.0f, 1.0f, 1.0f, 0.95f), false);
    co_yield 0.3f;

    SceneFlow::Track();
    co_yield 0.6f;

    auto* load = canvas->object().AddComponent<LoadController>();
    load->imgProgress = bar->object().handle();
    // Sunny yellow to green: every blend between them stays bright.
    load->colorStart = Color(1.0f, 0.84f, 0.22f, 1.0f);
    load->colorEnd = Color(0.3f, 0.86f, 0.36f, 1.0f);
    bar->color = load->colorStart;
    load->effectPanel = EffectPanel(world, *canvas)->handle();
    Logo(world, *canvas, Vec2(0.0f, 150.0f), 72.0f);  // last: over the closing panel
    // The pool holders: made here, built by the controller, kept for the whole process.
    GamePools pools = GamePools::Current();
    if (!pools) pools = GamePools::Create(world, SceneFlow::Track());
    load->poolTerrains = pools.terrains->handle();
    load->poolOthers = pools.others->handle();
    auto* screen = canvas->object().AddComponent<LoadingScreen>();
    screen->load = load->HandleAs<LoadController>();
    screen->percent = percent->object().handle();
}

// ---- the main scene ----------------------------------------------------------------------------

/// The diagnostics, hidden until F3: one line in the bottom left corner, under every button and
/// over everything drawn. The label keeps its last thirty lines; the newest stands at the foot
/// of a one-line clip and the older ones run up out of it.
void BuildDiagnostics(engine::World& world, engine::SceneObject& root) {
    RectTransform* canvas = CanvasRoot(world, root, "DebugCanvas", 100);
    auto* block = RectTransform::Create(world, "DebugBlock", &canvas->object());
    block->SetPivot(Vec2(0.0f));
    block->SetPlacement(Vec2(0.0f), Vec2(0.0f), Vec2(150.0f, 18.0f), Vec2(4.0f, 2.0f));  // under the menu's buttons
    block->object().AddComponent<engine::ui::RectMask>();
    auto* rect = RectTransform::Create(world, "TextDebug", &block->object());
    rect->Stretch();
    auto* label = rect->object().AddComponent<engine::ui::Label>();
    label->font = LanguageFont(true, 0);
    label->fontSize = 14.0f;
    label->color = Color(1.0f, 1.0f, 0.6f, 1.0f);
    label->alignment = engine::ui::Alignment::lowerLeft;
    label->horizontalOverflow = engine::ui::HorizontalOverflow::overflow;
    label->verticalOverflow = engine::ui::VerticalOverflow::overflow;
    rect->object().SetActive(false);
    engine::SceneObject* holder = world.CreateObject("DebugController", &root);
    holder->AddComponent<DebugController>()->textDebug = rect->object().handle();
}

/// The content ListResourcesGame hands over: the language flags and fonts, the item and reward
/// icons, the sound players and every clip.
void FillResources(engine::World& world, ListResourcesGame& resources) {
    Icons& icons = Icons::Shared();
    for (int i = 0; i < AllLanguages::kLanguageCount; ++i) resources.listIconLang.push_back("flag_" + std::to_string(i));
    resources.listFontLangA = AllLanguages::listFontLangA;
    resources.listFontLangB = AllLanguages::listFontLangB;
    // Reward icons by reward kind: coins, keys, hoverboards, head starts, score boosters.
    for (const char* name : {"icon_coin", "icon_key", "icon_hoverboard", "icon_headstart", "icon_scorebooster"})
        resources.listIconBonus.push_back(icons.Get(name));
    resources.iconHeadStart = icons.Get("icon_headstart");
    resources.iconScoreBooster = icons.Get("icon_scorebooster");
    resources.iconAvatarNull = icons.Get("avatar_null");
    // The challenge letters as the pools listed them from their templates.
    resources.listChallenge = Modules.listChallenge;
    // The missions' pick-ups look like their templates in the pool.
    engine::SceneObject* templates = Modules.poolTerrains ? Modules.poolTerrains->FindChild("Templates") : nullptr;
    for (const TemplateDef& def : SceneFlow::Track().templates) {
        if (def.kind != TemplateDef::Kind::pickup || def.item != "missions" || !templates) continue;
        if (engine::SceneObject* model = templates->FindChild(def.name)) resources.listMissions.push_back({nullptr, model->handle()});
    }
    for (const GameSounds::Entry& sound : Sounds()) resources.SetClip(sound.name, sound.sound);
    for (int i = 0; i < kSoundPlayers; ++i) {
        engine::SceneObject* player = world.CreateObject("AudioSource" + std::to_string(i), &resources.object());
        resources.audioSource.push_back(player->AddComponent<engine::SoundPlayer>()->HandleAs<engine::SoundPlayer>());
    }
}

/// Says in the log when the main scene runs its first frame (the start-up benchmark waits for it)
/// and takes the loading screen away: the page has set the menu up by now (it starts first).
class MenuShown : public engine::Component {
protected:
    void Start() override {
        if (engine::SceneObject* cover = world().Find("LoadingCanvas")) {
            cover->SetActive(false);
            world().Destroy(cover);
        }
        const auto* pool = Modules.poolTerrains ? Modules.poolTerrains->GetComponent<CreatePoolTerrains>() : nullptr;
        engine::Log::Info("flow", "menu shown at ", world().time().time, " s of game time, ", pool ? pool->runTime : 0,
                          " track pieces built");
    }
};

engine::SceneBuild BuildMainGame(engine::World& world, engine::SceneObject& root) {
    // The saved progress is read first, when its object is made, so that everything else of the
    // scene is made on the loaded record.
    engine::SceneObject* resources = world.CreateObject("ListResources", &root);
    engine::SceneObject* loader = world.CreateObject("LoadDataGame");
    loader->SetActive(false);
    auto* load = loader->AddComponent<LoadDataGame>();
    load->listResources = resources->handle();
    load->languageOverride = FlowOptions().languageOverride;
    loader->SetActive(true);
    loader->SetParent(&root);
    co_yield 0.2f;

    FillResources(world, *resources->AddComponent<ListResourcesGame>());
    co_yield 0.4f;

    MainScene::Options main;
    main.look = FlowOptions().look;
    main.root = &root;
    MainScene::Build(world, SharedCast(), SceneFlow::Track(), main);
    // The street's pieces show with the main page and hide with it.
    if (engine::SceneObject* page = Modules.containMainGame.get()) page->AddComponent<CheckActiveMain>();
    co_yield 0.9f;
    BuildDiagnostics(world, root);
    world.CreateObject("MenuShown", &root)->AddComponent<MenuShown>();
}

}  // namespace

const TrackContent& SceneFlow::Track() {
    if (!TrackSlot()) TrackSlot() = TrackContent::Load(FlowOptions().contentDir + "/track");
    return *TrackSlot();
}

void SceneFlow::Register(const Options& options) {
    FlowOptions() = options;
    if (FlowOptions().contentDir.empty()) FlowOptions().contentDir = ContentDir();
    SceneList::Register("Splash", BuildSplash);
    SceneList::Register("Loading", BuildLoading);
    SceneList::Register("MainGame", BuildMainGame);
}

bool SceneFlow::Start(engine::World& world, const Options& options) {
    Register(options);
    TrackSlot().reset();  // read again from this start's folder
    if (Track().SceneIndices(false).empty()) {
        engine::Log::Error("flow", "no usable normal scene in ", FlowOptions().contentDir, "/track: nothing to run on");
        return false;
    }
    return SceneList::Load(world, "Splash");
}

}  // namespace zelvaro
