#include "pages/game_pools.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/scene_object.h"
#include "engine/world.h"
#include "runner/content_templates.h"
#include "runner/high_items_controller.h"
#include "state/modules.h"
#include "track/create_pool_terrains.h"
#include "track/piece_builder.h"

namespace zelvaro {

namespace {

// How many sky coins a flight can show at once: a line of them ahead of the hero.
constexpr int kSkyCoins = 14;

// The challenge letters' looks, from the letter templates (`model letters node Letter_K`): a
// challenge pick-up shows the look of the letter it stands for. The first template of a letter
// gives its look.
void ListChallengeLetters(const TrackContent& content, const engine::SceneObject& templateHolder) {
    Modules.listChallenge.clear();
    for (const TemplateDef& def : content.templates) {
        if (def.kind != TemplateDef::Kind::pickup || def.item != "challenge" || def.node.rfind("Letter_", 0) != 0) continue;
        const std::string value = def.node.substr(7);
        const bool listed = std::any_of(Modules.listChallenge.begin(), Modules.listChallenge.end(),
                                        [&](const ListChallengeClass& e) { return e.value == value; });
        const engine::SceneObject* t = templateHolder.FindChild(def.name);
        engine::SceneObject* look = t ? t->FindChild("Model") : nullptr;
        if (look && !listed) Modules.listChallenge.push_back({value, look->handle()});
    }
}

}  // namespace

GamePools GamePools::Create(engine::World& world, const TrackContent& content) {
    GamePools pools;
    pools.terrains = world.CreateObject("PoolTerrains");
    pools.pool = pools.terrains->AddComponent<CreatePoolTerrains>();

    // The templates live under inactive holders inside the pool, so they last as long as the
    // pieces copied from them and nothing in them ticks.
    engine::SceneObject* templateHolder = world.CreateObject("Templates", pools.terrains);
    templateHolder->SetActive(false);
    ContentTemplates templates;
    templates.Build(world, content, templateHolder);
    engine::SceneObject* pieceHolder = world.CreateObject("PieceTemplates", pools.terrains);
    pieceHolder->SetActive(false);
    const auto lookup = [&templates](std::string_view name) { return templates.Find(name); };
    for (const PieceDef& def : content.pieces) {
        pools.pool->listTypeTerrain.push_back(PieceBuilder::Build(world, def, lookup, pieceHolder)->handle());
    }
    ListChallengeLetters(content, *templateHolder);
    int sceneCount = 0;
    for (const SceneDef& s : content.scenes) sceneCount = std::max(sceneCount, s.index + 1);
    pools.pool->listSceneTerrain.resize(static_cast<std::size_t>(sceneCount));
    for (const SceneDef& s : content.scenes) pools.pool->listSceneTerrain[static_cast<std::size_t>(s.index)] = ListCodeTerrain(s.codes);

    // The sky coins and items of flights: copies of the sky templates, off until used.
    pools.others = world.CreateObject("PoolOthers");
    pools.sky = pools.others->AddComponent<HighItemsController>();
    const auto pooled = [&](engine::SceneObject* original) {
        engine::SceneObject* copy = world.Instantiate(*original, pools.others);
        copy->SetActive(false);
        return copy->handle();
    };
    if (engine::SceneObject* coin = templates.Find("coin_sky")) {
        for (int i = 0; i < kSkyCoins; ++i) pools.sky->listCoins.push_back(pooled(coin));
    }
    for (const TemplateDef& def : content.templates) {
        if (def.kind != TemplateDef::Kind::pickup || !def.sky || def.item == "coin") continue;
        if (engine::SceneObject* item = templates.Find(def.name)) pools.sky->listItems.push_back(pooled(item));
    }

    world.DontDestroyOnLoad(pools.terrains);
    world.DontDestroyOnLoad(pools.others);
    Modules.poolTerrains = pools.terrains->handle();
    Modules.poolOthers = pools.others->handle();
    return pools;
}

GamePools GamePools::Current() {
    GamePools pools;
    if (!Modules.poolTerrains || !Modules.poolOthers) return pools;
    pools.pool = Modules.poolTerrains->GetComponent<CreatePoolTerrains>();
    pools.sky = Modules.poolOthers->GetComponent<HighItemsController>();
    if (!pools.pool || !pools.sky) return GamePools{};
    pools.terrains = Modules.poolTerrains.get();
    pools.others = Modules.poolOthers.get();
    return pools;
}

GamePools GamePools::Ensure(engine::World& world, const TrackContent& content) {
    if (GamePools pools = Current()) {
        // Pools kept from an earlier scene keep their letters, whatever became of the list.
        if (const engine::SceneObject* holder = Modules.listChallenge.empty() ? pools.terrains->FindChild("Templates") : nullptr)
            ListChallengeLetters(content, *holder);
        return pools;
    }
    GamePools pools = Create(world, content);
    pools.pool->CallStart();
    return pools;
}

void GamePools::Finish(engine::World& world, float frameTime) const {
    if (!pool) return;
    if (!pool->mesStart) pool->CallStart();
    for (int guard = 0; !pool->done() && guard < 100000; ++guard) world.Frame(frameTime);
}

}  // namespace zelvaro
