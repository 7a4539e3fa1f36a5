#pragma once
// A directional light (the sun). Light travels along its object's local +z. The renderer uses
// the first active one; ambient light comes from RenderSettings.
#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Light : public Component {
public:
    Color color{1.0f, 0.97f, 0.9f, 1.0f};
    float intensity = 1.0f;

    /// The direction the light travels, in world space.
    Vec3 direction() const;
};

}  // namespace engine
