#pragma once
// The fake shadow put under a character: a flat quad with a soft dark disc that darkens the
// ground it lies on (multiply blend), cheap enough to follow the hero every frame.
#include <memory>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/texture.h"

namespace engine {

class BlobShadow {
public:
    /// A disc fading from `darkness` (0 none, 1 black) in the middle to nothing at the rim.
    static std::shared_ptr<Texture> MakeTexture(int size = 64, float darkness = 0.6f);
    /// The multiply material showing that texture; shared by every shadow.
    static std::shared_ptr<Material> SharedMaterial();
    /// A quad of `size` lying flat (normal +y) around the object's origin.
    static std::shared_ptr<Mesh> MakeQuad(float size = 1.0f);
};

}  // namespace engine
