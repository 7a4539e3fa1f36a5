#include "app/demo_run.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "content/cast.h"
#include "content/cast_chaser.h"
#include "content/cast_hero.h"
#include "content/content_checker.h"
#include "content/run_end_ui.h"
#include "content/ui_kit.h"
#include "content/game_sounds.h"
#include "content/pickup_effects.h"
#include "engine/component.h"
#include "engine/log.h"
#include "engine/world.h"
#include "pages/autoplay_driver.h"
#include "pages/autoplay_session.h"
#include "pages/handle_game_over.h"
#include "pages/autoplay_stage.h"
#include "pages/run_scene.h"
#include "runner/hero_autopilot.h"
#include "runner/hero_controller.h"
#include "runner/high_items_controller.h"
#include "runner/type_items.h"
#include "state/modules.h"
#include "state/profile.h"
#include "state/save_load_data.h"
#include "state/run_events.h"
#include "track/create_pool_terrains.h"
#include "track/terrain_controller.h"
#include "track/track_data.h"

namespace zelvaro {

namespace {

// Seconds the automatic player keeps to a lane it chose at random while lanes are as good: the
// outer lanes are run as well as the middle.
constexpr float kLaneWander = 4.0f;

// One line a second of game time with the score and the world speed.
class ScoreReporter : public engine::Component {
protected:
    void Update() override {
        const double t = world().time().time;
        if (t < next_) return;
        next_ += 1.0;
        if (Modules.statusGame == StatusGame::play)
            RunEvents::Emit("score value=%.0f speed=%.4f", static_cast<double>(Modules.scorePlayer), static_cast<double>(Modules.speedGame));
    }

private:
    double next_ = 0.0;
};

// Hands the hero a power-up, then the bonus road, as their pick-ups would, once the run has
// gone on for a while (the start's own moves are over by then).
class DemoItems : public engine::Component {
public:
    HeroController* hero = nullptr;
    std::vector<TypeItems> items;
    double at = 1.0;  // game time

protected:
    void Update() override {
        if (items.empty() || Modules.statusGame != StatusGame::play || world().time().time < at) return;
        const TypeItems item = items.front();
        items.erase(items.begin());
        RunEvents::Emit("demo_item kind=%s", TypeItemsName(item).data());
        hero->RunFunctionItem(item, hero->object().position().x, false);
    }
};

}  // namespace

int DemoRun::CheckContent(const std::string& contentDir) {
    const ContentReport report = ContentChecker::Check(contentDir);
    for (const ContentFinding& f : report.findings) std::fprintf(stderr, "%s\n", f.Text().c_str());
    std::fflush(stderr);
    std::printf("%s\n", report.Summary().c_str());
    return report.ok() ? 0 : 1;
}

std::string DemoRun::Refusal(const Options& options, const std::string& contentDir) {
    return Refusal(options, TrackContent::Load(contentDir + "/track"));
}

std::string DemoRun::Refusal(const Options& demo, const TrackContent& content) {
    const std::vector<int> normal = content.SceneIndices(false);
    if (demo.scene >= 0 && std::find(normal.begin(), normal.end(), demo.scene) == normal.end()) {
        std::string why = "--demo-scene " + std::to_string(demo.scene) + ": no such normal scene; there are";
        for (int index : normal) why += " " + std::to_string(index);
        return why;
    }
    if (!demo.power.empty()) {
        bool known = false;
        std::string all;
        for (const char* const* p = kPowers; *p; ++p) {
            known = known || demo.power == *p;
            all += std::string(" ") + *p;
        }
        TypeItems item = TypeItems::coin;
        if (!known || !ParseTypeItems(demo.power, item))
            return "--demo-power " + demo.power + ": not a power-up the demo hands over; it takes" + all;
    }
    if (demo.bonus && content.SceneIndices(true).empty()) return "--demo-bonus: the content has no bonus scene";
    return "";
}

const char* const DemoRun::kPowers[] = {"sneaker", "magnet", "jetpack", "trampoline", "xpoint", "hoverbike", "balloon", nullptr};

namespace {

// Builds the dressed run scene, prints every game event and builds the pools; nullopt when the
// content has no normal scene.
std::optional<RunScene> BuildRun(engine::World& world, const std::string& contentDir, bool windowed, float frameTime, bool autopilot,
                                 const DemoRun::Options& demo) {
    const TrackContent content = TrackContent::Load(contentDir + "/track");
    const std::vector<int> normal = content.SceneIndices(false);
    if (normal.empty()) {
        engine::Log::Error("demo", "no usable normal scene in ", contentDir, "/track");
        return std::nullopt;
    }
    if (const std::string why = DemoRun::Refusal(demo, content); !why.empty()) {
        engine::Log::Error("demo", why);
        return std::nullopt;
    }
    RunScene::Options options;
    options.look = windowed;
    options.autopilot = autopilot;
    const RunScene scene = RunScene::Build(world, content, options);
    DressHero(world, *scene.heroController, SharedCast(), Profile.progress.heroCode);
    DressChaser(world, *scene.enemy, SharedCast());  // the guard, or the simple figure without a cast
    if (auto* pools = HighItemsController::instance())
        PickupEffects::FillPools(world, *pools, GameSounds::Find("EatCoin"), GameSounds::Find("EatItem"));
    // Flights climb to the sky coins' line (27) with the hero's collider.
    HeroController& hero = *scene.heroController;
    hero.jumpJumperHeight = hero.jumpRocketHeight = hero.jumpCableHeight = 26.0f;
    DemoRun::PrintEvents(world);
    scene.FinishPools(world, frameTime > 0.0f ? frameTime : 1.0f / 60.0f);
    RunEvents::Emit("pools_built pieces=%d", scene.pool->runTime);
    // A demo run skips the first-run guide and resumes nowhere: it starts at piece 0 of scene 0.
    Profile.progress.guide = "NO";
    Profile.resume.scene = demo.scene >= 0 ? demo.scene : normal.front();
    Profile.resume.piece = 0;
    Profile.resume.pieceDepth = 0.0f;
    Profile.resume.pieceCodes.clear();
    return scene;
}

}  // namespace

namespace {

// What --demo-power and --demo-bonus hand the hero, in that order.
std::vector<TypeItems> DemoItemsOf(const DemoRun::Options& demo) {
    std::vector<TypeItems> items;
    if (TypeItems item = TypeItems::coin; !demo.power.empty() && ParseTypeItems(demo.power, item)) items.push_back(item);
    if (demo.bonus) items.push_back(TypeItems::roadBonus);
    return items;
}

void GiveDemoItems(engine::World& world, HeroController* hero, std::vector<TypeItems> items, float after) {
    if (items.empty()) return;
    auto* giver = world.CreateObject("DemoItems")->AddComponent<DemoItems>();
    giver->hero = hero;
    giver->items = std::move(items);
    giver->at = world.time().time + static_cast<double>(after);  // after the run's start
}

}  // namespace

bool DemoRun::Start(engine::World& world, const std::string& contentDir, bool windowed, float frameTime,
                    const Options& demo) {
    const std::optional<RunScene> built = BuildRun(world, contentDir, windowed, frameTime, true, demo);
    if (!built) return false;
    const RunScene& scene = *built;
    // The automatic player runs into a stumble obstacle after a while and later stops dodging,
    // so that a demo run shows a stumble and ends with a crash.
    if (scene.autopilot && !demo.careful) {
        scene.autopilot->stumbleAfter = 5.0f;
        scene.autopilot->crashAfter = 75.0f;
    }
    scene.StartRun();
    RunEvents::Emit("run_started");
    world.CreateObject("ScoreReporter")->AddComponent<ScoreReporter>();
    GiveDemoItems(world, scene.heroController, DemoItemsOf(demo), demo.powerAt);
    return true;
}

namespace {

// A saved count read back from the store, as the game reads it at start-up.
int SavedCount(const char* key, const char* fallback) {
    const std::string text = SaveLoadData::LoadData(key, true);
    return GameModules::IntParseFast(text.empty() ? fallback : text);
}

// The run-end boxes and the score page as the game lays them out, on a canvas of their own,
// with the pages the run end routes to as plain containers.
void BuildRunEnd(engine::World& world, HeroController& hero, PageMainGame* page) {
    UiKit kit(world);
    engine::SceneObject* canvas = kit.Canvas("CanvasRunEnd", 10);
    const auto container = [&](const char* name, ObjectRef& ref, bool shown) {
        engine::SceneObject* o = ref ? ref.get() : kit.Page(name, canvas);
        o->SetActive(shown);
        ref = o->handle();
        return o;
    };
    container("ContainMainGame", Modules.containMainGame, true);
    container("ContainAchievement", Modules.containAchievement, false);
    container("ContainOpenBox", Modules.containOpenBox, false);
    RunEndUi::HighScore(kit, container("ContainHighScore", Modules.containHighScore, false));
    RunEndUi::SaveMe(kit, canvas, page);
    RunEndUi::NotEnoughKeys(kit, canvas, page);
    RunEndUi::BonusFirst(kit, canvas, page);
    RunEnd::ConnectHero(hero);
}

}  // namespace

void DemoRun::PrintEvents(engine::World& world) {
    RunEvents::sink = [&world](std::string_view line) {
        std::printf("t=%.3f %.*s\n", world.time().time, static_cast<int>(line.size()), line.data());
    };
}

AutoplaySession* DemoRun::AttachAutoplay(engine::World& world, float errorRate, unsigned seed, int runs) {
    PrintEvents(world);
    engine::SceneObject* player = world.CreateObject("Autoplay");
    world.DontDestroyOnLoad(player);
    auto* driver = player->AddComponent<AutoplayDriver>();
    driver->brain.errorRate = errorRate;
    driver->brain.laneWander = kLaneWander;
    driver->Seed(seed);
    player->AddComponent<ScoreReporter>();
    auto* session = player->AddComponent<AutoplaySession>();
    session->runsWanted = runs > 0 ? runs : std::numeric_limits<int>::max();
    session->Seed(seed ^ 0x5eed5u);
    session->stage = AutoplayStage{}.Make(*driver);
    session->stage.savedCoins = [] { return static_cast<std::int64_t>(SavedCount("SaveCoin", "0")); };
    session->stage.savedBest = [] { return static_cast<std::int64_t>(SavedCount("SaveScore", "100")); };
    engine::Log::Info("autoplay", "the automatic player starts once the main page shows its menu");
    return session;
}

bool DemoRun::StartAutoplay(engine::World& world, const std::string& contentDir, bool windowed, float frameTime, float errorRate,
                            unsigned seed, int runs, const Options& demo, AutoplaySession** session) {
    const std::optional<RunScene> built = BuildRun(world, contentDir, windowed, frameTime, false, demo);
    if (!built) return false;
    const RunScene scene = *built;
    engine::SceneObject* player = world.CreateObject("Autoplay");
    auto* driver = player->AddComponent<AutoplayDriver>();
    driver->terrain = scene.terrain->HandleAs<TerrainController>();
    driver->brain.errorRate = errorRate;
    driver->brain.laneWander = kLaneWander;
    driver->Seed(seed);
    world.CreateObject("ScoreReporter")->AddComponent<ScoreReporter>();
    // This scene has no menu and its pages have no home buttons: a run starts directly and going
    // home is the global reset. The run's end is the game's own (the save-me box, the
    // not-enough-keys box, the first-time bonus, game over booking the run into the save store,
    // the score page), answered with taps on their buttons.
    BuildRunEnd(world, *scene.heroController, scene.page);
    auto* s = player->AddComponent<AutoplaySession>();
    s->runsWanted = runs > 0 ? runs : std::numeric_limits<int>::max();
    s->Seed(seed ^ 0x5eed5u);
    AutoplayStage stage;
    stage.startWithoutMenu = [scene] {
        scene.StartRun();
        RunEvents::Emit("run_started");
    };
    // The main page's reset makes the hero anew; this scene keeps its one hero, so the items it
    // wore when it fell are taken off here.
    stage.homeWithoutButton = [hero = scene.heroController->HandleAs<HeroController>()] {
        for (const ObjectRef* page : {&Modules.containHighScore, &Modules.containAchievement, &Modules.containOpenBox})
            if (*page) (*page)->SetActive(false);
        if (Modules.containMainGame) Modules.containMainGame->SetActive(true);
        if (hero) hero->ResetItemUse();
        Modules.ResetGame();
    };
    s->stage = stage.Make(*driver);
    s->stage.savedCoins = [] { return static_cast<std::int64_t>(SavedCount("SaveCoin", "0")); };
    s->stage.savedBest = [] { return static_cast<std::int64_t>(SavedCount("SaveScore", "100")); };
    if (session && runs > 0) *session = s;
    GiveDemoItems(world, scene.heroController, DemoItemsOf(demo), demo.powerAt);  // in the first run
    return true;
}

}  // namespace zelvaro
