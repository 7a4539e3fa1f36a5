#include "app/demo_run.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "content/cast.h"
#include "content/cast_chaser.h"
#include "content/cast_hero.h"
#include "content/content_checker.h"
#include "content/game_sounds.h"
#include "content/pickup_effects.h"
#include "engine/component.h"
#include "engine/log.h"
#include "engine/world.h"
#include "pages/run_scene.h"
#include "runner/hero_autopilot.h"
#include "runner/hero_controller.h"
#include "runner/high_items_controller.h"
#include "runner/type_items.h"
#include "state/modules.h"
#include "state/run_events.h"
#include "track/create_pool_terrains.h"
#include "track/track_data.h"

namespace zelvaro {

namespace {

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

bool DemoRun::Start(engine::World& world, const std::string& contentDir, bool windowed, float frameTime,
                    const Options& demo) {
    const TrackContent content = TrackContent::Load(contentDir + "/track");
    const std::vector<int> normal = content.SceneIndices(false);
    if (normal.empty()) {
        engine::Log::Error("demo", "no usable normal scene in ", contentDir, "/track");
        return false;
    }
    if (const std::string why = Refusal(demo, content); !why.empty()) {
        engine::Log::Error("demo", why);
        return false;
    }
    std::vector<TypeItems> items;
    if (TypeItems item = TypeItems::coin; !demo.power.empty() && ParseTypeItems(demo.power, item)) items.push_back(item);
    if (demo.bonus) items.push_back(TypeItems::roadBonus);
    RunScene::Options options;
    options.look = windowed;
    options.autopilot = true;
    const RunScene scene = RunScene::Build(world, content, options);
    DressHero(world, *scene.heroController, SharedCast(), Modules.codeHeroUse);
    DressChaser(world, *scene.enemy, SharedCast());  // the guard, or the simple figure without a cast
    if (auto* pools = HighItemsController::instance())
        PickupEffects::FillPools(world, *pools, GameSounds::Find("EatCoin"), GameSounds::Find("EatItem"));
    // Flights climb to the sky coins' line (27) with the hero's collider.
    HeroController& hero = *scene.heroController;
    hero.jumpJumperHeight = hero.jumpRocketHeight = hero.jumpCableHeight = 26.0f;
    RunEvents::sink = [&world](std::string_view line) {
        std::printf("t=%.3f %.*s\n", world.time().time, static_cast<int>(line.size()), line.data());
    };
    scene.FinishPools(world, frameTime > 0.0f ? frameTime : 1.0f / 60.0f);
    RunEvents::Emit("pools_built pieces=%d", scene.pool->runTime);
    // A demo run skips the first-run guide and resumes nowhere: it starts at piece 0 of scene 0.
    Modules.gameGuide = "NO";
    Modules.indexTypeTerrain = demo.scene >= 0 ? demo.scene : normal.front();
    Modules.indexRunTerrain = 0;
    Modules.pointRunTerrain = 0.0f;
    Modules.listCodeTerrain.clear();
    // The automatic player runs into a stumble obstacle after a while and later stops dodging,
    // so that a demo run shows a stumble and ends with a crash.
    if (scene.autopilot && !demo.careful) {
        scene.autopilot->stumbleAfter = 5.0f;
        scene.autopilot->crashAfter = 75.0f;
    }
    scene.StartRun();
    RunEvents::Emit("run_started");
    world.CreateObject("ScoreReporter")->AddComponent<ScoreReporter>();
    if (!items.empty()) {
        auto* giver = world.CreateObject("DemoItems")->AddComponent<DemoItems>();
        giver->hero = scene.heroController;
        giver->items = std::move(items);
        giver->at = world.time().time + static_cast<double>(demo.powerAt);  // after the run's start
    }
    return true;
}

}  // namespace zelvaro
