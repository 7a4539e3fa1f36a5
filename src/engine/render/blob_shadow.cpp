/*
 * Builds the parts of a soft ground shadow: a disc texture, a material that multiplies it onto the
 * ground, and a flat quad to carry it. White leaves the ground unchanged under multiply, so only
 * the disc shows.
 */
#include "engine/render/blob_shadow.h"

#include <algorithm>
#include <cmath>

#include "engine/render/mesh_builder.h"

namespace engine {

std::shared_ptr<Texture> BlobShadow::MakeTexture(int size, float darkness) {
    size = std::max(size, 4);
    auto t = std::make_shared<Texture>(size, size, Color(1.0f));
    t->name = "blob shadow";
    const float half = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float r = std::hypot(x + 0.5f - half, y + 0.5f - half) / half;
            const float fade = std::clamp(1.0f - r, 0.0f, 1.0f);
            // With darkness 0.6, halfway out fade is 0.5 and v is 0.7; from the rim outwards v is
            // 1.
            const float v = 1.0f - darkness * fade * fade * (3.0f - 2.0f * fade);  // smooth rim
            t->SetPixel(x, y, Color(v, v, v, 1.0f));
        }
    }
    return t;
}

std::shared_ptr<Material> BlobShadow::SharedMaterial() {
    // Built on the first call only; changing it later changes every shadow using it.
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>(ShaderKind::unlit);
        m->name = "blob shadow";
        m->blend = BlendMode::multiply;
        m->texture = MakeTexture();
        return m;
    }();
    return material;
}

std::shared_ptr<Mesh> BlobShadow::MakeQuad(float size) {
    MeshBuilder b;
    b.AddPlane(Vec3(0.0f), size, size, Color(1.0f));
    return b.Build("blob shadow quad");
}

}  // namespace engine
