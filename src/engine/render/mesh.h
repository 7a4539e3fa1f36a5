#pragma once
// Triangle meshes in memory: positions, normals, per-vertex colours and texture coordinates.
// Meshes are shared (std::shared_ptr) between renderers; the renderer uploads one copy per mesh
// and uploads again when `version` changes.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/bounds.h"
#include "engine/math.h"

namespace engine {

class Mesh {
public:
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;    // one per position
    std::vector<Color> colors;    // one per position, or empty for white
    std::vector<Vec2> uvs;        // one per position, or empty
    std::vector<std::uint32_t> indices;  // three per triangle
    /// Bumped by MarkChanged; the renderer uploads again when it differs from its copy.
    std::uint64_t version = 0;

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
    const Bounds& bounds() const { return bounds_; }

    /// Call after editing the arrays: recomputes the bounds and bumps the version.
    void MarkChanged();
    /// Empty when the arrays fit together (matching lengths, indices in range); otherwise why not.
    std::string Problem() const;

private:
    Bounds bounds_;
};

}  // namespace engine
