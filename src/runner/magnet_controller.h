#pragma once
// Coin pulls. The magnet power-up pulls every visible coin near it; the power shoes and the
// hoverboard pull only the coins the hero jumped over in his lane. A pulled coin leaves the track,
// flies to its target and counts when it arrives, once.
#include <cstdint>

#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class SceneObject;
}

namespace zelvaro {

enum class TypeMagnet : std::int32_t { magnet = 0, sneaker, hoverboard };

class MagnetController : public engine::Component {
public:
    float radiusMagnet = 10.0f;
    float speedMove = 0.1f;
    float radiusEnd = 0.1f;
    TypeMagnet typeMagnet = TypeMagnet::magnet;
    double oldTime = -1.0;

    /// Starts pulling `coin` towards `follow`.
    void SetupCoins(engine::SceneObject& coin, engine::SceneObject& follow);

protected:
    void FixedUpdate() override;
};

class MoveToMagnet : public engine::Component {
public:
    engine::Handle<engine::SceneObject> myMagnet;
    float speedMove = 0.1f;
    float radiusEnd = 0.1f;
    engine::Handle<engine::SceneObject> oldParent;

    /// Leaves the track and starts the flight (the component stays on the coin for the next pull).
    void Begin();

protected:
    void FixedUpdate() override;

private:
    void Finish();
};

}  // namespace zelvaro
