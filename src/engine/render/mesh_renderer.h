#pragma once
// Draws a mesh with a material at its object's world transform, when the object is active in
// the hierarchy, the component is enabled and a camera's culling mask holds the object's layer.
// Its colour (what animations drive) is the material's unless set on the renderer itself, which
// changes this renderer only and leaves the shared material alone.
#include <memory>
#include <optional>

#include "engine/colorable.h"
#include "engine/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer : public Component, public Colorable {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat) : mesh(std::move(m)), material(std::move(mat)) {}

    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    /// Replaces the material's colour for this renderer; nullopt: the material's own.
    std::optional<Color> colorOverride;

    Color GetColor() const override { return colorOverride.value_or(material ? material->color : Color(1.0f)); }
    void SetColor(const Color& c) override { colorOverride = c; }
};

}  // namespace engine
