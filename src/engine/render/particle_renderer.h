#pragma once
// How the particles of the ParticleSystem on the same object are drawn: the material of their
// camera-facing quads (ShaderKind::particle; its colour multiplies each particle's, its texture
// replaces the soft round sprite, its blend mode says glow or smoke). Without one, particles are
// drawn as soft round sprites blended over the scene.
#include <memory>

#include "engine/component.h"
#include "engine/render/material.h"

namespace engine {

class ParticleRenderer : public Component {
public:
    ParticleRenderer() = default;
    explicit ParticleRenderer(std::shared_ptr<Material> m) : material(std::move(m)) {}

    std::shared_ptr<Material> material;
};

}  // namespace engine
