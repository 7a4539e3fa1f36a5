#pragma once
// An obstacle on a track piece: when its piece is placed it decides whether it shows (its chance
// `percentShow`, the start-of-run clearance, short obstacles under a flying hero); a shown one
// drives at its own speed and switches itself off once it is behind the hero.
#include <memory>

#include "engine/handle.h"
#include "engine/sound.h"
#include "track/piece_content.h"

namespace engine {
class SceneObject;
}

namespace zelvaro {

class BarrierController : public PieceContent {
public:
    float lengthBarrier = 0.0f;
    int percentShow = 100;
    /// Per physics step, scaled by the world speed; negative drives towards the hero.
    float speedMove = 0.0f;
    engine::Handle<engine::SceneObject> objectOther;
    float farMoreHide = 0.0f;
    engine::Handle<engine::SceneObject> listLights;
    std::shared_ptr<engine::Sound> audioHorn;
    int percentPlay = 100;
    float distancePlay = 70.0f;
    bool statusPlay = false;
    bool startNow = false;

    void SetChance(int percent) override { percentShow = percent; }
    void SetAlternative(engine::Handle<engine::SceneObject> other) override { objectOther = std::move(other); }
    Kind contentKind() const override { return Kind::obstacle; }
    void CallStart() override;
    float contentSpeed() const override { return speedMove; }
    float contentLength() const override { return lengthBarrier; }
    void ResetBarrier() { startNow = false; }

    /// Starts the alternative of an obstacle or pick-up that did not show: as an obstacle, as a
    /// pick-up, or each of its direct children as pick-ups.
    static void StartOther(engine::SceneObject* other);

protected:
    void FixedUpdate() override;
    void OnCopied(const engine::CopyMap& map) override;
};

}  // namespace zelvaro
