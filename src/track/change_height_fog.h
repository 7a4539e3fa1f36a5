#pragma once
// During a balloon flight the fog closes in and the backdrop city fades as the hero rises.
#include <memory>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class Material;
}

namespace zelvaro {

class ChangeHeightFog : public engine::Component {
public:
    float maxHeight = 50.0f;
    /// Fog start and end at ground level, and their lower limits.
    engine::Vec2 fogOrigin{70.0f, 130.0f};
    engine::Vec2 fogMinValue{0.0f, 30.0f};
    std::shared_ptr<engine::Material> matBGFakeCity;
    engine::Color colorOrigin{1.0f, 1.0f, 1.0f, 1.0f};

    void ResetValue();
    /// The fog and backdrop for a hero at this height.
    void ApplyHeight(float heroHeight);

protected:
    void FixedUpdate() override;
};

}  // namespace zelvaro
