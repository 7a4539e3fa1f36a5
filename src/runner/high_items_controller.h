#pragma once
// The coins and items that appear in the sky while the hero flies (trampoline, jetpack,
// hoverbike): a line of coins at flight height that switches lanes now and then, with a chance of
// a power-up beside it. Also the pools of the small pick-up effects (sparkle, eat).
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "state/modules.h"

namespace engine {
class SceneObject;
}

namespace zelvaro {

class TerrainController;

class HighItemsController : public engine::Component {
public:
    float heighItems = 27.0f;
    float farMaxItems = 50.0f;
    engine::Vec2 rangeChange{15.0f, 30.0f};
    int percentItems = 5;
    /// Pooled sky coins and sky items (each with an ItemInformation), switched off when idle.
    std::vector<engine::Handle<engine::SceneObject>> listCoins, listItems;
    /// Pooled effect objects (each with a ParticleSystem).
    std::vector<engine::Handle<engine::SceneObject>> listParCoins, listParEatCoins, listParEatItems;
    bool lockAllItem = true;
    int oldIndexCoins = 0;
    int runCoinLane = 0;
    int totalCoinLane = 15;
    int indexLane = 0;
    int oldLane = 0;
    float distance = 5.0f;
    /// How far above a pick-up's origin its effects play.
    float effectHeight = 0.0f;
    /// The sounds of the eat effects: the coin's ("EatCoin") rises in pitch over a run of coins.
    SoundRef audioCoin, audioItem;
    /// What sky coins travel with: the newest track piece. Unset: they stay where placed.
    engine::Handle<TerrainController> terrain;

    /// The one in the scene, or null.
    static HighItemsController* instance();

    void ResetAllItems();
    void PlayEffectCoin(engine::SceneObject* parent);
    void PlayEffectEatCoins(const engine::Vec3& point);
    void PlayEffectEatItems(const engine::Vec3& point);

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void FixedUpdate() override;

private:
    void Place(engine::SceneObject& item, float x);
    void PlaceItems();
};

}  // namespace zelvaro
