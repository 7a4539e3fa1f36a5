#pragma once
// The six planes of a camera's view volume, for skipping objects that cannot be seen.
#include <array>

#include "engine/math.h"

namespace engine {

class Frustum {
public:
    /// The volume of `projection` in the space it is applied to (camera space for a projection,
    /// world space for projection x view). Planes face inwards.
    static Frustum FromMatrix(const Mat4& projection);
    /// False only when the sphere lies wholly outside one plane.
    bool Intersects(const Vec3& center, float radius) const;

private:
    std::array<Vec4, 6> planes_{};
};

}  // namespace engine
