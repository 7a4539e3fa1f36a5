/*
 * Collects vertices and indices for primitive shapes in one working mesh and hands it out as a
 * finished Mesh. The shape methods compute corner points in local space and pass them, mostly
 * through AddQuad and AddTriangle, to AddVertex, which applies the current transform. Each shape
 * appends its indices relative to the vertices it has just added, so shapes can follow one another
 * in any order. Build ends the cycle by moving the working mesh out and starting a new one.
 */
#include "engine/render/mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kTau = 6.28318530718f;

// The cross product points towards the viewer who sees a, b, c counter-clockwise. A triangle with
// almost no area has no usable direction and gets +y instead of a division by nearly zero.
Vec3 FaceNormal(const Vec3& a, const Vec3& b, const Vec3& c) {
    const Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    return len > 1e-12f ? n / len : Vec3(0.0f, 1.0f, 0.0f);
}
}  // namespace

std::uint32_t MeshBuilder::AddVertex(const Vec3& p, const Vec3& n, Color c, Vec2 uv) {
    mesh_.positions.push_back(Vec3(transform * Vec4(p, 1.0f)));
    // The inverse is costly, so it is worked out again only when `transform` differs from the one
    // it was last made for.
    if (transform != normalFor_) {
        normalFor_ = transform;
        // The inverse transpose keeps normals perpendicular to their surface under uneven scaling,
        // where the plain matrix would tilt them.
        normalMatrix_ = glm::transpose(glm::inverse(glm::mat3(transform)));
    }
    const Vec3 tn = normalMatrix_ * n;
    const float len = glm::length(tn);
    // Scaling changes the length, so the normal is brought back to unit length; if it collapses to
    // almost nothing, the untransformed one is kept.
    mesh_.normals.push_back(len > 1e-12f ? tn / len : n);
    mesh_.colors.push_back(c);
    mesh_.uvs.push_back(uv);
    return static_cast<std::uint32_t>(mesh_.positions.size() - 1);
}

void MeshBuilder::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, Color color) {
    // Taken from the untransformed corners, because AddVertex transforms the normal itself.
    const Vec3 n = FaceNormal(a, b, c);
    const std::uint32_t i = AddVertex(a, n, color, Vec2(0, 0));
    AddVertex(b, n, color, Vec2(1, 0));
    AddVertex(c, n, color, Vec2(0, 1));
    mesh_.indices.insert(mesh_.indices.end(), {i, i + 1, i + 2});
}

void MeshBuilder::AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, Color color) {
    // The first three corners decide the normal for the whole quad, so d should lie in their
    // plane.
    const Vec3 n = FaceNormal(a, b, c);
    const std::uint32_t i = AddVertex(a, n, color, Vec2(0, 0));
    AddVertex(b, n, color, Vec2(1, 0));
    AddVertex(c, n, color, Vec2(1, 1));
    AddVertex(d, n, color, Vec2(0, 1));
    // Splits the quad along a-c: with i = 8 the indices are 8, 9, 10 and 8, 10, 11, both wound
    // like a-b-c-d.
    mesh_.indices.insert(mesh_.indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

void MeshBuilder::AddBox(const Vec3& center, const Vec3& size, Color color) {
    const Vec3 h = size * 0.5f;
    // Takes signs of -1 or 1 per axis: for center (0, 1, 0) and size (2, 2, 2), p(1, -1, 1) is (1,
    // 0, 1).
    auto p = [&](float x, float y, float z) { return center + Vec3(x * h.x, y * h.y, z * h.z); };
    AddQuad(p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), color);      // +z
    AddQuad(p(1, -1, -1), p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), color);  // -z
    AddQuad(p(1, -1, 1), p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), color);      // +x
    AddQuad(p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), color);  // -x
    AddQuad(p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), p(-1, 1, -1), color);      // +y
    AddQuad(p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1), color);  // -y
}

void MeshBuilder::AddPlane(const Vec3& center, float sizeX, float sizeZ, Color color, Vec2 uvScale) {
    const float hx = sizeX * 0.5f, hz = sizeZ * 0.5f;
    const Vec3 n(0, 1, 0);
    // The corners run from -z to +z and then to +x, which is counter-clockwise seen from above and
    // matches the +y normal.
    const std::uint32_t i = AddVertex(center + Vec3(-hx, 0, -hz), n, color, Vec2(0, 0));
    AddVertex(center + Vec3(-hx, 0, hz), n, color, Vec2(0, uvScale.y));
    AddVertex(center + Vec3(hx, 0, hz), n, color, Vec2(uvScale.x, uvScale.y));
    AddVertex(center + Vec3(hx, 0, -hz), n, color, Vec2(uvScale.x, 0));
    mesh_.indices.insert(mesh_.indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

void MeshBuilder::AddCylinder(const Vec3& base, float radius, float height, int segments, Color color) {
    // Fewer than three sides would enclose nothing, so smaller counts, zero and negative ones
    // included, become 3.
    segments = std::max(segments, 3);
    const Vec3 top = base + Vec3(0, height, 0);
    for (int s = 0; s < segments; ++s) {
        // Angles start at +z and turn towards +x. With 4 segments, side 0 runs from angle 0 to a
        // quarter turn, from +z to +x.
        const float a0 = kTau * s / segments, a1 = kTau * (s + 1) / segments;
        const Vec3 d0(std::sin(a0) * radius, 0, std::cos(a0) * radius);
        const Vec3 d1(std::sin(a1) * radius, 0, std::cos(a1) * radius);
        AddQuad(base + d0, base + d1, top + d1, top + d0, color);
        AddTriangle(top, top + d0, top + d1, color);
        // The bottom cap names its rim points in the opposite order to the top cap so that it
        // faces down. A side thus costs four triangles: 6 segments make 24.
        AddTriangle(base, base + d1, base + d0, color);
    }
}

void MeshBuilder::AddCone(const Vec3& base, float radius, float height, int segments, Color color) {
    segments = std::max(segments, 3);
    const Vec3 tip = base + Vec3(0, height, 0);
    for (int s = 0; s < segments; ++s) {
        const float a0 = kTau * s / segments, a1 = kTau * (s + 1) / segments;
        const Vec3 d0(std::sin(a0) * radius, 0, std::cos(a0) * radius);
        const Vec3 d1(std::sin(a1) * radius, 0, std::cos(a1) * radius);
        AddTriangle(base + d0, base + d1, tip, color);
        // Reversed against the side triangle so that the base faces down.
        AddTriangle(base, base + d1, base + d0, color);
    }
}

void MeshBuilder::AddSphere(const Vec3& center, float radius, int rings, int segments, Color color) {
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    auto point = [&](int r, int s) {
        // Runs from 0 at the top pole to half a turn at the bottom: with 4 rings, r = 2 is the
        // equator.
        const float theta = kTau * 0.5f * r / rings;  // from the top
        const float phi = kTau * s / segments;
        return center + radius * Vec3(std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi));
    };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const Vec3 a = point(r, s), b = point(r + 1, s), c = point(r + 1, s + 1), d = point(r, s + 1);
            // In the top band a and d are both the pole, and in the bottom band b and c are. One
            // triangle is enough there, and a quad would add one without area. 4 rings of 8
            // segments give 8 + 32 + 8 = 48 triangles.
            if (r == 0) {
                AddTriangle(a, b, c, color);
            } else if (r == rings - 1) {
                AddTriangle(a, b, d, color);
            } else {
                AddQuad(a, b, c, d, color);
            }
        }
    }
}

void MeshBuilder::AddExtrusion(const std::vector<Vec2>& profile, float z0, float z1, Color color, bool capped) {
    const std::size_t n = profile.size();
    // Fewer than three points enclose no area, so nothing is added.
    if (n < 3) return;
    // Sides face outwards for a counter-clockwise profile swept towards +z.
    for (std::size_t i = 0; i < n; ++i) {
        // The modulo joins the last point back to the first, so the profile must not repeat its
        // first point at the end.
        const Vec2 a = profile[i], b = profile[(i + 1) % n];
        AddQuad(Vec3(a, z1), Vec3(a, z0), Vec3(b, z0), Vec3(b, z1), color);
    }
    if (!capped) return;
    // Each cap is a fan from point 0: 5 points give 3 triangles per end. The z0 cap swaps two
    // corners so that it faces the other way.
    for (std::size_t i = 1; i + 1 < n; ++i) {
        AddTriangle(Vec3(profile[0], z1), Vec3(profile[i], z1), Vec3(profile[i + 1], z1), color);
        AddTriangle(Vec3(profile[0], z0), Vec3(profile[i + 1], z0), Vec3(profile[i], z0), color);
    }
}

void MeshBuilder::AddMesh(const Mesh& mesh, Color tint) {
    // Taken before any vertex is added. The source's indices count from its own vertex 0, so with
    // 24 vertices already here its index 2 becomes 26.
    const std::uint32_t base = static_cast<std::uint32_t>(mesh_.positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        // Missing attributes get defaults: normal +y, colour white, texture coordinate zero.
        // Vertices that triangles share in the source stay shared.
        const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
        const Color c = (i < mesh.colors.size() ? mesh.colors[i] : Color(1.0f)) * tint;
        const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0.0f);
        AddVertex(mesh.positions[i], n, c, uv);
    }
    for (std::uint32_t index : mesh.indices) mesh_.indices.push_back(base + index);
}

std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) {
    auto out = std::make_shared<Mesh>(std::move(mesh_));
    out->name = std::move(name);
    // The bounds are not tracked while shapes are added, so they must be computed here.
    out->MarkChanged();
    // A moved-from mesh has no promised content, so a new one takes its place. `transform` is not
    // reset and also applies to the next mesh.
    mesh_ = Mesh{};
    return out;
}

}  // namespace engine
