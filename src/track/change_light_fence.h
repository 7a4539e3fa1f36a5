#pragma once
// A traffic light: red, green, yellow, red … (red and green only without a yellow material),
// each phase lasting a random time in `timeChange`.
#include <memory>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class Material;
class MeshRenderer;
}

namespace zelvaro {

class ChangeLightFence : public engine::Component {
public:
    std::shared_ptr<engine::Material> lightRed, lightGreen, lightYellow;
    engine::Vec2 timeChange{5.0f, 10.0f};
    bool lightRedNow = true;
    bool lightYellowNow = false;

    void UpdateNewLight();
    /// The material shown now.
    std::shared_ptr<engine::Material> current() const;

protected:
    void Start() override;

private:
    void Show(const std::shared_ptr<engine::Material>& m);
    engine::MeshRenderer* myMesh_ = nullptr;
};

}  // namespace zelvaro
