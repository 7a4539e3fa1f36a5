#include "app/demo_run.h"

#include <cstdio>
#include <cstdlib>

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

}  // namespace

int DemoRun::CheckContent(const std::string& contentDir) {
    const ContentReport report = ContentChecker::Check(contentDir);
    for (const ContentFinding& f : report.findings) std::fprintf(stderr, "%s\n", f.Text().c_str());
    std::fflush(stderr);
    std::printf("%s\n", report.Summary().c_str());
    return report.ok() ? 0 : 1;
}

bool DemoRun::Start(engine::World& world, const std::string& contentDir, bool windowed, float frameTime) {
    const TrackContent content = TrackContent::Load(contentDir + "/track");
    if (content.SceneIndices(false).empty()) {
        engine::Log::Error("demo", "no usable normal scene in ", contentDir, "/track");
        return false;
    }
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
    Modules.indexTypeTerrain = content.SceneIndices(false).front();
    Modules.indexRunTerrain = 0;
    Modules.pointRunTerrain = 0.0f;
    Modules.listCodeTerrain.clear();
    // The automatic player runs into a stumble obstacle after a while and later stops dodging,
    // so that a demo run shows a stumble and ends with a crash.
    if (scene.autopilot) {
        scene.autopilot->stumbleAfter = 5.0f;
        scene.autopilot->crashAfter = 75.0f;
    }
    scene.StartRun();
    RunEvents::Emit("run_started");
    world.CreateObject("ScoreReporter")->AddComponent<ScoreReporter>();
    return true;
}

}  // namespace zelvaro
