#pragma once
// Lets the world bend drift: each of its four settings wanders between its limits in straight
// runs whose slope is drawn at random and grows with the world speed. One step per physics step,
// only during play.
#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class WorldBend;
}

namespace zelvaro {

class CurvedController : public engine::Component {
public:
    float maxXBend = 1.0f, minXBend = -1.0f, maxXBias = 10.0f, minXBias = 0.0f;
    float maxYBend = 1.0f, minYBend = 0.0f, maxYBias = 10.0f, minYBias = 0.0f;
    engine::Vec2 speedXBend{-0.01f, 0.01f}, speedYBend{-0.01f, 0.01f};
    engine::Vec2 speedXBias{-0.01f, 0.01f}, speedYBias{-0.01f, 0.01f};
    bool mesRunXBend = false, mesRunYBend = false, mesRunXBias = false, mesRunYBias = false;
    float valueXBend = 0.0f, valueYBend = 0.0f, valueXBias = 0.0f, valueYBias = 0.0f;

    /// One drift step of all four settings.
    void Step();
    /// One setting: draw a drift when none runs, else add it and stop at a limit.
    static void StepSetting(float& setting, float lo, float hi, engine::Vec2 speedRange, bool& running, float& drift);

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    engine::WorldBend* bend_ = nullptr;
};

}  // namespace zelvaro
