#pragma once
// Builds low-poly meshes in code: boxes, cylinders, cones, spheres, planes, extrusions and copies
// of other meshes, all merged into one mesh (one draw call). Faces are flat-shaded: every face
// gets its own vertices, with the face normal. Triangles wind counter-clockwise seen from
// outside (right-handed), and `transform` applies to everything added while it is set.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/mesh.h"

namespace engine {

class MeshBuilder {
public:
    /// Applied to every vertex added from now on (and, for normals, its rotation part).
    Mat4 transform{1.0f};

    void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, Color color);
    /// A flat quad a-b-c-d (counter-clockwise), with texture coordinates (0,0) (1,0) (1,1) (0,1).
    void AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, Color color);
    /// A box of `size` around `center`.
    void AddBox(const Vec3& center, const Vec3& size, Color color);
    /// An upright plane (normal +y) of size x by z around `center`; `uvScale` repeats a texture.
    void AddPlane(const Vec3& center, float sizeX, float sizeZ, Color color, Vec2 uvScale = Vec2(1.0f));
    /// An upright cylinder standing on `baseCenter`, with `segments` sides and both caps.
    void AddCylinder(const Vec3& baseCenter, float radius, float height, int segments, Color color);
    /// A cone standing on `baseCenter` with its tip `height` above.
    void AddCone(const Vec3& baseCenter, float radius, float height, int segments, Color color);
    /// A faceted sphere: `rings` bands of latitude, `segments` of longitude.
    void AddSphere(const Vec3& center, float radius, int rings, int segments, Color color);
    /// The closed polygon `profile` (x, y; counter-clockwise, convex for the caps to be right)
    /// swept along z from `z0` to `z1`, with end caps when `capped`.
    void AddExtrusion(const std::vector<Vec2>& profile, float z0, float z1, Color color, bool capped = true);
    /// Every triangle of `mesh`, through `transform`; vertex colours are multiplied by `tint`.
    void AddMesh(const Mesh& mesh, Color tint = Color(1.0f));

    std::size_t triangleCount() const { return mesh_.indices.size() / 3; }
    std::size_t vertexCount() const { return mesh_.positions.size(); }
    /// The finished mesh (bounds computed); the builder starts empty again.
    std::shared_ptr<Mesh> Build(std::string name = {});

private:
    std::uint32_t AddVertex(const Vec3& p, const Vec3& n, Color c, Vec2 uv);

    Mesh mesh_;
    Mat4 normalFor_{1.0f};          // the transform normalMatrix_ was made for
    glm::mat3 normalMatrix_{1.0f};
};

}  // namespace engine
