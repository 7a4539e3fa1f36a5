#pragma once
// Turns the sky with the game clock; at the lowest effects level the sky stands still.
#include <memory>

#include "engine/component.h"

namespace engine {
class Material;
}

namespace zelvaro {

class RotateSkyBox : public engine::Component {
public:
    std::shared_ptr<engine::Material> myMatSky;
    float speed = 1.0f;

protected:
    void Update() override;
};

}  // namespace zelvaro
