#pragma once
// Owns the game's Input and applies its queued events at the start of every world frame.
// Components find it with world().FindSystem<InputSystem>()->input().
#include "engine/input/input.h"
#include "engine/world.h"

namespace engine {

class InputSystem : public WorldSystem {
public:
    explicit InputSystem(World& world);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    Input& input() { return input_; }
    const Input& input() const { return input_; }

    void FrameBegin(const Time& time) override { input_.Update(time); }

private:
    World& world_;
    Input input_;
};

}  // namespace engine
