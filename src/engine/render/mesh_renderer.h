#pragma once
// Draws a mesh with a material at its object's world transform, when the object is active in
// the hierarchy, the component is enabled and a camera's culling mask holds the object's layer.
#include <memory>

#include "engine/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat) : mesh(std::move(m)), material(std::move(mat)) {}

    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
};

}  // namespace engine
