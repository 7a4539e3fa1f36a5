#pragma once
// The obstacle record on each obstacle collider: what hitting it means to the collision rules.
#include <cstdint>

#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class SceneObject;
}

namespace zelvaro {

enum class TypeBarrier : std::int32_t { normal = 0, alwaysFall, neverFall, slowSpeed };
enum class TypeFalling : std::int32_t { front = 0, back, backScene, policeCatch };

class BarrierInformation : public engine::Component {
public:
    bool supportSkis = false;
    TypeBarrier typeBarrier = TypeBarrier::normal;
    TypeFalling typeFalling = TypeFalling::back;
    bool isWallLeft = false;
    bool isWallRight = false;
    /// Survives the clearing sweeps and counts as walkable ground.
    bool neverDestroy = false;
    /// The whole obstacle; empty at start means the record's own object.
    engine::Handle<engine::SceneObject> parentBarrier;

    /// The street's side: a wall no sweep takes, only ever met sideways.
    bool StreetSide() const { return neverDestroy && (isWallLeft || isWallRight); }

protected:
    void OnCreated() override;
    void OnCopied(const engine::CopyMap& map) override { parentBarrier = map.Remap(parentBarrier); }
};

}  // namespace zelvaro
