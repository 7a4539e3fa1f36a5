/*
 * Swaps the chaser's children for the cast's model, points the controller at the new clip player
 * and clips, and starts the one that suits the game's state. Both failure exits come before the
 * old children are destroyed.
 */
#include "content/cast_chaser.h"

#include "content/cast.h"
#include "engine/animation/clip_player.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "runner/enemy_controller.h"
#include "state/modules.h"

namespace zelvaro {

bool DressChaser(engine::World& world, EnemyController& enemy, Cast& cast) {
    // Read before the children change, so the new model can take over the same visibility.
    const bool shown = enemy.meshShown();
    engine::SceneObject* model = cast.MakeChaser(world, &enemy.object());
    if (!model) return false;
    auto* player = model->GetComponent<engine::ClipPlayer>();
    if (!player) {
        world.Destroy(model);
        return false;
    }
    // Every child is the chaser's look, switched on and off together.
    for (std::size_t i = 0; i < enemy.object().childCount(); ++i) {
        engine::SceneObject* child = enemy.object().child(i);
        if (child != model) world.Destroy(child);
    }
    model->SetActive(shown);
    enemy.aniEnemy = player->HandleAs<engine::ClipPlayer>();
    // A role without a clip leaves the slot's present clip in place.
    const auto take = [&cast](engine::ClipRef& slot, const char* role) {
        if (engine::ClipRef clip = cast.ChaserClip(role)) slot = clip;
    };
    take(enemy.aniRun, "run");
    take(enemy.aniJump, "jump");
    take(enemy.aniFall, "fall");
    take(enemy.aniStan, "stunned");
    take(enemy.aniAttack, "attack");
    take(enemy.aniIdleStart, "idle");
    // Any status but the menu counts as running. The slots must be filled by now, since the clip
    // is taken from them.
    const bool running = Modules.statusGame != StatusGame::menu;
    enemy.CallAniMenu(running ? enemy.aniRun : enemy.aniIdleStart, 1.0f);
    return true;
}

}  // namespace zelvaro
