#pragma once
// A tile of the bonus road that gives under the hero: touched, it sinks a little and springs back,
// then after a short random wait falls away. While it falls the hero's ground test sees no ground.
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace engine {
class SceneObject;
}

namespace zelvaro {

class BonusRoadDown : public engine::Component {
public:
    /// The tile object that is moved (the record's own object when empty).
    engine::Handle<engine::SceneObject> parentTran;
    /// Bounds of the random wait before the fall, in seconds.
    engine::Vec2 timeFall{0.1f, 0.5f};
    float timeDownStart = 0.2f, timeDownEnd = 0.4f, timeDownTrap = 2.0f;
    /// Units per second.
    float speedDownStart = 16.0f, speedDownEnd = 8.0f, speedDownTrap = 70.0f;
    bool statusRun = false;
    float runStart = 0.0f, runEnd = 0.0f, runTrap = 0.0f;
    bool startRunStart = false, startRunEnd = false, startRunTrap = false;
    int percentPlay = 100;

    /// The tile is falling away.
    bool GetStatusTrap() const { return startRunTrap; }
    void StartTrap();

protected:
    void OnEnabled() override;
    void Update() override;
    void OnContactBegin(const engine::Collision& collision) override;
    void OnCopied(const engine::CopyMap& map) override { parentTran = map.Remap(parentTran); }

private:
    void Move(float dy);
};

}  // namespace zelvaro
