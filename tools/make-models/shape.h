#pragma once
// Shapes for the generator: one triangle list with vertex colours, built from lathed profiles
// (bodies, heads, limbs, wheels), rounded boxes, bevelled extrusions (boards, car bodies) and
// capsules. Normals are smooth unless a shape is flattened; a triangle whose corners disagree
// with its winding is turned round, so every primitive faces outwards whatever its transform.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace makemodels {

using glm::mat4;
using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

/// A point of a lathe profile: radius from the axis and height; `sharp` splits the normal there
/// (a crease); a colour with alpha > 0 replaces the shape's colour from this point upwards.
struct ProfilePoint {
    float r = 0.0f;
    float y = 0.0f;
    bool sharp = false;
    vec4 color{0.0f};
};

class Shape {
public:
    std::vector<vec3> positions;
    std::vector<vec3> normals;
    std::vector<vec4> colors;
    std::vector<std::uint32_t> indices;

    /// Applied to everything added from now on.
    mat4 transform{1.0f};

    std::size_t Mark() const { return positions.size(); }
    bool empty() const { return indices.empty(); }

    /// `profile` (bottom to top) turned around the y axis in `segments` steps.
    void Lathe(const std::vector<ProfilePoint>& profile, int segments, vec4 color);
    /// A smooth ellipsoid.
    void Ellipsoid(vec3 center, vec3 radii, vec4 color, int rings = 8, int segments = 12);
    /// A capsule from `a` to `b`, radius `ra` at a and `rb` at b.
    void Capsule(vec3 a, vec3 b, float ra, float rb, vec4 color, int segments = 10, int capRings = 3);
    /// A box with rounded edges of `radius` (smooth) or bevelled (flat, one step).
    void RoundBox(vec3 center, vec3 size, float radius, vec4 color, int steps = 2);
    /// A plain box with flat faces (12 triangles): windows, planks, posts.
    void Box(vec3 center, vec3 size, vec4 color);
    /// An upright cylinder (or a cone frustum) with flat caps, standing on `base`.
    void Cylinder(vec3 base, float rBottom, float rTop, float height, vec4 color, int segments = 12);
    /// A ring around the y axis: centre-line radius `major`, tube radius `minor`.
    void Torus(vec3 center, float major, float minor, vec4 color, int segments = 16, int sides = 6);
    /// The closed outline `outline` (x, z; counter-clockwise seen from +y, star-shaped around
    /// its centre) made `thickness` thick around y = `y`, with its rims bevelled by `bevel`.
    void Extrude(const std::vector<vec2>& outline, float y, float thickness, float bevel, vec4 color);
    /// A triangle fan quad-strip helper: adds a triangle by its corners' indices.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    std::uint32_t Vertex(vec3 p, vec3 n, vec4 c);

    /// Faceted look for everything since `mark`: every triangle gets its own face normal.
    void FlattenSince(std::size_t mark);
    /// Soft vertical gradient since `mark`: colours scaled from `bottom` to `top` over the
    /// height of those vertices.
    void GradientSince(std::size_t mark, float bottom, float top);
    /// Appends another shape as it stands.
    void Append(const Shape& other);

private:
    std::size_t indexMark_ = 0;
};

/// Transforms placing a part: translation, rotation about axes in degrees, scale.
mat4 At(vec3 p);
mat4 RotX(float degrees);
mat4 RotY(float degrees);
mat4 RotZ(float degrees);
mat4 Scale(vec3 s);
/// A rotation that turns +z onto `direction`.
mat4 FaceAlong(vec3 direction);

/// Colour from 0-255 components.
vec4 Rgb(int r, int g, int b);
vec4 Mix(vec4 a, vec4 b, float t);
vec4 Shade(vec4 c, float factor);

/// A rounded rectangle outline (x, z), `segments` points per corner.
std::vector<vec2> RoundedRect(float halfX, float halfZ, float radius, int segments = 4);

}  // namespace makemodels
