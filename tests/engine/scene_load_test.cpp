/*
 * Checks loading a scene over several frames while the old one keeps running. Pieces returns a
 * coroutine that builds one root per frame and yields its progress; World::Frame resumes it, and
 * the swap comes when it ends. Life components write starts and destructions to a shared log,
 * which shows the order of events. The tests follow a full load, a second load over the first, and
 * a load whose root is destroyed halfway.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"

using namespace engine;

namespace {

struct Life : Component {
    std::vector<std::string>* log = nullptr;
    void Start() override { log->push_back("start:" + object().name()); }
    void OnDestroyed() override { log->push_back("destroyed:" + object().name()); }
};

// A scene of `pieces` roots, one built per frame.
SceneBuilder Pieces(int pieces, std::vector<std::string>* log, std::vector<int>* buildFrames) {
    // The lambda is itself a coroutine. Its captures live in the closure and not in the
    // coroutine's frame, so the SceneBuilder must stay alive until the build has finished.
    return [=](World& world, SceneObject& root) -> SceneBuild {
        for (int i = 0; i < pieces; ++i) {
            buildFrames->push_back(static_cast<int>(world.time().frameCount));
            SceneObject* piece = world.CreateObject("Piece" + std::to_string(i), &root);
            piece->AddComponent<Life>()->log = log;
            world.CreateObject("Coin", piece);
            // Ends this frame's work; the next piece is built when the coroutine is resumed.
            co_yield static_cast<float>(i + 1) / static_cast<float>(pieces);
        }
    };
}

}  // namespace

TEST(Scenes, AsyncLoadReportsProgressThenSwapsKeepingWhatSurvives) {
    World world;
    std::vector<std::string> log;
    std::vector<int> buildFrames;
    SceneObject* menu = world.CreateObject("Menu");
    menu->AddComponent<Life>()->log = &log;
    SceneObject* pool = world.CreateObject("Pools");
    SceneObject* coins = world.CreateObject("CoinPool", menu);
    world.DontDestroyOnLoad(pool);
    world.DontDestroyOnLoad(coins);  // not a root: becomes one to survive
    EXPECT_EQ(coins->parent(), nullptr);
    world.Frame(0.02f);
    // Drops the menu's start entry, so the log holds just what the load causes.
    log.clear();

    ASSERT_TRUE(world.LoadSceneAsync("Game", Pieces(4, &log, &buildFrames)));
    ASSERT_NE(world.sceneLoad(), nullptr);
    EXPECT_FLOAT_EQ(world.sceneLoad()->progress(), 0.0f);
    {
        QuietLog quiet;
        EXPECT_FALSE(world.LoadSceneAsync("Other", Pieces(1, &log, &buildFrames))) << "one load at a time";
    }
    std::vector<float> progress;
    while (!world.sceneLoad()->done()) {
        world.Frame(0.02f);
        progress.push_back(world.sceneLoad()->progress());
        if (!world.sceneLoad()->done()) {
            EXPECT_TRUE(menu->activeInHierarchy()) << "the old scene runs while the new one builds";
            EXPECT_EQ(world.Find("Piece0"), nullptr) << "the new scene stays asleep meanwhile";
        }
        // Ends the test if the load never finishes, instead of looping forever.
        ASSERT_LT(progress.size(), 10u);
    }
    // The last piece yields 1.0 but the coroutine is still suspended. One more frame lets it run
    // to its end and swaps the scenes, hence the second 1.0.
    EXPECT_EQ(progress, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 1.0f}));
    // Frame 1 ran before the load was asked for.
    EXPECT_EQ(buildFrames, (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(world.sceneName(), "Game");
    // No "start:Piece" entries yet: the pieces were asleep while being built.
    EXPECT_EQ(log, (std::vector<std::string>{"destroyed:Menu"})) << "swept at the end of the swap frame";

    world.Frame(0.02f);
    EXPECT_EQ(log.size(), 5u) << "the new scene starts in the frame after the swap";
    std::vector<std::string> roots;
    for (const auto& r : world.roots()) roots.push_back(r->name());
    // The survivors keep their place at the front. The pieces were children of the loading root
    // and become roots themselves, in the order they were built.
    EXPECT_EQ(roots, (std::vector<std::string>{"Pools", "CoinPool", "Piece0", "Piece1", "Piece2", "Piece3"}));
    EXPECT_NE(world.Find("Coin"), nullptr);
    EXPECT_TRUE(pool->survivesSceneChange());
    EXPECT_FALSE(world.roots()[2]->survivesSceneChange());

    // The next load replaces the pieces and keeps the pools again.
    ASSERT_TRUE(world.LoadSceneAsync("Empty", [](World&, SceneObject&) -> SceneBuild { co_return; }));
    world.Frame(0.02f);
    EXPECT_TRUE(world.sceneLoad()->done());
    world.Frame(0.02f);
    EXPECT_EQ(world.roots().size(), 2u);
}

TEST(Scenes, ALoadWhoseRootIsDestroyedEndsWithALogLine) {
    World world;
    std::vector<std::string> log;
    std::vector<int> frames;
    ASSERT_TRUE(world.LoadSceneAsync("Game", Pieces(5, &log, &frames)));
    world.Frame(0.02f);
    // The half-built scene hangs under an inactive root, which Find returns only when told to
    // include inactive objects.
    world.Destroy(world.Find("Loading Game", true));
    QuietLog quiet;
    const int before = Log::WarningCount();
    world.Frame(0.02f);
    world.Frame(0.02f);
    EXPECT_TRUE(world.sceneLoad()->done());
    // Two frames ran but exactly one warning was added, so the load ended once and did not report
    // again.
    EXPECT_EQ(Log::WarningCount(), before + 1);
    EXPECT_EQ(world.roots().size(), 0u);
    // The failed load must not block the next one.
    EXPECT_TRUE(world.LoadSceneAsync("Again", Pieces(1, &log, &frames)));
}
