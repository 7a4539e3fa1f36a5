/*
 * Keeps a mesh's derived state in step with its arrays and checks that the arrays fit together.
 * MarkChanged refreshes the bounds and the version after an edit; Problem reports mismatches
 * without changing anything.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <limits>
#include <sstream>

namespace engine {

Bounds Bounds::Transformed(const Mat4& m) const {
    Bounds out;
    // Starts inside out, so the first corner replaces both ends.
    out.min = Vec3(std::numeric_limits<float>::max());
    out.max = Vec3(std::numeric_limits<float>::lowest());
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks one axis end: i = 5 (binary 101) gives max.x, min.y, max.z. All
        // eight corners are needed because a rotation can make any of them the extreme.
        const Vec3 corner((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
        const Vec3 p = Vec3(m * Vec4(corner, 1.0f));
        out.min = glm::min(out.min, p);
        out.max = glm::max(out.max, p);
    }
    return out;
}

void Mesh::MarkChanged() {
    if (positions.empty()) {
        bounds_ = Bounds{};
    } else {
        // Seeding with a real point keeps the origin out of the bounds when the mesh lies away
        // from it.
        bounds_.min = bounds_.max = positions.front();
        for (const Vec3& p : positions) {
            bounds_.min = glm::min(bounds_.min, p);
            bounds_.max = glm::max(bounds_.max, p);
        }
    }
    ++version;
}

std::string Mesh::Problem() const {
    std::ostringstream why;
    const std::size_t n = positions.size();
    if (normals.size() != n) why << "normals " << normals.size() << " for " << n << " positions; ";
    if (!colors.empty() && colors.size() != n) why << "colors " << colors.size() << " for " << n << " positions; ";
    if (!uvs.empty() && uvs.size() != n) why << "uvs " << uvs.size() << " for " << n << " positions; ";
    if (indices.size() % 3 != 0) why << indices.size() << " indices is not whole triangles; ";
    // Reports the first bad index only. With no positions, any index counts as out of range.
    const auto big = std::find_if(indices.begin(), indices.end(), [n](std::uint32_t i) { return i >= n; });
    if (big != indices.end()) why << "index " << *big << " out of range; ";
    return why.str();
}

}  // namespace engine
